// The course page against the fake academy server: who may play which lesson (visitor, enrolled
// student, preview lesson, administrator in and out of the admin mode), the sign-in prompt that
// ends in playing the pending lesson, the enrolment seam, the curriculum rules (grouping, titles,
// outcomes, levels), the teaser's sources, time limit, mute and release, and the layouts.

#include "core/constants/api_constants.h"
#include "core/constants/guest_profile.h"
#include "core/localization/app_localizations.h"
#include "core/platform/memory_secret_store.h"
#include "data/services/api_errors.h"
#include "core/platform/preference_store.h"
#include "presentation/pages/page_registry.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/views/auth/login_view.h"
#include "presentation/views/catalog/course_curriculum.h"
#include "presentation/views/catalog/course_detail_view.h"
#include "presentation/views/catalog/course_teaser_source.h"
#include "presentation/views/catalog/enrollment_dialog.h"
#include "presentation/widgets/modal_dialog.h"
#include "presentation/widgets/notice_host.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_video_component.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QTest>

#include <memory>

using namespace testsupport;
using Kind = CourseTeaserSource::Media::Kind;

namespace {

// The widget of that key as the page shows it once the layout work already posted is done (the
// curriculum's cards are made when its list is laid out); a replaced body may still hold its old
// one, hidden, until it is deleted.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    // Two passes, because handling a posted event can post another: the first pass delivers the
    // layout requests, and the second delivers what that layout work posted in turn, so that
    // widgets made during layout can be found by name.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    const QList<T *> found = root->findChildren<T *>(name);
    for (T *widget : found) {
        // isVisibleTo asks whether the widget would show if root were shown, so the lookup also
        // works for a root that is not on screen. It picks the current body's widget over a hidden
        // one of the same name.
        if (widget->isVisibleTo(root))
            return widget;
    }
    // With no visible match the first hidden one is returned. A non-null result therefore does not
    // prove that the widget shows, while a null result proves that no widget of that name is left,
    // hidden or not. The tests' "!key(...)" checks rest on this.
    return found.isEmpty() ? nullptr : found.first();
}

// Waits until the button exists and shows, then clicks it. The check macro leaves with a plain
// return, so this helper must stay void, and after a failure the calling test still runs its next
// line.
void click(QWidget *root, const QString &name)
{
    QTRY_VERIFY2(key<QAbstractButton>(root, name) && key<QAbstractButton>(root, name)->isVisibleTo(root),
        qPrintable(name));
    // The button is looked up again and not kept from the wait, since the wait runs the event loop
    // and the page may have replaced its body in between.
    QTest::mouseClick(key<QAbstractButton>(root, name), Qt::LeftButton);
}

// Makes one lesson whose titles follow from its id, so a test has to give just what the grouping
// depends on: the two module titles. An empty moduleAr means the lesson has no Arabic section
// title.
Json lessonJson(const QString &id, const QString &moduleEn, const QString &moduleAr = {}, bool preview = false)
{
    return Json{{"id", id.toStdString()}, {"titleEn", QString("Lesson " + id).toStdString()},
        {"titleAr", QString("الدرس " + id).toStdString()}, {"moduleEn", moduleEn.toStdString()},
        {"moduleAr", moduleAr.toStdString()}, {"duration", "10:00"}, {"is_preview", preview}};
}

// Applies the change to the raw JSON of course 7 and parses the result afterwards, so that each
// variation goes through CourseModel::fromJson like a server answer. The lessons of this course
// are addressed as "7-1", "7-2" and so on.
CourseModel courseWith(const std::function<void(Json &)> &change)
{
    Json course = AcademyScenario::courseJson("7", 3);
    change(course);
    return CourseModel::fromJson(course);
}

// Returns the text of the notice now shown on the page. No notice and a notice without its label
// both give an empty string, so a comparison with the expected text fails cleanly and nothing is
// dereferenced.
QString noticeText(QWidget *page)
{
    QFrame *notice = NoticeHost::of(page)->currentNotice();
    if (!notice)
        return {};
    // The label is found by the notice's own object name plus "_text"; for
    // "course_detail_locked_notice" that is "course_detail_locked_notice_text".
    auto *text = notice->findChild<QLabel *>(notice->objectName() + "_text");
    return text ? text->text() : QString();
}

} // namespace

class TestCourseDetailView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void accessRules_data();
    void accessRules();
    void lessonTapsPlayPromptOrExplain();
    void signInPromptPlaysThePendingLesson();
    void signInWithoutAccessOpensTheEnrolment();
    void signInTellsTheOpenerWhenThePageGoesMeanwhile_data();
    void signInTellsTheOpenerWhenThePageGoesMeanwhile();
    void enrolmentUnlocksRefreshesAndTellsTheOpener();
    void enrolmentDialogOutcomeReachesThePageAndTheApp_data();
    void enrolmentDialogOutcomeReachesThePageAndTheApp();
    void newCourseFromTheOpenerDropsTheOldAnswers();

    void sectionsGroupByTrimmedModuleTitle();
    void learningOutcomes_data();
    void learningOutcomes();
    void levelLabels_data();
    void levelLabels();
    void toggleAllFollowsTheButtonNotTheSections();
    void pricesAndWidths();

    void teaserAddresses_data();
    void teaserAddresses();
    void teaserPlaysOnlyFilesOnALocalDrive();
    void teaserTimeLimitShowsTheNotice();
    void teaserKeepsMuteAcrossRestarts();
    void closingDuringATeaserLoadLeavesNothing();

private:
    // Shows the course page with a context wired to the recorders of this class. The page has no
    // parent; it belongs to the test, through m_page, and is deleted there or in cleanup.
    CourseDetailView *open(const CourseModel &course, std::shared_ptr<const UserModel> user = nullptr,
        CourseDetailView::Options options = {});
    // The course page's route answers the course (with its promotional video, which toJson leaves out).
    void serve(const CourseModel &course)
    {
        // Tests call this again midway to change what the next refresh will get, for example to
        // report the course as enrolled after a sign-in.
        Json json = course.toJson();
        if (course.promoVideoUrl())
            json["promo_video_url"] = course.promoVideoUrl()->toStdString();
        m_fx.server->on("GET", "/api/courses/" + course.id()).reply(200, Json{{"data", json}});
    }

    ApiTestFixture m_fx;
    std::unique_ptr<AuthViewModel> m_session;
    std::unique_ptr<AcademyScenario> m_academy;
    // One registry serves all tests of the class, so init registers the factories and the dialog
    // anew each time. That also puts the recording dialog back after a test that installed the
    // real one.
    PageRegistry m_pages;
    std::vector<PageContext> m_opened; // lesson player and exam pages opened, in order
    // Filled together with m_opened, so the same index in both describes the same page.
    std::vector<PageKind> m_openedKinds;
    std::vector<EnrolmentRequest> m_enrolments;
    // What the recording dialog answers. It is read when the dialog is run, so a test must set it
    // before the click that opens the enrolment.
    EnrolmentOutcome m_enrolmentOutcome = EnrolmentOutcome::closed;
    // Counts the calls of the opener's onChanged callback. Tests compare it with an exact number,
    // so a second notification fails them as much as a missing one.
    int m_changed = 0;
    // A guarded pointer: it turns null when the page is deleted. Tests may therefore delete the
    // page themselves, and the delete in cleanup then does nothing.
    QPointer<CourseDetailView> m_page;
};

void TestCourseDetailView::init()
{
    // The server has to run first, because the scenario below is built on a reference to it.
    m_fx.start();
    // Each test gets a session on new stores of its own, so a sign-in made in one test is not
    // found by the next.
    m_session = std::make_unique<AuthViewModel>(
        std::make_shared<MemorySecretStore>(), std::make_shared<MemoryPreferenceStore>());
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    // The same test object runs all tests and data rows, so the records of the previous run must
    // go before new ones are counted.
    m_opened.clear();
    m_openedKinds.clear();
    m_enrolments.clear();
    m_enrolmentOutcome = EnrolmentOutcome::closed;
    m_changed = 0;
    for (PageKind kind : {PageKind::lessonPlayer, PageKind::courseExam}) {
        // The factory notes the context and the kind, then hands back an empty widget. Opening a
        // lesson or an exam thus shows up as one entry in each vector, without a real player.
        m_pages.add(kind, [this, kind](const PageContext &context) -> QWidget * {
            m_opened.push_back(context);
            m_openedKinds.push_back(kind);
            return new QWidget;
        });
    }
    // Stands in for the dialog: it notes the request and answers with the preset outcome. It
    // contains no co_await, so it finishes without waiting for a user.
    m_pages.setEnrolmentDialog([this](EnrolmentRequest request) -> QCoro::Task<EnrolmentOutcome> {
        m_enrolments.push_back(request);
        const EnrolmentOutcome outcome = m_enrolmentOutcome;
        co_return outcome;
    });
    // The page also asks for the course's resources. An empty list for whatever id is asked spares
    // the tests from registering this route one by one.
    m_fx.server->on("GET", "/api/courses/{id}/resources").reply(200, Json{{"resources", Json::array()}});
}

// Takes things down in reverse order of dependence: the page first, then widgets left at top
// level, then the scenario and the session, and the server last, so that nothing still in use
// loses what it refers to.
void TestCourseDetailView::cleanup()
{
    delete m_page;
    deleteTopLevelWidgets<QWidget>();
    // Lets events that the deletions left behind be handled while the session and the server still
    // exist.
    QCoreApplication::processEvents();
    m_academy.reset();
    m_session.reset();
    m_fx.stop();
    // The language is shared by the whole process. The tests compare English texts, so a test that
    // switched it would otherwise spoil the ones after it.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en"))
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

CourseDetailView *TestCourseDetailView::open(
    const CourseModel &course, std::shared_ptr<const UserModel> user, CourseDetailView::Options options)
{
    PageContext context;
    context.user = std::move(user);
    context.session = m_session.get();
    context.pages = &m_pages;
    context.course = std::make_shared<const CourseModel>(course);
    // Opening a page deletes it at once. The factory has already recorded it, and the empty widget
    // has no other owner.
    context.openPage = [](QWidget *page) { delete page; };
    context.onChanged = [this] { ++m_changed; };
    m_page = new CourseDetailView(context, std::move(options));
    // 1000 is above the width of 900 at which the page takes its wide layout, so tests start with
    // the wide one unless they resize.
    m_page->resize(1000, 900);
    m_page->show();
    return m_page;
}

// ----- Access -----------------------------------------------------------------------------------------

void TestCourseDetailView::accessRules_data()
{
    QTest::addColumn<QString>("role"); // empty: a visitor
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("enrolled");
    QTest::addColumn<bool>("access");
    // The last three columns are not the same thing: enrolled is what the opener's course says,
    // access what the page should conclude from it and the role, and adminBadge whether the page
    // explains access by the role.
    QTest::addColumn<bool>("adminBadge");
    QTest::newRow("visitor") << ""
                             << "" << false << false << false;
    QTest::newRow("student, not enrolled") << "student"
                                           << "student" << false << false << false;
    QTest::newRow("student, enrolled") << "student"
                                       << "student" << true << true << false;
    QTest::newRow("administrator in admin mode") << "admin"
                                                 << "admin" << false << true << true;
    // Expects the same as the row above it: access comes from the administrator's role, and
    // working in the student mode does not take it away.
    QTest::newRow("administrator as a student") << "admin"
                                                << "student" << false << true << true;
}

void TestCourseDetailView::accessRules()
{
    QFETCH(QString, role);
    QFETCH(QString, mode);
    QFETCH(bool, enrolled);
    QFETCH(bool, access);
    QFETCH(bool, adminBadge);
    std::shared_ptr<const UserModel> user = role.isEmpty() ? nullptr : m_academy->signedInAs(role);
    if (!mode.isEmpty())
        ApiService::setActiveWorkspaceMode(mode);
    // The opener's course carries the row's enrolment while the server denies it. In the enrolled
    // student's row the two disagree, which is what shows whether the refresh leaves the access in
    // place.
    const CourseModel course = courseWith([&](Json &c) { c["isEnrolled"] = enrolled; });
    serve(course.copyWith({.isEnrolled = false})); // the server knows nothing of the enrolment
    CourseDetailView *page = open(course, user);
    QTRY_COMPARE(m_fx.server->requestsTo("GET", "/api/courses/7").size(), 1);
    QTRY_COMPARE(m_fx.server->requestsTo("GET", "/api/courses/7/resources").size(), 1);
    // The answers reach the page some time after the server got the requests.
    QTRY_VERIFY(!page->state().liveCourse.isLoading() && !page->state().resources.isLoading());

    QCOMPARE(page->state().hasAccess, access); // a refresh never takes access away
    // Access also marks the page's own copy of the course as enrolled. In the administrator rows
    // the opener and the server both say false, yet the page's course is expected to say true.
    QCOMPARE(page->state().course.isEnrolled(), access);
    QCOMPARE(key(page, "course_detail_admin_access_badge") != nullptr, adminBadge);
    const LessonModel preview = course.lessons().at(0);
    const LessonModel locked = course.lessons().at(1);
    // Makes sure of the scenario's data before relying on it: the first lesson is a preview, open
    // to everyone in the table, and the second depends on access.
    QVERIFY(preview.isPreview());
    QVERIFY(page->isPlayable(preview));
    QCOMPARE(page->isPlayable(locked), access);
    QCOMPARE(bool(key(page, "course_detail_lesson_7-2_play")), access); // the first section is open
    // The play and the locked marks exclude each other, as do the exam button and its locked form
    // below. Testing both sides catches a page that shows the two together or neither.
    QCOMPARE(bool(key(page, "course_detail_lesson_7-2_locked")), !access);
    QCOMPARE(bool(key(page, "course_detail_take_exam_btn")), access);
    QCOMPARE(bool(key(page, "course_detail_exam_locked")), !access);
}

void TestCourseDetailView::lessonTapsPlayPromptOrExplain()
{
    const CourseModel course = courseWith([](Json &) {});
    serve(course);
    CourseDetailView *page = open(course);

    // A visitor plays the preview lesson as the built-in guest.
    click(page, "course_detail_lesson_7-1");
    QCOMPARE(m_opened.size(), std::size_t(1));
    QCOMPARE(m_openedKinds.front(), PageKind::lessonPlayer);
    QCOMPARE(m_opened.front().lesson->id(), QString("7-1"));
    // The page was opened without a user, yet the player needs one, so the page has to put the
    // guest profile in the context it passes on.
    QCOMPARE(m_opened.front().user->id(), QString("guest_student"));
    QCOMPARE(m_opened.front().user->token(), GuestProfile::token());

    // A locked lesson asks the visitor to sign in, on the create-account tab.
    click(page, "course_detail_lesson_7-2");
    // Still the one entry of the preview lesson: the click on the locked lesson opened no player.
    QCOMPARE(m_opened.size(), std::size_t(1));
    QVERIFY(page->signInPrompt());
    QCOMPARE(page->signInPrompt()->objectName(), QString("guest_auth_redirect_dialog"));
    auto *login = qobject_cast<LoginView *>(page->signInPrompt()->content());
    QVERIFY(login);
    QCOMPARE(login->currentTab(), int(LoginView::RegisterTab));
    // Continuing as a guest drops the pending lesson.
    login->onContinueAsGuest();
    // The prompt goes away some time after the call, hence the waiting check. The two counts after
    // it show that no lesson was played and, as nobody signed in, that the opener was not told of
    // a change.
    QTRY_VERIFY(!page->signInPrompt());
    QCOMPARE(m_opened.size(), std::size_t(1));
    QCOMPARE(m_changed, 0);
    // The next part needs a page opened with a user. open() overwrites m_page, so the visitor's
    // page is deleted here while the pointer still leads to it.
    delete m_page;

    // A signed-in student without access is told to enrol, with the enrolment as the action.
    const auto student = m_academy->signedInAs("student");
    page = open(course, student);
    click(page, "course_detail_lesson_7-2");
    QCOMPARE(m_opened.size(), std::size_t(1));
    QVERIFY(!page->signInPrompt());
    QVERIFY(noticeText(page).contains("Enroll in the course"));
    QCOMPARE(NoticeHost::of(page)->currentNotice()->objectName(), QString("course_detail_locked_notice"));
    // The exam without access opens the enrolment instead.
    click(page, "course_detail_primary_btn");
    QTRY_COMPARE(m_enrolments.size(), std::size_t(1));
    // Compares shared pointers, so the request must carry the very user object the page was opened
    // with, not an equal copy.
    QCOMPARE(m_enrolments.front().student, student);
    QCOMPARE(m_enrolments.front().course.id(), QString("7"));
}

void TestCourseDetailView::signInPromptPlaysThePendingLesson()
{
    const CourseModel course = courseWith([](Json &) {});
    serve(course);
    CourseDetailView *page = open(course);
    // The refresh made on opening must be under way before the sign-in; otherwise the count of two
    // further down could not tell the two refreshes apart.
    QTRY_COMPARE(m_fx.server->requestsTo("GET", "/api/courses/7").size(), 1);
    click(page, "course_detail_lesson_7-2");
    QVERIFY(page->signInPrompt());
    auto *login = qobject_cast<LoginView *>(page->signInPrompt()->content());

    // The student signs in; the server now reports the course as enrolled.
    m_fx.server->on("POST", "/api/login").reply(200, AcademyScenario::sessionAnswer("student"));
    // Set before the form is submitted, so that the refresh following the sign-in already finds
    // the course enrolled. That answer is what gives the page access to the pending lesson.
    serve(course.copyWith({.isEnrolled = true}));
    // The prompt opens on the create-account tab, so the sign-in fields are reached by changing
    // the tab first.
    login->setCurrentTab(LoginView::SignInTab);
    key<QLineEdit>(login, "login_email_field")->setText("ada@academy.test");
    key<QLineEdit>(login, "login_password_field")->setText("long-enough");
    click(login, "login_submit_btn");

    QTRY_COMPARE(m_opened.size(), std::size_t(1));
    QCOMPARE(m_openedKinds.front(), PageKind::lessonPlayer);
    QCOMPARE(m_opened.front().lesson->id(), QString("7-2"));
    QCOMPARE(m_opened.front().user, m_session->currentUser());
    QCOMPARE(m_changed, 1);
    QVERIFY(page->state().hasAccess);
    // The page was opened without a user. The account that signed in through the prompt is kept in
    // the page's state, and it is the one the player gets.
    QCOMPARE(page->state().signedInUser, m_session->currentUser());
    QTRY_VERIFY(!page->signInPrompt());
    // The live refresh after the sign-in carried the new session's token.
    const auto refreshes = m_fx.server->requestsTo("GET", "/api/courses/7");
    // One refresh from opening the page as a visitor and one after the sign-in.
    QCOMPARE(refreshes.size(), 2);
    QCOMPARE(
        refreshes.last().header("Authorization"), QByteArray("Bearer ") + m_session->currentUser()->token().toUtf8());
    // Gives a repeated notification or a stray enrolment time to turn up; without the wait the two
    // checks below could pass too early.
    QTest::qWait(50);
    QCOMPARE(m_changed, 1);
    QVERIFY(m_enrolments.empty());
}

// The counterpart of the test above: the server goes on reporting the course as not enrolled after
// the sign-in, so the page cannot play the pending lesson and asks for the enrolment.
void TestCourseDetailView::signInWithoutAccessOpensTheEnrolment()
{
    const CourseModel course = courseWith([](Json &) {});
    serve(course);
    CourseDetailView *page = open(course);
    click(page, "course_detail_lesson_7-2");
    auto *login = qobject_cast<LoginView *>(page->signInPrompt()->content());
    m_fx.server->on("POST", "/api/login").reply(200, AcademyScenario::sessionAnswer("student"));
    login->setCurrentTab(LoginView::SignInTab);
    key<QLineEdit>(login, "login_email_field")->setText("ada@academy.test");
    key<QLineEdit>(login, "login_password_field")->setText("long-enough");
    click(login, "login_submit_btn");

    QTRY_COMPARE(m_enrolments.size(), std::size_t(1));
    QCOMPARE(m_enrolments.front().student, m_session->currentUser());
    // This one notification comes from the sign-in. The recording dialog answers "closed", which
    // adds none.
    QCOMPARE(m_changed, 1);
    QVERIFY(!page->state().hasAccess);
    QTest::qWait(50);
    QVERIFY(m_opened.empty()); // the pending lesson is not played after the enrolment
}

void TestCourseDetailView::signInTellsTheOpenerWhenThePageGoesMeanwhile_data()
{
    // Both ways of losing the page are tried while its refresh is still unanswered. In each, the
    // sign-in has already happened, so the opener has to hear of it although the page can no
    // longer go on.
    QTest::addColumn<bool>("closed"); // else the opener hands another course
    QTest::newRow("page closed during the refresh") << true;
    QTest::newRow("another course during the refresh") << false;
}

void TestCourseDetailView::signInTellsTheOpenerWhenThePageGoesMeanwhile()
{
    QFETCH(bool, closed);
    const CourseModel course = courseWith([](Json &) {});
    serve(course);
    CourseDetailView *page = open(course);
    QTRY_COMPARE(m_fx.server->requestsTo("GET", "/api/courses/7").size(), 1);
    click(page, "course_detail_lesson_7-2");
    auto *login = qobject_cast<LoginView *>(page->signInPrompt()->content());
    m_fx.server->on("POST", "/api/login").reply(200, AcademyScenario::sessionAnswer("student"));
    // The refresh after the sign-in answers late, with the course enrolled.
    m_fx.server->on("GET", "/api/courses/7")
        .reply(200, Json{{"data", course.copyWith({.isEnrolled = true}).toJson()}})
        .delay(300);
    login->setCurrentTab(LoginView::SignInTab);
    key<QLineEdit>(login, "login_email_field")->setText("ada@academy.test");
    key<QLineEdit>(login, "login_password_field")->setText("long-enough");
    click(login, "login_submit_btn");
    // The second request has reached the server but its answer is held back, so from here on the
    // page is waiting in the middle of its sign-in steps.
    QTRY_COMPARE(m_fx.server->requestsTo("GET", "/api/courses/7").size(), 2);

    if (closed) {
        delete m_page;
    } else {
        const CourseModel second = CourseModel::fromJson(AcademyScenario::courseJson("8", 2));
        serve(second);
        PageContext context;
        context.user = m_session->currentUser();
        context.course = std::make_shared<const CourseModel>(second);
        // The new context counts in the same variable as the old one, so the expected total of 1
        // holds whichever callback is used and fails if both are.
        context.onChanged = [this] { ++m_changed; };
        page->setContext(context);
    }
    QTRY_COMPARE(m_changed, 1);
    // The later steps need the page that asked: no lesson plays, no enrolment opens.
    QTest::qWait(50);
    QCOMPARE(m_changed, 1);
    QVERIFY(m_opened.empty());
    QVERIFY(m_enrolments.empty());
}

void TestCourseDetailView::enrolmentUnlocksRefreshesAndTellsTheOpener()
{
    const auto student = m_academy->signedInAs("student");
    const CourseModel course = courseWith([](Json &) {});
    // The server keeps answering "not enrolled" throughout this test. The access checked below
    // thus comes from the dialog's outcome, and the refresh after it must not undo it.
    serve(course);
    m_enrolmentOutcome = EnrolmentOutcome::enrolledByWallet;
    CourseDetailView *page = open(course, student);
    QTRY_COMPARE(m_fx.server->requestsTo("GET", "/api/courses/7").size(), 1);
    click(page, "course_detail_bottom_primary_btn");
    QTRY_COMPARE(m_changed, 1);
    QCOMPARE(m_enrolments.size(), std::size_t(1));
    QVERIFY(page->state().hasAccess);
    // The refresh made on opening plus the one after the enrolment.
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/courses/7").size(), 2);
    QCOMPARE(noticeText(page), QString("Successfully enrolled via Wallet! Masterclass unlocked."));
    // With access the main action plays the first lesson and the exam opens.
    click(page, "course_detail_bottom_primary_btn");
    // The same button that opened the enrolment before now starts the course at its first lesson.
    QCOMPARE(m_opened.back().lesson->id(), QString("7-1"));
    QCOMPARE(m_opened.back().user, student);
    click(page, "course_detail_hero_exam_btn");
    QCOMPARE(m_openedKinds.back(), PageKind::courseExam);
    QCOMPARE(m_opened.back().user, student);
    // Playing a lesson or opening the exam is no change to the course, so the count stays where
    // the enrolment left it.
    QCOMPARE(m_changed, 1);

    // A cancelled dialog changes nothing; a page without a dialog does nothing.
    delete m_page;
    m_enrolmentOutcome = EnrolmentOutcome::closed;
    page = open(course, student);
    click(page, "course_detail_primary_btn");
    // The total includes the request of the first page: one from there and one from this click.
    QTRY_COMPARE(m_enrolments.size(), std::size_t(2));
    QTest::qWait(20);
    QVERIFY(!page->state().hasAccess);
    QCOMPARE(m_changed, 1);
}

void TestCourseDetailView::enrolmentDialogOutcomeReachesThePageAndTheApp_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("payButton");
    QTest::addColumn<double>("balanceAfter");
    QTest::newRow("free course") << 0.0 << "Confirm Enrollment & Unlock" << 120.5;
    // The balance starts at 120.5, so a price of 40 leaves 80.5. The free course in the row above
    // leaves the balance as it was.
    QTest::newRow("paid from the wallet") << 40.0 << "Pay with Wallet" << 80.5;
}

void TestCourseDetailView::enrolmentDialogOutcomeReachesThePageAndTheApp()
{
    // The app's own enrolment dialog, run as the page's action: its outcome is awaited until the
    // dialog is gone, then the page unlocks, refreshes, tells the student and its opener, and the
    // app reloads the course list and the student's record (the wallet balance).
    QFETCH(double, price);
    QFETCH(QString, payButton);
    QFETCH(double, balanceAfter);
    m_academy->signedInAs("student");
    // Signs in through the session itself, because the wallet balance is later read from the
    // session's current user. The page is given that same user.
    QVERIFY(await(m_session->login("ada@academy.test", "secret")));
    const auto student = m_session->currentUser();
    QCOMPARE(student->walletBalance(), 120.5);
    // Replaces the recording dialog with the real one for this test; m_enrolments therefore stays
    // empty here.
    m_pages.setEnrolmentDialog(&EnrollmentDialog::run);
    const CourseModel course = courseWith([price](Json &c) {
        c["price"] = price;
        // Without a discounted price the row's price is the one to pay, and 0 makes the course
        // free.
        c["discounted_price"] = nullptr;
        c["is_enrolled"] = false;
    });
    serve(course);
    // The student's record as the server will report it after the checkout. It is prepared now but
    // put on its route just before paying.
    Json after = AcademyScenario::userJson("student");
    after["wallet_balance"] = balanceAfter;
    m_fx.server->on("POST", "/api/checkout").reply(200, Json{{"success", true}});

    // Built by hand and not through open(), because this test also needs the reloadCourses
    // callback, which open() leaves unset.
    PageContext context;
    context.user = student;
    context.session = m_session.get();
    context.pages = &m_pages;
    context.course = std::make_shared<const CourseModel>(course);
    context.openPage = [](QWidget *page) { delete page; };
    context.onChanged = [this] { ++m_changed; };
    int reloads = 0;
    context.reloadCourses = [&reloads] { ++reloads; };
    m_page = new CourseDetailView(context);
    m_page->resize(1000, 900);
    m_page->show();
    QTRY_COMPARE(m_fx.server->requestsTo("GET", "/api/courses/7").size(), 1);

    click(m_page, "course_detail_primary_btn");
    EnrollmentDialog *dialog = nullptr;
    // The dialog is searched for under the page's window and appears some time after the click, so
    // the search is repeated until it succeeds. The assignment inside the check keeps the pointer
    // for the steps below.
    QTRY_VERIFY((dialog = m_page->window()->findChild<EnrollmentDialog *>()) != nullptr);
    auto *pay = dialog->findChild<QPushButton *>("enroll_wallet_btn");
    // A button's text writes a plain ampersand as "&&", since a single one marks a shortcut key.
    // "Enrollment && Unlock" becomes "Enrollment & Unlock" before it is compared.
    QCOMPARE(pay->text().replace("&&", "&"), payButton);
    // The server's view changes between opening the dialog and paying, as a real checkout would
    // change it: from now on it reports the new balance and the course as enrolled.
    m_fx.server->on("GET", "/api/user").reply(200, Json{{"user", after}});
    serve(course.copyWith({.isEnrolled = true}));
    QTest::mouseClick(pay, Qt::LeftButton);

    QTRY_COMPARE(m_changed, 1);
    // The opener is told after the dialog has gone, so no dialog may be left under the window by
    // now.
    QVERIFY(!m_page->window()->findChild<EnrollmentDialog *>());
    QVERIFY(m_page->state().hasAccess);
    QVERIFY(!m_page->state().enrolment.isRunning());
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/checkout").size(), 1);
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/courses/7").size(), 2);
    // Both rows expect this wording, so the free course counts as a wallet enrolment too.
    QCOMPARE(noticeText(m_page), QString("Successfully enrolled via Wallet! Masterclass unlocked."));
    QCOMPARE(key<QPushButton>(m_page, "course_detail_primary_btn")->text(), QString("Start Masterclass (Lesson 01)"));
    QCOMPARE(reloads, 1);
    // The record is reloaded on its own and may arrive after the opener was told, so this check
    // waits. The two after it make sure it is the same student and that one request was enough.
    QTRY_COMPARE(m_session->currentUser()->walletBalance(), balanceAfter);
    QCOMPARE(m_session->currentUser()->id(), student->id());
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/user").size(), 1);
}

void TestCourseDetailView::newCourseFromTheOpenerDropsTheOldAnswers()
{
    const CourseModel first = courseWith([](Json &) {});
    // This late answer would be easy to see if it were used: it would bring back course 7 and give
    // access.
    m_fx.server->on("GET", "/api/courses/7")
        .reply(200, Json{{"data", first.copyWith({.isEnrolled = true}).toJson()}})
        .delay(300);
    const auto student = m_academy->signedInAs("student");
    CourseDetailView *page = open(first, student);
    // The request for the first course has to be on its way before the page gets the second one;
    // otherwise there would be no old answer to drop.
    QVERIFY(m_fx.server->waitForRequests(1));
    const CourseModel second = CourseModel::fromJson(AcademyScenario::courseJson("8", 2));
    serve(second);
    PageContext context;
    context.user = student;
    context.course = std::make_shared<const CourseModel>(second);
    page->setContext(context);
    QCOMPARE(page->state().course.id(), QString("8"));
    // The first section of the new course is open as soon as the context is set, without waiting
    // for the server.
    QCOMPARE(page->state().expandedSections, QStringList{second.lessons().front().moduleEn()});
    // Longer than the delay of 300 ms, so the old answer has come in when the state is checked
    // again.
    QTest::qWait(500); // the answer about the first course arrives, and is dropped
    QCOMPARE(page->state().course.id(), QString("8"));
    QVERIFY(!page->state().hasAccess);
}

// ----- Curriculum rules -------------------------------------------------------------------------------

void TestCourseDetailView::sectionsGroupByTrimmedModuleTitle()
{
    const CourseModel course = courseWith([](Json &c) {
        // Lessons 1 and 2 fall together once the spaces are trimmed. Lesson 3 has blank titles in
        // both languages and gets the default section. Lesson 4 differs from "Intro" in case and
        // stays apart. Lesson 5 has no English title, so its trimmed Arabic one names the section.
        c["lessons"] = Json::array({lessonJson("1", "Intro"), lessonJson("2", "  Intro "), lessonJson("3", " ", " "),
            lessonJson("4", "intro", "مقدمة"), lessonJson("5", "", "  الأساسيات ")});
    });
    const auto sections = CourseCurriculum::groupedSections(course);
    QStringList titles;
    QStringList ids;
    for (const auto &section : sections) {
        titles << section.title;
        QStringList members;
        for (const LessonModel &lesson : section.lessons)
            members << lesson.id();
        ids << members.join(',');
    }
    // The sections keep the order in which their first lessons appear.
    QCOMPARE(titles, (QStringList{"Intro", "Section 1: Core Curriculum", "intro", "الأساسيات"}));
    QCOMPARE(ids, (QStringList{"1,2", "3", "4", "5"}));
    // The default section has an Arabic wording of its own. A section with an Arabic module title
    // shows that one, and one without, such as "Intro", keeps its English title in Arabic too.
    QCOMPARE(CourseCurriculum::shownSectionTitle(sections[1], true), QString("الوحدة 1: المنهج الأساسي"));
    QCOMPARE(CourseCurriculum::shownSectionTitle(sections[1], false), QString("Section 1: Core Curriculum"));
    QCOMPARE(CourseCurriculum::shownSectionTitle(sections[2], true), QString("مقدمة"));
    QCOMPARE(CourseCurriculum::shownSectionTitle(sections[0], true), QString("Intro"));
    // A course without lessons gives no sections at all, not an empty default one.
    QVERIFY(CourseCurriculum::groupedSections(courseWith([](Json &c) { c["lessons"] = Json::array(); })).empty());
}

void TestCourseDetailView::learningOutcomes_data()
{
    QTest::addColumn<QString>("outcomes");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("semicolons") << "Light a set; Grade footage; Export masters"
                                << "" << QStringList{"Light a set", "Grade footage", "Export masters"};
    // Newlines and pipes both separate items, and the leading "-", "*" or "•" is removed from
    // each.
    QTest::newRow("bullets and pipes") << "- Rig a camera\n* Balance colour|• Sync the audio"
                                       << "" << QStringList{"Rig a camera", "Balance colour", "Sync the audio"};
    // The items "a" and "b" are too short to count. With none left, the text is returned whole as
    // one outcome, its bullets included.
    QTest::newRow("short lines: whole text") << "- a\n- b"
                                             << "" << QStringList{"- a\n- b"};
    QTest::newRow("nine lines: the first six")
        << "Line one\nLine two\nLine three\nLine four\nLine five\nLine six\nLine seven\nLine eight\nLine nine"
        << "" << QStringList{"Line one", "Line two", "Line three", "Line four", "Line five", "Line six"};
    // Text without list separators is cut into sentences that keep their punctuation. The second
    // sentence is cut after its comma as well, so two sentences give three outcomes.
    QTest::newRow("sentences") << "Plan the shoot carefully. Light every scene, then grade it well."
                               << ""
                               << QStringList{"Plan the shoot carefully.", "Light every scene,", "then grade it well."};
    // With no outcomes given, the description is cut up by the same sentence rule.
    QTest::newRow("description stands in") << ""
                                           << "Learn to frame shots. Then learn to light them."
                                           << QStringList{"Learn to frame shots.", "Then learn to light them."};
}

void TestCourseDetailView::learningOutcomes()
{
    QFETCH(QString, outcomes);
    QFETCH(QString, description);
    QFETCH(QStringList, expected);
    const CourseModel course = courseWith([&](Json &c) {
        c["whatYouWillLearnEn"] = outcomes.toStdString();
        c["descriptionEn"] = description.toStdString();
    });
    QCOMPARE(CourseCurriculum::learningOutcomes(course, false), expected);
}

void TestCourseDetailView::levelLabels_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::newRow("blank") << "  "
                           << "Professional"
                           << "احترافي";
    // English changes no letter after the first, so capitals stay capitals, while the Arabic word
    // is found whatever the case.
    QTest::newRow("capitals") << "ADVANCED"
                              << "ADVANCED"
                              << "متقدم";
    // Expert and a blank level share one Arabic word although their English labels differ.
    QTest::newRow("expert") << "expert"
                            << "Expert"
                            << "احترافي";
    QTest::newRow("all levels") << " all levels "
                                << "All levels"
                                << "جميع المستويات";
    QTest::newRow("beginner") << "beginner"
                              << "Beginner"
                              << "مبتدئ";
    // An unknown level is trimmed and shown as it is. English raises its first letter; the Arabic
    // side has no translation and leaves it small.
    QTest::newRow("unknown") << " studio "
                             << "Studio"
                             << "studio";
}

void TestCourseDetailView::levelLabels()
{
    QFETCH(QString, level);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    QCOMPARE(CourseCurriculum::levelLabel(level, false), english);
    QCOMPARE(CourseCurriculum::levelLabel(level, true), arabic);
}

void TestCourseDetailView::toggleAllFollowsTheButtonNotTheSections()
{
    const CourseModel course = courseWith([](Json &c) {
        c["lessons"] = Json::array({lessonJson("1", "A"), lessonJson("2", "B"), lessonJson("3", "C")});
    });
    serve(course);
    CourseDetailView *page = open(course);
    QCOMPARE(page->state().expandedSections, QStringList{"A"});
    // Lessons of a closed section have no widgets at all. A hidden one would still be returned by
    // key() and fail this check.
    QVERIFY(key(page, "course_detail_lesson_1") && !key(page, "course_detail_lesson_2"));
    click(page, "course_detail_toggle_all_btn");
    QCOMPARE(page->state().expandedSections, (QStringList{"A", "B", "C"}));
    QCOMPARE(key<QPushButton>(page, "course_detail_toggle_all_btn")->text(), QString("Collapse All"));
    for (const char *section :
        {"course_detail_section_1_header", "course_detail_section_2_header", "course_detail_section_3_header"})
        click(page, section);
    QVERIFY(page->state().expandedSections.isEmpty());
    // Closing the sections one by one does not touch the button: it remembers its own last action,
    // so it still offers to collapse although nothing is open.
    QCOMPARE(key<QPushButton>(page, "course_detail_toggle_all_btn")->text(), QString("Collapse All"));
    // This click therefore collapses what is already closed. Its effect is on the button, which
    // now offers to expand.
    click(page, "course_detail_toggle_all_btn");
    QCOMPARE(key<QPushButton>(page, "course_detail_toggle_all_btn")->text(), QString("Expand All"));
    // With every section closed, the next live refresh opens the first again.
    auto refreshing = page->refreshFromServer();
    QVERIFY(await(std::move(refreshing)));
    QCOMPARE(page->state().expandedSections, QStringList{"A"});
}

void TestCourseDetailView::pricesAndWidths()
{
    // A discounted price equal to the full price is no reduction, so there is one price and
    // nothing struck out.
    const CourseModel equal = courseWith([](Json &c) {
        c["price"] = 40.0;
        c["discounted_price"] = 40.0;
    });
    serve(equal);
    CourseDetailView *page = open(equal);
    QCOMPARE(key<QLabel>(page, "course_detail_price")->text(), QString("$40.00 USD"));
    QVERIFY(!key(page, "course_detail_full_price"));
    QVERIFY(key(page, "course_detail_description")); // wide at 1000
    // 899 and 900 are the two sides of the layout's limit: the description goes at the first and
    // is back at the second.
    page->resize(899, 900);
    // The check waits because key() also finds hidden leftovers; it holds once the old wide body
    // has really been deleted.
    QTRY_VERIFY(!key(page, "course_detail_description"));
    QVERIFY(key(page, "course_detail_bottom_bar"));
    page->resize(900, 900);
    QTRY_VERIFY(key(page, "course_detail_description"));
    QVERIFY(key(page, "course_detail_free_preview_btn"));
    delete m_page;

    const CourseModel zero = courseWith([](Json &c) {
        c["price"] = 40.0;
        // A discounted price of 0 means that there is no discount, not that the course is free:
        // $40.00 is still shown.
        c["discounted_price"] = 0;
    });
    page = open(zero);
    QCOMPARE(key<QLabel>(page, "course_detail_price")->text(), QString("$40.00 USD"));
    QVERIFY(!key(page, "course_detail_full_price"));
    QCOMPARE(CourseCurriculum::priceText(0, true), QString("مجاني"));
    QVERIFY(CourseCurriculum::showsStruckPrice(courseWith([](Json &c) {
        c["price"] = 49.0;
        c["discounted_price"] = 39.0;
    })));
}

// ----- Teaser -----------------------------------------------------------------------------------------

void TestCourseDetailView::teaserAddresses_data()
{
    QTest::addColumn<QString>("promo"); // "<none>": no promotional video
    QTest::addColumn<QString>("lessonVideo");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("address"); // "{base}" stands for the server's address
    QTest::addColumn<QString>("authorization");
    // A path starting with a slash is joined to the server's address. The token is given but not
    // used, as a promotional video needs no sign-in.
    QTest::newRow("promo path") << "/media/promo.mp4"
                                << ""
                                << "t1" << int(Kind::Progressive) << "{base}/media/promo.mp4"
                                << "";
    // A bare file name cannot be resolved to an address, so the video is asked for through the
    // course's own promo-video route.
    QTest::newRow("promo without scheme") << "promo.mp4"
                                          << ""
                                          << "t1" << int(Kind::Progressive) << "{base}/api/courses/7/promo-video"
                                          << "";
    QTest::newRow("promo playlist in capitals") << "https://cdn.example/p/INDEX.M3U8"
                                                << ""
                                                << "" << int(Kind::Playlist) << "https://cdn.example/p/INDEX.M3U8"
                                                << "";
    // For a promotional video the query hides the playlist ending, so this address counts as a
    // plain file. The preview lesson below, also with a query, is still taken for a playlist.
    QTest::newRow("promo playlist with a query") << "https://cdn.example/p.m3u8?x=1"
                                                 << ""
                                                 << "" << int(Kind::Progressive) << "https://cdn.example/p.m3u8?x=1"
                                                 << "";
    QTest::newRow("promo asset") << "assets/promo.mp4"
                                 << ""
                                 << "" << int(Kind::Asset) << "assets/promo.mp4"
                                 << "";
    // With neither a promotional video nor a lesson video address, the preview comes from the
    // stream route by the lesson's id. A visitor has no token, so neither the query nor a header
    // carries one.
    QTest::newRow("visitor's preview") << "<none>"
                                       << ""
                                       << "" << int(Kind::Progressive) << "{base}/api/video/stream/7-1"
                                       << "";
    // The token goes out twice: percent-encoded in the query, where the space becomes %20, and
    // unchanged in the header.
    QTest::newRow("student's preview") << "<none>"
                                       << ""
                                       << "a b" << int(Kind::Progressive) << "{base}/api/video/stream/7-1?token=a%20b"
                                       << "Bearer a b";
    // A playlist is replaced by the server's own playlist route for the lesson. Here the token
    // travels in the query alone, without a header.
    QTest::newRow("preview playlist") << "<none>"
                                      << "lessons/x.m3u8?v=2"
                                      << "t1" << int(Kind::Playlist)
                                      << "{base}/api/video/hls/7-1/playlist.m3u8?token=t1"
                                      << "";
    QTest::newRow("preview on the server") << "<none>"
                                           << "{base}/storage/l.mp4"
                                           << "t1" << int(Kind::Progressive) << "{base}/storage/l.mp4"
                                           << "Bearer t1";
    // The session's token belongs to the academy server. An address on another host is used as it
    // stands and gets no Authorization header, unlike the row above.
    QTest::newRow("preview on another host") << "<none>"
                                             << "https://cdn.example/l.mp4"
                                             << "t1" << int(Kind::Progressive) << "https://cdn.example/l.mp4"
                                             << "";
}

void TestCourseDetailView::teaserAddresses()
{
    QFETCH(QString, promo);
    QFETCH(QString, lessonVideo);
    QFETCH(QString, token);
    QFETCH(int, kind);
    QFETCH(QString, address);
    QFETCH(QString, authorization);
    const QString base = ApiConstants::defaultBaseUrl();
    const CourseModel course = courseWith([&](Json &c) {
        if (promo != "<none>")
            c["promo_video_url"] = promo.toStdString();
        c["lessons"][0]["video_url"] = QString(lessonVideo).replace("{base}", base).toStdString();
    });
    QCOMPARE(course.hasPromoVideo(), promo != "<none>");
    const auto media = CourseTeaserSource::mediaFor(course, course.lessons().front(), token);
    QCOMPARE(int(media.kind), kind);
    QCOMPARE(media.location, QString(address).replace("{base}", base));
    // A missing header reads as an empty value, so an empty column means that no Authorization is
    // sent.
    QCOMPARE(media.headers.value("Authorization"), authorization);
}

void TestCourseDetailView::teaserPlaysOnlyFilesOnALocalDrive()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("promo.mp4");
    // An empty file is enough, since choosing the source looks at what the address leads to and
    // does not play it.
    QFile created(file);
    QVERIFY(created.open(QIODevice::WriteOnly));
    created.close();
    const auto mediaFor = [](const QString &promo) {
        const CourseModel course = courseWith([&](Json &c) { c["promo_video_url"] = promo.toStdString(); });
        return CourseTeaserSource::mediaFor(course, course.lessons().front(), {});
    };
    QCOMPARE(int(mediaFor(file).kind), int(Kind::LocalFile));
    QCOMPARE(int(mediaFor(QUrl::fromLocalFile(file).toString()).kind), int(Kind::LocalFile));
    // A file on another machine is never opened as a local file.
    for (const QString &remote : {QString("file://host/share/promo.mp4"), QString("file:////host/share/promo.mp4")})
        QVERIFY_THROWS_EXCEPTION(ApiException, mediaFor(remote));
#ifndef Q_OS_WIN
    // Nor is a link to nothing: the promotional video then comes from the server.
    QVERIFY(QFile::link(dir.filePath("gone.mp4"), dir.filePath("link.mp4")));
    // Given as a plain path, a link whose target is gone is not taken as a local file and falls
    // back to an address on the server. The same link as a file URL leaves no such second reading,
    // so it is refused with an exception.
    QCOMPARE(int(mediaFor(dir.filePath("link.mp4")).kind), int(Kind::Progressive));
    QVERIFY_THROWS_EXCEPTION(ApiException, mediaFor(QUrl::fromLocalFile(dir.filePath("link.mp4")).toString()));
#endif
}

void TestCourseDetailView::teaserTimeLimitShowsTheNotice()
{
    // A local promotional address that is no regular file is refused before anything plays.
    for (const char *address : {"file:///tmp", "file:///dev/null"}) {
        const CourseModel refused = courseWith([&](Json &c) { c["promo_video_url"] = address; });
        // The flag lets the check below name the address that was wrongly accepted, which helps as
        // both run in one loop.
        bool threw = false;
        try {
            CourseTeaserSource::mediaFor(refused, std::nullopt, {});
        } catch (const ApiError &) {
            threw = true;
        }
        QVERIFY2(threw, address);
    }

    QTemporaryFile promo;
    // Opening creates the file and gives it its name. It stays until the end of the test, so the
    // address remains a regular local file throughout.
    QVERIFY(promo.open());
    const CourseModel course = courseWith([&](Json &c) { c["promo_video_url"] = promo.fileName().toStdString(); });
    serve(course);
    CourseDetailView::Options options;
    // The component never reports that it is ready, so the loading can end in no other way than by
    // the limit of 50 ms set below.
    options.teaser.videoFactory = FakeVideoComponent::factory(FakeVideoComponent::NeverReady);
    options.teaser.initialisationLimit = std::chrono::milliseconds(50);
    CourseDetailView *page = open(course, nullptr, options);
    QCOMPARE(key<QPushButton>(page, "course_detail_promo_play_btn")->text(), QString("Watch Promotional Video"));
    click(page, "course_detail_promo_play_btn");
    QVERIFY(page->teaser()->isLoading());
    // The button is disabled while the teaser loads, so a second click cannot start another load.
    // After the failure it has to be usable again.
    QVERIFY(!key<QPushButton>(page, "course_detail_promo_play_btn")->isEnabled());
    QTRY_VERIFY(!page->teaser()->isLoading());
    QVERIFY(!page->teaser()->isActive());
    QVERIFY(!page->teaser()->component());
    // Just the beginning is compared, because the rest is the text of the error.
    QVERIFY(noticeText(page).startsWith("Could not play preview video: "));
    QVERIFY(key<QPushButton>(page, "course_detail_promo_play_btn")->isEnabled());
    QVERIFY(key(page, "course_teaser_spinner")->isHidden());
}

void TestCourseDetailView::teaserKeepsMuteAcrossRestarts()
{
    QTemporaryFile promo;
    QVERIFY(promo.open());
    const CourseModel course = courseWith([&](Json &c) { c["promo_video_url"] = promo.fileName().toStdString(); });
    serve(course);
    // The factory writes the newest component here each time it makes one, so after a restart it
    // points to the second.
    FakeVideoComponent *last = nullptr;
    CourseDetailView::Options options;
    options.teaser.videoFactory = FakeVideoComponent::factory(FakeVideoComponent::BecomesReady, &last);
    CourseDetailView *page = open(course, nullptr, options);
    click(page, "course_detail_promo_play_btn");
    QTRY_VERIFY(page->teaser()->isActive());
    QTRY_VERIFY(key(page, "course_teaser_video")->isVisible());
    // The teaser repeats, and it starts with sound because nothing has muted it yet.
    QVERIFY(last->commands().contains("looping 1"));
    QVERIFY(last->commands().contains("volume 1"));
    click(page, "course_teaser_mute_btn");
    QVERIFY(last->commands().contains("volume 0"));
    click(page, "course_teaser_close_btn");
    QVERIFY(!page->teaser()->isActive());
    QCOMPARE(last->commands().last(), QString("pause"));
    // Kept to be compared as an address and not to be used: the closed component need not exist
    // any longer.
    FakeVideoComponent *first = last;
    click(page, "course_detail_promo_play_btn");
    QTRY_VERIFY(page->teaser()->isActive());
    QVERIFY(last != first);
    QVERIFY(last->commands().contains("volume 0"));
    // The new component must be muted from its start. A "volume 1" sent before the "volume 0"
    // would let the sound be heard for a moment.
    QVERIFY(!last->commands().contains("volume 1"));
    // The full player button opens the preview lesson and stops the teaser.
    click(page, "course_teaser_full_player_btn");
    QCOMPARE(m_opened.back().lesson->id(), QString("7-1"));
    QVERIFY(!page->teaser()->isActive());
}

void TestCourseDetailView::closingDuringATeaserLoadLeavesNothing()
{
    // Guarded pointers to the components made: each turns null when its component is deleted,
    // which is how the test sees the release without owning anything.
    QList<QPointer<VideoComponent>> made;
    CourseDetailView::Options options;
    options.teaser.videoFactory = [&made](const VideoSource &source) -> std::unique_ptr<VideoComponent> {
        auto video = std::make_unique<FakeVideoComponent>(source, FakeVideoComponent::NeverReady);
        // Noted before the component is returned, because the ownership then passes to the caller.
        made << video.get();
        return video;
    };

    // Closing while the component initialises releases it.
    QTemporaryFile file;
    QVERIFY(file.open());
    const CourseModel local = courseWith([&](Json &c) { c["promo_video_url"] = file.fileName().toStdString(); });
    serve(local);
    CourseDetailView *page = open(local, nullptr, options);
    click(page, "course_detail_promo_play_btn");
    QTRY_COMPARE(made.size(), 1);
    // The component is still alive and waiting when the page is deleted, so the null pointer seen
    // afterwards is the result of the closing.
    QVERIFY(made.front());
    delete m_page;
    QTRY_VERIFY(!made.front()); // disposed and deleted

    // Closing while the proxy waits for the promotional video's server: no component is made.
    made.clear();
    // Both requests are taken and left unanswered, which holds the load at the step before a
    // component is made.
    m_fx.server->on("HEAD", "/media/promo.mp4").stall();
    m_fx.server->on("GET", "/media/promo.mp4").stall();
    const CourseModel remote = courseWith([](Json &c) { c["promo_video_url"] = "/media/promo.mp4"; });
    page = open(remote, nullptr, options);
    click(page, "course_detail_promo_play_btn");
    // Once the HEAD request has arrived the proxy is known to be waiting, and closing now hits
    // exactly that moment.
    QTRY_VERIFY(!m_fx.server->requestsTo("HEAD", "/media/promo.mp4").isEmpty());
    QCOMPARE(page->teaser()->pendingCount(), 1); // the proxy
    QPointer<CourseTeaserController> teaser = page->teaser();
    page->close(); // the navigation stack closes the page
    // Checked without running the event loop first: closing the page must delete the teaser at
    // once and not at some later event.
    QVERIFY(!teaser);
    delete m_page;
    // Closing the server ends the held requests, so the proxy's wait finishes after the page has
    // gone. The short wait lets that late result arrive, and it must not lead to a component.
    m_fx.server->close();
    QTest::qWait(100);
    QVERIFY(made.isEmpty());
}

// The test class is declared in this source file and not in a header, so its generated moc code
// has to be included at the end, after the class.
ORVANA_TEST(TestCourseDetailView)
#include "tst_course_detail_view.moc"
