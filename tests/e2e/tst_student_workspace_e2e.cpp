// End to end: the whole app (as the program starts it) against the real demo academy process,
// driven with clicks and keys only. The demo student signs in and opens the lecture forum and
// instructor chat page: asks a question, upvotes one, chats with the instructor of an enrolled
// course; then downloads a course resource from the resources page, whose bytes are the server's.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

constexpr int kWait = 30000;

// The ids of the shown widgets whose keys are `prefix` and an id.
QSet<QString> shownIds(const AppJourney &app, const QString &prefix)
{
    QSet<QString> ids;
    for (const testsupport::ShownWidget &widget : app.findAll(prefix))
        ids.insert(widget.key.mid(prefix.size()));
    return ids;
}

// Whether a visible label under the widget shows exactly `text` (ShownWidget::labels lists them as
// "key=text", buttons as "key=[text]").
bool showsText(const testsupport::Shown &widget, const QString &text)
{
    if (!widget)
        return false;
    for (const QString &entry : widget->labels.split(QStringLiteral(" | "))) {
        if (entry.mid(entry.indexOf(QLatin1Char('=')) + 1) == text)
            return true;
    }
    return false;
}

} // namespace

class TestStudentWorkspaceEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void studentAsksUpvotesAndChatsWithTheInstructor();
    void studentDownloadsACourseResource();

private:
    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
    QTemporaryDir m_profile; // the user's folders: resources are saved under its Downloads
};

void TestStudentWorkspaceEndToEnd::initTestCase()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    qputenv("USERPROFILE", QDir::toNativeSeparators(m_profile.path()).toLocal8Bit());
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
    QVERIFY(m_app->signIn(QStringLiteral("student")));
}

void TestStudentWorkspaceEndToEnd::cleanupTestCase()
{
    m_app.reset();
    qunsetenv("USERPROFILE");
    m_academy.stop();
}

void TestStudentWorkspaceEndToEnd::studentAsksUpvotesAndChatsWithTheInstructor()
{
    AppJourney &app = *m_app;
    const QString upvotes = QStringLiteral("mentor_upvote_btn_");
    QVERIFY(app.click(QStringLiteral("sidebar_nav_7")));
    QVERIFY(app.click(QStringLiteral("mentor_course_chip_4"))); // enrolled
    // Its two questions: the student's own and another student's.
    QTRY_COMPARE_WITH_TIMEOUT(shownIds(app, upvotes), (QSet<QString>{"1", "2"}), kWait);

    // Ask a question.
    QVERIFY(app.click(QStringLiteral("mentor_ask_question_btn")));
    QVERIFY(app.waitFor(QStringLiteral("mentor_ask_dialog")));
    QVERIFY(app.type(QStringLiteral("mentor_question_title_field"), QStringLiteral("Caching the pyro sim")));
    QVERIFY(app.type(QStringLiteral("mentor_question_body_field"), QStringLiteral("Which format keeps the fire's heat field?")));
    QVERIFY(app.click(QStringLiteral("mentor_question_post_btn")));
    QTRY_COMPARE_WITH_TIMEOUT(shownIds(app, upvotes).size(), 3, kWait);
    QVERIFY(app.waitUntilGone(QStringLiteral("mentor_ask_dialog")));
    const QString asked = (shownIds(app, upvotes) - QSet<QString>{"1", "2"}).values().constFirst();
    QCOMPARE(app.text(QStringLiteral("mentor_question_title_") + asked), QStringLiteral("Caching the pyro sim"));
    QVERIFY(showsText(app.find(QStringLiteral("mentor_question_") + asked), QStringLiteral("Layla Nasser")));
    const Json stored = m_academy.get("/api/courses/4/questions").json();
    QCOMPARE(QString::fromStdString(stored["questions"][0]["title"].get<std::string>()), QStringLiteral("Caching the pyro sim"));

    // Upvote the other student's question: the academy's count.
    const int before = app.text(upvotes + "2").toInt();
    QVERIFY(app.click(upvotes + "2"));
    QVERIFY(app.waitForText(upvotes + "2", QString::number(before + 1)));

    // Chat with the instructor.
    QVERIFY(app.click(QStringLiteral("mentor_tab_chat")));
    QVERIFY(app.waitForText(QStringLiteral("mentor_instructor_name"), QStringLiteral("Dana Youssef (Course Instructor)")));
    QCOMPARE(app.text("mentor_instructor_bio"), QStringLiteral("VFX supervisor"));
    QVERIFY(app.waitUntilGone(QStringLiteral("mentor_chat_loading")));
    const qsizetype messages = app.findAll(QStringLiteral("mentor_chat_bubble")).size();
    QVERIFY(app.type(QStringLiteral("mentor_chat_input"), QStringLiteral("Could the next lesson cover caching?")));
    app.press(Qt::Key_Return);
    QCOMPARE(app.text("mentor_chat_input"), QString());
    QTRY_COMPARE_WITH_TIMEOUT(app.findAll(QStringLiteral("mentor_chat_bubble")).size(), messages + 2, kWait);
    // The student's message on the trailing side, the instructor's answer on the leading one.
    const QList<testsupport::ShownWidget> bubbles = app.findAll(QStringLiteral("mentor_chat_bubble"));
    QCOMPARE(bubbles.size(), messages + 2);
    const testsupport::ShownWidget &mine = bubbles[messages];
    const testsupport::ShownWidget &answer = bubbles[messages + 1];
    QVERIFY(showsText(mine, QStringLiteral("Could the next lesson cover caching?")));
    QVERIFY2(answer.labels.contains(QStringLiteral("Dana Youssef")), qPrintable(answer.labels));
    QVERIFY(mine.geometry.x() > answer.geometry.x());

    // The conversation is the academy's: a refresh shows the same messages.
    QVERIFY(app.click(QStringLiteral("mentor_chat_refresh_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("mentor_chat_loading")));
    QTRY_COMPARE_WITH_TIMEOUT(app.findAll(QStringLiteral("mentor_chat_bubble")).size(), messages + 2, kWait);
}

void TestStudentWorkspaceEndToEnd::studentDownloadsACourseResource()
{
    AppJourney &app = *m_app;
    QVERIFY(app.click(QStringLiteral("sidebar_nav_6")));
    QVERIFY(app.click(QStringLiteral("assets_course_chip_4")));
    const QString download = QStringLiteral("assets_download_btn_");
    QTRY_COMPARE_WITH_TIMEOUT(shownIds(app, download).size(), 1, kWait);
    const QString id = shownIds(app, download).values().constFirst();
    QVERIFY(app.click(download + id));

    // The notice names the saved file; the page offers its folder.
    QVERIFY(app.waitFor(QStringLiteral("assets_download_notice")));
    QString path = app.text("assets_download_notice_text");
    QVERIFY2(path.startsWith(QStringLiteral("Downloaded: ")), qPrintable(path));
    path = path.mid(QStringLiteral("Downloaded: ").size()).remove(QChar(0x2066)).remove(QChar(0x2069));
    QVERIFY2(path.startsWith(QDir::toNativeSeparators(m_profile.path() + "/Downloads/VQ_Platform_Assets/")), qPrintable(path));
    QVERIFY(app.waitFor(QStringLiteral("assets_open_folder_btn_") + id));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const DemoAcademy::Response served = m_academy.get(
        "/api/courses/4/resources/" + id + "/download", m_academy.signIn(QStringLiteral("student")).token);
    QCOMPARE(served.status, 200);
    QVERIFY(!served.body.isEmpty());
    QCOMPARE(file.readAll(), served.body);
}

ORVANA_TEST(TestStudentWorkspaceEndToEnd)
#include "tst_student_workspace_e2e.moc"
