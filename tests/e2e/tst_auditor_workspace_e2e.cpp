// End to end: the auditor's review queue in the whole app against the demo academy process. The
// demo auditor signs in through the side bar with clicks and keys, lands on the queue, approves
// the pending course with a note (the demo student's catalogue lists it then) and declines a
// draft with feedback (the card moves under "Declined" with its feedback and reviewer, and the
// demo instructor's course list shows it declined).

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QTest>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

constexpr int kWait = 30000;

// Waits until the program has no request under way.
void settle(const AppJourney &app, const DemoAcademy &academy)
{
    app.requestsSince(academy, academy.requestLog().size());
}

} // namespace

class TestAuditorWorkspaceEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void auditorApprovesAndDeclinesCourses();

private:
    DemoAcademy m_academy;
};

void TestAuditorWorkspaceEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestAuditorWorkspaceEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestAuditorWorkspaceEndToEnd::auditorApprovesAndDeclinesCourses()
{
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(QStringLiteral("auditor")));
    QVERIFY2(app.waitFor("auditor_workspace_view"), qPrintable(app.describe()));
    QVERIFY(app.waitForText("auditor_view_title", "Course Review & Approval Queue"));

    // The pending course, approved with a note typed in the dialog.
    QVERIFY(app.waitForText("auditor_course_title_6", "DIY Robotics with Microcontrollers"));
    QCOMPARE(app.text("auditor_course_status_6"), QString("PENDING REVIEW"));
    QVERIFY(app.click("auditor_approve_course_6"));
    QVERIFY(app.waitFor("auditor_approve_dialog"));
    QVERIFY(app.type("auditor_approve_notes_field", "Audio and curriculum verified."));
    QVERIFY(app.click("auditor_confirm_approve_btn"));
    QVERIFY(app.waitUntilGone("auditor_approve_dialog"));
    QVERIFY(app.waitForText("staff_notice_text", "Course approved and published."));
    QVERIFY(app.waitUntilGone("auditor_course_card_6")); // no longer pending
    settle(app, m_academy);

    // A draft, declined with feedback: under "Declined" with the feedback and the reviewer.
    QVERIFY(app.click("auditor_filter_draft"));
    QVERIFY(app.waitForText("auditor_course_title_8", "Procedural Texturing Basics"));
    QVERIFY(app.click("auditor_decline_course_8"));
    QVERIFY(app.waitFor("auditor_decline_dialog"));
    QVERIFY(app.type("auditor_decline_notes_field", "Lesson 2 audio clips at 04:15."));
    app.press(Qt::Key_Return, Qt::ControlModifier); // the dialog's button
    QVERIFY(app.waitUntilGone("auditor_decline_dialog"));
    QVERIFY(app.waitUntilGone("auditor_course_card_8"));
    QVERIFY(app.click("auditor_filter_rejected"));
    QVERIFY(app.waitForText("auditor_course_status_8", "DECLINED"));
    QCOMPARE(app.text("auditor_course_feedback_8"), QString("Feedback Note: Lesson 2 audio clips at 04:15."));
    QVERIFY2(app.text("auditor_course_review_8").startsWith("Declined by Huda Mansour (AUDITOR) • "),
        qPrintable(app.text("auditor_course_review_8")));
    QVERIFY(!app.find("auditor_decline_course_8"));
    QVERIFY(app.find("auditor_approve_course_8"));
    settle(app, m_academy);
    QVERIFY(app.signOut());

    // The student's catalogue lists the approved course.
    QVERIFY(app.signIn(QStringLiteral("student")));
    QVERIFY(app.click("sidebar_nav_1"));
    QVERIFY(app.scrollToFind("course_card_inkwell_6"));
    QVERIFY(app.signOut());

    // The instructor's course list shows the draft declined.
    QVERIFY(app.signIn(QStringLiteral("instructor")));
    QVERIFY(app.click("sidebar_nav_13"));
    QVERIFY(app.scrollToFind("studio_course_status_8"));
    QVERIFY(app.waitForText("studio_course_status_8", "DECLINED", kWait));
}

ORVANA_TEST(TestAuditorWorkspaceEndToEnd)
#include "tst_auditor_workspace_e2e.moc"
