// The home dashboard against the fake academy server: its three sections in order, loaded one
// request after the other; the six-card cap; the interest section for guests (absent, never
// asked for) and for a user whose ranking is empty (left out); the loading placeholders shown
// once; the reload rules (another user object, another counter; not the same user again); the
// actions and the cards.

#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_registry.h"
#include "presentation/views/home/academy_home_view.h"
#include "presentation/views/home/home_course_section.h"
#include "presentation/widgets/course_card.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <memory>

using testsupport::AcademyScenario;

namespace {

// A catalogue answer: the courses `ids`, of which `recommended` and `trending` carry those flags.
Json catalogue(const QList<int> &ids, const QList<int> &recommended = {}, const QList<int> &trending = {})
{
    Json data = Json::array();
    for (int id : ids) {
        Json course = AcademyScenario::courseJson(QString::number(id));
        course["isRecommended"] = recommended.contains(id);
        course["isTrending"] = trending.contains(id);
        data.push_back(course);
    }
    return Json{{"data", data}};
}

QStringList idsOf(const std::vector<CourseModel> &courses)
{
    QStringList ids;
    for (const CourseModel &course : courses)
        ids << course.id();
    return ids;
}

QStringList cardKeys(HomeCourseSection *section)
{
    QStringList keys;
    for (QWidget *card : section->grid()->cards())
        keys << card->objectName();
    return keys;
}

} // namespace

class TestAcademyHomeView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sectionsComeFromOneReadOfTheCatalogue();
    void showsAtMostSixCardsASection();
    void guestGetsNoInterestSectionAndNoRanking();
    void emptyRankingLeavesTheInterestSectionOut();
    void placeholdersShowOnlyUntilTheFirstLoad();
    void reloadsForAnotherUserObjectOrCounterOnly();
    void newestLoadWinsOverAnOlderOneAnsweringLate();
    void actionsCallTheGate();
    void cardOpensTheCoursePage();

private:
    AcademyHomeView *show(PageContext context, int width = 1200);
    int catalogueReads() const { return int(m_fx.server->requestsTo("GET", "/api/courses").size()); }

    testsupport::ApiTestFixture m_fx;
    QPointer<AcademyHomeView> m_page;
};

void TestAcademyHomeView::init()
{
    m_fx.start();
}

void TestAcademyHomeView::cleanup()
{
    delete m_page;
    m_fx.stop();
}

AcademyHomeView *TestAcademyHomeView::show(PageContext context, int width)
{
    m_page = new AcademyHomeView(std::move(context));
    m_page->resize(width, 900);
    m_page->show();
    return m_page;
}

void TestAcademyHomeView::sectionsComeFromOneReadOfTheCatalogue()
{
    // One read of the catalogue gives all three lists (the server would answer a second read
    // with other courses).
    Json answer = catalogue({1, 2, 3, 4, 5, 6, 7}, {1, 2}, {5, 6});
    m_fx.server->on("GET", "/api/courses").reply(200, answer).delay(300).reply(200, catalogue({8, 9}, {8}, {9}));
    PageContext context;
    context.user = testsupport::userWithToken("t1");
    AcademyHomeView *page = show(context);
    QTRY_VERIFY_WITH_TIMEOUT(!page->state().isLoading, 10000);
    QCOMPARE(catalogueReads(), 1);

    QCOMPARE(idsOf(page->state().recommendedCourses), (QStringList{"1", "2"}));
    QCOMPARE(idsOf(page->state().trendingCourses), (QStringList{"5", "6"}));
    QCOMPARE(idsOf(page->state().interestCourses).size(), 4);
    QCOMPARE(page->shownSections(), (QStringList{"interest", "recommended", "trending"}));
    QCOMPARE(cardKeys(page->section("trending")),
        (QStringList{"home_course_inkwell_trending_5", "home_course_inkwell_trending_6"}));
    // The interest ranking's reason is not shown; the interest cards are plain cards.
    const QString interest = idsOf(page->state().interestCourses).front();
    QVERIFY(page->findChild<CourseCard *>("home_course_inkwell_interest_" + interest));
    // Sections stand in that order on the page.
    QVERIFY(page->section("interest")->y() < page->section("recommended")->y());
    QVERIFY(page->section("recommended")->y() < page->section("trending")->y());
}

void TestAcademyHomeView::showsAtMostSixCardsASection()
{
    const QList<int> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    m_fx.server->on("GET", "/api/courses").reply(200, catalogue(nine, nine));
    int catalogueAsks = 0;
    PageContext context;
    context.navigate = [&catalogueAsks](int index) { catalogueAsks += index == 1; };
    AcademyHomeView *page = show(context);
    QTRY_VERIFY(!page->state().isLoading);
    QCOMPARE(page->state().recommendedCourses.size(), std::size_t(9));
    HomeCourseSection *recommended = page->section("recommended");
    QCOMPARE(recommended->grid()->cards().size(), 6);
    QCOMPARE(cardKeys(recommended).last(), QString("home_course_inkwell_recommended_6"));
    // At 1200 wide the section is inset 28 on each side (of the width beside the scroll bar):
    // three compact cards a row, 16 apart.
    const int viewport = page->findChild<QScrollArea *>("home_scroll")->viewport()->width();
    const int section = recommended->grid()->width();
    QCOMPARE(section, viewport - 56);
    QVERIFY(recommended->grid()->cardsAreCompact());
    QCOMPARE(recommended->grid()->cards().first()->width(), (section - 32) / 3);
    QCOMPARE(recommended->grid()->cards().at(3)->y(), recommended->grid()->cards().at(0)->height() + 16);
    // Nothing trending: the empty text.
    QVERIFY(page->findChild<QWidget *>("home_section_trending_empty")->isVisible());
    QTest::mouseClick(page->findChild<QAbstractButton *>("home_view_all_recommended"), Qt::LeftButton);
    QCOMPARE(catalogueAsks, 1);

    // Narrow: 16 on each side, one full-width card a row, not compact.
    page->resize(632, 900);
    QTRY_COMPARE(recommended->grid()->width(), page->findChild<QScrollArea *>("home_scroll")->viewport()->width() - 32);
    QVERIFY(!recommended->grid()->cardsAreCompact());
    QCOMPARE(recommended->grid()->cards().first()->width(), recommended->grid()->width());
}

void TestAcademyHomeView::guestGetsNoInterestSectionAndNoRanking()
{
    m_fx.server->on("GET", "/api/courses").reply(200, catalogue({1, 2}, {1}, {2}));
    AcademyHomeView *page = show({});
    QTRY_VERIFY(!page->state().isLoading);
    QTest::qWait(100);
    QCOMPARE(catalogueReads(), 1); // one read for every list; no ranking for a guest
    QCOMPARE(page->shownSections(), (QStringList{"recommended", "trending"}));
    QVERIFY(page->findChild<QAbstractButton *>("home_sign_in_btn")->isVisible());
    QVERIFY(!page->findChild<QAbstractButton *>("home_start_watching_btn")->isVisible());
}

void TestAcademyHomeView::emptyRankingLeavesTheInterestSectionOut()
{
    // An empty catalogue ranks nothing: no interest section, and no empty text for it.
    m_fx.server->on("GET", "/api/courses").reply(200, catalogue({}));
    PageContext context;
    context.user = testsupport::userWithToken("t1");
    AcademyHomeView *page = show(context);
    QTRY_VERIFY(!page->state().isLoading);
    QCOMPARE(catalogueReads(), 1);
    QVERIFY(page->state().interestCourses.empty());
    QVERIFY(!page->findChild<QWidget *>("home_section_interest")->isVisible());
    QVERIFY(page->findChild<QAbstractButton *>("home_start_watching_btn")->isVisible());
    QVERIFY(!page->findChild<QAbstractButton *>("home_sign_in_btn")->isVisible());
}

void TestAcademyHomeView::placeholdersShowOnlyUntilTheFirstLoad()
{
    m_fx.server->on("GET", "/api/courses").reply(200, catalogue({1, 2}, {1}, {2})).delay(200);
    AcademyHomeView *page = show({});
    QVERIFY(page->state().isLoading);
    QVERIFY(page->findChild<QWidget *>("home_section_recommended_loading")->isVisible());
    QVERIFY(page->findChild<QWidget *>("home_section_trending_loading")->isVisible());
    QTRY_VERIFY(!page->state().isLoading);
    QVERIFY(!page->findChild<QWidget *>("home_section_recommended_loading")->isVisible());
    QWidget *card = page->findChild<QWidget *>("home_course_inkwell_recommended_1");
    QVERIFY(card);

    // A reload keeps the lists and the cards on screen and shows no placeholder.
    PageContext next;
    next.refreshCounter = 1;
    page->setContext(next);
    QVERIFY(!page->state().isLoading);
    QVERIFY(page->state().featured.isLoading());
    QVERIFY(!page->findChild<QWidget *>("home_section_recommended_loading")->isVisible());
    QCOMPARE(idsOf(page->state().recommendedCourses), QStringList{"1"});
    QVERIFY(card->isVisible());
    QTRY_VERIFY(page->state().featured.isReady());
    QVERIFY(!page->state().isLoading);
    QCOMPARE(page->findChild<QWidget *>("home_course_inkwell_recommended_1"), card); // same list, same card
}

void TestAcademyHomeView::reloadsForAnotherUserObjectOrCounterOnly()
{
    m_fx.server->on("GET", "/api/courses").reply(200, catalogue({1, 2}, {1}, {2}));
    PageContext context;
    // Each list reads the catalogue; read at the same moment, they share one answer.
    AcademyHomeView *page = show(context);
    QTRY_VERIFY(page->state().featured.isReady());
    QCOMPARE(catalogueReads(), 1);

    context.refreshCounter = 1;
    page->setContext(context);
    QTRY_COMPARE(catalogueReads(), 2);
    QTRY_VERIFY(page->state().featured.isReady());

    context.user = testsupport::userWithToken("t1"); // a sign-in
    page->setContext(context);
    QTRY_COMPARE(catalogueReads(), 3); // and the ranking now
    QTRY_VERIFY(page->state().featured.isReady());
    QCOMPARE(page->shownSections(), (QStringList{"interest", "recommended", "trending"}));

    // The same user object again, another search text: nothing is loaded.
    context.search = "lighting";
    page->setContext(context);
    page->setContext(context);
    QTest::qWait(150);
    QCOMPARE(catalogueReads(), 3);

    // The same account's record read again (a new wallet balance) loads nothing either; another
    // account does.
    context.user = std::make_shared<const UserModel>(*context.user);
    page->setContext(context);
    QTest::qWait(150);
    QCOMPARE(catalogueReads(), 3);
    context.user = testsupport::userWithToken("t2");
    page->setContext(context);
    QTRY_COMPARE(catalogueReads(), 4);
}

void TestAcademyHomeView::newestLoadWinsOverAnOlderOneAnsweringLate()
{
    // The guest's load answers late; the load after a sign-in (a new session: not the same read)
    // answers at once.
    m_fx.server->on("GET", "/api/courses").reply(200, catalogue({1}, {1})).delay(500).reply(200, catalogue({2}, {2}));
    m_fx.server->on("GET", "/api/student/enrolled").reply(200, Json{{"data", Json::array()}});
    PageContext context;
    AcademyHomeView *page = show(context);
    QVERIFY(m_fx.server->waitForRequests(1));
    ApiService::setSessionToken(QStringLiteral("t1"));
    context.user = testsupport::userWithToken("t1");
    page->setContext(context);
    QTRY_VERIFY(!page->state().isLoading);
    QCOMPARE(idsOf(page->state().recommendedCourses), QStringList{"2"});
    QTRY_COMPARE_WITH_TIMEOUT(catalogueReads(), 2, 10000); // the older load has read on
    QTest::qWait(700);                                     // and its answer is dropped
    QCOMPARE(idsOf(page->state().recommendedCourses), QStringList{"2"});
    QVERIFY(page->findChild<QWidget *>("home_course_inkwell_recommended_2"));
}

void TestAcademyHomeView::actionsCallTheGate()
{
    m_fx.server->on("GET", "/api/courses").reply(200, catalogue({1, 2}, {1}, {2}));
    QList<int> asked;
    int signIns = 0;
    PageContext context;
    context.navigate = [&asked](int index) { asked.append(index); };
    context.signIn = [&signIns] { ++signIns; };
    AcademyHomeView *page = show(context);
    QTRY_VERIFY(!page->state().isLoading);
    const auto click = [page](const char *key) {
        auto *button = page->findChild<QAbstractButton *>(key);
        QVERIFY2(button && button->isVisible(), key);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    click("home_launch_catalog_btn");
    click("home_sign_in_btn");
    click("home_view_all_recommended");
    click("home_view_all_trending");
    QCOMPARE(asked, (QList<int>{1, 1, 1}));
    QCOMPARE(signIns, 1);

    context.user = testsupport::userWithToken("t1");
    page->setContext(context);
    QVERIFY(!page->findChild<QAbstractButton *>("home_sign_in_btn")->isVisible());
    click("home_start_watching_btn");
    QCOMPARE(asked, (QList<int>{1, 1, 1, 5}));
    QTRY_VERIFY(page->section("interest")->isVisible());
    click("home_view_all_interest");
    QCOMPARE(asked.last(), 1);
}

void TestAcademyHomeView::cardOpensTheCoursePage()
{
    m_fx.server->on("GET", "/api/courses").reply(200, catalogue({1, 2}, {1, 2}));
    QList<int> asked;
    std::vector<PageContext> made;
    std::vector<std::unique_ptr<QWidget>> pushed;
    PageRegistry pages;
    pages.add(PageKind::courseDetail, [&made](const PageContext &c) -> QWidget * {
        made.push_back(c);
        return new QWidget;
    });
    PageContext context;
    context.user = testsupport::userWithToken("t1");
    context.pages = &pages;
    context.openPage = [&pushed](QWidget *page) { pushed.emplace_back(page); };
    context.navigate = [&asked](int index) { asked.append(index); };
    AcademyHomeView *page = show(context);
    QTRY_VERIFY(!page->state().isLoading);
    auto *card = page->findChild<CourseCard *>("home_course_inkwell_recommended_2");
    QVERIFY(card);
    QTest::mouseClick(card, Qt::LeftButton);
    QCOMPARE(pushed.size(), std::size_t(1));
    QCOMPARE(made.size(), std::size_t(1));
    QCOMPARE(made.front().course->id(), QString("2"));
    QCOMPARE(made.front().user, context.user);
    // After a sign-in or an enrolment there, the course page runs "start watching".
    QVERIFY(made.front().onChanged);
    made.front().onChanged();
    QCOMPARE(asked, QList<int>{5});
}

ORVANA_TEST(TestAcademyHomeView)
#include "tst_academy_home_view.moc"
