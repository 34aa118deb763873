// End to end: the auditor's course inspector in the whole app against the demo academy process.
// The demo auditor opens the pending course's inspector from its card, sees its clean, warning
// (an archive of 13 entries) and blocked files, copies a digest, downloads an attachment into the
// Downloads folder of its home, previews a lesson in the player and comes back, and approves
// the course from the inspector.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

bool playing(const AppJourney &app, const QString &lessonId)
{
    const testsupport::Shown row = app.find(QStringLiteral("player_lesson_row_") + lessonId);
    return row && row->accessibleDescription.startsWith(QStringLiteral("Currently playing"));
}

} // namespace

class TestCourseInspectorEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void auditorInspectsDownloadsPreviewsAndApproves();

private:
    DemoAcademy m_academy;
};

void TestCourseInspectorEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestCourseInspectorEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestCourseInspectorEndToEnd::auditorInspectsDownloadsPreviewsAndApproves()
{
    const DemoAcademy::Session auditor = m_academy.signIn(QStringLiteral("auditor"));
    QVERIFY(!auditor.token.isEmpty());
    const DemoAcademy::Response stored = m_academy.get("/api/auditor/courses/6/resources/5/download", auditor.token);
    QCOMPARE(stored.status, 200);
    QCOMPARE(m_academy.get("/api/auditor/courses/6/resources/5/download").status, 401); // the academy checks access
    const QString wiringDigest = QString::fromLatin1(QCryptographicHash::hash(stored.body, QCryptographicHash::Sha256).toHex());

    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(QStringLiteral("auditor")));
    QVERIFY2(app.waitFor("auditor_workspace_view"), qPrintable(app.describe()));

    // The pending course's inspector, opened from its card.
    QVERIFY(app.click("auditor_inspect_course_6"));
    QVERIFY(app.waitFor("auditor_course_inspector_dialog"));
    QCOMPARE(app.text("auditor_inspector_title"), QString("Course QA Inspector — DIY Robotics with Microcontrollers"));
    QCOMPARE(app.text("auditor_inspector_overall_badge"), QString("FLAGGED / THREAT"));
    QCOMPARE(app.text("auditor_attachment_badge_5"), QString("SAFE / CLEAN"));
    QCOMPARE(app.text("auditor_attachment_badge_7"), QString("WARNING — INSPECT"));
    QCOMPARE(app.text("auditor_attachment_badge_8"), QString("FLAGGED / THREAT"));
    QVERIFY(app.find("auditor_attachment_archive_7"));
    QCOMPARE(app.text("auditor_attachment_finding_8_1"), QString("• Unsigned Windows executable."));
    QCOMPARE(app.text("auditor_attachment_finding_8_2"), QString("• Writes to the system's startup folder."));
    QCOMPARE(app.text("auditor_attachment_sha_5"), "SHA-256: " + wiringDigest.left(16) + "... (Copy)");

    // The digest's copy holds all of it.
    QVERIFY(app.click("auditor_attachment_sha_5"));
    QVERIFY(app.waitForText("auditor_sha_copied_notice_text", "SHA-256 hash copied (paste into VirusTotal if needed)."));
    const testsupport::Shown window = app.window();
    QVERIFY(window);
    QCOMPARE(window->property("clipboardText").toString(), wiringDigest);
    QCOMPARE(wiringDigest.size(), 64);

    // The download lands in the Downloads folder of the program's home with the academy's bytes;
    // the inspector stays open.
    const qsizetype mark = m_academy.requestLog().size();
    QVERIFY(app.click("auditor_attachment_download_5"));
    QVERIFY(app.waitFor("auditor_download_notice_text"));
    const QString notice = app.text("auditor_download_notice_text");
    const QString prefix = QStringLiteral("Saved attachment for inspection: ");
    QVERIFY2(notice.startsWith(prefix) && notice.endsWith("/Downloads/audit_wiring_notes.txt"), qPrintable(notice));
    QFile file(notice.mid(prefix.size()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), stored.body);
    const auto sent = app.requestsSince(m_academy, mark);
    QCOMPARE(sent.size(), qsizetype(1));
    QCOMPARE(sent.front().path, QString("/api/auditor/courses/6/resources/5/download"));
    QCOMPARE(sent.front().status, 200);
    QCOMPARE(sent.front().mode, QString("auditor"));
    QVERIFY(app.find("auditor_course_inspector_dialog"));

    // A lesson's preview: the player on that lesson; closing it comes back to the queue.
    QVERIFY(app.click("auditor_inspect_lesson_6001"));
    QVERIFY(app.waitFor("secure_player_view"));
    QVERIFY(app.waitUntilGone("auditor_course_inspector_dialog"));
    QTRY_VERIFY_WITH_TIMEOUT(playing(app, "6001"), 30000);
    QVERIFY(app.click("player_sidebar_close_btn"));
    QVERIFY(app.waitUntilGone("secure_player_view"));
    QVERIFY(app.waitFor("auditor_course_card_6"));
    QVERIFY(!app.find("auditor_course_inspector_dialog"));

    // Approved from the inspector: the decision's own dialog, then the notice.
    QVERIFY(app.click("auditor_inspect_course_6"));
    QVERIFY(app.waitFor("auditor_course_inspector_dialog"));
    QVERIFY(app.click("auditor_inspector_approve_btn"));
    QVERIFY(app.waitFor("auditor_approve_dialog"));
    QVERIFY(!app.find("auditor_course_inspector_dialog"));
    QVERIFY(app.type("auditor_approve_notes_field", "Files scanned, driver removed before launch."));
    QVERIFY(app.click("auditor_confirm_approve_btn"));
    QVERIFY(app.waitForText("staff_notice_text", "Course approved and published."));
    QVERIFY(app.waitUntilGone("auditor_course_card_6"));
    QVERIFY(testsupport::waitForRequestsToEnd());
}

ORVANA_TEST(TestCourseInspectorEndToEnd)
#include "tst_course_inspector_e2e.moc"
