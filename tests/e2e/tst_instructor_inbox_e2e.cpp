// End to end: the instructor's inbox in the whole app against the real demo academy process. The
// app starts as the program starts it; the instructor signs in through the sign-in dialog and
// reaches the inbox through the side bar, with clicks and keys only. The demo instructor answers
// an open question and replies to a student; a student's question and message, sent from the
// forum page, reach the inbox of the course's instructor on Refresh.

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "main/app_main.h"
#include "main/app_pages.h"
#include "presentation/pages/page_registry.h"
#include "presentation/views/mentor/mentor_chat_view.h"
#include "presentation/views/studio/instructor_communication_view.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::DemoAcademy;

namespace {

constexpr int kWait = 30000;

// The app as the program starts it, with its own stores, driven by keys: a widget of the app (its
// window or a dialog over it) is found by its key among those shown.
struct App {
    std::unique_ptr<AppRoot> root;

    bool start()
    {
        auto preferences = std::make_shared<MemoryPreferenceStore>();
        RunApp run = [this](std::unique_ptr<AppRoot> made) { root = std::move(made); };
        auto starting = appMain(AppMainSteps::standard(), {preferences, std::make_shared<MemorySecretStore>(), {}}, run);
        await(std::move(starting));
        if (!root)
            return false;
        root->resize(1360, 900);
        root->show();
        return QTest::qWaitForWindowExposed(root.get());
    }

    template <typename T = QWidget>
    T *shown(const QString &name) const
    {
        for (T *candidate : root->findChildren<T *>(name)) {
            if (candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // Waits for the shown widget with that key and clicks it.
    bool click(const QString &name) const
    {
        QAbstractButton *button = nullptr;
        if (!QTest::qWaitFor([&] { return (button = shown<QAbstractButton>(name)) && button->isEnabled(); }, kWait))
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    bool type(const QString &name, const QString &text) const
    {
        QLineEdit *field = nullptr;
        if (!QTest::qWaitFor([&] { return (field = shown<QLineEdit>(name)) != nullptr; }, kWait))
            return false;
        field->setFocus();
        QTest::keyClicks(field, text);
        return true;
    }

    void press(const QString &name, Qt::Key key) const { QTest::keyClick(shown(name), key); }

    QString label(const QString &name) const
    {
        auto *text = shown<QLabel>(name);
        return text ? text->text() : QStringLiteral("<no %1>").arg(name);
    }

    // Signs in through the side bar's button and the sign-in dialog.
    bool signIn(const QString &role) const
    {
        if (!click(QStringLiteral("sidebar_sign_in_btn")))
            return false;
        if (!type(QStringLiteral("login_email_field"), DemoAcademy::email(role)) ||
            !type(QStringLiteral("login_password_field"), DemoAcademy::password(role)))
            return false;
        press(QStringLiteral("login_password_field"), Qt::Key_Return);
        return QTest::qWaitFor([this] { return shown(QStringLiteral("sidebar_sign_out_btn")) != nullptr; }, kWait);
    }

    template <typename Page>
    Page *page() const
    {
        Page *found = root->findChild<Page *>();
        return found && found->isVisible() ? found : nullptr;
    }
};

} // namespace

class TestInstructorInboxEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void instructorAnswersAQuestionAndRepliesToAStudent();
    void studentsQuestionAndMessageReachTheInboxOnRefresh();

private:
    DemoAcademy m_academy;
    std::shared_ptr<MemoryPreferenceStore> m_addressStore;
};

void TestInstructorInboxEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestInstructorInboxEndToEnd::init()
{
    m_addressStore = std::make_shared<MemoryPreferenceStore>();
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(m_addressStore);
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
}

void TestInstructorInboxEndToEnd::cleanup()
{
    testsupport::deleteTopLevelWidgets<QDialog>();
    QVERIFY(testsupport::waitForRequestsToEnd());
    testsupport::resetClientState();
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestInstructorInboxEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestInstructorInboxEndToEnd::instructorAnswersAQuestionAndRepliesToAStudent()
{
    App app;
    QVERIFY(app.start());
    QVERIFY(app.signIn("instructor"));
    QVERIFY(app.click("sidebar_nav_14"));
    InstructorCommunicationView *inbox = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((inbox = app.page<InstructorCommunicationView>()) && !inbox->state().isLoading(), kWait);

    // The first course's questions: one answered, one open.
    QTRY_COMPARE_WITH_TIMEOUT(app.label("inst_qa_status_3"), QString("ANSWERED"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(app.label("inst_qa_status_4"), QString("OPEN"), kWait);
    QVERIFY(app.type("inst_qa_reply_field_4", "Keep it in a vector store between runs."));
    QVERIFY(app.click("inst_qa_reply_btn_4"));
    QTRY_COMPARE_WITH_TIMEOUT(app.label("inst_qa_status_4"), QString("ANSWERED"), kWait);
    QCOMPARE(testsupport::shownNotice(inbox, "inst_qa_answer_notice"),
        QString("Official instructor answer published to the course Q&A."));
    QCOMPARE(app.shown<QLineEdit>("inst_qa_reply_field_4")->text(), QString());

    // The other course's questions.
    QVERIFY(app.click("inst_qa_course_chip_2"));
    QTRY_VERIFY_WITH_TIMEOUT(app.shown("inst_qa_reply_field_5") && app.shown("inst_qa_reply_field_6"), kWait);

    // A conversation: opened, replied to, and the reply is the academy's after Refresh.
    QVERIFY(app.click("inst_comm_tab_messages"));
    QVERIFY(app.click("inst_inbox_thread_3"));
    QTRY_COMPARE_WITH_TIMEOUT(app.label("inst_chat_thread_title"), QString("Karim Saleh"), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!inbox->state().isLoadingMessages(), kWait);
    QCOMPARE(inbox->state().shown.messages.back().message(), QString("Found it, thank you!"));
    QCOMPARE(app.shown<QAbstractButton>("inst_inbox_thread_4")->accessibleName(), QString("Student")); // removed account
    QVERIFY(app.type("inst_chat_reply_field", "Glad it helped. Good luck with the project!"));
    app.press("inst_chat_reply_field", Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(
        inbox->state().shown.messages.back().message(), QString("Glad it helped. Good luck with the project!"), kWait);
    QVERIFY(inbox->state().shown.messages.back().isFromInstructor());

    QVERIFY(app.click("inst_comm_refresh_btn"));
    QTRY_VERIFY_WITH_TIMEOUT(!inbox->state().isLoading(), kWait);
    QCOMPARE(inbox->state().shown.selectedConversationId, std::optional<qint64>(3));
    QCOMPARE(inbox->state().shown.messages.size(), std::size_t(4));
    QCOMPARE(inbox->state().shown.messages.back().message(), QString("Glad it helped. Good luck with the project!"));
    QCOMPARE(app.label("inst_chat_thread_title"), QString("Karim Saleh"));
    QCOMPARE(inbox->state().shown.selectedCourseId, QString("2")); // kept
}

void TestInstructorInboxEndToEnd::studentsQuestionAndMessageReachTheInboxOnRefresh()
{
    // The instructor of the student's courses has the inbox open.
    App instructor;
    QVERIFY(instructor.start());
    QVERIFY(instructor.signIn("second instructor"));
    QVERIFY(instructor.click("sidebar_nav_14"));
    InstructorCommunicationView *inbox = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (inbox = instructor.page<InstructorCommunicationView>()) && !inbox->state().isLoading(), kWait);
    QVERIFY(instructor.click("inst_qa_course_chip_4"));
    QTRY_VERIFY_WITH_TIMEOUT(!inbox->state().isLoading() && instructor.shown("inst_qa_reply_field_2"), kWait);
    const std::size_t questions = inbox->state().shown.questions.size();
    const std::size_t messages = inbox->state().shown.messages.size();
    QCOMPARE(inbox->state().shown.selectedParticipantName, QString("Layla Nasser"));

    // The student asks from the forum page and messages the instructor from its chat tab. No
    // navigation list leads to that page: it is made as the gate makes it, for the signed-in
    // student, and driven by its keys.
    {
        const DemoAcademy::Session session = m_academy.signIn("student");
        QVERIFY(!session.token.isEmpty());
        PageContext context;
        context.user =
            std::make_shared<const UserModel>(UserModel::fromJson(session.user).copyWith(session.token));
        ApiService catalogue;
        context.courses = std::make_shared<const CourseList>(await(catalogue.getEnrolledCourses()));
        std::unique_ptr<QWidget> page(appPages().make(PageKind::mentorChat, context));
        auto *forum = qobject_cast<MentorChatView *>(page.get());
        QVERIFY(forum);
        page->resize(1100, 800);
        page->show();
        const auto click = [&page](const char *name) {
            QAbstractButton *button = nullptr;
            const bool found = QTest::qWaitFor(
                [&] { return (button = page->findChild<QAbstractButton *>(name)) && button->isVisible(); }, kWait);
            if (found)
                QTest::mouseClick(button, Qt::LeftButton);
            return found;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!forum->state().isLoading(), kWait);
        QVERIFY(click("mentor_course_chip_4"));
        QTRY_VERIFY_WITH_TIMEOUT(forum->state().selectedCourseId == "4" && !forum->state().isLoading(), kWait);
        QVERIFY(click("mentor_ask_question_btn"));
        auto *dialog = forum->findChild<QWidget *>("mentor_question_title_field");
        QTRY_VERIFY(dialog && dialog->isVisible());
        dialog->setFocus();
        QTest::keyClicks(dialog, "Caching the pyro sim");
        auto *body = forum->findChild<QPlainTextEdit *>("mentor_question_body_field");
        body->setFocus();
        QTest::keyClicks(body, "Which format keeps the heat field?");
        QVERIFY(click("mentor_question_post_btn"));
        QTRY_COMPARE_WITH_TIMEOUT(forum->state().questions().front().title(), QString("Caching the pyro sim"), kWait);
        QVERIFY(click("mentor_tab_chat"));
        auto *input = forum->findChild<QLineEdit *>("mentor_chat_input");
        input->setFocus();
        QTest::keyClicks(input, "Is the caching lesson out yet?");
        QTest::keyClick(input, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!forum->state().isSending(), kWait);
        QCOMPARE(forum->state().unsent.size(), std::size_t(0));
    }
    QVERIFY(testsupport::waitForRequestsToEnd());

    // Not there until the instructor refreshes.
    QCOMPARE(inbox->state().shown.questions.size(), questions);
    QVERIFY(instructor.click("inst_comm_refresh_btn"));
    QTRY_VERIFY_WITH_TIMEOUT(!inbox->state().isLoading(), kWait);
    QCOMPARE(inbox->state().shown.selectedCourseId, QString("4"));
    QCOMPARE(inbox->state().shown.questions.size(), questions + 1);
    QCOMPARE(inbox->state().shown.questions.front().title(), QString("Caching the pyro sim"));
    QTRY_VERIFY_WITH_TIMEOUT(instructor.shown("inst_qa_reply_field_" + inbox->state().shown.questions.front().id()), kWait);
    // The student's message and the academy's automatic answer to it.
    QCOMPARE(inbox->state().shown.messages.size(), messages + 2);
    QCOMPARE(inbox->state().shown.messages.at(messages).message(), QString("Is the caching lesson out yet?"));
    QVERIFY(!inbox->state().shown.messages.at(messages).isFromInstructor());
}

ORVANA_TEST(TestInstructorInboxEndToEnd)
#include "tst_instructor_inbox_e2e.moc"
