// End to end: the whole app (as the program starts it) against the real demo academy process,
// driven with clicks and keys only. A visitor opens a course from the catalogue, plays its preview
// lesson as the built-in guest, is asked to sign in on a locked lesson, signs in from that prompt
// as the demo student (enrolled in the course), and the locked lesson opens in the player; back on
// the course page, the course shows as the student's.

#include "core/constants/guest_profile.h"
#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

// The player's lesson list marks the lesson it plays.
bool playing(const AppJourney &app, const QString &lessonId)
{
    const testsupport::Shown row = app.find(QStringLiteral("player_lesson_row_") + lessonId);
    return row && row->accessibleDescription.startsWith(QStringLiteral("Currently playing"));
}

// The tab the sign-in dialog shows (-1 without the dialog).
int currentTab(const AppJourney &app)
{
    const testsupport::Shown tabs = app.find(QStringLiteral("login_tab_bar"));
    return tabs ? tabs->property("currentIndex").toInt() : -1;
}

} // namespace

class TestCoursePageEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void visitorPreviewsSignsInAndPlaysTheLockedLesson();

private:
    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
};

void TestCoursePageEndToEnd::initTestCase()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
}

void TestCoursePageEndToEnd::cleanupTestCase()
{
    m_app.reset();
    m_academy.stop();
}

void TestCoursePageEndToEnd::visitorPreviewsSignsInAndPlaysTheLockedLesson()
{
    // The academy lets a visitor's placeholder token watch a preview lesson, not a locked one
    // (the sample media folder is empty here: a watchable lesson answers "missing file", 404).
    QCOMPARE(m_academy.get("/api/video/stream/4001?token=" + GuestProfile::token()).status, 404);
    QCOMPARE(m_academy.get("/api/video/stream/4002?token=" + GuestProfile::token()).status, 401);

    AppJourney &app = *m_app;
    QVERIFY(app.click(QStringLiteral("sidebar_nav_1")));
    QVERIFY(app.click(QStringLiteral("course_card_inkwell_4")));
    QVERIFY(app.waitFor(QStringLiteral("course_detail_view")));
    QVERIFY(app.waitForText(QStringLiteral("course_detail_primary_btn"), QStringLiteral("Enroll Now")));

    // The visitor plays the preview lesson as the guest.
    QVERIFY(app.click(QStringLiteral("course_detail_free_preview_btn")));
    QVERIFY(app.waitFor(QStringLiteral("secure_player_view")));
    QTRY_VERIFY_WITH_TIMEOUT(playing(app, QStringLiteral("4001")), 30000);
    QVERIFY(app.click(QStringLiteral("player_sidebar_close_btn"))); // (the stream failed: no controls)
    QVERIFY(app.waitUntilGone(QStringLiteral("secure_player_view")));

    // A locked lesson asks for a sign-in, and opens no player.
    QVERIFY(app.find(QStringLiteral("course_detail_lesson_4002_locked")));
    QVERIFY(app.click(QStringLiteral("course_detail_lesson_4002")));
    QVERIFY(app.waitFor(QStringLiteral("guest_auth_redirect_dialog")));
    QVERIFY(!app.find(QStringLiteral("secure_player_view")));

    // The demo student signs in from the prompt (it opens on the registration tab).
    // Its two tabs share the bar's width: the sign-in tab is the first (the left half here).
    const testsupport::Shown tabs = app.find(QStringLiteral("login_tab_bar"));
    QVERIFY(tabs);
    QCOMPARE(tabs->property("count").toInt(), 2);
    QCOMPARE(currentTab(app), 1);
    QVERIFY(app.click(QStringLiteral("login_tab_bar"), QPoint(tabs->width() / 4, tabs->height() / 2)));
    QTRY_COMPARE_WITH_TIMEOUT(currentTab(app), 0, 30000);
    QVERIFY(app.type(QStringLiteral("login_email_field"), DemoAcademy::email(QStringLiteral("student"))));
    QVERIFY(app.type(QStringLiteral("login_password_field"), DemoAcademy::password(QStringLiteral("student"))));
    QVERIFY(app.click(QStringLiteral("login_submit_btn")));

    // The academy now reports the course enrolled: the locked lesson plays for the student.
    QVERIFY(app.waitFor(QStringLiteral("secure_player_view")));
    QTRY_VERIFY_WITH_TIMEOUT(playing(app, QStringLiteral("4002")), 30000);
    QVERIFY(app.waitUntilGone(QStringLiteral("guest_auth_redirect_dialog")));

    // Back on the course page: the course is the student's, every lesson playable.
    QVERIFY(app.click(QStringLiteral("player_sidebar_close_btn"))); // (the stream failed: no controls)
    QVERIFY(app.waitUntilGone(QStringLiteral("secure_player_view")));
    QVERIFY(app.waitFor(QStringLiteral("course_detail_view")));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("course_detail_lesson_4002_play")), 30000);
    QVERIFY(!app.find(QStringLiteral("course_detail_lesson_4001_locked")));
    QVERIFY(app.text("course_detail_primary_btn") != QStringLiteral("Enroll Now"));

    // Back in the shell, the sidebar shows the student.
    QVERIFY(app.click(QStringLiteral("course_detail_back_btn")));
    QVERIFY(app.waitFor(QStringLiteral("sidebar_persona_card")));
    QVERIFY2(app.describe(QStringLiteral("sidebar_persona_card")).contains(QStringLiteral("Layla Nasser")),
        qPrintable(app.describe(QStringLiteral("sidebar_persona_card"))));
}

ORVANA_TEST(TestCoursePageEndToEnd)
#include "tst_course_page_e2e.moc"
