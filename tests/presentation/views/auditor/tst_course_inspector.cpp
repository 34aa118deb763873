// The auditor's course inspector against the fake academy server: opening it from a card under
// the modal ring, what it shows of clean, warning and blocked files and of the curriculum, the
// failures that open no dialog, the digest's copy, attachment downloads into the Downloads folder
// (and their failures), the lesson preview and the decisions started from it.

#include "core/localization/app_localizations.h"
#include "presentation/pages/page_registry.h"
#include "presentation/views/auditor/auditor_workspace_view.h"
#include "presentation/views/auditor/course_inspector_dialog.h"
#include "presentation/widgets/modal_progress.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::AcademyScenario;
using testsupport::ApiTestFixture;
using testsupport::FakeAcademyServer;

namespace {

// Opens the course inspector from the auditor's queue and follows what it shows, copies, downloads
// and starts. The fake server gives the queue first and the course's details when the card's
// inspect button is clicked, so most tests queue their details answer before openInspector().
// init() builds the page and waits for its card, with a recorder in place of the lesson player and
// the home folder moved into a temporary directory. cleanup() closes the windows, stops the server
// and puts the environment back, because those variables belong to the whole process.
const QString detailRoute = QStringLiteral("/api/auditor/courses/6");
// A full digest of 64 characters, so the shortened form on the button (16 characters) and the
// whole value on the clipboard can be told apart.
const QString digest = QStringLiteral("9f2c4e1a7b3d5c8e0f6a2b4c6d8e0f1a3b5c7d9e1f2a4b6c8d0e2f4a6b8c0d2e");

// A course with one attachment for each verdict and a fourth that has only a title. What is left
// out matters as well: there is no category and no thumbnail, and attachment 14 has neither a
// digest nor an address.
Json detailAnswer()
{
    // 13 valid entries, one more than the 12 the dialog lists, then a plain string that must be
    // skipped without being counted.
    Json archive = Json::array();
    for (int i = 1; i <= 13; ++i)
        archive.push_back(Json{{"name", "firmware/part" + std::to_string(i) + ".c"}});
    archive.push_back("not an object");
    Json course{{"id", 6}, {"title", "DIY Robotics"}, {"instructor_name", "Omar Khalil"},
        {"instructor_email", "omar@orvana.test"}, {"price", 39.0}, {"level", "beginner"},
        {"security_summary", Json{{"blocked_count", 1}, {"warning_count", 1}}},
        {"resources",
            Json::array({Json{{"id", 12}, {"title", "Wiring notes"}, {"file_size", "1 KB"},
                             {"file_url", "/storage/course_resources/6/wiring_notes.txt"},
                             {"security", Json{{"verdict", "clean"}, {"detected_mime", "text/plain"}, {"sha256", digest.toStdString()}}}},
                Json{{"id", 13}, {"title", "Firmware"}, {"file_size", "40 KB"}, {"file_url", "/storage/kit.zip"},
                    {"security", Json{{"verdict", "warning"}, {"sha256", "abc"}, {"archive_entries", archive},
                                     {"findings", Json::array({"Runs a script"})}}}},
                Json{{"id", 14}, {"title", "Driver"}, {"file_size", "2 MB"},
                    {"security", Json{{"verdict", "blocked"}, {"findings", Json::array({"Unsigned executable."})}}}},
                Json{{"title", "No id"}}})},
        {"sections",
            Json::array({Json{{"title", "Parts"},
                             {"lessons", Json::array({Json{{"id", 6001}, {"title", "Motors"}, {"video_url", "/v/1.mp4"}},
                                             Json{{"id", 6002}, {"title", "Sensors"}, {"processing_status", "FAILED"},
                                                 {"video_url", "/v/2.mp4"}}})}}})}};
    return Json{{"success", true}, {"course", course}};
}

template <typename T = QWidget>
T *shown(const QString &name)
{
    // The page and the dialogs are separate top-level windows, so one search covers both. Hidden
    // windows are left out at once, because no child of theirs is visible.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        // The window itself is compared first, since findChildren returns only what is below it.
        if (auto *self = qobject_cast<T *>(window); self && window->objectName() == name)
            return self;
        for (T *candidate : window->findChildren<T *>(name)) {
            if (candidate->isVisible())
                return candidate;
        }
    }
    return nullptr;
}

QString text(const QString &name)
{
    QString shownText = QStringLiteral("<no %1>").arg(name);
    if (auto *button = shown<QAbstractButton>(name))
        shownText = button->text();
    else if (auto *label = shown<QLabel>(name))
        shownText = label->text();
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069)})
        shownText.remove(mark);
    return shownText;
}

// Does for texts read directly from a label or a notice what text() does for a name. The value is
// a copy, so the caller's string is unchanged.
QString plain(QString value)
{
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069)})
        value.remove(mark);
    return value;
}

void click(const QString &name)
{
    auto *button = shown<QAbstractButton>(name);
    // QVERIFY2 leaves this helper, not the test that called it: the test is marked as failed with
    // the widget's name but runs on to its next line.
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestCourseInspector : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensFromTheCardUnderTheRing();
    void showsTheScanAndTheCurriculum();
    void aCourseWithoutSectionsOrFiles();
    void aFailedReadOpensNoDialog_data();
    void aFailedReadOpensNoDialog();
    void closingThePageDuringTheReadOpensNothing();
    void copiesTheWholeDigest();
    void downloadsIntoTheDownloadsFolder_data();
    void downloadsIntoTheDownloadsFolder();
    void inspectVideoOpensThePlayerOnThatLesson();
    void theDecisionsRunFromTheInspector_data();
    void theDecisionsRunFromTheInspector();

private:
    void openInspector();

    ApiTestFixture m_fx;
    PageContext m_context;
    // The context points to this registry, so it must live longer than the page. It is declared
    // before m_page and is therefore destroyed after it.
    PageRegistry m_pages;
    // The contexts with which the lesson player was asked for, in order. Its size tells how often
    // that happened.
    std::vector<PageContext> m_opened;
    std::unique_ptr<AuditorWorkspaceView> m_page;
    // Holds the folders that the tests use as home, profile and temporary folder, so that a
    // download does not write to the real ones.
    std::unique_ptr<QTemporaryDir> m_home;
    // The values from before the test. qgetenv gives an empty array for a variable that is not
    // set, and cleanup() relies on that.
    QByteArray m_savedHome, m_savedProfile, m_savedTemp;
};

void TestCourseInspector::init()
{
    m_fx.start();
    AcademyScenario academy(*m_fx.server);
    m_context = PageContext{};
    m_context.user = academy.signedInAs("auditor");
    m_opened.clear();
    // The factory notes the context and returns a plain widget, so the player's own requests and
    // windows stay out of these tests.
    m_pages.add(PageKind::lessonPlayer, [this](const PageContext &context) -> QWidget * {
        m_opened.push_back(context);
        return new QWidget;
    });
    m_context.pages = &m_pages;
    // openPage takes over the page it is given. Here it is simply deleted once control is back in
    // the event loop, since only the recorded context is of interest.
    m_context.openPage = [](QWidget *page) { page->deleteLater(); };
    FakeAcademyServer &server = *m_fx.server;
    // The thumbnail is given here and not in the details, which lets aCourseWithoutSectionsOrFiles
    // see it carried over from the queue.
    server.on("GET", "/api/auditor/courses")
        .reply(200, Json{{"courses", Json::array({Json{{"id", 6}, {"title", "DIY Robotics"}, {"status", "pending_review"},
                                          {"thumbnail", "/storage/thumbs/queue.png"}}})}});
    server.on("GET", detailRoute).reply(200, detailAnswer());
    m_savedHome = qgetenv("HOME");
    m_savedProfile = qgetenv("USERPROFILE");
    m_savedTemp = qgetenv("TMPDIR");
    // Created while the original TMPDIR still applies, before a test points that variable into
    // this very folder.
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", m_home->filePath("home").toUtf8());
    // USERPROFILE is preferred to HOME when the Downloads folder is chosen, so it has to be unset
    // for HOME to count.
    qunsetenv("USERPROFILE");
    m_page = std::make_unique<AuditorWorkspaceView>(m_context);
    m_page->resize(1100, 900);
    m_page->show();
    // The tests click this card at once, so it must be there before they start; the queue's
    // request is then cleared from the record.
    QTRY_VERIFY(shown("auditor_inspect_course_6"));
    server.clearRequests();
}

void TestCourseInspector::cleanup()
{
    // The dialogs and the page go first, then the requests end, then the server stops: nothing may
    // still be waiting for an answer when the server is gone.
    testsupport::deleteTopLevelWidgets<QDialog>();
    m_page.reset();
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.stop();
    qputenv("HOME", m_savedHome);
    // An empty saved value means the variable was not set. Setting it to an empty string instead
    // would leave it defined, which is a different state for code that looks it up.
    if (m_savedProfile.isEmpty())
        qunsetenv("USERPROFILE");
    else
        qputenv("USERPROFILE", m_savedProfile);
    if (m_savedTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_savedTemp);
    // Deleting the object removes the folder with its downloads. It comes after the variables are
    // restored, so none of them points to a folder that no longer exists.
    m_home.reset();
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

void TestCourseInspector::openInspector()
{
    click("auditor_inspect_course_6");
    // The dialog appears only after the details have been read, so it is polled for and not
    // expected right after the click.
    QTRY_VERIFY(shown("auditor_course_inspector_dialog"));
}

void TestCourseInspector::opensFromTheCardUnderTheRing()
{
    // The delay of 300 ms leaves time to see the ring and to check that the dialog is not there
    // yet.
    m_fx.server->on("GET", detailRoute).reply(200, detailAnswer()).delay(300);
    click("auditor_inspect_course_6");
    QTRY_VERIFY(shown<ModalProgress>("modal_progress"));
    auto *ring = shown<ModalProgress>("modal_progress");
    QVERIFY(!ring->options().dismissible); // a click outside does not close it
    QVERIFY(!shown("auditor_course_inspector_dialog"));
    QTRY_VERIFY(shown("auditor_course_inspector_dialog"));
    // The ring's removal is awaited on its own, so the test does not depend on whether the ring
    // goes before or after the dialog appears.
    QTRY_VERIFY(!shown<ModalProgress>("modal_progress"));
    const auto sent = m_fx.server->requestsTo("GET", detailRoute);
    QCOMPARE(sent.size(), qsizetype(1));
    QCOMPARE(httpengine::headerValue(sent.front().headers, "Authorization"), "Bearer " + m_context.user->token().toUtf8());
    auto *dialog = shown<CourseInspectorDialog>("auditor_course_inspector_dialog");
    QVERIFY(dialog->width() >= CourseInspectorDialog::widest); // the dialog covers the window; its panel is 820
}

void TestCourseInspector::showsTheScanAndTheCurriculum()
{
    openInspector();
    QCOMPARE(text("auditor_inspector_title"), QString("Course QA Inspector — DIY Robotics"));
    QCOMPARE(text("auditor_inspector_instructor"), QString("Instructor: Omar Khalil (omar@orvana.test)"));
    // "General" is shown because the record has no category. The four attachments include the one
    // without an id.
    QCOMPARE(text("auditor_inspector_metadata"), QString("Category: General  •  Price: $39.0  •  Attachments: 4"));
    // One file is blocked and one has a warning: the worse of the two decides the badge of the
    // whole course.
    QCOMPARE(text("auditor_inspector_overall_badge"), QString("FLAGGED / THREAT"));
    QCOMPARE(text("auditor_inspector_resources_heading"), QString("Attached Course Files & Security Scan (4)"));
    QVERIFY(shown("auditor_inspector_thumbnail_card"));
    // Clean, warning with its archive, blocked with its findings.
    QCOMPARE(text("auditor_attachment_badge_12"), QString("SAFE / CLEAN"));
    QCOMPARE(text("auditor_attachment_title_12"), QString("Wiring notes  (1 KB)"));
    // Above 16 characters the digest is cut and followed by dots; "abc" on the next line is short
    // enough to be shown whole, without them.
    QCOMPARE(text("auditor_attachment_sha_12"), "SHA-256: " + digest.left(16) + "... (Copy)");
    QCOMPARE(text("auditor_attachment_sha_13"), QString("SHA-256: abc (Copy)"));
    // Attachment 14 comes without a digest, so there is no copy button rather than one with
    // nothing to copy.
    QVERIFY(!shown("auditor_attachment_sha_14"));
    QCOMPARE(text("auditor_attachment_badge_13"), QString("WARNING — INSPECT"));
    auto *archive = shown("auditor_attachment_archive_13");
    QVERIFY(archive);
    QStringList lines;
    for (QLabel *line : archive->findChildren<QLabel *>())
        lines.append(plain(line->text()));
    QCOMPARE(lines.size(), 14); // the heading, 12 names, the rest counted
    QCOMPARE(lines.front(), QString("ZIP Archive Contents (13 files):"));
    QCOMPARE(lines.back(), QString("  ... and 1 more files"));
    QCOMPARE(text("auditor_attachment_badge_14"), QString("FLAGGED / THREAT"));
    QCOMPARE(text("auditor_attachment_finding_14_1"), QString("• Unsigned executable."));
    // The processing status stands in brackets behind the title. The other lesson of the section
    // has no status in its record.
    QCOMPARE(text("auditor_lesson_line_6002"), QString("Sensors (FAILED)"));
    QVERIFY(shown("auditor_inspect_lesson_6001"));
    QVERIFY(!shown("auditor_inspector_curriculum_empty"));
    QVERIFY(shown<QAbstractButton>("auditor_inspector_approve_btn")->isEnabled());
    QVERIFY(shown<QAbstractButton>("auditor_inspector_decline_btn")->isEnabled());

    // In Arabic.
    click("auditor_inspector_close_btn");
    QTRY_VERIFY(!shown("auditor_course_inspector_dialog"));
    // The language is changed while the inspector is closed, so the second opening shows a dialog
    // built in Arabic, not one translated while open.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    openInspector();
    // The status is translated, but the title from the server stays as it was sent.
    QCOMPARE(text("auditor_lesson_line_6002"), QString("Sensors (فشل)"));
    QCOMPARE(text("auditor_inspector_approve_btn"), QString("اعتماد ونشر"));
    QCOMPARE(shown("auditor_course_inspector_dialog")->layoutDirection(), Qt::RightToLeft);
}

void TestCourseInspector::aCourseWithoutSectionsOrFiles()
{
    // The answer lacks the lists, the summary and even the id. An absent list is read as empty,
    // unlike a list of the wrong type, which aFailedReadOpensNoDialog expects to be refused.
    m_fx.server->on("GET", detailRoute).reply(200, Json{{"course", Json{{"title", "Empty"}}}});
    openInspector();
    QCOMPARE(text("auditor_inspector_resources_empty"), QString("No downloadable files or archives attached to this course."));
    QCOMPARE(text("auditor_inspector_curriculum_empty"), QString("No curriculum sections or video lessons uploaded yet."));
    // Without a security summary nothing counts as blocked or warned about, which gives the clean
    // badge.
    QCOMPARE(text("auditor_inspector_overall_badge"), QString("SAFE / CLEAN"));
    // The queue record's thumbnail stands in for the missing one.
    auto *dialog = shown<CourseInspectorDialog>("auditor_course_inspector_dialog");
    QCOMPARE(dialog->detail().thumbnail(), QString("/storage/thumbs/queue.png"));
}

void TestCourseInspector::aFailedReadOpensNoDialog_data()
{
    QTest::addColumn<int>("status");
    // The bodies are raw bytes, so each row controls exactly what the reader gets, down to the
    // JSON type of a field.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("notice");
    QTest::newRow("refused") << 500 << QByteArray(R"({"message": "Audit store offline."})") << "Audit store offline.";
    // With no message in the answer the page falls back to its own text.
    QTest::newRow("refused without a message") << 404 << QByteArray("{}") << "Failed to load course details for audit.";
    // The last three rows answer 200: a successful status is not enough, and a body of the wrong
    // shape must end in a notice that names the field at fault.
    QTest::newRow("sections not a list") << 200 << QByteArray(R"({"course": {"sections": {}}})")
                                         << "The course details could not be read: \"sections\" is not a list of objects.";
    QTest::newRow("course not an object") << 200 << QByteArray(R"({"course": [1]})")
                                          << "The course details could not be read: \"course\" is not an object.";
    QTest::newRow("a resource not an object") << 200 << QByteArray(R"({"course": {"resources": [3]}})")
                                              << "The course details could not be read: \"resources\" is not a list of objects.";
}

void TestCourseInspector::aFailedReadOpensNoDialog()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, notice);
    m_fx.server->on("GET", detailRoute).reply(status, body, "application/json");
    click("auditor_inspect_course_6");
    QTRY_COMPARE(testsupport::shownNotice(m_page.get(), "staff_notice"), notice);
    // The ring has to go on failure too; as it cannot be dismissed by a click outside, one left
    // behind would block the page.
    QTRY_VERIFY(!shown<ModalProgress>("modal_progress"));
    QVERIFY(!shown("auditor_course_inspector_dialog"));
    QVERIFY(shown("auditor_course_card_6")); // the queue is as it was
}

void TestCourseInspector::closingThePageDuringTheReadOpensNothing()
{
    m_fx.server->on("GET", detailRoute).reply(200, detailAnswer()).delay(200);
    click("auditor_inspect_course_6");
    // Waits until the server has the request, so that the page is destroyed in the middle of the
    // read and not before it began.
    QTRY_COMPARE(m_fx.server->requestsTo("GET", detailRoute).size(), qsizetype(1));
    m_page.reset();
    // The answer's 200 ms pass here, and the events it leads to are processed next. A callback
    // still bound to the destroyed page, or one that opens a dialog regardless, would show itself
    // now.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCoreApplication::processEvents();
    QVERIFY(!shown("auditor_course_inspector_dialog"));
    QVERIFY(!shown<ModalProgress>("modal_progress"));
}

void TestCourseInspector::copiesTheWholeDigest()
{
    openInspector();
    // Emptied first, so a digest left by an earlier copy cannot make the comparison pass.
    QGuiApplication::clipboard()->clear();
    click("auditor_attachment_sha_12");
    QCOMPARE(QGuiApplication::clipboard()->text(), digest); // all 64 characters, not the shown 16
    auto *dialog = shown("auditor_course_inspector_dialog");
    QVERIFY(dialog);
    // The notice is looked for in the dialog, not in the page behind it.
    QCOMPARE(testsupport::shownNotice(dialog, "auditor_sha_copied_notice"),
        QString("SHA-256 hash copied (paste into VirusTotal if needed)."));
}

void TestCourseInspector::downloadsIntoTheDownloadsFolder_data()
{
    QTest::addColumn<QString>("profile"); // HOME, USERPROFILE or none
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("file"); // under the profile; empty: none written
    // The file's name is "audit_" plus the last part of the attachment's address:
    // /storage/course_resources/6/wiring_notes.txt becomes audit_wiring_notes.txt.
    QTest::newRow("HOME") << "HOME" << "12" << 200 << "home/Downloads/audit_wiring_notes.txt";
    // HOME is still set in this row, so the result shows which of the two variables wins.
    QTest::newRow("USERPROFILE first") << "USERPROFILE" << "12" << 200 << "profile/Downloads/audit_wiring_notes.txt";
    QTest::newRow("neither: the temporary folder") << "none" << "12" << 200 << "tmp/Downloads/audit_wiring_notes.txt";
    // Attachment 14 has no address, so its title gives the name, and no extension is added.
    QTest::newRow("no address: the title") << "HOME" << "14" << 200 << "home/Downloads/audit_Driver";
    QTest::newRow("refused") << "HOME" << "12" << 404 << "";
}

void TestCourseInspector::downloadsIntoTheDownloadsFolder()
{
    QFETCH(QString, profile);
    QFETCH(QString, attachment);
    QFETCH(int, status);
    QFETCH(QString, file);
    // init() has already unset USERPROFILE, so just the rows that differ from the HOME case change
    // the environment here.
    if (profile == "USERPROFILE")
        qputenv("USERPROFILE", m_home->filePath("profile").toUtf8());
    if (profile == "none") {
        qunsetenv("HOME");
        // The temporary folder is created beforehand, while Downloads inside it is left for the
        // download to make.
        QVERIFY(QDir(m_home->path()).mkpath("tmp"));
        qputenv("TMPDIR", m_home->filePath("tmp").toUtf8());
    }
    const QString route = "/api/auditor/courses/6/resources/" + attachment + "/download";
    m_fx.server->on("GET", route).reply(status, QByteArray(status == 200 ? "Motor A: pins 5 and 6.\n" : "{}"));
    openInspector();
    click("auditor_attachment_download_" + attachment);
    auto *dialog = shown("auditor_course_inspector_dialog");
    // The notice comes after both success and failure, so waiting for any notice covers all rows;
    // its text is judged below.
    QTRY_VERIFY(testsupport::shownNotice(dialog, "auditor_download_notice") != "<no notice>");
    const QString notice = plain(testsupport::shownNotice(dialog, "auditor_download_notice"));
    if (file.isEmpty()) {
        QCOMPARE(notice, QString("Failed to download attachment: Exception: HTTP 404"));
        // The folder is not created either when the download fails, so a refused request leaves no
        // trace on the disk.
        QVERIFY(!QDir(m_home->filePath("home/Downloads")).exists());
    } else {
        // The notice shows the path with the platform's own separators, so the expected path is
        // converted in the same way.
        const QString path = QDir::toNativeSeparators(m_home->filePath(file));
        QCOMPARE(notice, "Saved attachment for inspection: " + path);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("Motor A: pins 5 and 6.\n"));
    }
    const auto sent = m_fx.server->requestsTo("GET", route);
    QCOMPARE(sent.size(), qsizetype(1));
    // The download bears the auditor's workspace mode in a header of its own, which is checked for
    // the refused row too.
    QCOMPARE(httpengine::headerValue(sent.front().headers, "X-Active-Workspace-Mode"), QByteArray("auditor"));
    QVERIFY(shown("auditor_course_inspector_dialog")); // it stays open

    // An attachment without an id downloads nothing and says nothing.
    m_fx.server->clearRequests();
    // An attachment without an id gets the key 0. Exactly one button with that name proves that it
    // is listed, so the silence after the click does not come from an absent button.
    const auto buttons = dialog->findChildren<QAbstractButton *>("auditor_attachment_download_0");
    QCOMPARE(buttons.size(), qsizetype(1));
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(m_fx.server->requests().size(), qsizetype(0));
}

void TestCourseInspector::inspectVideoOpensThePlayerOnThatLesson()
{
    openInspector();
    // The second lesson is chosen on purpose: a player that simply started with the first one
    // would fail the check of the lesson's id.
    click("auditor_inspect_lesson_6002");
    QTRY_VERIFY(!shown("auditor_course_inspector_dialog"));
    // One click opens one player. The reference taken next points into the vector and holds as
    // long as no further page is opened.
    QCOMPARE(m_opened.size(), std::size_t(1));
    const PageContext &player = m_opened.front();
    QVERIFY(player.course);
    // The numeric id 6 of the answer has become a string in the player's course, and the lessons
    // of its sections are one flat list, here with two entries.
    QCOMPARE(player.course->id(), QString("6"));
    QCOMPARE(player.course->titleEn(), QString("DIY Robotics"));
    QCOMPARE(player.course->lessons().size(), std::size_t(2));
    QVERIFY(player.lesson);
    QCOMPARE(player.lesson->id(), QString("6002"));
    QCOMPARE(player.user, m_context.user); // the auditor watches
    // One more round of events, in case something reopens the inspector after the player has been
    // opened.
    QCoreApplication::processEvents();
    QVERIFY(!shown("auditor_course_inspector_dialog")); // it does not come back
}

void TestCourseInspector::theDecisionsRunFromTheInspector_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("approve") << "auditor_inspector_approve_btn" << "auditor_approve_dialog";
    QTest::newRow("decline") << "auditor_inspector_decline_btn" << "auditor_decline_dialog";
}

void TestCourseInspector::theDecisionsRunFromTheInspector()
{
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    // Both routes answer in each row, so a button that led to the wrong decision would show up in
    // the dialog and the request count, not as a server error.
    m_fx.server->on("POST", "/api/auditor/courses/6/approve").reply(200, Json{{"message", "Published."}});
    m_fx.server->on("POST", "/api/auditor/courses/6/decline").reply(200, Json{{"message", "Declined."}});
    openInspector();
    click(button);
    QTRY_VERIFY(shown(dialog));
    // The decision dialog takes the inspector's place instead of lying on top of it.
    QVERIFY(!shown("auditor_course_inspector_dialog"));
    auto *field = shown(dialog == "auditor_approve_dialog" ? "auditor_approve_notes_field" : "auditor_decline_notes_field");
    QVERIFY(field);
    // Long enough for the decline's minimum of five characters, so the same text serves both rows.
    QTest::keyClicks(field, "Checked every lesson.");
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    const QString path = dialog == "auditor_approve_dialog" ? "/api/auditor/courses/6/approve" : "/api/auditor/courses/6/decline";
    QTRY_COMPARE(m_fx.server->requestsTo("POST", path).size(), qsizetype(1));
    // The notice belongs to the page, not to a dialog, as both dialogs are done with by then. Just
    // its beginning is compared, with the message the server sent for that action.
    QTRY_VERIFY(testsupport::shownNotice(m_page.get(), "staff_notice").startsWith(
        dialog == "auditor_approve_dialog" ? "Published." : "Declined."));
}

ORVANA_TEST(TestCourseInspector)
#include "tst_course_inspector.moc"
