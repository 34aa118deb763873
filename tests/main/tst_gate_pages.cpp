// The pages of the navigation gate: when each slot's page is built and dropped, the values each
// page is handed (user, course list, tab or section, search, refresh counter, callbacks), the
// course-list reloads, pages pushed over the gate, and the app's own pages driven through it.

#include "core/navigation/app_destination.h"
#include "gate_fixture.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/views/catalog/course_catalog_view.h"
#include "presentation/views/home/academy_home_view.h"
#include "presentation/widgets/adaptive_scaffold.h"
#include "presentation/widgets/modal_dialog.h"
#include "presentation/widgets/navigation_stack.h"
#include "presentation/widgets/search_controller.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPointer>

using namespace gatetest;

namespace {

// A shown button with this key anywhere in the app (a dialog's over its page).
QAbstractButton *findShownButton(const char *key)
{
    // Searches the widgets of the whole process, because a dialog's button need not be a
    // descendant of the page that opened it. Hidden buttons are skipped, so a closed dialog that
    // waits for its deletion gives no match.
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button && button->isVisible() && button->objectName() == QLatin1String(key))
            return button;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Json)

class TestGatePages : public QObject {
    Q_OBJECT

private slots:
    // Starts the fixture but not the gate: each test calls m.open() itself and can set the
    // server's answers before the gate sends its first request.
    void init() { m.start(); }
    void cleanup() { m.stop(); }

    void pagesAreBuiltOnTheirFirstVisitAndKept();
    void pagesGoWithTheRightsTheyNeed();
    void consolesReceiveTheTabOfTheSelectedDestination_data();
    void consolesReceiveTheTabOfTheSelectedDestination();
    void hiddenConsolesFallBackToTheirFirstTab();
    void eachPageGetsTheValuesOfItsRow();
    void searchReachesTheCataloguesOnly();

    void refreshCounterGrowsAfterEveryReload();
    void overlappingReloadsKeepTheNewestList();
    void aFailedReloadEmptiesTheListAndStillCounts();
    void answersAfterTheGateIsGoneAreDropped();

    void pagesArePushedOverTheGateAndPoppedByClosing();
    void appPagesFollowTheGate();

private:
    // Opens the gate with probe pages, which keep the contexts they were handed, unless open() is
    // told to use the app's own pages. It also holds the server, the session holder and the gate,
    // so the references taken from it are valid only as long as it keeps them.
    GateFixture m;
};

void TestGatePages::pagesAreBuiltOnTheirFirstVisitAndKept()
{
    RootNavigationGate &gate = m.open();
    // The second argument is the destination the user lands on after signing in: 0 for a student,
    // 10 for an instructor, 11 for an admin and 24 for a superadmin.
    m.signInAndLand(userRecord("student"), 0);
    QPointer<QWidget> home = gate.slotPage(0);
    for (int index : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        QVERIFY(!gate.slotPage(index));
        gate.scaffoldInput().onDestinationSelected(index);
        QVERIFY2(gate.slotPage(index), qPrintable(QString::number(index)));
        QCOMPARE(gate.shownSlot(), index);
        QCOMPARE(m.probe(index)->contexts.size(), std::size_t(1));
    }
    QPointer<QWidget> catalogue = gate.slotPage(1);
    gate.scaffoldInput().onDestinationSelected(0);
    gate.scaffoldInput().onDestinationSelected(1);
    // The pointer was taken before leaving the page and coming back. A page that was dropped
    // meanwhile would have turned it null.
    QCOMPARE(gate.slotPage(1), catalogue.data());
    QCOMPARE(gate.slotPage(0), home.data());
    QVERIFY(m.probe(1)->contexts.size() > 1); // handed new values, never made again
    QCOMPARE(m.probe(5)->kind, PageKind::myCourses);
    QCOMPARE(m.probe(8)->kind, PageKind::wallet);
    QCOMPARE(m.probe(9)->kind, PageKind::account);
}

void TestGatePages::pagesGoWithTheRightsTheyNeed()
{
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("instructor"), 10);
    gate.scaffoldInput().onDestinationSelected(14);
    QPointer<QWidget> studio = gate.slotPage(10);
    QVERIFY(studio);
    // Landing on destination 10 built slot 10, and selecting destination 14 built slot 13: a
    // destination's number is not always that of its slot.
    QVERIFY(gate.slotPage(13));

    // Switched to student on the server: the studio and the inbox go.
    Json student = userRecord("instructor");
    // The rest of the record is kept, so the answer describes the same user with another role.
    student["role"] = "student";
    m.fx.server->on("POST", "/api/user/switch-role").reply(200, Json{{"user", student}});
    gate.scaffoldInput().onSwitchRole("student");
    QTRY_COMPARE(gate.state().selectedIndex, 0);
    QTRY_VERIFY(!studio);
    QVERIFY(!gate.slotPage(10));
    QVERIFY(!gate.slotPage(13));
    QVERIFY(gate.state().visitedSlots.count(10)); // still visited

    // Back to instructor: built anew.
    m.fx.server->on("POST", "/api/user/switch-role").reply(200, Json{{"user", userRecord("instructor")}});
    gate.scaffoldInput().onSwitchRole("instructor");
    QTRY_COMPARE(gate.state().selectedIndex, 10);
    QVERIFY(gate.slotPage(10));
    // Slot 13 is built again although nobody selected its destination: its visited mark was kept
    // when the right was lost, and the right has come back.
    QVERIFY(gate.slotPage(13));
}

void TestGatePages::consolesReceiveTheTabOfTheSelectedDestination_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("tab");
    // Each row holds destination, slot and tab. Several destinations share one console and differ
    // in the tab: 16, 17 and 18 open slot 11 on tabs 1, 2 and 3. The tabs do not follow the
    // destination numbers, as 26 gives tab 5 and 25 gives tab 6.
    const int rows[][3] = {{11, 11, 0}, {16, 11, 1}, {17, 11, 2}, {18, 11, 3}, {19, 11, 4}, {26, 11, 5}, {25, 11, 6},
        {12, 11, 7}, {20, 11, 8}, {22, 11, 9}, {27, 14, 0}, {28, 14, 1}, {33, 14, 2}, {29, 15, 0}, {30, 15, 1},
        {31, 15, 2}, {32, 15, 3}, {34, 15, 4}, {10, 10, 0}, {13, 10, 1}, {15, 10, 2}, {35, 10, 3}};
    for (const auto &row : rows)
        QTest::addRow("index %d", row[0]) << row[0] << row[1] << row[2];
}

void TestGatePages::consolesReceiveTheTabOfTheSelectedDestination()
{
    QFETCH(int, index);
    QFETCH(int, slot);
    QFETCH(int, tab);
    RootNavigationGate &gate = m.open();
    // A superadmin may open all four consoles, and lands on 24, which is not among the rows, so
    // each row makes a real change of destination.
    m.signInAndLand(userRecord("superadmin"), 24);
    gate.scaffoldInput().onDestinationSelected(index);
    QCOMPARE(gate.shownSlot(), slot);
    QCOMPARE(m.probe(slot)->last().tab, tab);
}

void TestGatePages::hiddenConsolesFallBackToTheirFirstTab()
{
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("superadmin"), 24);
    // Leaves each console on a tab other than its first: 25 is tab 6 of slot 11, 33 tab 2 of slot
    // 14, 34 tab 4 of slot 15 and 35 tab 3 of slot 10.
    for (int index : {25, 33, 34, 35})
        gate.scaffoldInput().onDestinationSelected(index);
    gate.scaffoldInput().onDestinationSelected(0);
    for (int slot : {10, 11, 14, 15})
        QCOMPARE(m.probe(slot)->last().tab, 0);
    gate.scaffoldInput().onDestinationSelected(25);
    QCOMPARE(m.probe(11)->last().tab, 6);
}

void TestGatePages::eachPageGetsTheValuesOfItsRow()
{
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("superadmin"), 24);
    // Waits for the first course list. If it arrived after the values below were read, the pages
    // would hold another list and another counter than the test compares with.
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    // Together with the landing on 24 these fifteen destinations build the sixteen slots 0 to 15.
    // Home is selected last, so the other pages are checked while hidden.
    for (int index : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 27, 29, 0})
        gate.scaffoldInput().onDestinationSelected(index);
    const auto user = m.holder->currentUser();
    const auto courses = gate.state().enrolledCourses;
    // Each flag tells whether the slot's page is handed that value. Slot 6, for example, expects
    // the course list, a null user and a counter of 0.
    struct Row {
        int slot;
        bool user;
        bool courses;
        bool refresh;
    };
    const Row rows[] = {{0, true, false, true}, {1, true, false, true}, {2, true, false, false},
        {3, false, false, false}, {4, false, false, false}, {5, true, false, true}, {6, false, true, false},
        {7, true, true, false}, {8, true, false, false}, {9, true, false, false}, {10, false, false, true},
        {11, false, false, true}, {12, true, false, false}, {13, true, false, false}, {14, true, false, false},
        {15, true, false, false}};
    for (const Row &row : rows) {
        // Keeps the text alive for the loop body, since where points into it.
        const QByteArray slotName = QByteArray::number(row.slot);
        const char *where = slotName.constData();
        ProbePage *page = m.probe(row.slot);
        QVERIFY2(page, where);
        const PageContext &context = page->last();
        // Two conditions, because a page without the user must get null and not merely a different
        // user.
        QVERIFY2((context.user == user) == row.user && (context.user == nullptr) == !row.user, where);
        QVERIFY2((context.courses == courses) == row.courses, where);
        QVERIFY2(context.refreshCounter == (row.refresh ? 1 : 0), where);
        QVERIFY2(context.session == m.holder.get(), where);
        QVERIFY2(context.pages == &m.probes, where);
        QVERIFY2(context.workspaceMode == "superadmin", where);
        QVERIFY2(context.navigate && context.signIn && context.signOut && context.clearSearch &&
                context.reloadCourses && context.openPage,
            where);
    }
    // The home page's "start watching" and "open catalogue" go through the gate's handler.
    m.probe(0)->last().navigate(AppDestination(AppDestination::myCourses).navigationIndex());
    QCOMPARE(gate.state().selectedIndex, 5);
}

void TestGatePages::searchReachesTheCataloguesOnly()
{
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("student"), 0);
    for (int index : {1, 5, 2})
        gate.scaffoldInput().onDestinationSelected(index);
    // The text in the field and the query in the state are kept apart, so both are set here, and
    // clearSearch() below has to empty both.
    gate.searchController()->setText("python");
    gate.scaffoldInput().onSearchChanged("python");
    QCOMPARE(gate.state().searchQuery, QString("python"));
    QCOMPARE(m.probe(1)->last().search, QString("python"));
    QCOMPARE(m.probe(5)->last().search, QString("python"));
    QCOMPARE(m.probe(0)->last().search, QString());
    QCOMPARE(m.probe(2)->last().search, QString());
    QCOMPARE(gate.scaffoldInput().searchController, gate.searchController());

    // The catalogue's reset of all filters empties the field and the query.
    m.probe(1)->last().clearSearch();
    QCOMPARE(gate.searchController()->text(), QString());
    QCOMPARE(gate.state().searchQuery, QString());
    QCOMPARE(m.probe(5)->last().search, QString());
}

void TestGatePages::refreshCounterGrowsAfterEveryReload()
{
    RootNavigationGate &gate = m.open();
    QCOMPARE(gate.state().refreshCounter, 0);
    // The first load is still under way here, so the page was built before there was a list and is
    // handed the counter again when it arrives.
    QCOMPARE(m.probe(0)->last().refreshCounter, 0);
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    QCOMPARE(gate.state().enrolledCourses->size(), std::size_t(3));
    QCOMPARE(m.probe(0)->last().refreshCounter, 1);

    m.signInAndLand(userRecord("admin"), 11);
    QTRY_COMPARE(gate.state().refreshCounter, 1); // a sign-in through the holder alone does not reload
    gate.scaffoldInput().onDestinationSelected(1);
    m.academy->catalogue(5);
    await(ApiService().getEnrolledCourses()); // fills the cached catalogue
    QVERIFY(ApiService::cachedCatalog());
    // The console reports a deleted course.
    m.probe(11)->last().reloadCourses();
    QVERIFY(!ApiService::cachedCatalog()); // cleared when the reload starts
    QTRY_COMPARE(gate.state().refreshCounter, 2);
    QCOMPARE(gate.state().enrolledCourses->size(), std::size_t(5));
    // Slot 1 is shown while 0 and 11 are hidden; the counter reaches hidden pages as well, not
    // just at their next visit.
    for (int slot : {0, 1, 11})
        QCOMPARE(m.probe(slot)->last().refreshCounter, 2);
    // Pages without the counter are handed none.
    gate.scaffoldInput().onDestinationSelected(2);
    QCOMPARE(m.probe(2)->last().refreshCounter, 0);
}

void TestGatePages::overlappingReloadsKeepTheNewestList()
{
    RootNavigationGate &gate = m.open();
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    Json older = Json::array();
    Json newer = Json::array();
    for (int i = 1; i <= 2; ++i)
        older.push_back(AcademyScenario::courseJson(QString("old-%1").arg(i)));
    for (int i = 1; i <= 4; ++i)
        newer.push_back(AcademyScenario::courseJson(QString("new-%1").arg(i)));
    // The server gives these answers in turn: two courses after 600 ms, then four at once. The
    // different sizes show which answer the gate kept.
    m.fx.server->on("GET", "/api/courses")
        .reply(200, Json{{"data", older}})
        .delay(600)
        .reply(200, Json{{"data", newer}});

    m.probe(0)->last().reloadCourses(); // answered late
    // The slow request must have reached the server before the second one is sent; otherwise the
    // second could take the delayed answer. The count of 2 includes the gate's first load.
    QTRY_COMPARE(m.courseRequests(), 2);
    // A new session meanwhile (an identical read under way would share the late answer).
    ApiService::setSessionToken(QStringLiteral("t2"));
    m.probe(0)->last().reloadCourses(); // answered at once
    QTRY_COMPARE(gate.state().refreshCounter, 2);
    QCOMPARE(gate.state().enrolledCourses->size(), std::size_t(4));
    // The overtaken answer arrives and is dropped: the list never goes back to older data.
    QTest::qWait(900);
    // 900 ms are longer than the 600 ms delay, so the old answer has come in by now. Had it
    // counted, the counter would be 3.
    QCOMPARE(gate.state().refreshCounter, 2);
    QCOMPARE(gate.state().enrolledCourses->front().id(), QString("new-1"));
}

void TestGatePages::aFailedReloadEmptiesTheListAndStillCounts()
{
    RootNavigationGate &gate = m.open();
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    QCOMPARE(gate.state().enrolledCourses->size(), std::size_t(3));
    m.fx.server->on("GET", "/api/courses").reply(500, Json{{"message", "down"}});
    m.probe(0)->last().reloadCourses();
    // The counter rises after a failure too, so pages that wait for it still learn that the reload
    // has ended.
    QTRY_COMPARE(gate.state().refreshCounter, 2);
    QVERIFY(gate.state().enrolledCourses->empty());
}

void TestGatePages::answersAfterTheGateIsGoneAreDropped()
{
    m.fx.server->on("GET", "/api/courses").stall();
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("instructor"), 10);
    m.fx.server->on("POST", "/api/user/switch-role").stall();
    m.fx.server->on("POST", "/api/logout").stall();
    gate.scaffoldInput().onSwitchRole("student");
    gate.scaffoldInput().onSignOut();
    // Both requests have to be at the server before the gate goes, or no late answer would be left
    // to test.
    QTRY_VERIFY(m.fx.server->requestsTo("POST", "/api/logout").size() == 1 &&
        m.fx.server->requestsTo("POST", "/api/user/switch-role").size() == 1);
    // The gate reference is dead from here on; the check below uses the holder, which outlives the
    // gate.
    m.gate.reset();
    m.fx.server->close(); // every request ends now, with the gate gone
    QTest::qWait(200);
    QVERIFY(!m.holder->currentUser());
}

void TestGatePages::pagesArePushedOverTheGateAndPoppedByClosing()
{
    RootNavigationGate &gate = m.open();
    NavigationStack *stack = gate.navigationStack();
    QCOMPARE(stack->depth(), 0);
    auto *page = new QWidget;
    QPointer<QWidget> pushed(page);
    m.probe(0)->last().openPage(page);
    QCOMPARE(stack->depth(), 1);
    QCOMPARE(stack->top(), page);
    QTRY_VERIFY(page->isVisible());
    QVERIFY(!gate.scaffold()->isVisible());
    page->close();
    QCOMPARE(stack->depth(), 0);
    QVERIFY(gate.scaffold()->isVisible());
    QTRY_VERIFY(!pushed); // deleted later

    // Pages open pages by kind through the registry they were handed.
    PageContext context = m.probe(0)->last();
    // The copied context keeps the gate's registry and callbacks and gains a course, which the
    // opened page is then handed.
    context.course = std::make_shared<const CourseModel>(CourseModel::fromJson(AcademyScenario::courseJson("7")));
    QVERIFY(openPage(context, PageKind::lessonPlayer));
    QCOMPARE(stack->depth(), 1);
    auto *player = dynamic_cast<ProbePage *>(stack->top());
    QVERIFY(player);
    QCOMPARE(player->kind, PageKind::lessonPlayer);
    QCOMPARE(player->last().course->id(), QString("7"));
    QVERIFY(stack->pop());
    QCOMPARE(stack->depth(), 0);
}

void TestGatePages::appPagesFollowTheGate()
{
    m.fx.server->on("GET", "/api/admin/overview").reply(200, Json{{"users", 12}});
    m.fx.server->on("GET", "/api/admin/mail/mailboxes").reply(200, Json{{"data", Json{{"team", Json::array()}}}});
    RootNavigationGate &gate = m.open(/*appPages=*/true);
    auto *home = qobject_cast<AcademyHomeView *>(gate.slotPage(0));
    QVERIFY(home);
    QTest::mouseClick(home->findChild<QAbstractButton *>("home_launch_catalog_btn"), Qt::LeftButton);
    QCOMPARE(gate.state().selectedIndex, 1);
    auto *catalogue = qobject_cast<CourseCatalogView *>(gate.slotPage(1));
    QVERIFY(catalogue);
    QTRY_COMPARE(catalogue->visibleCourses().size(), std::size_t(3));
    // A guest's sign-in action opens the sign-in dialog.
    QTest::mouseClick(home->findChild<QAbstractButton *>("home_sign_in_btn"), Qt::LeftButton);
    QVERIFY(gate.authDialog());
    gate.authDialog()->reject();

    m.signInAndLand(userRecord("admin"), 11);
    auto *console = qobject_cast<AdminCommandCenterView *>(gate.slotPage(11));
    QVERIFY(console);
    QTRY_VERIFY(console->state().overviewStats.hasLoaded());
    gate.scaffoldInput().onDestinationSelected(25);
    QCOMPARE(console->state().sectionIndex, 6);
    QTRY_COMPARE(m.fx.server->requestsTo("GET", "/api/admin/mail/mailboxes").size(), 1);
    gate.scaffoldInput().onDestinationSelected(0);
    QCOMPARE(console->state().sectionIndex, 0);
    // The console's course deletion reloads its course list, then the gate's list, whose new
    // refresh counter reloads the whole console.
    QTRY_VERIFY(!console->state().isRefreshing());
    // Read once the console is idle, so a refresh still running cannot blur the counts below.
    const int counter = gate.state().refreshCounter;
    gate.scaffoldInput().onDestinationSelected(19);
    QCOMPARE(console->state().sectionIndex, 4);
    m.fx.server->on("DELETE", "/api/admin/courses/1").reply(200, Json{{"success", true}});
    QAbstractButton *remove = nullptr;
    // The assignment is repeated on each try, so the pointer is set as soon as the list has made
    // the button.
    QTRY_VERIFY((remove = console->findChild<QAbstractButton *>("admin_delete_course_btn_1")));
    QTest::mouseClick(remove, Qt::LeftButton);
    QAbstractButton *confirm = nullptr;
    QTRY_VERIFY((confirm = findShownButton("admin_confirm_delete_course_btn")));
    // Counted before the confirmation. Two more reads are expected: the console's own reload after
    // the deletion and the one that the gate's new counter sets off.
    const qsizetype courseReads = m.fx.server->requestsTo("GET", "/api/admin/all-courses").size();
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTRY_COMPARE(gate.state().refreshCounter, counter + 1);
    // The deletion's own reload does not fetch the overview, so the total is 2 and not 3.
    QTRY_COMPARE(m.fx.server->requestsTo("GET", "/api/admin/overview").size(), 2); // start, the new counter
    QTRY_COMPARE(m.fx.server->requestsTo("GET", "/api/admin/all-courses").size(), courseReads + 2);

    // A card of the catalogue pushes its page over the gate (an administrator's card opens the
    // player), and closing that page pops it.
    gate.scaffoldInput().onDestinationSelected(1);
    m.academy->courseWithLessons("1", 2);
    QAbstractButton *card = nullptr;
    QTRY_VERIFY((card = catalogue->findChild<QAbstractButton *>("course_card_inkwell_1")));
    card->click();
    QCOMPARE(gate.navigationStack()->depth(), 1);
    QWidget *player = gate.navigationStack()->top();
    QCOMPARE(player->objectName(), QString("secure_player_view"));
    player->close();
    QTRY_COMPARE(gate.navigationStack()->depth(), 0);
}

ORVANA_TEST(TestGatePages)
#include "tst_gate_pages.moc"
