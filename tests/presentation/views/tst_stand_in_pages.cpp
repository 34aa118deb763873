// The stand-in pages keep the contracts of the pages they stand in for: what each loads, what
// makes it load again, the tab it moves to and the callbacks it calls. Each page's own test
// replaces its part here when the page is built.

#include "presentation/pages/page_registry.h"
#include "presentation/views/catalog/course_catalog_view.h"
#include "presentation/views/catalog/course_detail_view.h"
#include "presentation/views/exams/course_exam_view.h"
#include "presentation/views/exams/exam_and_certification_view.h"
#include "presentation/views/player/secure_player_view.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <memory>

using testsupport::AcademyScenario;

namespace {

// Takes the scenario's student record and replaces the id and token. Every call makes a new
// object, so a page that compared pointers instead of ids would take the same user for another
// one.
std::shared_ptr<const UserModel> userWith(const QString &id, const QString &token)
{
    Json json = AcademyScenario::userJson("student");
    json["id"] = id.toStdString();
    json["token"] = token.toStdString();
    return std::make_shared<const UserModel>(UserModel::fromJson(json));
}

void click(QWidget *page, const char *key)
{
    auto *button = page->findChild<QAbstractButton *>(QString::fromLatin1(key));
    QVERIFY2(button, key);
    QVERIFY2(button->isVisible(), key);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestStandInPages : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void certificationCentreFollowsTheUsersId();
    void coursePagesOpenOneAnother();

private:
    int count(const char *method, const QString &path) const
    {
        return int(m_fx.server->requestsTo(QByteArray(method), path).size());
    }
    // Runs the event loop for 60 ms. Used where nothing is supposed to happen, as there is then no
    // condition to wait for and an unwanted request needs time to arrive.
    static void settle() { QTest::qWait(60); }
    // Remembers the page for cleanup() and hands back the same pointer with its own type. m_page
    // holds one page, so a second call in a test would leave the first without an owner.
    template <typename Page>
    Page *show(Page *page)
    {
        m_page = page;
        page->resize(800, 600);
        page->show();
        return page;
    }

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<AcademyScenario> m_academy;
    // A QPointer turns null when the widget is deleted elsewhere, and deleting null does nothing,
    // so cleanup() also works for a test that never showed a page.
    QPointer<QWidget> m_page;
};

void TestStandInPages::init()
{
    m_fx.start();
    // The scenario is built on the running server, so the server starts first; cleanup() goes the
    // opposite way, with the page first and the server last.
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_academy->catalogue(3);
}

void TestStandInPages::cleanup()
{
    delete m_page;
    m_academy.reset();
    m_fx.stop();
}

void TestStandInPages::certificationCentreFollowsTheUsersId()
{
    m_fx.server->on("GET", "/api/user/certificates").reply(200, Json{{"data", Json::array()}});
    PageContext context;
    auto *page = show(new ExamAndCertificationView(context));
    QTRY_COMPARE(count("GET", "/api/certificates"), 1);
    settle();
    // With no user the page reads the public registry but not the personal list. The pause before
    // this gives a wrong request time to show.
    QCOMPARE(count("GET", "/api/user/certificates"), 0);

    context.user = userWith("7", "t7");
    page->setContext(context);
    QTRY_COMPARE(count("GET", "/api/user/certificates"), 1);
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/user/certificates").first().header("Authorization"),
        QByteArray("Bearer t7")); // the client acts for the page's user
    // Once the list is ready no personal request is under way, so an unchanged count after the
    // next setContext() means that the page chose not to load.
    QTRY_VERIFY(page->state().myCertificates.isReady());
    context.user = userWith("7", "another token"); // the same id
    page->setContext(context);
    settle();
    QCOMPARE(count("GET", "/api/user/certificates"), 1);
    context.user = userWith("8", "t8");
    page->setContext(context);
    QTRY_COMPARE(count("GET", "/api/user/certificates"), 2);
    // Without a user the personal list is emptied inside setContext(), so the state is checked
    // with no wait.
    context.user.reset();
    page->setContext(context);
    QVERIFY(page->state().myCertificates.isIdle()); // emptied
    QCOMPARE(count("GET", "/api/certificates"), 1); // the registry is not reloaded
}

void TestStandInPages::coursePagesOpenOneAnother()
{
    PageRegistry pages;
    pages.add<SecurePlayerView>(PageKind::lessonPlayer);
    pages.add<CourseExamView>(PageKind::courseExam);
    std::vector<QWidget *> opened;
    PageContext context;
    context.pages = &pages;
    // Stands in for the page stack: it just collects the pages. Ownership therefore falls to the
    // test, which deletes the player itself and leaves the exam page to cleanup() through show().
    context.openPage = [&opened](QWidget *page) { opened.push_back(page); };
    context.course = std::make_shared<const CourseModel>(m_academy->courseWithLessons("9", 3));
    // Index 1 is the second of the three lessons, whose id is "9-2"; the player must start there
    // and not at the first lesson.
    context.lesson = std::make_shared<const LessonModel>(context.course->lessons().at(1));
    QVERIFY(openPage(context, PageKind::lessonPlayer));
    QCOMPARE(opened.size(), std::size_t(1));
    auto *player = qobject_cast<SecurePlayerView *>(opened.back());
    QVERIFY(player);
    QCOMPARE(player->currentLesson()->id(), QString("9-2"));
    QVERIFY(openPage(context, PageKind::courseExam));
    auto *exam = show(qobject_cast<CourseExamView *>(opened.back()));
    QVERIFY(exam);
    QTRY_VERIFY(exam->state().exam.isReady());
    QCOMPARE(count("GET", "/api/courses/9/exam"), 1);
    delete player;
    // Without a stack nothing is made.
    context.openPage = nullptr;
    // The registry, the course and the page kind are the same as in the call that worked, so the
    // empty callback alone accounts for the refusal.
    QVERIFY(!openPage(context, PageKind::courseExam));
}

ORVANA_TEST(TestStandInPages)
#include "tst_stand_in_pages.moc"
