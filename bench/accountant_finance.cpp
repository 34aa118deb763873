// The accountant's finance load and CSV export at size, against plain references in one run:
//   - load: 100,000 ledger entries, 100,000 wallets, 50,000 change-log entries and 10,000 payouts
//     served by the fake academy server; from the page's start to its first ledger rows painted,
//     and the longest UI-thread stall meanwhile (a 1 ms timer's largest gap); the reference parses
//     the same ledger answer and fills a plain QListWidget with one line per entry;
//   - sort: the ledger's records by amount paid, against QListWidget::sortItems on its lines;
//   - CSV: a 40 MB report put on the clipboard and its rows counted, with the peak resident size
//     grown meanwhile against the report's size.
// Usage: bench_accountant_finance   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "data/models/json_read.h"
#include "data/models/ledger_entry.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/accountant/accountant_texts.h"
#include "presentation/views/accountant/accountant_workspace_view.h"
#include "presentation/widgets/row_list_view.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

using namespace testsupport;

namespace {

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return 0;
}

Json listOf(const char *key, int count, const std::function<Json(int)> &make)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(make(i));
    return Json{{key, std::move(list)}};
}

// The longest gap between the ticks of a 1 ms timer while it runs.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    PageContext context = academy.context();
    context.user = academy.signedInAs(QStringLiteral("accountant"));

    const Json ledger = listOf("entries", 100000, [](int i) {
        return Json{{"course_title", "Course " + std::to_string(i % 40)}, {"student_name", "Student " + std::to_string(i)},
            {"transaction_reference", "TXN-" + std::to_string(100000 + i)}, {"payment_provider", i % 2 ? "stripe" : "wallet"},
            {"date", "2026-12-01"}, {"amount_paid", 20.0 + (i * 37) % 500}, {"tax_amount", 2.5}, {"platform_share", 7.5}};
    });
    server.on("GET", "/api/accountant/summary").reply(200, Json{{"summary", {{"gross_sales", 1.0}}}});
    server.on("GET", "/api/accountant/ledger").reply(200, ledger);
    server.on("GET", "/api/accountant/wallets").reply(200, listOf("wallets", 100000, [](int i) {
        return Json{{"user_id", i + 1}, {"name", "User " + std::to_string(i)}, {"role", "student"},
            {"email", "u" + std::to_string(i) + "@x.test"}, {"balance", 10.0}};
    }));
    server.on("GET", "/api/accountant/activity-logs").reply(200, listOf("logs", 50000, [](int i) {
        return Json{{"action", "wallet_credited"}, {"actor_name", "Yousef"}, {"actor_role", "accountant"},
            {"created_at", "Dec 1, 2026"}, {"summary", "Entry " + std::to_string(i)}};
    }));
    server.on("GET", "/api/accountant/payouts").reply(200, listOf("data", 10000, [](int i) {
        return Json{{"id", i + 1}, {"status", "pending"}, {"instructor_name", "Omar"}, {"amount", 100.0}};
    }));
    server.on("GET", "/api/accountant/coupons").reply(200, Json{{"data", Json::array()}});

    // The page: from its start to its first ledger rows painted.
    StallWatch stalls;
    QElapsedTimer clock;
    stalls.start();
    clock.start();
    AccountantWorkspaceView page(context);
    page.resize(1240, 900);
    page.show();
    const bool loaded = waitFor([&] { return !page.state().isLoading(); }, 60000, 1);
    auto *rows = page.findChild<RowListView *>(QStringLiteral("accountant_ledger_rows"));
    waitFor([&] { return rows && rows->builtRowCount() > 0; }, 10000, 1);
    page.grab();
    const qint64 pageMs = clock.elapsed();
    const qint64 pageStall = stalls.stop();

    // The other long lists: the tab switched to, until its first rows are painted; then the page
    // scrolled from top to bottom in steps, with the longest stall.
    const auto showTab = [&](int tab, const char *rowsKey) {
        PageContext next = context;
        next.tab = tab;
        clock.restart();
        page.setContext(next);
        auto *list = page.findChild<RowListView *>(QString::fromLatin1(rowsKey));
        waitFor([&] { return list && list->builtRowCount() > 0; }, 10000, 1);
        page.grab();
        const qint64 firstRows = clock.elapsed();
        auto *scroll = page.findChild<QScrollArea *>(QStringLiteral("accountant_scroll"));
        stalls.start();
        for (int step = 0; step < 200; ++step) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() * step / 199);
            QCoreApplication::processEvents();
            page.grab();
        }
        const qint64 scrollStall = stalls.stop();
        scroll->verticalScrollBar()->setValue(0);
        out << rowsKey << ": first rows painted " << firstRows << " ms after the switch; scrolling through, longest stall "
            << scrollStall << " ms\n";
    };
    showTab(3, "accountant_wallet_rows");
    showTab(4, "accountant_log_rows");
    showTab(0, "accountant_ledger_rows");

    // The reference: the same ledger answer parsed and shown in a plain list.
    const QByteArray body = jsonread::dump(ledger);
    stalls.start();
    clock.restart();
    QListWidget plain;
    plain.resize(1240, 900);
    {
        const Json parsed = *jsonread::parse(body);
        for (const Json &entry : parsed["entries"])
            plain.addItem(QString::fromStdString(entry["course_title"].get<std::string>() + " — " + entry["student_name"].get<std::string>()));
    }
    plain.show();
    plain.grab();
    const qint64 plainMs = clock.elapsed();
    const qint64 plainStall = stalls.stop();

    // Sorting by amount.
    std::vector<LedgerEntry> records = page.state().finance.value().ledger;
    clock.restart();
    std::stable_sort(records.begin(), records.end(),
        [](const LedgerEntry &a, const LedgerEntry &b) { return a.amountPaid() < b.amountPaid(); });
    const qint64 sortMs = clock.elapsed();
    clock.restart();
    plain.sortItems();
    const qint64 plainSortMs = clock.elapsed();

    // The CSV report: clipboard and row count, and the peak memory it costs.
    QString report = QStringLiteral("reference,date,course,student,provider,amount_paid,tax_amount,platform_share\n");
    const QString line = QStringLiteral("TXN-100000,2026-12-01,\"Course, 12\",Student 12345,wallet,149.00,20.55,38.53\n");
    while (report.size() < 40 * 1024 * 1024) // 40 MB as sent (one byte a character)
        report += line;
    const qint64 before = peakResidentKiB();
    clock.restart();
    QGuiApplication::clipboard()->setText(report);
    const qsizetype counted = accountanttexts::csvRowCount(report);
    const qint64 csvMs = clock.elapsed();
    const qint64 grownKiB = peakResidentKiB() - before;

    out << "finance load " << (loaded ? "ended" : "did not end") << ", ledger " << page.state().finance.value().ledger.size()
        << " rows: first rows painted after " << pageMs << " ms, longest UI-thread stall " << pageStall << " ms\n";
    out << "plain list of the same ledger: " << plainMs << " ms, longest stall " << plainStall << " ms\n";
    out << "sort of 100,000 ledger records by amount: " << sortMs << " ms (plain list: " << plainSortMs << " ms)\n";
    out << "CSV report of " << report.size() / (1024 * 1024) << " MB: clipboard set and " << counted << " rows counted in "
        << csvMs << " ms; peak resident size grew by " << grownKiB / 1024 << " MB\n";
    return 0;
}
