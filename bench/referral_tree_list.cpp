// The referral tree card with a large tree: 20,000 members, a chain 100 deep under the first root
// whose last member fans out, so that the first root holds 10,000 descendants, and 9,999 more in
// other roots. It reports, over a few rounds (min / median / max, with the load average):
//   - read: parsing and reading the answer (what the worker does for a long answer);
//   - first rows: from handing the read tree to the card to its rows painted on screen;
//   - fold / unfold: the first root folded and unfolded, repainted;
//   - scrolling: the longest UI-thread step while the page scrolls 120 pixels at a time through
//     4,000 pixels (each step applied and repainted).
// The targets: first rows within 150 ms, folding within 50 ms, no scroll step over 16 ms.
//
// bench_referral_tree_list [rounds=5]

#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/json_read.h"
#include "data/models/referral_tree.h"
#include "presentation/views/admin/referral_tree_body.h"
#include "support/spin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray benchMember(int id, const QByteArray &children)
{
    return R"({"id":)" + QByteArray::number(id) + R"(,"name":"Member )" + QByteArray::number(id) +
           R"(","email":"m)" + QByteArray::number(id) + R"(@orvana.test","role":"student","referral_code":"R)" +
           QByteArray::number(id) + R"(","wallet_balance":12.5,"commissions_earned":3.25,"is_eligible":true,)"
           R"("children":[)" + children + "]}";
}

QByteArray benchTree()
{
    int next = 1;
    // The fan under the chain: 10,000 - 100 leaves.
    QByteArray fan;
    for (int i = 0; i < 9900; ++i) {
        if (i)
            fan += ',';
        fan += benchMember(100000 + i, {});
    }
    // The chain: 100 members, the deepest holding the fan (the root's 10,000 descendants).
    QByteArray chain = fan;
    for (int depth = 100; depth >= 1; --depth)
        chain = benchMember(depth + 1000, chain);
    QByteArray roots = benchMember(next++, chain);
    for (int i = 0; i < 9999; ++i)
        roots += ',' + benchMember(200000 + i, {});
    return R"({"summary":{"referred_users_count":20000},"roots":[)" + roots + "]}";
}

double benchMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

QString benchStats(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 / %2 / %3 ms")
        .arg(values.front(), 0, 'f', 1)
        .arg(values[values.size() / 2], 0, 'f', 1)
        .arg(values.back(), 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    AppFonts::ensureLoaded();
    AppTheme::forLanguage(QStringLiteral("en")).applyTo(app);

    const QByteArray body = benchTree();
    std::vector<double> reads, firsts, folds, unfolds, scrolls;
    std::size_t members = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const ReferralTree tree = ReferralTree::fromJson(*jsonread::parse(body));
        reads.push_back(benchMs(timer));
        members = tree.nodes()->size();

        QScrollArea page;
        page.setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *card = new ReferralTreeBody(content);
        column->addWidget(card);
        page.setWidget(content);
        page.resize(1200, 900);
        page.show();
        testsupport::settle(100);

        ReferralTreeView view{.summary = tree.summary(), .nodes = tree.nodes()};
        timer.restart();
        card->setView(view);
        QApplication::processEvents(); // the list's layout pass
        page.repaint();
        firsts.push_back(benchMs(timer));

        view.collapsed = {1};
        timer.restart();
        card->setView(view);
        QApplication::processEvents();
        page.repaint();
        folds.push_back(benchMs(timer));
        view.collapsed = {};
        timer.restart();
        card->setView(view);
        QApplication::processEvents();
        page.repaint();
        unfolds.push_back(benchMs(timer));

        double worst = 0;
        QScrollBar *bar = page.verticalScrollBar();
        for (int y = 0; y <= 4000; y += 120) {
            timer.restart();
            bar->setValue(y);
            QApplication::processEvents();
            page.repaint();
            worst = std::max(worst, benchMs(timer));
        }
        scrolls.push_back(worst);
    }
    double load[3] = {0, 0, 0};
    if (QFile file(QStringLiteral("/proc/loadavg")); file.open(QIODevice::ReadOnly))
        std::sscanf(file.readAll().constData(), "%lf %lf %lf", &load[0], &load[1], &load[2]);
    std::printf("members %zu, answer %.1f MB, %d rounds, load %.2f\n", members, body.size() / 1e6, rounds, load[0]);
    std::printf("read (worker)        %s\n", qPrintable(benchStats(reads)));
    std::printf("first rows painted   %s   (target 150 ms)\n", qPrintable(benchStats(firsts)));
    std::printf("fold 10,000          %s   (target 50 ms)\n", qPrintable(benchStats(folds)));
    std::printf("unfold 10,000        %s   (target 50 ms)\n", qPrintable(benchStats(unfolds)));
    std::printf("longest scroll step  %s   (target 16 ms)\n", qPrintable(benchStats(scrolls)));
    return 0;
}
