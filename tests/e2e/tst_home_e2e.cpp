// End to end: the home dashboard against the real demo academy process: a guest's recommended
// and trending sections as the academy flags its courses, a student's interest section, a card
// opening the course page, and a reload after an administrator flags another course trending.

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_registry.h"
#include "presentation/views/catalog/course_detail_view.h"
#include "presentation/views/home/academy_home_view.h"
#include "presentation/views/home/home_course_section.h"
#include "presentation/widgets/course_card.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::DemoAcademy;

namespace {

QStringList idsOf(const std::vector<CourseModel> &courses)
{
    QStringList ids;
    for (const CourseModel &course : courses)
        ids << course.id();
    return ids;
}

} // namespace

class TestHomeEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void guestSeesTheAcademysFlaggedCourses();
    void studentGetsInterestsAndOpensACourse();

private:
    // The ids of the academy's catalogue whose flag is set, in catalogue order.
    QStringList flagged(const char *flag);
    AcademyHomeView *open(PageContext context);

    DemoAcademy m_academy;
    std::unique_ptr<AcademyHomeView> m_page;
};

void TestHomeEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestHomeEndToEnd::init()
{
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
}

void TestHomeEndToEnd::cleanup()
{
    m_page.reset();
    QVERIFY(testsupport::waitForRequestsToEnd()); // the pages' last answers, while the academy runs
    testsupport::resetClientState();
}

void TestHomeEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

QStringList TestHomeEndToEnd::flagged(const char *flag)
{
    const Json answer = m_academy.get("/api/courses").json();
    QStringList ids;
    for (const Json &course : answer["data"]) {
        if (course.value(flag, false))
            ids << QString::number(course["id"].get<qint64>());
    }
    return ids;
}

AcademyHomeView *TestHomeEndToEnd::open(PageContext context)
{
    m_page = std::make_unique<AcademyHomeView>(std::move(context));
    m_page->resize(1300, 900);
    m_page->show();
    return m_page.get();
}

void TestHomeEndToEnd::guestSeesTheAcademysFlaggedCourses()
{
    const QStringList recommended = flagged("is_recommended");
    const QStringList trending = flagged("is_trending");
    QVERIFY(!recommended.isEmpty());
    QVERIFY(!trending.isEmpty());
    PageContext context;
    AcademyHomeView *page = open(context);
    QTRY_VERIFY_WITH_TIMEOUT(!page->state().isLoading, 30000);
    QCOMPARE(idsOf(page->state().recommendedCourses), recommended);
    QCOMPARE(idsOf(page->state().trendingCourses), trending);
    QCOMPARE(page->shownSections(), (QStringList{"recommended", "trending"}));
    QVERIFY(page->findChild<CourseCard *>("home_course_inkwell_trending_" + trending.first()));

    // An administrator flags another course trending; the gate's next reload brings it in.
    const DemoAcademy::Session admin = m_academy.signIn("administrator");
    QString newcomer;
    const Json catalogue = m_academy.get("/api/courses").json();
    for (const Json &course : catalogue["data"]) {
        const QString id = QString::number(course["id"].get<qint64>());
        if (!trending.contains(id)) {
            newcomer = id;
            break;
        }
    }
    QVERIFY(!newcomer.isEmpty());
    QCOMPARE(
        m_academy.request("PUT", "/api/admin/courses/" + newcomer + "/toggle-trending", Json::object(), admin.token)
            .status,
        200);
    context.refreshCounter = 1;
    page->setContext(context);
    QTRY_VERIFY_WITH_TIMEOUT(page->state().featured.isReady(), 30000);
    QVERIFY(idsOf(page->state().trendingCourses).contains(newcomer));
    QVERIFY(page->findChild<CourseCard *>("home_course_inkwell_trending_" + newcomer));
}

void TestHomeEndToEnd::studentGetsInterestsAndOpensACourse()
{
    const DemoAcademy::Session session = m_academy.signIn("student");
    QVERIFY(!session.token.isEmpty());
    ApiService::setSessionToken(session.token);
    PageRegistry pages;
    pages.add<CourseDetailView>(PageKind::courseDetail);
    std::vector<std::unique_ptr<QWidget>> opened;
    QList<int> asked;
    PageContext context;
    context.user = std::make_shared<const UserModel>(UserModel::fromJson(session.user).copyWith(session.token));
    context.pages = &pages;
    context.openPage = [&opened](QWidget *page) { opened.emplace_back(page); };
    context.navigate = [&asked](int index) { asked << index; };
    AcademyHomeView *page = open(context);
    QTRY_VERIFY_WITH_TIMEOUT(!page->state().isLoading, 30000);
    const std::vector<CourseModel> &interests = page->state().interestCourses;
    QVERIFY(!interests.empty());
    QVERIFY(interests.size() <= 4);
    QCOMPARE(page->shownSections(), (QStringList{"interest", "recommended", "trending"}));
    QVERIFY(page->findChild<QWidget *>("home_start_watching_btn")->isVisible());
    // The student's enrolments reach the cards.
    bool anyEnrolled = false;
    for (const CourseModel &course : page->state().recommendedCourses)
        anyEnrolled = anyEnrolled || course.isEnrolled();
    for (const CourseModel &course : page->state().trendingCourses)
        anyEnrolled = anyEnrolled || course.isEnrolled();
    QVERIFY(anyEnrolled);

    const QString first = interests.front().id();
    auto *card = page->findChild<CourseCard *>("home_course_inkwell_interest_" + first);
    QVERIFY(card);
    QTest::mouseClick(card, Qt::LeftButton);
    QCOMPARE(opened.size(), std::size_t(1));
    auto *detail = qobject_cast<CourseDetailView *>(opened.front().get());
    QVERIFY(detail);
}

ORVANA_TEST(TestHomeEndToEnd)
#include "tst_home_e2e.moc"
