// End to end: the instructor's inbox in the whole app against the real demo academy process. The
// app starts as the program starts it (AppJourney); users sign in through the side bar and the
// sign-in dialog and reach their pages through the side bar, with clicks and keys only. The demo
// instructor answers an open question and replies to a student; a student's question and message,
// sent from the forum page, reach the inbox of the course's instructor.

#include "core/localization/app_localizations.h"
#include "presentation/views/studio/instructor_communication_view.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using testsupport::AppJourney;
using testsupport::DemoAcademy;
using Logged = DemoAcademy::LoggedRequest;

namespace {

constexpr int kWait = 30000;

InstructorCommunicationView *inboxOf(const AppJourney &app)
{
    return app.find<InstructorCommunicationView>(QStringLiteral("instructor_communication_view"));
}

} // namespace

class TestInstructorInboxEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void instructorAnswersAQuestionAndRepliesToAStudent();
    void studentsQuestionAndMessageReachTheInbox();

private:
    // Opens the inbox from the side bar and waits for its load.
    InstructorCommunicationView *openInbox(AppJourney &app);
    // Whether the academy answered `method path` with success since `mark`.
    bool answered(qsizetype mark, const char *method, const QString &path) const;

    DemoAcademy m_academy;
};

void TestInstructorInboxEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestInstructorInboxEndToEnd::cleanup()
{
    QVERIFY(testsupport::waitForRequestsToEnd());
}

void TestInstructorInboxEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

InstructorCommunicationView *TestInstructorInboxEndToEnd::openInbox(AppJourney &app)
{
    if (!app.click(QStringLiteral("sidebar_nav_14")))
        return nullptr;
    InstructorCommunicationView *inbox = nullptr;
    const bool loaded = QTest::qWaitFor([&] { return (inbox = inboxOf(app)) && !inbox->state().isLoading(); }, kWait);
    return loaded ? inbox : nullptr;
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
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(QStringLiteral("instructor")));
    InstructorCommunicationView *inbox = openInbox(app);
    QVERIFY2(inbox, qPrintable(AppJourney::describe(app.window())));

    // The first course's questions: one answered, one open.
    QTRY_COMPARE_WITH_TIMEOUT(app.text("inst_qa_status_3"), QString("ANSWERED"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(app.text("inst_qa_status_4"), QString("OPEN"), kWait);
    QVERIFY(app.type("inst_qa_reply_field_4", "Keep it in a vector store between runs."));
    QVERIFY(app.click("inst_qa_reply_btn_4"));
    QTRY_COMPARE_WITH_TIMEOUT(app.text("inst_qa_status_4"), QString("ANSWERED"), kWait);
    QCOMPARE(testsupport::shownNotice(inbox, "inst_qa_answer_notice"),
        QString("Official instructor answer published to the course Q&A."));
    QCOMPARE(app.find<QLineEdit>("inst_qa_reply_field_4")->text(), QString());

    // The other course's questions.
    QVERIFY(app.click("inst_qa_course_chip_2"));
    QVERIFY(app.waitFor("inst_qa_reply_field_5"));
    QVERIFY(app.waitFor("inst_qa_reply_field_6"));

    // A conversation: opened, replied to with Enter, and the reply is the academy's after Refresh.
    QVERIFY(app.click("inst_comm_tab_messages"));
    QVERIFY(app.click("inst_inbox_thread_3"));
    QTRY_COMPARE_WITH_TIMEOUT(app.text("inst_chat_thread_title"), QString("Karim Saleh"), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!inbox->state().isLoadingMessages(), kWait);
    QCOMPARE(inbox->state().shown.messages.back().message(), QString("Found it, thank you!"));
    QCOMPARE(app.find<QAbstractButton>("inst_inbox_thread_4")->accessibleName(), QString("Student")); // removed account
    QVERIFY(app.type("inst_chat_reply_field", "Glad it helped. Good luck with the project!"));
    app.press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(
        inbox->state().shown.messages.back().message(), QString("Glad it helped. Good luck with the project!"), kWait);
    QVERIFY(inbox->state().shown.messages.back().isFromInstructor());

    QVERIFY(app.click("inst_comm_refresh_btn"));
    QTRY_VERIFY_WITH_TIMEOUT(!inbox->state().isLoading(), kWait);
    QCOMPARE(inbox->state().shown.selectedConversationId, std::optional<qint64>(3));
    QCOMPARE(inbox->state().shown.messages.size(), std::size_t(4));
    QCOMPARE(inbox->state().shown.messages.back().message(), QString("Glad it helped. Good luck with the project!"));
    QCOMPARE(app.text("inst_chat_thread_title"), QString("Karim Saleh"));
    QCOMPARE(inbox->state().shown.selectedCourseId, QString("2")); // kept
}

void TestInstructorInboxEndToEnd::studentsQuestionAndMessageReachTheInbox()
{
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());

    // The instructor of the student's courses looks at the course's questions and the thread.
    QVERIFY(app.signIn(QStringLiteral("second instructor")));
    InstructorCommunicationView *inbox = openInbox(app);
    QVERIFY2(inbox, qPrintable(AppJourney::describe(app.window())));
    QVERIFY(app.click("inst_qa_course_chip_4"));
    QVERIFY2(app.waitFor("inst_qa_reply_field_2"), qPrintable(AppJourney::describe(inbox)));
    QTRY_VERIFY_WITH_TIMEOUT(!inbox->state().isLoading(), kWait);
    const std::size_t questions = inbox->state().shown.questions.size();
    const std::size_t messages = inbox->state().shown.messages.size();
    QCOMPARE(inbox->state().shown.selectedParticipantName, QString("Layla Nasser"));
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
    QVERIFY(testsupport::waitForRequestsToEnd());
    QVERIFY(app.signOut());

    // Back in the instructor's inbox: the question under its course, the message in the thread;
    // Refresh keeps both and the selections.
    QVERIFY(app.signIn(QStringLiteral("second instructor")));
    inbox = openInbox(app);
    QVERIFY(inbox);
    QVERIFY(app.click("inst_qa_course_chip_4"));
    QTRY_VERIFY_WITH_TIMEOUT(inbox->state().shown.selectedCourseId == "4" && !inbox->state().isLoading(), kWait);
    QCOMPARE(inbox->state().shown.questions.size(), questions + 1);
    QCOMPARE(inbox->state().shown.questions.front().title(), QString("Caching the pyro sim"));
    QVERIFY(app.waitFor("inst_qa_reply_field_" + inbox->state().shown.questions.front().id()));
    // The student's message and the academy's automatic answer to it.
    QCOMPARE(inbox->state().shown.messages.size(), messages + 2);
    QCOMPARE(inbox->state().shown.messages.at(messages).message(), QString("Is the caching lesson out yet?"));
    QVERIFY(!inbox->state().shown.messages.at(messages).isFromInstructor());

    QVERIFY(app.click("inst_comm_refresh_btn"));
    QTRY_VERIFY_WITH_TIMEOUT(!inbox->state().isLoading(), kWait);
    QCOMPARE(inbox->state().shown.selectedCourseId, QString("4"));
    QCOMPARE(inbox->state().shown.questions.size(), questions + 1);
    QCOMPARE(inbox->state().shown.messages.size(), messages + 2);
}

ORVANA_TEST(TestInstructorInboxEndToEnd)
#include "tst_instructor_inbox_e2e.moc"
