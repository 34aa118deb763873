// The administration console against the fake academy server: the section a tab shows, the full
// reload of the seven reads (at creation, on a new refresh counter, on the header's button), team
// mail's lazy load, the live telemetry notice, the overview's figures, the drive of the answer
// applied last, a slow older answer, and closing during stalled reads.

#include "core/localization/app_localizations.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/views/admin/storage_drive_card.h"
#include "presentation/views/admin/system_health_panel.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/kpi_card.h"
#include "presentation/widgets/fit_text_label.h"
#include "support/academy_scenario.h"
#include "support/admin_console_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>

using testsupport::AcademyScenario;
using testsupport::AdminConsoleScenario;
using testsupport::ConsoleRead;

namespace {

// Looks the widget up by object name anywhere below root and gives null when it is absent or not
// of type T. The name is read as Latin-1, which suits the plain ASCII object names used here.
template <typename T = QWidget>
T *key(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// For a missing label the result names what was looked for, so a comparison fails with a readable
// text instead of a null access.
QString labelText(QWidget *root, const char *name)
{
    auto *label = key<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// The three tiles' shown texts: label, value, caption.
QStringList tile(QWidget *root, const char *name)
{
    // A missing tile gives a list of one entry, which can never equal the three expected texts.
    // Code that takes at(1) from the result needs the tile to exist.
    auto *card = key<KpiCard>(root, name);
    if (!card)
        return {QStringLiteral("<no tile>")};
    return {card->content().caption, card->valueLabel()->text(), card->content().subLabel};
}

// The section widgets by the section that shows them.
const char *sectionKey(int section)
{
    // The position in this list is the section index, 0 to 9, so a new or moved section has to be
    // entered at the same place. The index is not checked; callers stay within the ten.
    static const char *const keys[] = {"admin_divisions_section", "admin_users_section", "admin_policies_section",
        "admin_system_health_panel", "admin_curation_section", "admin_certs_inquiries_section", "admin_team_mail_section",
        "admin_website_settings_panel", "admin_division_cms_panel", "admin_economy_referral_panel"};
    return keys[section];
}

} // namespace

// Each test starts from a signed-in admin whose console reads all have good answers, then changes
// single answers before or after opening the page. Requests are counted by the kind of read rather
// than by path.
class TestAdminCommandCenter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheSectionOfItsTab_data();
    void showsTheSectionOfItsTab();
    void creationStartsTheSevenReadsOnce();
    void openingOnTeamMailLoadsTheMailboxesAfterTheFirstFrame();
    void aNewRefreshCounterAloneReloadsEverythingAndKeepsTheSection();
    void aTabChangeAloneLoadsNothingButTheMailboxes();
    void panelsAreMadeWhenShownAndDroppedWhenLeft();
    void theOverviewFailureShowsTheTelemetryNoticeEverywhere();
    void pressingRefreshHidesTheNoticeAtOnce();
    void overviewFigures_data();
    void overviewFigures();
    void theDriveOfTheAnswerAppliedLastWins();
    void aSlowOlderOverviewDoesNotReplaceANewerOne();
    void theHeaderFollowsItsWidth_data();
    void theHeaderFollowsItsWidth();
    void closingDuringStalledReadsIsSafe();

private:
    AdminCommandCenterView *open(int tab = 0, int width = 1300);
    PageContext context(int tab) const;

    // The two scenarios work on this fixture's server, so they are declared after it and released
    // before it is stopped.
    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<AcademyScenario> m_academy;
    std::unique_ptr<AdminConsoleScenario> m_console;
    // Becomes null by itself when the page is destroyed. Tests that delete the page early can
    // therefore leave cleanup as it is, since deleting null does nothing.
    QPointer<AdminCommandCenterView> m_page;
};

// The answers are in place before any page exists, because creating the page already starts its
// reads.
void TestAdminCommandCenter::init()
{
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_academy->signedInAs("admin");
    m_console = std::make_unique<AdminConsoleScenario>(*m_fx.server);
    m_console->answersEverything();
}

// Removes the page first, waits for its requests to end, and only then takes down the scenarios
// and the server they refer to.
void TestAdminCommandCenter::cleanup()
{
    delete m_page;
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_console.reset();
    m_academy.reset();
    m_fx.stop();
    // The telemetry test switches the process to Arabic. Doing the reset here and not in that test
    // also restores English when one of its checks fails halfway.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

// Changes only the tab of the scenario's context and leaves the refresh counter at its default.
// setContext(context(n)) is thus a pure tab change, and reloads are triggered by raising the
// counter on a copy.
PageContext TestAdminCommandCenter::context(int tab) const
{
    PageContext c = m_academy->context();
    c.tab = tab;
    return c;
}

// The page has no parent and is deleted by the test or by cleanup. The function returns before the
// first frame and before any answer, so what a test checks right after it is the state at
// creation.
AdminCommandCenterView *TestAdminCommandCenter::open(int tab, int width)
{
    m_page = new AdminCommandCenterView(context(tab));
    m_page->resize(width, 1000);
    m_page->show();
    return m_page;
}

// Tabs outside 0 to 9 are moved to the nearest end: -1 gives 0 and 12 gives 9.
void TestAdminCommandCenter::showsTheSectionOfItsTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("section");
    QTest::newRow("-1 shows the overview") << -1 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("6") << 6 << 6;
    QTest::newRow("8") << 8 << 8;
    QTest::newRow("9") << 9 << 9;
    QTest::newRow("12 shows section 9") << 12 << 9;
}

void TestAdminCommandCenter::showsTheSectionOfItsTab()
{
    QFETCH(int, tab);
    QFETCH(int, section);
    AdminCommandCenterView *page = open(tab);
    QCOMPARE(page->state().sectionIndex, section);
    for (int other = 0; other < 10; ++other) {
        // Panels that are created only while shown may not exist for the other sections. A null
        // widget then counts as not visible, which is the expected result for them.
        QWidget *widget = key(page, sectionKey(other));
        QCOMPARE(widget && widget->isVisible(), other == section);
    }
    // The KPI grid stands above the overview only; the drive card opens the overview and the system.
    QCOMPARE(key(page, "admin_kpi_grid")->isVisible(), section == 0);
    QCOMPARE(key(page, "admin_server_storage_drive_card")->isVisible(), section == 0 || section == 3);
}

// The checks before the first wait see the page as it is created; those after it see the end of
// the reload, when the button can be used again.
void TestAdminCommandCenter::creationStartsTheSevenReadsOnce()
{
    AdminCommandCenterView *page = open();
    // Both flags must already be set here, with no event loop run in between, so the page never
    // appears idle with nothing loaded.
    QVERIFY(page->state().isRefreshing());
    QVERIFY(page->state().isLoadingCourses());
    auto *refresh = key<BusyButton>(page, "admin_refresh_live_data_btn");
    QCOMPARE(refresh->label(), QString("Refreshing..."));
    QVERIFY(!refresh->isEnabled());
    QTRY_VERIFY(!page->state().isRefreshing());
    // The count is taken only when nothing is under way any more, so a read that was sent twice
    // would be noticed.
    QVERIFY(testsupport::waitForRequestsToEnd());
    for (ConsoleRead read : AdminConsoleScenario::fullReload())
        QCOMPARE(m_console->requests(read), 1);
    QCOMPARE(m_console->requests(ConsoleRead::mailboxes), 0); // team mail is not part of it
    QCOMPARE(refresh->label(), QString("Refresh Live Data"));
    QVERIFY(refresh->isEnabled());
    QVERIFY(!page->state().isLoadingCourses());
    QCOMPARE(page->state().overviewError(), std::nullopt);
    QCOMPARE(page->state().systemHealth.value().checks().size(), std::size_t(4));
}

// Mailboxes are not part of the full reload. They are asked for when team mail is shown, and only
// after the page has had a chance to draw itself.
void TestAdminCommandCenter::openingOnTeamMailLoadsTheMailboxesAfterTheFirstFrame()
{
    AdminCommandCenterView *page = open(6);
    // Read before control returns to the event loop: the mailbox load is put off, not started
    // inside the constructor or show.
    QVERIFY(!page->state().mail.hasLoaded() && !page->state().mail.isLoading()); // not before the first frame
    QTRY_COMPARE(m_console->requests(ConsoleRead::mailboxes), 1);
    QTRY_VERIFY(page->state().mail.hasLoaded() && !page->state().mail.isLoading());
    QVERIFY(!page->state().hasNoMailboxes());
    // Leaving and coming back with mailboxes loaded asks nothing more.
    page->setContext(context(0));
    // Coming back starts no load because the list has been loaded and is not empty, as
    // hasNoMailboxes has just shown. With an empty list the same two steps would ask again.
    page->setContext(context(6));
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(m_console->requests(ConsoleRead::mailboxes), 1);
}

// A changed refresh counter starts a full reload even though the tab is the same, while the same
// counter given again does nothing. The page must compare it with the last one it received.
void TestAdminCommandCenter::aNewRefreshCounterAloneReloadsEverythingAndKeepsTheSection()
{
    AdminCommandCenterView *page = open(3);
    QTRY_VERIFY(!page->state().isRefreshing());
    PageContext next = context(3);
    next.refreshCounter = 1;
    page->setContext(next);
    // Without this check the wait below could end at once, because the first reload is already
    // over.
    QVERIFY(page->state().isRefreshing());
    QTRY_VERIFY(!page->state().isRefreshing());
    QVERIFY(testsupport::waitForRequestsToEnd());
    // Two of each: one from creation and one from the new counter.
    for (ConsoleRead read : AdminConsoleScenario::fullReload())
        QCOMPARE(m_console->requests(read), 2);
    QCOMPARE(page->state().sectionIndex, 3);
    QCOMPARE(m_console->requests(ConsoleRead::mailboxes), 0);
    // The same counter again reloads nothing.
    page->setContext(next);
    QVERIFY(testsupport::waitForRequestsToEnd());
    // The total is still two full reloads, 14 requests for the seven reads, after the same context
    // was set a second time.
    QCOMPARE(m_console->fullReloadRequests(), 2 * int(AdminConsoleScenario::fullReload().size()));
}

void TestAdminCommandCenter::aTabChangeAloneLoadsNothingButTheMailboxes()
{
    // With an empty list, team mail counts as having no mailboxes even after a successful load,
    // which is what makes it ask again later in this test.
    m_console->answers(ConsoleRead::mailboxes, Json{{"data", {{"mailboxes", Json::array()}}}});
    AdminCommandCenterView *page = open(0);
    QTRY_VERIFY(!page->state().isRefreshing());
    QVERIFY(testsupport::waitForRequestsToEnd());
    // The baseline after creation. Comparing totals with it shows that no tab change caused one of
    // the seven reads.
    const int reads = m_console->fullReloadRequests();
    // Tab 6 is left out because it alone may load something. 11 and 17 both end at section 9, and
    // the final 0 returns to the overview so that team mail is entered from another section below.
    for (int tab : {1, 2, 3, 4, 5, 7, 8, 9, 11, 17, 0}) {
        page->setContext(context(tab));
        QCOMPARE(page->state().sectionIndex, std::clamp(tab, 0, 9));
    }
    QCOMPARE(testsupport::waitForRequestsToEnd(), true);
    QCOMPARE(m_console->fullReloadRequests(), reads);
    QCOMPARE(m_console->requests(ConsoleRead::mailboxes), 0);

    // Team mail with an empty list loads the mailboxes each time it is shown again...
    page->setContext(context(6));
    // Each load has to be over before the page leaves and returns; a return during a running load
    // starts no new one, and the count would stay behind.
    QTRY_VERIFY(page->state().mail.hasLoaded() && !page->state().mail.isLoading());
    QVERIFY(page->state().hasNoMailboxes());
    page->setContext(context(0));
    page->setContext(context(6));
    // One request from the first showing and one from the return, because the loaded list was
    // empty.
    QTRY_COMPARE(m_console->requests(ConsoleRead::mailboxes), 2);
    QTRY_VERIFY(page->state().mail.hasLoaded() && !page->state().mail.isLoading());
    // ...but not while a mailbox load is running.
    m_console->stalls(ConsoleRead::mailboxes);
    page->setContext(context(0));
    page->setContext(context(6));
    QTRY_COMPARE(m_console->requests(ConsoleRead::mailboxes), 3);
    QVERIFY(page->state().mail.isLoading());
    page->setContext(context(0));
    page->setContext(context(6));
    QCOMPARE(m_console->requests(ConsoleRead::mailboxes), 3);
    QCOMPARE(m_console->fullReloadRequests(), reads);
    // The page goes before the server is closed, so the read that now ends finds no page. Closing
    // is needed as well: cleanup waits for all requests to end, and a stalled one would not end by
    // itself.
    delete m_page;
    m_fx.server->close(); // the stalled read ends
}

void TestAdminCommandCenter::panelsAreMadeWhenShownAndDroppedWhenLeft()
{
    AdminCommandCenterView *page = open(7);
    QPointer<QWidget> website = page->currentPanel();
    QVERIFY(website);
    QCOMPARE(website->objectName(), QString("admin_website_settings_panel"));
    page->setContext(context(8));
    // The page lets go of the old panel on the switch, but its destruction may need a turn of the
    // event loop, so it is waited for.
    QTRY_VERIFY(!website);
    QPointer<QWidget> cms = page->currentPanel();
    QCOMPARE(cms->objectName(), QString("admin_division_cms_panel"));
    page->setContext(context(2));
    // Section 2 has no panel of this kind, so the page reports none at once, even if the old one
    // is destroyed a little later.
    QVERIFY(!page->currentPanel());
    QTRY_VERIFY(!cms);
    page->setContext(context(20)); // any index above 8: the economy panel
    QCOMPARE(page->currentPanel()->objectName(), QString("admin_economy_referral_panel"));
}

// Only the overview is refused. The notice must carry the server's message on all sections, while
// the answers of the other reads are applied as usual.
void TestAdminCommandCenter::theOverviewFailureShowsTheTelemetryNoticeEverywhere()
{
    m_console->refuses(ConsoleRead::overview, 503, "Telemetry collector offline.");
    AdminCommandCenterView *page = open(0);
    QTRY_VERIFY(!page->state().isRefreshing());
    auto *notice = key(page, "admin_live_telemetry_notice");
    QVERIFY(notice->isVisible());
    QCOMPARE(labelText(page, "admin_live_telemetry_notice_text"),
        QString("Live telemetry notice: Telemetry collector offline."));
    // The message comes from the server, so it has to be shown as it is: with plain text Qt does
    // not interpret markup in it.
    QCOMPARE(key<QLabel>(page, "admin_live_telemetry_notice_text")->textFormat(), Qt::PlainText);
    QCOMPARE(key<BusyButton>(page, "admin_refresh_live_data_btn")->label(), QString("Refresh Live Data"));
    // The figures keep their zeros; the other sections show fresh data.
    QCOMPARE(tile(page, "admin_kpi_users").at(1), QString("0"));
    QCOMPARE(page->state().systemHealth.value().checks().size(), std::size_t(4));
    QVERIFY(!page->state().users.value().rows()->empty());
    QVERIFY(!page->state().certsAndInquiries.value().certificates.empty());
    // The same notice widget is checked on each tab, so it has to stand outside the sections that
    // are switched. The tab number is printed when a check fails.
    for (int tab : {1, 3, 6, 9}) {
        page->setContext(context(tab));
        QVERIFY2(notice->isVisible(), qPrintable(QString::number(tab)));
    }
    // Only the page's own prefix is translated; the server's message stays as it was sent. The
    // label must therefore be built again from the kept error when the language changes.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    QCOMPARE(labelText(page, "admin_live_telemetry_notice_text"),
        QString::fromUtf8("تنبيه القياس المباشر: ") + "Telemetry collector offline.");
}

void TestAdminCommandCenter::pressingRefreshHidesTheNoticeAtOnce()
{
    m_console->refuses(ConsoleRead::overview, 503, "Telemetry collector offline.");
    AdminCommandCenterView *page = open(0);
    QTRY_VERIFY(!page->state().isRefreshing());
    auto *notice = key(page, "admin_live_telemetry_notice");
    QVERIFY(notice->isVisible());

    // The overview gets no answer this time, so the refresh stays under way however fast the other
    // reads are, and the checks after the click cannot come too late.
    m_console->stalls(ConsoleRead::overview);
    auto *refresh = key<BusyButton>(page, "admin_refresh_live_data_btn");
    QTest::mouseClick(refresh, Qt::LeftButton);
    QVERIFY(!notice->isVisible()); // at once, while the overview is still under way
    QCOMPARE(refresh->label(), QString("Refreshing..."));
    QVERIFY(!refresh->isEnabled());
    // It comes back only when the overview fails again.
    m_fx.server->close();
    QTRY_VERIFY(!page->state().isRefreshing());
    QVERIFY(notice->isVisible());
}

// Each row gives the overview's "stats" as text, the length of the course list, and the three
// texts of each tile. The rows cover figures that are absent, complete, zero and of the wrong
// type.
void TestAdminCommandCenter::overviewFigures_data()
{
    QTest::addColumn<QString>("stats"); // empty: no "stats"
    QTest::addColumn<int>("courses");   // the courses of the console's course list
    QTest::addColumn<QStringList>("revenue");
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<QStringList>("payouts");
    const QString r = "TOTAL ECOSYSTEM REVENUE", u = "REGISTERED PLATFORM USERS", p = "PENDING PAYOUT REQUESTS";
    // Without a figure from the server the published courses are counted from the course list, so
    // two courses give "2 published courses". In the next row the server's 12 wins over the same
    // two courses.
    QTest::newRow("no stats") << "" << 2 << QStringList{r, "$0.00", "2 published courses"}
                              << QStringList{u, "0", "0 students • 0 instructors"}
                              << QStringList{p, "0 Pending", "$0.00 awaiting approval"};
    QTest::newRow("every figure")
        << R"({"gross_revenue": 1234.5, "published_courses": 12, "total_users": 1284, "student_count": 1190,
               "instructor_count": 38, "pending_payouts_count": 3, "pending_payouts_amount": 1275})"
        << 2 << QStringList{r, "$1234.50", "12 published courses"}
        << QStringList{u, "1284", "1190 students • 38 instructors"}
        << QStringList{p, "3 Pending", "$1275.00 awaiting approval"};
    // A sent 0 is a real figure and not a missing one: the tile says 0 although three courses are
    // loaded.
    QTest::newRow("published 0 with courses loaded")
        << R"({"published_courses": 0, "gross_revenue": 1000000})" << 3
        << QStringList{r, "$1000000.00", "0 published courses"} << QStringList{u, "0", "0 students • 0 instructors"}
        << QStringList{p, "0 Pending", "$0.00 awaiting approval"};
    // 12.9 users become 12, not 13, and the amount "300" is a string and not a number, so it is
    // shown as $0.00.
    QTest::newRow("users cut toward zero, a text figure reads 0")
        << R"({"total_users": 12.9, "pending_payouts_amount": "300"})" << 0
        << QStringList{r, "$0.00", "0 published courses"} << QStringList{u, "12", "0 students • 0 instructors"}
        << QStringList{p, "0 Pending", "$0.00 awaiting approval"};
}

void TestAdminCommandCenter::overviewFigures()
{
    QFETCH(QString, stats);
    QFETCH(int, courses);
    Json answer = Json{{"success", true}};
    // Skipped for the first row, so the answer has no "stats" key at all rather than an empty
    // object.
    if (!stats.isEmpty())
        answer["stats"] = Json::parse(stats.toStdString());
    m_console->answers(ConsoleRead::overview, answer);
    Json list = Json::array();
    for (int i = 1; i <= courses; ++i)
        list.push_back(AcademyScenario::courseJson(QString::number(i)));
    m_console->answers(ConsoleRead::courses, Json{{"data", list}});
    AdminCommandCenterView *page = open(0);
    QTRY_VERIFY(!page->state().isRefreshing());
    QTEST(tile(page, "admin_kpi_revenue"), "revenue");
    QTEST(tile(page, "admin_kpi_users"), "users");
    QTEST(tile(page, "admin_kpi_payouts"), "payouts");
}

// The overview and the health answer can both describe the drive. Whichever is applied later is
// shown, so the test makes each of them the late one in turn.
void TestAdminCommandCenter::theDriveOfTheAnswerAppliedLastWins()
{
    m_console->answers(ConsoleRead::overview,
        AdminConsoleScenario::overview(AdminConsoleScenario::sampleStats(), AdminConsoleScenario::drive(40)));
    // The 300 ms delay fixes the order: 40 percent from the overview is visible first, then 92
    // from the health answer replaces it.
    m_console
        ->answers(ConsoleRead::systemHealth,
            AdminConsoleScenario::health("ready", Json::object(), AdminConsoleScenario::drive(92)))
        .delay(300);
    AdminCommandCenterView *page = open(0);
    auto *card = key<StorageDriveCard>(page, "admin_server_storage_drive_card");
    QTRY_COMPARE(card->drive().usedPercent(), 40.0); // the overview first
    QTRY_VERIFY(!page->state().isRefreshing());
    QCOMPARE(card->drive().usedPercent(), 92.0); // then the health answer
    QCOMPARE(labelText(page, "admin_storage_percent"), QString("92.0%"));

    // A later health answer without a drive leaves the drive as it is; a later overview with one
    // replaces it.
    m_console->answers(ConsoleRead::systemHealth, AdminConsoleScenario::health("ready", Json::object()));
    // Now the overview is the late one, and the health answer has no drive. If a missing drive
    // were taken as a value it would clear the card; instead the 55 percent of the overview must
    // end up shown.
    m_console
        ->answers(ConsoleRead::overview,
            AdminConsoleScenario::overview(AdminConsoleScenario::sampleStats(), AdminConsoleScenario::drive(55)))
        .delay(300);
    QTest::mouseClick(key<QAbstractButton>(page, "admin_refresh_live_data_btn"), Qt::LeftButton);
    QTRY_VERIFY(!page->state().isRefreshing());
    QCOMPARE(card->drive().usedPercent(), 55.0);
    // The section switch shows the same card in the system section.
    page->setContext(context(3));
    // The pointer was taken in the overview section, so being visible here proves that the card
    // was moved or shared and not built a second time.
    QVERIFY(card->isVisible());
    QCOMPARE(card->drive().usedPercent(), 55.0);
}

void TestAdminCommandCenter::aSlowOlderOverviewDoesNotReplaceANewerOne()
{
    Json older = AdminConsoleScenario::sampleStats();
    older["total_users"] = 1;
    Json newer = AdminConsoleScenario::sampleStats();
    newer["total_users"] = 2;
    // The first overview request gets one user and a drive at 10 percent after 400 ms, the second
    // gets two users and 20 percent at once, so the older answer arrives last.
    m_console->route(ConsoleRead::overview)
        .reply(200, AdminConsoleScenario::overview(older, AdminConsoleScenario::drive(10)))
        .delay(400)
        .reply(200, AdminConsoleScenario::overview(newer, AdminConsoleScenario::drive(20)));
    // Only the overview carries a drive here.
    m_console->answers(ConsoleRead::systemHealth, AdminConsoleScenario::health("ready", Json::object()));
    // The health answer set above has no drive, so the percentage at the end can only come from
    // one of the two overviews.
    AdminCommandCenterView *page = open(0);
    // The second reload may start only when the first overview request has reached the server, or
    // the two could swap their answers.
    QTRY_COMPARE(m_console->requests(ConsoleRead::overview), 1);
    PageContext next = context(0);
    next.refreshCounter = 1; // a second full reload while the first overview is still under way
    page->setContext(next);
    QTRY_COMPARE(tile(page, "admin_kpi_users").at(1), QString("2"));
    // The check before this could pass simply because the older answer was not there yet. Once all
    // requests have ended, the same figure is compared again, and the drive must be 20 and not 10.
    QVERIFY(testsupport::waitForRequestsToEnd()); // the older answer has arrived too
    QCoreApplication::processEvents();
    QCOMPARE(tile(page, "admin_kpi_users").at(1), QString("2"));
    QCOMPARE(page->state().shownDrive().usedPercent(), 20.0);
    QVERIFY(!page->state().isRefreshing());
}

// The two limits are separate. At 900 the header is under 960 but the page still above 650, so
// only the button moves; at 600 both apply, and the title and the margin shrink too.
void TestAdminCommandCenter::theHeaderFollowsItsWidth_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<bool>("buttonBelow");
    QTest::addColumn<bool>("smallTitle");
    QTest::addColumn<int>("margin");
    QTest::newRow("wide") << 1300 << false << false << 28;
    QTest::newRow("header narrower than 960") << 900 << true << false << 28;
    QTest::newRow("page narrower than 650") << 600 << true << true << 16;
}

void TestAdminCommandCenter::theHeaderFollowsItsWidth()
{
    QFETCH(int, pageWidth);
    QFETCH(bool, buttonBelow);
    QFETCH(bool, smallTitle);
    QFETCH(int, margin);
    AdminCommandCenterView *page = open(0, pageWidth);
    // Positions are meaningful only after the window has been shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto *header = key(page, "admin_console_header");
    auto *button = key(page, "admin_refresh_live_data_btn");
    auto *title = key<QLabel>(page, "admin_console_title");
    // The button is below when its top edge lies under the title's bottom edge. It is polled
    // because the layout can still settle after the first exposure.
    QTRY_COMPARE(button->geometry().top() > title->geometry().bottom(), buttonBelow);
    QCOMPARE(title->styleSheet().contains(smallTitle ? "15pt" : "18pt"), true); // 20 or 24 pixels
    // Mapping the header's corner into the page gives the left margin directly, whatever
    // containers lie between the two.
    QCOMPARE(header->mapTo(page, QPoint(0, 0)).x(), margin);
}

// All seven reads and the mailboxes are held back, then the page is deleted with them unanswered.
// Reaching the end without a crash is the result that counts.
void TestAdminCommandCenter::closingDuringStalledReadsIsSafe()
{
    for (ConsoleRead read : AdminConsoleScenario::fullReload())
        m_console->stalls(read);
    m_console->stalls(ConsoleRead::mailboxes);
    open(6);
    // Qt's network access opens at most six connections to one server: the other reads wait.
    QVERIFY(m_fx.server->waitForRequests(6));
    // Six reads have arrived and are being held, so the deletion surely happens with requests
    // open, and others may still be queued behind them.
    delete m_page; // the user's session ends while every read is under way
    QVERIFY(!m_page);
    // Ends the held requests, which would otherwise keep the wait below from succeeding; their
    // failures now come when the page no longer exists.
    m_fx.server->close();
    QVERIFY(testsupport::waitForRequestsToEnd());
}

// The class with Q_OBJECT is defined in this source file, so its moc output must be included after
// it.
ORVANA_TEST(TestAdminCommandCenter)
#include "tst_admin_command_center.moc"
