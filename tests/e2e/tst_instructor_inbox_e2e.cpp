// End to end: the instructor's inbox in the whole app against the real demo academy process. The
// app starts as the program starts it (AppJourney); users sign in through the side bar and the
// sign-in dialog and reach their pages through the side bar, with clicks and keys only. The demo
// instructor answers an open question and replies to a student; a student's question and message,
// sent from the forum page, reach the inbox of the course's instructor.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QTest>

#include <algorithm>

using testsupport::AppJourney;
using testsupport::DemoAcademy;
using testsupport::ShownWidget;
using Logged = DemoAcademy::LoggedRequest;

namespace {

constexpr int kWait = 30000;

// The widgets with exactly that key on screen, top to bottom.
QList<ShownWidget> shownInOrder(const AppJourney &app, const QString &key, const QString &prefix)
{
    QList<ShownWidget> found;
    for (const ShownWidget &widget : app.findAll(prefix)) {
        if (key.isEmpty() || widget.key == key)
            found << widget;
    }
    std::sort(found.begin(), found.end(),
        [](const ShownWidget &a, const ShownWidget &b) { return a.geometry.top() < b.geometry.top(); });
    return found;
}

// The conversation's message bubbles, top to bottom: each shows its sender line, then its text.
QList<ShownWidget> bubbles(const AppJourney &app)
{
    return shownInOrder(app, QStringLiteral("inst_chat_message"), QStringLiteral("inst_chat_message"));
}

QString lastMessage(const AppJourney &app)
{
    const QList<ShownWidget> shown = bubbles(app);
    return shown.isEmpty() || shown.back().texts.size() < 2 ? QString() : shown.back().texts.at(1);
}

// The question cards of the chosen course, top to bottom.
QList<ShownWidget> questionCards(const AppJourney &app)
{
    return shownInOrder(app, {}, QStringLiteral("inst_qa_card_"));
}

} // namespace

class TestInstructorInboxEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void instructorAnswersAQuestionAndRepliesToAStudent();
    void studentsQuestionAndMessageReachTheInbox();

private:
    // Opens the inbox from the side bar and waits for its load.
    bool openInbox(AppJourney &app);
    // Whether the academy answered `method path` with success since `mark`.
    bool answered(qsizetype mark, const char *method, const QString &path) const;

    DemoAcademy m_academy;
};

void TestInstructorInboxEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestInstructorInboxEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

bool TestInstructorInboxEndToEnd::openInbox(AppJourney &app)
{
    return app.click(QStringLiteral("sidebar_nav_14")) && app.waitFor(QStringLiteral("instructor_communication_view")) &&
        app.waitUntilGone(QStringLiteral("inst_comm_loading"));
}

bool TestInstructorInboxEndToEnd::answered(qsizetype mark, const char *method, const QString &path) const
{
    for (const Logged &request : m_academy.requestLog().mid(mark)) {
        if (request.method == method && request.path == path && request.status < 300)
            return true;
    }
    return false;
}

void TestInstructorInboxEndToEnd::instructorAnswersAQuestionAndRepliesToAStudent()
{
    const QString instructor = DemoAcademy::seed()["users"][4]["name"].get<std::string>().c_str();
    QCOMPARE(instructor, QString("Omar Khalil"));
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(QStringLiteral("instructor")));
    QVERIFY2(openInbox(app), qPrintable(app.describe()));

    // The first course's questions: one answered, one open.
    QTRY_COMPARE_WITH_TIMEOUT(app.text("inst_qa_status_3"), QString("ANSWERED"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(app.text("inst_qa_status_4"), QString("OPEN"), kWait);
    QVERIFY(app.type("inst_qa_reply_field_4", "Keep it in a vector store between runs."));
    QVERIFY(app.click("inst_qa_reply_btn_4"));
    QTRY_COMPARE_WITH_TIMEOUT(app.text("inst_qa_status_4"), QString("ANSWERED"), kWait);
    QVERIFY(app.waitForText("inst_qa_answer_notice_text", "Official instructor answer published to the course Q&A."));
    QCOMPARE(app.text("inst_qa_reply_field_4"), QString());

    // The other course's questions.
    QVERIFY(app.click("inst_qa_course_chip_2"));
    QVERIFY(app.waitFor("inst_qa_reply_field_5"));
    QVERIFY(app.waitFor("inst_qa_reply_field_6"));

    // A conversation: opened, replied to with Enter, and the reply is the academy's after Refresh.
    QVERIFY(app.click("inst_comm_tab_messages"));
    QVERIFY(app.click("inst_inbox_thread_3"));
    QTRY_COMPARE_WITH_TIMEOUT(app.text("inst_chat_thread_title"), QString("Karim Saleh"), kWait);
    QVERIFY(app.waitUntilGone("inst_chat_messages_loading"));
    QTRY_COMPARE_WITH_TIMEOUT(lastMessage(app), QString("Found it, thank you!"), kWait);
    QCOMPARE(app.find("inst_inbox_thread_4")->accessibleName, QString("Student")); // removed account
    QVERIFY(app.type("inst_chat_reply_field", "Glad it helped. Good luck with the project!"));
    app.press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(lastMessage(app), QString("Glad it helped. Good luck with the project!"), kWait);
    QVERIFY2(bubbles(app).back().texts.first().startsWith(instructor), qPrintable(bubbles(app).back().labels));

    const qsizetype mark = m_academy.requestLog().size();
    QVERIFY(app.click("inst_comm_refresh_btn"));
    QVERIFY(!app.requestsSince(m_academy, mark).isEmpty());
    QVERIFY(app.waitUntilGone("inst_chat_messages_loading"));
    QTRY_COMPARE_WITH_TIMEOUT(bubbles(app).size(), qsizetype(4), kWait);
    QCOMPARE(lastMessage(app), QString("Glad it helped. Good luck with the project!"));
    QCOMPARE(app.text("inst_chat_thread_title"), QString("Karim Saleh"));
    // The chosen course is kept.
    QVERIFY(app.click("inst_comm_tab_qa"));
    QTRY_VERIFY_WITH_TIMEOUT(app.find("inst_qa_course_chip_2") && app.find("inst_qa_course_chip_2")->checked, kWait);
    QVERIFY(app.waitFor("inst_qa_reply_field_5"));
}

void TestInstructorInboxEndToEnd::studentsQuestionAndMessageReachTheInbox()
{
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());

    // The instructor of the student's courses looks at the course's questions and the thread.
    QVERIFY(app.signIn(QStringLiteral("second instructor")));
    QVERIFY2(openInbox(app), qPrintable(app.describe()));
    QVERIFY(app.click("inst_qa_course_chip_4"));
    QVERIFY2(app.waitFor("inst_qa_reply_field_2"), qPrintable(app.describe()));
    QVERIFY(app.waitUntilGone("inst_comm_loading"));
    const qsizetype questions = questionCards(app).size();
    QVERIFY(questions > 0);
    QVERIFY(app.click("inst_comm_tab_messages"));
    QTRY_COMPARE_WITH_TIMEOUT(app.text("inst_chat_thread_title"), QString("Layla Nasser"), kWait);
    QVERIFY(app.waitUntilGone("inst_chat_messages_loading"));
    const qsizetype messages = bubbles(app).size();
    QVERIFY(app.signOut());

    // The student asks on the forum page and messages the instructor from its chat tab.
    QVERIFY(app.signIn(QStringLiteral("student")));
    const qsizetype mark = m_academy.requestLog().size();
    QVERIFY(app.click("sidebar_nav_7"));
    QVERIFY(app.click("mentor_course_chip_4"));
    QVERIFY(app.click("mentor_ask_question_btn"));
    QVERIFY(app.type("mentor_question_title_field", "Caching the pyro sim"));
    QVERIFY(app.type("mentor_question_body_field", "Which format keeps the heat field?"));
    QVERIFY(app.click("mentor_question_post_btn"));
    QVERIFY(app.waitUntilGone("mentor_ask_dialog"));
    QTRY_VERIFY_WITH_TIMEOUT(answered(mark, "POST", "/api/courses/4/questions"), kWait);
    QVERIFY(app.click("mentor_tab_chat"));
    QVERIFY(app.waitUntilGone("mentor_chat_loading"));
    QVERIFY(app.type("mentor_chat_input", "Is the caching lesson out yet?"));
    app.press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(answered(mark, "POST", "/api/courses/4/creator-chat"), kWait);
    app.requestsSince(m_academy, mark); // the student's answers are all in
    QVERIFY(app.signOut());

    // Back in the instructor's inbox: the question under its course, the message in the thread;
    // Refresh keeps both and the selections.
    QVERIFY(app.signIn(QStringLiteral("second instructor")));
    QVERIFY(openInbox(app));
    QVERIFY(app.click("inst_qa_course_chip_4"));
    QTRY_VERIFY_WITH_TIMEOUT(app.find("inst_qa_course_chip_4") && app.find("inst_qa_course_chip_4")->checked, kWait);
    QVERIFY(app.waitUntilGone("inst_comm_loading"));
    QTRY_COMPARE_WITH_TIMEOUT(questionCards(app).size(), questions + 1, kWait);
    const ShownWidget newest = questionCards(app).front();
    QVERIFY2(newest.texts.contains("Caching the pyro sim"), qPrintable(newest.labels));
    QVERIFY(app.waitFor("inst_qa_reply_field_" + newest.key.mid(QString("inst_qa_card_").size())));
    // The student's message and the academy's automatic answer to it.
    QVERIFY(app.click("inst_comm_tab_messages"));
    QTRY_COMPARE_WITH_TIMEOUT(app.text("inst_chat_thread_title"), QString("Layla Nasser"), kWait);
    QVERIFY(app.waitUntilGone("inst_chat_messages_loading"));
    QTRY_COMPARE_WITH_TIMEOUT(bubbles(app).size(), messages + 2, kWait);
    const ShownWidget asked = bubbles(app).at(messages);
    QVERIFY2(asked.texts.size() >= 2 && asked.texts.at(1) == "Is the caching lesson out yet?", qPrintable(asked.labels));
    QVERIFY2(asked.texts.first().startsWith("Layla Nasser"), qPrintable(asked.labels));

    const qsizetype refresh = m_academy.requestLog().size();
    QVERIFY(app.click("inst_comm_refresh_btn"));
    QVERIFY(!app.requestsSince(m_academy, refresh).isEmpty());
    QVERIFY(app.waitUntilGone("inst_chat_messages_loading"));
    QTRY_COMPARE_WITH_TIMEOUT(bubbles(app).size(), messages + 2, kWait);
    QVERIFY(app.click("inst_comm_tab_qa"));
    QTRY_VERIFY_WITH_TIMEOUT(app.find("inst_qa_course_chip_4") && app.find("inst_qa_course_chip_4")->checked, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(questionCards(app).size(), questions + 1, kWait);
}

ORVANA_TEST(TestInstructorInboxEndToEnd)
#include "tst_instructor_inbox_e2e.moc"
