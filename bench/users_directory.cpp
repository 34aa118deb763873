// The console's users and roles section with a very long directory (100,000 accounts by default)
// from the fake academy server on the loopback address, in one run beside the reference: the same
// rows held in a plain list (a QListWidget holding one item per account, its text the row's two
// lines). Measured for both:
//   - first rows: from the server answering the directory request to the end of the first paint
//     of a row (target ≤ 100 ms); the section's time includes the transfer and the decoding;
//   - sort by name: the time the sort takes on the UI thread (target ≤ 50 ms);
//   - scroll: the longest single event on the UI thread while the list is scrolled from top to
//     bottom a viewport at a time (target: none over 16 ms), and how many took over 16 ms;
//   - reload (the section only): the longest event while the directory is read again;
//   - memory: resident size growth from before the page to after the load.
// Usage: bench_users_directory [account count]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/views/admin/users_roles_section.h"
#include "presentation/widgets/long_list_row.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/record_sort_model.h"
#include "support/academy_scenario.h"
#include "support/admin_console_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Times every top-level event of the UI thread while recording, and notes the end of the first
// paint of a widget that `isRow` accepts.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    QElapsedTimer clock;
    std::function<bool(QObject *)> isRow;
    qint64 rowPainted = -1; // ns
    bool recordStalls = false;
    std::vector<qint64> stalls; // ns

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool topLevel = m_depth == 0;
        ++m_depth;
        const qint64 start = clock.nsecsElapsed();
        const bool result = QApplication::notify(receiver, event);
        const qint64 end = clock.nsecsElapsed();
        --m_depth;
        if (event->type() == QEvent::Paint && rowPainted < 0 && isRow && isRow(receiver))
            rowPainted = end;
        if (topLevel && recordStalls)
            stalls.push_back(end - start);
        return result;
    }

private:
    int m_depth = 0;
};

struct Stalls {
    double longestMs = 0;
    int over16 = 0;
};

Stalls take(TimedApplication &app)
{
    Stalls result;
    for (qint64 ns : app.stalls) {
        result.longestMs = std::max(result.longestMs, double(ns) / 1e6);
        result.over16 += ns > 16'000'000 ? 1 : 0;
    }
    app.stalls.clear();
    return result;
}

Stalls scrollToEnd(TimedApplication &app, QAbstractScrollArea *area)
{
    app.stalls.clear();
    app.recordStalls = true;
    QScrollBar *bar = area->verticalScrollBar();
    const int step = std::max(100, area->viewport()->height() - 40);
    for (int guard = 0; guard < 200000; ++guard) {
        if (bar->value() >= bar->maximum()) {
            testsupport::settle(30); // rows measured last may make the list longer
            if (bar->value() >= bar->maximum())
                break;
        }
        bar->setValue(bar->value() + step);
        testsupport::settle(0);
    }
    testsupport::settle(50);
    app.recordStalls = false;
    return take(app);
}

QAbstractScrollArea *pageScrollOf(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up); area && area->viewport()->isAncestorOf(widget))
            return area;
    }
    return nullptr;
}

Json account(int i)
{
    static const char *const roles[] = {"student", "student", "student", "instructor", "auditor", "accountant"};
    const std::string n = std::to_string(i);
    return Json{{"id", i + 1}, {"name", "Member " + std::to_string((i * 7919) % 100003)},
        {"email", "member" + n + "@academy.test"}, {"role", roles[i % 6]}, {"wallet_balance", (i % 977) * 1.25},
        {"can_manage", i % 50 != 0}, {"is_suspended", i % 37 == 0}};
}

struct Figures {
    double firstRowMs = -1;
    double sortMs = -1;
    Stalls scroll;
    Stalls reload;
    double growthKiB = 0;
};

void print(const QString &what, const Figures &f, double answerKiB)
{
    out() << u"%1 | first rows %2 ms | sort by name %3 ms | scroll: longest %4 ms, %5 over 16 | reload: %6 | "
             "memory +%7 KiB (%8x the answer)\n"_s.arg(what, -22)
                 .arg(f.firstRowMs, 0, 'f', 1)
                 .arg(f.sortMs, 0, 'f', 1)
                 .arg(f.scroll.longestMs, 0, 'f', 1)
                 .arg(f.scroll.over16)
                 .arg(f.reload.longestMs < 0 ? u"-"_s
                                             : u"longest %1 ms, %2 over 16"_s.arg(f.reload.longestMs, 0, 'f', 1)
                                                   .arg(f.reload.over16))
                 .arg(f.growthKiB, 0, 'f', 0)
                 .arg(answerKiB > 0 ? f.growthKiB / answerKiB : 0, 0, 'f', 1);
    out().flush();
}

// The section inside the console, as the administrator opens it.
Figures measureSection(TimedApplication &app, testsupport::FakeAcademyServer &server, const PageContext &context,
    const QByteArray &body)
{
    Figures figures;
    std::atomic<qint64> answered{-1};
    server.on("GET", "/api/admin/users").handle([&app, &answered, body](const testsupport::RecordedRequest &) {
        answered = app.clock.nsecsElapsed();
        return testsupport::FakeReply::bytes(200, body, "application/json");
    });
    testsupport::settle(100);
    const qint64 before = residentKiB();
    app.rowPainted = -1;
    app.isRow = [](QObject *object) {
        auto *row = qobject_cast<LongListRow *>(object);
        return row && row->parentWidget() && row->parentWidget()->objectName() == u"admin_users_list";
    };
    PageContext console = context;
    console.tab = 1;
    auto page = std::make_unique<AdminCommandCenterView>(console);
    page->resize(1280, 900);
    page->show();
    auto *section = page->findChild<UsersRolesSection *>();
    testsupport::waitFor([section] { return section->list()->rowCount() > 1000; }, 120000);
    testsupport::waitFor([&app] { return app.rowPainted >= 0; }, 20000);
    if (answered >= 0 && app.rowPainted >= 0)
        figures.firstRowMs = double(app.rowPainted - answered) / 1e6;
    testsupport::settle(200);
    figures.growthKiB = double(residentKiB() - before);

    QAbstractScrollArea *area = pageScrollOf(section->list());
    figures.scroll = scrollToEnd(app, area);
    area->verticalScrollBar()->setValue(0);
    testsupport::settle(50);

    auto *sort = section->findChild<RecordSortModel *>();
    QElapsedTimer sorting;
    sorting.start();
    sort->cycleSort(0);
    figures.sortMs = double(sorting.nsecsElapsed()) / 1e6;
    testsupport::settle(50);
    sort->clearSort();
    testsupport::settle(50);

    const int reads = server.requestsTo("GET", "/api/admin/users").size();
    app.stalls.clear();
    app.recordStalls = true;
    page->findChild<QPushButton *>(u"admin_user_search_btn"_s)->click();
    testsupport::waitFor([&] { return server.requestsTo("GET", "/api/admin/users").size() > reads; }, 20000);
    testsupport::waitFor([&] { return !page->state().users.isLoading(); }, 120000);
    testsupport::settle(200);
    app.recordStalls = false;
    figures.reload = take(app);
    app.isRow = {};
    return figures;
}

// The reference: the same rows as the items of a plain list.
Figures measurePlainList(TimedApplication &app, const Json &answer)
{
    Figures figures;
    testsupport::settle(100);
    const qint64 before = residentKiB();
    QListWidget list;
    list.resize(1280, 900);
    list.setUniformItemSizes(true);
    app.rowPainted = -1;
    QWidget *viewport = list.viewport();
    app.isRow = [viewport](QObject *object) { return object == viewport; };
    const qint64 start = app.clock.nsecsElapsed();
    QStringList lines;
    for (const Json &user : answer["users"]) {
        lines << u"%1\n%2  •  Wallet: $%3"_s.arg(jsonread::textForm(user["name"]), jsonread::textForm(user["email"]))
                     .arg(user["wallet_balance"].get<double>(), 0, 'f', 2);
    }
    list.addItems(lines);
    list.show();
    testsupport::waitFor([&app] { return app.rowPainted >= 0; }, 20000);
    figures.firstRowMs = double(app.rowPainted - start) / 1e6;
    testsupport::settle(200);
    figures.growthKiB = double(residentKiB() - before);
    figures.scroll = scrollToEnd(app, &list);
    list.verticalScrollBar()->setValue(0);
    QElapsedTimer sorting;
    sorting.start();
    list.sortItems();
    figures.sortMs = double(sorting.nsecsElapsed()) / 1e6;
    figures.reload.longestMs = -1;
    app.isRow = {};
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    app.clock.start();
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    AppFonts::ensureLoaded();
    AppTheme::forLanguage(u"en"_s).applyTo(app);
    AppLocalizations::setCurrentLanguage(u"en"_s);

    testsupport::FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    testsupport::await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    testsupport::AcademyScenario academy(server);
    testsupport::AdminConsoleScenario consoleReads(server);
    consoleReads.answersEverything();
    PageContext context;
    context.user = academy.signedInAs(u"admin"_s);

    Json users = Json::array();
    for (int i = 0; i < count; ++i)
        users.push_back(account(i));
    const Json answer{{"users", users}, {"counts", {{"all", count}}},
        {"assignable_roles", Json::array({"student", "instructor", "auditor", "accountant"})}};
    const QByteArray body = QByteArray::fromStdString(answer.dump());
    const double answerKiB = double(body.size()) / 1024.0;
    out() << u"%1 accounts, answer %2 KiB\n"_s.arg(count).arg(answerKiB, 0, 'f', 0);

    print(u"plain list (reference)"_s, measurePlainList(app, answer), answerKiB);
    print(u"users section"_s, measureSection(app, server, context, body), answerKiB);
    return 0;
}
