// End to end: the course page against the real demo academy process. A visitor opens a course,
// plays its preview lesson as the built-in guest, is asked to sign in on a locked lesson, signs in
// as the demo student (enrolled in the course), and the locked lesson opens in the player.

#include "core/constants/api_constants.h"
#include "core/constants/guest_profile.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "data/services/api_service_catalogue.h"
#include "presentation/pages/page_registry.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/views/auth/login_view.h"
#include "presentation/views/catalog/course_detail_view.h"
#include "presentation/views/player/secure_player_view.h"
#include "presentation/widgets/modal_dialog.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::DemoAcademy;

class TestCoursePageEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void visitorPreviewsSignsInAndPlaysTheLockedLesson();

private:
    DemoAcademy m_academy;
};

void TestCoursePageEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
}

void TestCoursePageEndToEnd::cleanupTestCase()
{
    testsupport::resetClientState();
    m_academy.stop();
}

void TestCoursePageEndToEnd::visitorPreviewsSignsInAndPlaysTheLockedLesson()
{
    // The academy lets a visitor's placeholder token watch a preview lesson, not a locked one
    // (the sample media folder is empty here: a watchable lesson answers "missing file", 404).
    QCOMPARE(m_academy.get("/api/video/stream/4001?token=" + GuestProfile::token()).status, 404);
    QCOMPARE(m_academy.get("/api/video/stream/4002?token=" + GuestProfile::token()).status, 401);

    AuthViewModel session(std::make_shared<MemorySecretStore>(), std::make_shared<MemoryPreferenceStore>());
    PageRegistry pages;
    pages.add<SecurePlayerView>(PageKind::lessonPlayer);
    std::vector<std::unique_ptr<SecurePlayerView>> players;
    int changed = 0;

    ApiService catalogue;
    const CourseModel course = await(catalogue.getCourseDetails("4"));
    QVERIFY(!course.isEnrolled());
    PageContext context;
    context.session = &session;
    context.pages = &pages;
    context.course = std::make_shared<const CourseModel>(course);
    context.openPage = [&players](QWidget *page) {
        players.emplace_back(qobject_cast<SecurePlayerView *>(page));
        QVERIFY(players.back());
    };
    context.onChanged = [&changed] { ++changed; };
    auto page = std::make_unique<CourseDetailView>(context);
    page->resize(1100, 900);
    page->show();
    QTRY_VERIFY_WITH_TIMEOUT(page->state().previewLesson.has_value(), 30000);

    // The visitor plays the preview lesson as the guest.
    QTest::mouseClick(page->findChild<QAbstractButton *>("course_detail_free_preview_btn"), Qt::LeftButton);
    QCOMPARE(players.size(), std::size_t(1));
    QCOMPARE(players.back()->currentLesson()->id(), QString("4001"));

    // A locked lesson asks for a sign-in; the demo student signs in.
    QTest::mouseClick(page->findChild<QAbstractButton *>("course_detail_lesson_4002"), Qt::LeftButton);
    QCOMPARE(players.size(), std::size_t(1));
    QPointer<ModalDialog> prompt = page->signInPrompt();
    QVERIFY(prompt);
    auto *login = qobject_cast<LoginView *>(prompt->content());
    login->setCurrentTab(LoginView::SignInTab);
    login->findChild<QLineEdit *>("login_email_field")->setText(DemoAcademy::email("student"));
    login->findChild<QLineEdit *>("login_password_field")->setText(DemoAcademy::password("student"));
    QTest::mouseClick(login->findChild<QAbstractButton *>("login_submit_btn"), Qt::LeftButton);

    // The academy now reports the course enrolled: the locked lesson plays for the student.
    QTRY_COMPARE_WITH_TIMEOUT(players.size(), std::size_t(2), 30000);
    QCOMPARE(players.back()->currentLesson()->id(), QString("4002"));
    QVERIFY(page->state().hasAccess);
    QVERIFY(page->state().course.isEnrolled());
    QCOMPARE(page->state().signedInUser->email(), DemoAcademy::email("student"));
    QCOMPARE(changed, 1);
    QTRY_VERIFY(!prompt);

    players.clear();
    page.reset();
    QVERIFY(testsupport::waitForRequestsToEnd()); // the pages' last answers, while the academy runs
}

ORVANA_TEST(TestCoursePageEndToEnd)
#include "tst_course_page_e2e.moc"
