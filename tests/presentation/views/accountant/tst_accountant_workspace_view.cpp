// The accountant's workspace against the fake academy server: the six reads at once and their
// all-or-nothing answer, the tax form's first fill, overlapping loads, the tab rule, the period
// chips and the ledger filter, the CSV export and the payout changes.

#include "core/localization/app_localizations.h"
#include "presentation/views/accountant/accountant_workspace_view.h"
#include "presentation/widgets/fit_text_label.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using testsupport::AcademyScenario;
using testsupport::ApiTestFixture;
using testsupport::FakeAcademyServer;

namespace {

// The six reads of one full load. Tests loop over this list to check that a load sends each of
// them exactly once, so the literal 6 in waitForRequests has to change with its length.
const QStringList financeReads{"/api/accountant/summary", "/api/accountant/ledger", "/api/accountant/payouts",
    "/api/accountant/wallets", "/api/accountant/coupons", "/api/accountant/activity-logs"};

// Without taxConfig the "tax_config" key is left out altogether, while Json::object() sends the
// key with nothing in it. The two are different cases, and theAnswersFillTheTabs uses the empty
// object on purpose.
Json summaryAnswer(double gross, std::optional<Json> taxConfig = std::nullopt)
{
    // The fixed figures reappear in the tile checks: 4 orders becomes "4 orders", a share of 79.6
    // is rounded to "80% share", and the pending count of 2 becomes "2 requests".
    Json body{{"success", true},
        {"summary", {{"gross_sales", gross}, {"completed_orders_count", 4}, {"instructor_share_percent", 79.6},
                        {"pending_payouts_amount", 900}, {"pending_payouts_count", 2}}}};
    if (taxConfig)
        body["tax_config"] = *taxConfig;
    return body;
}

// The status decides which buttons the card of this payout offers, and the id ends up in the
// object names of the card's widgets, as in accountant_payout_reject_1. The amount is fixed, so a
// title reads like "Omar — $250.00".
Json payout(int id, const char *status, const char *name)
{
    return Json{{"id", id}, {"status", status}, {"instructor_name", name}, {"amount", 250.0},
        {"instructor_email", "i@orvana.test"}, {"payout_method", "bank"}, {"created_at", "2026-12-01"}};
}

Json ledgerEntry(const char *course, const char *student)
{
    return Json{{"course_title", course}, {"student_name", student}, {"transaction_reference", "TX-1"},
        {"payment_provider", "wallet"}, {"date", "2026-12-01"}, {"amount_paid", 116.0}, {"tax_amount", 16.0},
        {"platform_share", 30.0}};
}

// Searches the whole tree below root by object name and gives null when nothing of type T has that
// name. Callers that dereference the result at once rely on the widget existing.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// A missing widget counts as not shown, so a negated check passes both for a hidden widget and for
// one that was not built. isVisible also needs visible ancestors, so content of a hidden tab is
// not shown either.
bool shown(QWidget *root, const QString &name)
{
    QWidget *widget = key(root, name);
    return widget && widget->isVisible();
}

// Tries the three kinds of widget that carry text, in turn. If none has the name, the result is
// "<no name>" with the wanted name in it, so a failing comparison says which widget was absent
// instead of crashing on null.
QString text(QWidget *root, const QString &name)
{
    QString shownText = QStringLiteral("<no %1>").arg(name);
    if (auto *button = key<QAbstractButton>(root, name))
        shownText = button->text();
    else if (auto *label = key<QLabel>(root, name))
        shownText = label->text();
    else if (auto *fitted = key<FitTextLabel>(root, name))
        shownText = fitted->text();
    // These are the Unicode directional isolates (U+2066, U+2068) and the mark that closes them
    // (U+2069). They are invisible but would make a comparison with a plainly typed string fail.
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069)})
        shownText.remove(mark);
    return shownText;
}

} // namespace

// Qt Test uses one object for all the test functions and runs init and cleanup around each of
// them, and around each data row. Whatever a test leaves in the members is therefore seen by the
// next one unless these two reset it.
class TestAccountantWorkspaceView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sixReadsGoOutAtOnce();
    void theAnswersFillTheTabs();
    void aFailingReadAppliesNothing_data();
    void aFailingReadAppliesNothing();
    void aStalledOlderLoadIsDropped();
    void newTabsSwitchWithoutLoading();
    void chipsAndTheFilterReloadEverything();
    void exportCopiesTheReport();
    void aFailedExportLeavesTheClipboard();
    void aPayoutChangeDisablesOnlyItsCard();
    void aRefusedPayoutChangeReloadsNothing();
    void closingDuringALoadAppliesNothing();

private:
    AccountantWorkspaceView *open(int tab = 0, int width = 1100);
    // Counts what the server has recorded since the last clearRequests, so a test clears first
    // when it wants to count one action alone.
    int requestsTo(const char *method, const QString &path) const
    {
        return int(m_fx.server->requestsTo(method, path).size());
    }

    ApiTestFixture m_fx;
    // The context the page was opened with. Tests copy it and change only the tab before
    // setContext, so the page sees the same user and nothing else new.
    PageContext m_context;
    std::unique_ptr<AccountantWorkspaceView> m_page;
};

// Gives each test a signed-in accountant and a good answer to all six reads. A test that needs
// another answer registers the same method and path again, which replaces the one set here.
void TestAccountantWorkspaceView::init()
{
    // The server has to run before the scenario is built, because the scenario works on a
    // reference to it.
    m_fx.start();
    AcademyScenario academy(*m_fx.server);
    m_context = PageContext{};
    m_context.user = academy.signedInAs("accountant");
    FakeAcademyServer &server = *m_fx.server;
    server.on("GET", "/api/accountant/summary")
        .reply(200, summaryAnswer(1200, Json{{"tax_enabled", true}, {"tax_name", "GST"}, {"tax_rate_percent", 7.5}}));
    // The second entry is an empty object on purpose: it is still an object, so it must become a
    // row of its own, and theAnswersFillTheTabs counts two titles.
    server.on("GET", "/api/accountant/ledger")
        .reply(200, Json{{"entries", Json::array({ledgerEntry("Houdini FX", "Layla"), Json::object()})}});
    // One payout for each status whose buttons are tested: 1 is pending, 2 approved and 3 paid.
    // The payout tests refer to the cards by these ids.
    server.on("GET", "/api/accountant/payouts")
        .reply(200, Json{{"data", Json::array({payout(1, "pending", "Omar"), payout(2, "approved", "Sara"), payout(3, "paid", "Ali")})}});
    server.on("GET", "/api/accountant/wallets").reply(200, Json{{"wallets", Json::array({Json{{"user_id", 5}, {"name", "Layla"}}})}});
    server.on("GET", "/api/accountant/coupons").reply(200, Json{{"data", Json::array({Json{{"id", 1}, {"code", "VQ20"}}})}});
    server.on("GET", "/api/accountant/activity-logs").reply(200, Json{{"logs", Json::array({Json{{"summary", "Paid"}}})}});
    // Whatever setting up has sent must not count, since tests wait for exactly six requests from
    // the page.
    server.clearRequests();
}

// The order matters: the page goes first so that it starts nothing new, then the requests under
// way run out, and only then does the server stop.
void TestAccountantWorkspaceView::cleanup()
{
    m_page.reset();
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.stop();
    // The language belongs to the whole process and would leak into the next test, whose expected
    // texts are English. Processing events lets widgets and handlers that are told of the change
    // through the event loop catch up.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

// Returns while the first load is still running, so a test can look at the loading state or wait
// for its end. The page belongs to m_page; the pointer is good until the next open or reset.
AccountantWorkspaceView *TestAccountantWorkspaceView::open(int tab, int width)
{
    m_context.tab = tab;
    m_page = std::make_unique<AccountantWorkspaceView>(m_context);
    m_page->resize(width, 900);
    m_page->show();
    return m_page.get();
}

// Shows that the reads run side by side. Sent one after another, the second would leave only after
// the first answer 1.5 seconds later, and the page would not yet be waiting for all six together.
void TestAccountantWorkspaceView::sixReadsGoOutAtOnce()
{
    // Every read is answered late: all six arrive while none has been answered.
    for (const QString &path : financeReads)
        m_fx.server->on("GET", path.toUtf8()).reply(200, Json{{"summary", Json::object()}}).delay(1500);
    auto *page = open();
    // No event loop has been waited on since open, so the page must enter its loading state while
    // it is being created and shown, not when the first request leaves.
    QVERIFY(page->state().isLoading());
    QVERIFY(shown(page, "accountant_ledger_loading"));
    // Until the first answer is applied the tiles show zeros, and the tax tile goes by the still
    // unfilled form, hence "Tax disabled".
    QCOMPARE(text(page, "accountant_kpi_gross_sales_value"), QString("$0.00"));
    QCOMPARE(text(page, "accountant_kpi_gross_sales_sub_label"), QString("0 orders"));
    QCOMPARE(text(page, "accountant_kpi_tax_collected_sub_label"), QString("Tax disabled"));
    QVERIFY(m_fx.server->waitForRequests(6));
    QVERIFY(page->state().isLoading());
    for (const QString &path : financeReads)
        QCOMPARE(requestsTo("GET", path), 1);
    const auto summary = m_fx.server->requestsTo("GET", "/api/accountant/summary").front();
    QCOMPARE(summary.query.queryItemValue("period"), QString("all"));
    QCOMPARE(summary.header("Authorization"), QByteArray("Bearer ") + m_context.user->token().toUtf8());
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/accountant/payouts").front().query.queryItemValue("status"), QString("all"));
    // An unfiltered change log is asked for by leaving "action" out, unlike the payouts above,
    // which send an explicit status of "all".
    QVERIFY(!m_fx.server->requestsTo("GET", "/api/accountant/activity-logs").front().query.hasQueryItem("action"));
}

// Follows one good load from the answers to the tiles, the tax form and the lists, then loads
// again with an empty ledger and an empty tax configuration.
void TestAccountantWorkspaceView::theAnswersFillTheTabs()
{
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    QVERIFY(page->state().financeTaken);
    QCOMPARE(text(page, "accountant_view_title"), QString("Financial Overview & Transaction Ledger"));
    QCOMPARE(text(page, "accountant_kpi_gross_sales_value"), QString("$1200.00"));
    QCOMPARE(text(page, "accountant_kpi_gross_sales_sub_label"), QString("4 orders"));
    // The name and rate come from the tax form, which the first load filled from "tax_config":
    // "GST" with 7.5 is shown with two decimals as "GST 7.50%".
    QCOMPARE(text(page, "accountant_kpi_tax_collected_sub_label"), QString("GST 7.50%")); // the form, filled
    QCOMPARE(text(page, "accountant_kpi_instructor_payable_sub_label"), QString("80% share"));
    QCOMPARE(text(page, "accountant_kpi_pending_payouts_sub_label"), QString("2 requests"));
    QVERIFY(page->state().taxForm.enabled);
    QVERIFY(shown(page, "accountant_ledger_rows"));
    // The rows are waited for rather than checked at once, as they need not all exist at the
    // moment the load ends.
    QTRY_VERIFY(key(page, "accountant_ledger_rows")->findChildren<QLabel *>("accountant_ledger_title").size() == 2);
    QCOMPARE(page->state().finance.value().payouts.size(), std::size_t(3));
    QCOMPARE(page->state().finance.value().wallets.size(), std::size_t(1));
    QCOMPARE(page->state().finance.value().changeLog.size(), std::size_t(1));
    QVERIFY(!shown(page, "accountant_error_banner"));

    // An empty ledger says so; a tax configuration without members leaves the form as it is.
    m_fx.server->on("GET", "/api/accountant/ledger").reply(200, Json{{"entries", nullptr}});
    // The gross figure drops to 0 and the configuration has no members. The label checked at the
    // end must still be the "GST" of the first load and not be blanked by the missing name.
    m_fx.server->on("GET", "/api/accountant/summary").reply(200, summaryAnswer(0, Json::object()));
    QTest::mouseClick(key<QAbstractButton>(page, "accountant_refresh_btn"), Qt::LeftButton);
    QTRY_VERIFY(shown(page, "accountant_ledger_empty"));
    QCOMPARE(text(page, "accountant_ledger_empty"), QString("No financial ledger entries for this period yet."));
    QCOMPARE(page->state().taxForm.label, QString("GST"));
}

// The banner column also selects the kind of failure. With a text, the server refuses with 423 and
// the banner must show that message; an empty one means status 200 with a body the page cannot
// use.
void TestAccountantWorkspaceView::aFailingReadAppliesNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("banner");
    QTest::newRow("wallets refused") << "/api/accountant/wallets" << QByteArray(R"({"message": "Wallet ledger locked."})")
                                     << "Wallet ledger locked.";
    // The first entry is a proper object and only the 3 is wrong: a single bad element fails the
    // whole load instead of being skipped.
    QTest::newRow("a ledger entry that is not an object")
        << "/api/accountant/ledger" << QByteArray(R"({"entries": [{"course_title": "A"}, 3]})") << "";
    QTest::newRow("summary not an object") << "/api/accountant/summary" << QByteArray(R"([1, 2])") << "";
}

// After a good load, one read fails while others succeed with different data. If any part of the
// second load were applied by itself, the kept figures, lists or tax label would change.
void TestAccountantWorkspaceView::aFailingReadAppliesNothing()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, banner);
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    // A copy by value, taken before the failing load, so the later comparison covers all the data
    // sets at once and not just the tiles.
    const AccountantFinance before = page->state().finance.value();
    page->findChild<QLineEdit *>("accountant_ledger_search_field")->setText("x"); // nothing matches now

    const int status = banner.isEmpty() ? 200 : 423;
    m_fx.server->on("GET", path.toUtf8()).reply(status, body, "application/json");
    // Good but different values: a gross of 5 and the name "Changed" would show up at once if the
    // page applied the summary without waiting for the failing read.
    m_fx.server->on("GET", "/api/accountant/summary").reply(200, summaryAnswer(5, Json{{"tax_name", "Changed"}}));
    // The line above has just replaced the failing answer when the summary itself is the failing
    // read, so it is set again here. Without this the third data row would test a successful load.
    if (path == "/api/accountant/summary")
        m_fx.server->on("GET", "/api/accountant/summary").reply(200, body, "application/json");
    m_fx.server->on("GET", "/api/accountant/payouts").reply(200, Json{{"data", Json::array()}});
    QTest::keyClick(page->findChild<QLineEdit *>("accountant_ledger_search_field"), Qt::Key_Return);
    QTRY_VERIFY(!page->state().isLoading());
    // This also proves that a second load took place: had the Return key started none, the wait
    // above would have ended at once, with no error set. The value stays available next to the
    // error.
    QVERIFY(page->state().finance.error());
    if (!banner.isEmpty())
        QCOMPARE(text(page, "accountant_error_banner"), banner);
    QVERIFY(shown(page, "accountant_error_banner"));
    QCOMPARE(page->state().finance.value(), before); // every data set kept
    QCOMPARE(page->state().taxForm.label, QString("GST")); // and the tax form
    QCOMPARE(text(page, "accountant_kpi_gross_sales_value"), QString("$1200.00"));

    // The banner stays until the next load starts.
    m_fx.server->on("GET", path.toUtf8()).reply(200, body, "application/json").delay(800);
    // The delay on the read keeps this new load running during the two checks below, so they see
    // the banner gone because a load started and not because one succeeded.
    QTest::mouseClick(key<QAbstractButton>(page, "accountant_period_month"), Qt::LeftButton);
    QVERIFY(!shown(page, "accountant_error_banner"));
    QVERIFY(page->state().isLoading());
}

// Two loads overlap and the older one's summary arrives last. The page must show the newest load's
// figures and must not go back when the late answer comes.
void TestAccountantWorkspaceView::aStalledOlderLoadIsDropped()
{
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    // The replies are used in order of arrival: the first summary request gets 111 after 700 ms,
    // the second gets 222 without delay.
    m_fx.server->on("GET", "/api/accountant/summary")
        .reply(200, summaryAnswer(111))
        .delay(700)
        .reply(200, summaryAnswer(222));
    // The first load's requests are removed, or the wait for six below would be satisfied before
    // the older load had sent anything.
    m_fx.server->clearRequests();
    QTest::mouseClick(key<QAbstractButton>(page, "accountant_refresh_btn"), Qt::LeftButton);
    // Only when the older load's summary has reached the server is it certain to take the slow
    // answer. Clicking again earlier could hand the slow one to the newer load.
    QVERIFY(m_fx.server->waitForRequests(6)); // the older load's reads are out
    QTest::mouseClick(key<QAbstractButton>(page, "accountant_refresh_btn"), Qt::LeftButton); // always enabled
    QTRY_VERIFY(!page->state().isLoading()); // the newest ended: the spinner goes
    QCOMPARE(text(page, "accountant_kpi_gross_sales_value"), QString("$222.00"));
    QVERIFY(testsupport::waitForRequestsToEnd()); // the older answer came and was dropped
    QCOMPARE(text(page, "accountant_kpi_gross_sales_value"), QString("$222.00"));
    // Both loads really asked for the summary, so 222 was not reached by skipping or merging one
    // of them.
    QCOMPARE(requestsTo("GET", "/api/accountant/summary"), 2);
}

// Tab 7 is beyond the last one and opens tab 4. Changing the tab through setContext afterwards
// only switches what is shown, as the first load has filled every tab.
void TestAccountantWorkspaceView::newTabsSwitchWithoutLoading()
{
    auto *page = open(7);
    QCOMPARE(page->state().tab, 4);
    QCOMPARE(text(page, "accountant_view_title"), QString("Accounting & Finance Change Log"));
    // The opening load has to finish before the requests are cleared, otherwise its late reads
    // would be counted against the tab changes.
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.server->clearRequests();
    for (const auto &[tab, title] : std::vector<std::pair<int, QString>>{
             {1, "Instructor Payouts Queue"}, {2, "Taxes, VAT & Invoice Compliance"}, {-1, "Financial Overview & Transaction Ledger"}}) {
        PageContext next = m_context;
        next.tab = tab;
        page->setContext(next);
        // The expected index comes from clampTab itself, so the title compared next is the
        // independent check: -1 must show the title of the first tab.
        QCOMPARE(page->state().tab, AccountantWorkspaceViewState::clampTab(tab));
        QCOMPARE(text(page, "accountant_view_title"), title);
    }
    // Gives a request that a switch might have started the time to arrive before zero is asserted.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(m_fx.server->requests().size(), qsizetype(0));

    // The payouts tab: the empty state has no spinner.
    m_fx.server->on("GET", "/api/accountant/payouts").reply(200, Json{{"data", Json::array()}});
    PageContext payouts = m_context;
    payouts.tab = 1;
    page->setContext(payouts);
    QVERIFY(shown(page, "accountant_payout_cards"));
    QTest::mouseClick(key<QAbstractButton>(page, "accountant_refresh_btn"), Qt::LeftButton);
    QTRY_VERIFY(shown(page, "accountant_payouts_empty"));
    QCOMPARE(text(page, "accountant_payouts_empty"), QString("No instructor payout requests found."));
}

void TestAccountantWorkspaceView::chipsAndTheFilterReloadEverything()
{
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    QVERIFY(key<QAbstractButton>(page, "accountant_period_all")->isChecked());
    // A chip, the selected one too, reloads all six for its period; the ledger search goes along.
    auto *field = page->findChild<QLineEdit *>("accountant_ledger_search_field");
    QTest::keyClicks(field, "  layla ");
    // "month" comes twice so that the second click hits a chip that is already selected; it must
    // reload just the same.
    for (const char *period : {"month", "month", "year"}) {
        m_fx.server->clearRequests();
        QTest::mouseClick(key<QAbstractButton>(page, QStringLiteral("accountant_period_") + period), Qt::LeftButton);
        QVERIFY(testsupport::waitForRequestsToEnd());
        for (const QString &path : financeReads)
            QCOMPARE(requestsTo("GET", path), 1);
        QCOMPARE(m_fx.server->requestsTo("GET", "/api/accountant/summary").front().query.queryItemValue("period"), QString(period));
        const auto ledger = m_fx.server->requestsTo("GET", "/api/accountant/ledger").front();
        QCOMPARE(ledger.query.queryItemValue("period"), QString(period));
        // The field holds "  layla " and the request carries "layla": the spaces around the search
        // text are cut before it is sent.
        QCOMPARE(ledger.query.queryItemValue("search"), QString("layla"));
    }
    QVERIFY(key<QAbstractButton>(page, "accountant_period_year")->isChecked());
    QVERIFY(!key<QAbstractButton>(page, "accountant_period_month")->isChecked());
    // The Filter button loads too.
    m_fx.server->clearRequests();
    QTest::mouseClick(key<QAbstractButton>(page, "accountant_ledger_filter_btn"), Qt::LeftButton);
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(int(m_fx.server->requests().size()), 6);
}

void TestAccountantWorkspaceView::exportCopiesTheReport()
{
    // The quoted name contains a line break, so the report has four lines but only two rows: the
    // header is not counted, TX-1 covers two lines and TX-2 one. Counting line breaks would give a
    // wrong number in the notice.
    const QByteArray report = "reference,student\nTX-1,\"Layla\nNasser\"\nTX-2,'=cmd\n";
    m_fx.server->on("GET", "/api/accountant/export-csv").reply(200, report, "text/csv").delay(300);
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    // The export is asked for right after the chip, while that chip's reload may still be running,
    // and must already use the new period.
    QTest::mouseClick(key<QAbstractButton>(page, "accountant_period_quarter"), Qt::LeftButton);
    auto *button = key<QAbstractButton>(page, "accountant_export_csv_btn");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QString("Exporting..."));
    // A disabled button ignores the click; the request count of 1 below confirms that no second
    // export was sent.
    QTest::mouseClick(button, Qt::LeftButton); // does not react
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(button->text(), QString("Export CSV"));
    QCOMPARE(requestsTo("GET", "/api/accountant/export-csv"), 1);
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/accountant/export-csv").front().query.queryItemValue("period"), QString("quarter"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(report)); // unchanged
    QCOMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Accounting & Tax CSV report (2 rows) copied to clipboard."));
}

// The clipboard is given a known text first, as it is shared with the rest of the process and may
// hold an earlier test's report. The refusal carries no message, so the page's own text is
// expected.
void TestAccountantWorkspaceView::aFailedExportLeavesTheClipboard()
{
    QGuiApplication::clipboard()->setText("kept");
    m_fx.server->on("GET", "/api/accountant/export-csv").reply(500, Json{{"success", false}});
    auto *page = open();
    QTest::mouseClick(key<QAbstractButton>(page, "accountant_export_csv_btn"), Qt::LeftButton);
    QTRY_VERIFY(key<QAbstractButton>(page, "accountant_export_csv_btn")->isEnabled());
    QTRY_COMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Failed to export financial CSV report."));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
}

// Follows a payout change through its request, its notice and the reload after it, and checks that
// only the changed card is locked until that reload has ended.
void TestAccountantWorkspaceView::aPayoutChangeDisablesOnlyItsCard()
{
    m_fx.server->on("PUT", "/api/accountant/payouts/1").reply(200, Json{{"success", true}, {"message", "Payout request rejected."}});
    auto *page = open(1);
    QTRY_VERIFY(shown(page, "accountant_payout_reject_1"));
    QVERIFY(shown(page, "accountant_payout_approve_1"));
    QVERIFY(!shown(page, "accountant_payout_approve_2")); // approved: paid and reject only
    QVERIFY(shown(page, "accountant_payout_paid_2"));
    QVERIFY(!shown(page, "accountant_payout_paid_3")); // paid: none
    QCOMPARE(text(page, "accountant_payout_status_3"), QString("PAID"));
    QCOMPARE(text(page, "accountant_payout_title_1"), QString("Omar — $250.00"));
    // The opening load must be over before the summary is made slow and the requests are cleared,
    // so that the single summary counted later belongs to the reload.
    QVERIFY(testsupport::waitForRequestsToEnd());
    // The reload after the change is slow: the card stays disabled until it ended.
    m_fx.server->on("GET", "/api/accountant/summary").reply(200, summaryAnswer(1)).delay(500);
    m_fx.server->clearRequests();
    QTest::mouseClick(key<QAbstractButton>(page, "accountant_payout_reject_1"), Qt::LeftButton);
    QVERIFY(page->state().isPayoutBusy(1));
    for (const char *button : {"accountant_payout_approve_1", "accountant_payout_paid_1", "accountant_payout_reject_1"})
        QVERIFY(!key<QAbstractButton>(page, button)->isEnabled());
    QVERIFY(key<QAbstractButton>(page, "accountant_payout_paid_2")->isEnabled());
    // The summary request shows that the change was answered and the reload began. Its 500 ms
    // delay leaves room to see that the notice is up while the card is still busy.
    QTRY_COMPARE(requestsTo("GET", "/api/accountant/summary"), 1);
    QCOMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Payout request rejected."));
    QVERIFY(page->state().isPayoutBusy(1));
    QTRY_VERIFY(!page->state().isPayoutBusy(1));
    QVERIFY(!page->state().isLoading());
    // The fake server still lists payout 1 as pending after the change, which is why its reject
    // button is there again and can be used.
    QVERIFY(key<QAbstractButton>(page, "accountant_payout_reject_1")->isEnabled());
    const auto sent = m_fx.server->requestsTo("PUT", "/api/accountant/payouts/1");
    QCOMPARE(sent.size(), qsizetype(1));
    QCOMPARE(sent.front().jsonKeys(), QStringList{"status"});
    QCOMPARE(QString::fromStdString((*sent.front().json())["status"].get<std::string>()), QString("rejected"));
}

void TestAccountantWorkspaceView::aRefusedPayoutChangeReloadsNothing()
{
    m_fx.server->on("PUT", "/api/accountant/payouts/2").reply(422, Json{{"message", "A paid payout cannot become paid."}});
    auto *page = open(1);
    QTRY_VERIFY(shown(page, "accountant_payout_paid_2"));
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.server->clearRequests();
    QTest::mouseClick(key<QAbstractButton>(page, "accountant_payout_paid_2"), Qt::LeftButton);
    QTRY_COMPARE(testsupport::shownNotice(page, "staff_notice"), QString("A paid payout cannot become paid."));
    // Time for a reload to show itself before zero summary requests are asserted: a refused change
    // must not start one.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(requestsTo("GET", "/api/accountant/summary"), 0);
    QVERIFY(!page->state().isPayoutBusy(2));
    QVERIFY(key<QAbstractButton>(page, "accountant_payout_paid_2")->isEnabled());
}

// Passing means getting to the end without a crash. The six requests are known to be out before
// the page is destroyed, and the final wait lets the delayed summary arrive with no page left to
// take it.
void TestAccountantWorkspaceView::closingDuringALoadAppliesNothing()
{
    m_fx.server->on("GET", "/api/accountant/summary").reply(200, summaryAnswer(5)).delay(300);
    open();
    QVERIFY(m_fx.server->waitForRequests(6));
    m_page.reset(); // the answers come to a page that is gone
    QVERIFY(testsupport::waitForRequestsToEnd());
}

// The test class is declared in this source file with Q_OBJECT, so the moc output has to be
// included below it.
ORVANA_TEST(TestAccountantWorkspaceView)
#include "tst_accountant_workspace_view.moc"
