// The lecture forum and instructor chat page against the fake academy server: which course is
// selected as the gate's list changes, the order of its loads, late answers of another course,
// upvotes, asking a question, and the chat (what a failed send leaves on screen).

#include "core/localization/app_localizations.h"
#include "presentation/views/mentor/ask_question_dialog.h"
#include "presentation/views/mentor/mentor_chat_view.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/notice_host.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace testsupport;

namespace {

// Looks a child up by object name at any depth. A missing name, or a child that is not a T, gives
// null: failedMessageStaysMarkedWithARetry uses that to see the retry button gone, while callers
// that dereference the result straight away need the widget to exist.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    // The rows of a long list are made once the layout work already posted is done.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    return root->findChild<T *>(name);
}

// Builds a course list in the order of the ids. The order matters: the page selects the first
// course when it has no selection that the list still holds, so {"4", "5"} selects "4" after
// course 1.
std::shared_ptr<const CourseList> courses(const QStringList &ids)
{
    CourseList list;
    for (const QString &id : ids) {
        Json json = AcademyScenario::courseJson(id);
        // Both names carry the id, so a test can tell which course a shown name came from: id "2"
        // gives "Instructor 2". They are what the page falls back on when a chat answer names no
        // instructor.
        json["instructorEn"] = QString("Instructor " + id).toStdString();
        json["instructorAr"] = QString("المدرب " + id).toStdString();
        list.push_back(CourseModel::fromJson(json));
    }
    return std::make_shared<const CourseList>(std::move(list));
}

// One question as the server sends it. The body follows from the title ("Voxel size" gives "Body
// of Voxel size"), and author and time are fixed, so tests tell questions apart by id, title and
// upvotes.
Json question(const QString &id, const QString &title, int upvotes = 0)
{
    return Json{{"id", id.toStdString()}, {"title", title.toStdString()}, {"body", "Body of " + title.toStdString()},
        {"user", {{"name", "Karim Saleh"}}}, {"created_at", "2 days ago"}, {"upvotes", upvotes}};
}

Json questions(std::initializer_list<Json> list)
{
    return Json{{"questions", Json(list)}};
}

// The flag sets both the sender's name and is_from_instructor, so the two cannot disagree: false
// gives a message from Layla Nasser, true one from Lina Haddad.
Json chatMessage(const QString &text, bool instructor)
{
    return Json{{"sender_name", instructor ? "Lina Haddad" : "Layla Nasser"}, {"message", text.toStdString()},
        {"time", "10:02"}, {"is_from_instructor", instructor}};
}

// Reads the page's state, not its widgets, and keeps the state's order, so comparing with a list
// also checks which question stands first.
QStringList titles(const MentorChatView &page)
{
    QStringList out;
    for (const QaDiscussionModel &entry : page.state().questions())
        out << entry.title();
    return out;
}

// Covers the messages of the conversation only. A message that failed to send is held in
// state().unsent and does not appear here.
QStringList texts(const MentorChatView &page)
{
    QStringList out;
    for (const ChatMessageModel &message : page.state().chatMessages())
        out << message.message();
    return out;
}

// No notice on screen and a notice without its text label both give an empty string. That lets a
// test poll with QTRY_COMPARE before the notice exists, or compare with QString() to check that
// there is none.
QString noticeText(QWidget *page)
{
    QFrame *notice = NoticeHost::of(page)->currentNotice();
    if (!notice)
        return {};
    auto *label = notice->findChild<QLabel *>("app_notice_text");
    return label ? label->text() : QString();
}

} // namespace

// A test registers the answers its first load needs before it calls open(), because the page
// starts loading as soon as it has a course. It then drives the widgets by object name and
// compares the page's state, its labels and the requests the server recorded.
class TestMentorChatView : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test slot, also when a check in the slot
    // has failed, so no test starts with the page, requests or language of the one before.
    void init();
    void cleanup();

    void emptyCourseListShowsEmptyViews();
    void loadsQuestionsThenChatOfTheFirstCourse();
    void newCourseListKeepsOrResetsTheSelection();
    void choosingAChipReloadsAndKeepsTheBio();
    void answersOfAnEarlierCourseAreDropped();
    void failedChatIsSwallowed();
    void reloadKeepsTheQuestionsAndTheirCountUntilItsAnswer();
    void upvoteShowsTheServersCount();
    void askingAQuestionPutsTheServersRecordFirst();
    void failedQuestionKeepsTheDialogOpen();
    void sendingClearsTheInputAndAppendsTheReply();
    void failedMessageStaysMarkedWithARetry();
    void arabicShowsTheCoursesArabicInstructorName();

private:
    // The page stays owned by m_page: the pointer is valid until cleanup() or another open().
    MentorChatView *open(std::shared_ptr<const CourseList> list);
    // Counts the requests recorded since init() cleared them, whatever their answer was.
    // Registering new replies in the middle of a test does not reset the count.
    int count(const char *method, const QString &path) const
    {
        return int(m_fx.server->requestsTo(method, path).size());
    }

    ApiTestFixture m_fx;
    std::unique_ptr<MentorChatView> m_page;
    // The context given to the page. open() stores the course list in it, and a test that changes
    // the list copies it, so that the user stays the same.
    PageContext m_context;
};

// The server has to run before the scenario is set up on it and the student is signed in. The new
// PageContext drops the course list of the previous test.
void TestMentorChatView::init()
{
    m_fx.start();
    AcademyScenario academy(*m_fx.server);
    m_context = PageContext{};
    m_context.user = academy.signedInAs("student");
    // Comes last, so that nothing recorded during the set-up counts in tests that compare the
    // total number of requests, such as 0 for an empty course list.
    m_fx.server->clearRequests();
}

// The page goes first, while the server it talks to is still running.
void TestMentorChatView::cleanup()
{
    m_page.reset();
    m_fx.stop();
    // Undone here rather than at the end of the Arabic test: a failed check returns from the test
    // at once and would leave the later tests, which compare English texts, in Arabic.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

// Returns right after show() without waiting for the load, so a test can check the loading state
// first and then wait for isLoading() to end.
MentorChatView *TestMentorChatView::open(std::shared_ptr<const CourseList> list)
{
    m_context.courses = std::move(list);
    m_page = std::make_unique<MentorChatView>(m_context);
    m_page->resize(1000, 800);
    m_page->show();
    return m_page.get();
}

// Without a course there is nothing to ask for: both tabs show their empty view, asking and typing
// are disabled, and no request goes out.
void TestMentorChatView::emptyCourseListShowsEmptyViews()
{
    MentorChatView *page = open(std::make_shared<const CourseList>());
    QVERIFY(!page->state().isLoading());
    QVERIFY(!key(page, "mentor_course_chips")->isVisible());
    QVERIFY(key(page, "mentor_forum_empty")->isVisible());
    QVERIFY(!key<QPushButton>(page, "mentor_ask_question_btn")->isEnabled());
    // Tab 1 is the chat. It has to be the current tab before its widgets are checked, since
    // isVisible() is false for a child of a hidden parent.
    key<KeyedTabBar>(page, "mentor_tab_bar")->tab(1)->click();
    QVERIFY(key(page, "mentor_chat_empty")->isVisible());
    QVERIFY(!key<QLineEdit>(page, "mentor_chat_input")->isEnabled());
    // Gives an unwanted request time to reach the server; without the wait the count of 0 could
    // pass too early.
    QTest::qWait(50);
    QCOMPARE(m_fx.server->requests().size(), 0);
}

void TestMentorChatView::loadsQuestionsThenChatOfTheFirstCourse()
{
    // The delay keeps the load running long enough to see the loading view. It also makes the
    // order clear: the chat request must come second although the questions take 150 ms to answer.
    m_fx.server->on("GET", "/api/courses/1/questions").reply(200, questions({question("7", "Voxel size")})).delay(150);
    m_fx.server->on("GET", "/api/courses/1/creator-chat")
        .reply(200,
            Json{{"instructor", {{"name", "Dana Youssef"}, {"bio", "VFX supervisor"}}},
                {"messages", Json::array({chatMessage("Hello", false), chatMessage("Welcome", true)})}});
    MentorChatView *page = open(courses({"1", "2"}));
    QCOMPARE(page->state().selectedCourseId, QString("1"));
    QVERIFY(page->state().isLoading());
    QVERIFY(key(page, "mentor_forum_loading")->isVisible());
    QTRY_VERIFY(!page->state().isLoading());
    // One after the other, the questions first; the chat carries the user's token.
    const QList<RecordedRequest> &sent = m_fx.server->requests();
    // Two requests in total, so the second course in the list is not loaded ahead of being chosen.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].path, QString("/api/courses/1/questions"));
    QCOMPARE(sent[1].path, QString("/api/courses/1/creator-chat"));
    QVERIFY(sent[1].header("Authorization").startsWith("Bearer "));
    QCOMPARE(titles(*page), QStringList{"Voxel size"});
    QCOMPARE(texts(*page), (QStringList{"Hello", "Welcome"}));
    QCOMPARE(key<QLabel>(page, "mentor_question_count")->text(), QString("Questions in this Course (1)"));
    // The name in the chat answer wins over "Instructor 1" from the course list, and the label
    // adds the role to it.
    QCOMPARE(key<QLabel>(page, "mentor_instructor_name")->text(), QString("Dana Youssef (Course Instructor)"));
    QCOMPARE(key<QLabel>(page, "mentor_instructor_bio")->text(), QString("VFX supervisor"));
    QVERIFY(key(page, "mentor_question_7"));
}

// Follows one selection through three new lists: one that still holds course 1, an empty one, and
// one without it. Only the last changes the selection and loads again.
void TestMentorChatView::newCourseListKeepsOrResetsTheSelection()
{
    MentorChatView *page = open(courses({"1", "2"}));
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(count("GET", "/api/courses/1/questions"), 1);

    PageContext next = m_context;
    next.courses = courses({"3", "1"}); // still holds the selected course
    page->setContext(next);
    QCOMPARE(page->state().selectedCourseId, QString("1"));
    next.courses = std::make_shared<const CourseList>(); // empty: nothing changes
    page->setContext(next);
    QCOMPARE(page->state().selectedCourseId, QString("1"));
    QVERIFY(key(page, "mentor_course_chips")->isVisible() == false);
    QTest::qWait(50);
    // Still the two requests of the first load, questions and chat: neither the reordered list nor
    // the empty one caused another.
    QCOMPARE(m_fx.server->requests().size(), 2);

    next.courses = courses({"4", "5"});
    page->setContext(next);
    QCOMPARE(page->state().selectedCourseId, QString("4"));
    // The chat is the second request of a load, so once it has arrived the questions request is
    // already recorded and can be compared without waiting.
    QTRY_COMPARE(count("GET", "/api/courses/4/creator-chat"), 1);
    QCOMPARE(count("GET", "/api/courses/4/questions"), 1);
    QCOMPARE(count("GET", "/api/courses/1/questions"), 1);
    QVERIFY(key<QPushButton>(page, "mentor_course_chip_4")->isChecked());
}

// Course 1's chat answer brings a name and a bio, course 2's brings no instructor at all. After
// the switch the name therefore comes from the course list, while the bio is still the one from
// course 1.
void TestMentorChatView::choosingAChipReloadsAndKeepsTheBio()
{
    m_fx.server->on("GET", "/api/courses/1/creator-chat")
        .reply(200,
            Json{{"instructor", {{"name", "Dana Youssef"}, {"bio", "VFX supervisor"}}}, {"messages", Json::array()}});
    m_fx.server->on("GET", "/api/courses/2/creator-chat").reply(200, Json{{"messages", Json::array()}}).delay(300);
    MentorChatView *page = open(courses({"1", "2"}));
    QTRY_VERIFY(!page->state().isLoading());
    QTest::mouseClick(key<QPushButton>(page, "mentor_course_chip_1"), Qt::LeftButton); // the selected one
    QTest::qWait(50);
    // Still 1: a click on the chip that is already selected does not reload.
    QCOMPARE(count("GET", "/api/courses/1/questions"), 1);

    QTest::mouseClick(key<QPushButton>(page, "mentor_course_chip_2"), Qt::LeftButton);
    QCOMPARE(page->state().selectedCourseId, QString("2"));
    // The new course's instructor at once; the bio stays until an answer carries one.
    QCOMPARE(page->state().instructorName, QString("Instructor 2"));
    QCOMPARE(page->state().instructorBio, QString("VFX supervisor"));
    // The finished load changes neither value, because its chat answer carries no instructor.
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(count("GET", "/api/courses/2/questions"), 1);
    QCOMPARE(page->resolvedInstructorName(false), QString("Instructor 2"));
    QCOMPARE(page->resolvedInstructorBio(false), QString("VFX supervisor"));
}

void TestMentorChatView::answersOfAnEarlierCourseAreDropped()
{
    // With 600 ms the first course's questions come in after the second course has loaded, which
    // is the case under test.
    m_fx.server->on("GET", "/api/courses/1/questions").reply(200, questions({question("1", "Old course")})).delay(600);
    m_fx.server->on("GET", "/api/courses/1/creator-chat")
        .reply(200, Json{{"messages", Json::array({chatMessage("Old chat", true)})}});
    m_fx.server->on("GET", "/api/courses/2/questions").reply(200, questions({question("2", "New course")}));
    m_fx.server->on("GET", "/api/courses/2/creator-chat").reply(200, Json{{"messages", Json::array()}});
    MentorChatView *page = open(courses({"1", "2"}));
    // The first course's request must be out before the switch; otherwise there would be no late
    // answer to drop.
    QVERIFY(m_fx.server->waitForRequests(1));
    QTest::mouseClick(key<QPushButton>(page, "mentor_course_chip_2"), Qt::LeftButton);
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(titles(*page), QStringList{"New course"});
    // The first course's answers arrive later and change nothing.
    QTRY_COMPARE(count("GET", "/api/courses/1/creator-chat"), 1);
    // The earlier load still goes on to ask for its chat after the switch. The wait lets that
    // answer arrive, so "Old chat" would show up in the check below if it were taken over.
    QTest::qWait(100);
    QCOMPARE(titles(*page), QStringList{"New course"});
    QVERIFY(texts(*page).isEmpty());
}

// A refused chat does not spoil the rest of the load: the questions stay, the instructor's name
// falls back on the course list, and the server's "Enrol first." is not shown as a notice.
void TestMentorChatView::failedChatIsSwallowed()
{
    m_fx.server->on("GET", "/api/courses/1/questions").reply(200, questions({question("1", "Still here")}));
    m_fx.server->on("GET", "/api/courses/1/creator-chat").reply(403, Json{{"message", "Enrol first."}});
    MentorChatView *page = open(courses({"1"}));
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(titles(*page), QStringList{"Still here"});
    QVERIFY(texts(*page).isEmpty());
    QCOMPARE(page->state().instructorName, QString("Instructor 1"));
    QCOMPARE(noticeText(page), QString());
}

void TestMentorChatView::reloadKeepsTheQuestionsAndTheirCountUntilItsAnswer()
{
    m_fx.server->on("GET", "/api/courses/1/questions")
        .reply(200, questions({question("1", "First"), question("2", "Second")}));
    MentorChatView *page = open(courses({"1"}));
    QTRY_VERIFY(!page->state().isLoading());
    // This local hides the method count() for the rest of the test. The same label is read before,
    // during and after the reload, so it has to survive it.
    auto *count = key<QLabel>(page, "mentor_question_count");
    QCOMPARE(count->text(), QString("Questions in this Course (2)"));

    m_fx.server->on("GET", "/api/courses/1/questions")
        .reply(200, questions({question("1", "First"), question("2", "Second"), question("3", "Third")}))
        .delay(300);
    // The refresh button belongs to the chat tab, yet it reloads the questions too: the count goes
    // from 2 to 3 without returning to the forum.
    key<KeyedTabBar>(page, "mentor_tab_bar")->tab(1)->click();
    QTest::mouseClick(key<QAbstractButton>(page, "mentor_chat_refresh_btn"), Qt::LeftButton);
    QVERIFY(page->state().isLoading());
    // The reload is under way, but the old list and its count stay until the answer comes, instead
    // of dropping to 0 or to the loading view.
    QCOMPARE(count->text(), QString("Questions in this Course (2)"));
    QCOMPARE(titles(*page), (QStringList{"First", "Second"}));
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(count->text(), QString("Questions in this Course (3)"));
}

void TestMentorChatView::upvoteShowsTheServersCount()
{
    m_fx.server->on("GET", "/api/courses/1/questions")
        .reply(200, questions({question("5", "First", 9), question("6", "Second", 2)}));
    // The replies are used in order: the first click gets the count, the second is refused.
    m_fx.server->on("POST", "/api/questions/5/upvote")
        .reply(200, Json{{"success", true}, {"upvotes", 4}})
        .reply(429, Json{{"message", "Slow down."}});
    MentorChatView *page = open(courses({"1"}));
    QTRY_VERIFY(!page->state().isLoading());
    // The count goes from 9 to 4. A page that simply added one would show 10.
    QTest::mouseClick(key<QPushButton>(page, "mentor_upvote_btn_5"), Qt::LeftButton);
    // The server's number, even below the one shown; the other question keeps its own.
    QTRY_COMPARE(page->state().questions().front().upvotes(), 4);
    QCOMPARE(page->state().questions().back().upvotes(), 2);
    QCOMPARE(page->state().questions().front().title(), QString("First"));
    QTRY_COMPARE(key<QPushButton>(page, "mentor_upvote_btn_5")->text(), QString("4"));

    // A refused upvote shows the server's message and leaves the count at 4.
    QTest::mouseClick(key<QPushButton>(page, "mentor_upvote_btn_5"), Qt::LeftButton);
    QTRY_COMPARE(noticeText(page), QString("Slow down."));
    QCOMPARE(page->state().questions().front().upvotes(), 4);
}

void TestMentorChatView::askingAQuestionPutsTheServersRecordFirst()
{
    m_fx.server->on("GET", "/api/courses/1/questions").reply(200, questions({question("1", "Older")}));
    // The title differs from the one typed below, so the list shows whether the page took the
    // server's record or its own text.
    Json stored = question("9", "Server title");
    m_fx.server->on("POST", "/api/courses/1/questions").reply(201, Json{{"question", stored}});
    MentorChatView *page = open(courses({"1"}));
    QTRY_VERIFY(!page->state().isLoading());
    QTest::mouseClick(key<QPushButton>(page, "mentor_ask_question_btn"), Qt::LeftButton);
    // One dialog object serves the whole test: these pointers are used again after it is cancelled
    // and reopened, and after the post.
    auto *dialog = page->findChild<AskQuestionDialog *>();
    QTRY_VERIFY(dialog->isVisible());
    auto *title = key<QLineEdit>(dialog, "mentor_question_title_field");
    auto *body = key<QPlainTextEdit>(dialog, "mentor_question_body_field");

    // White space only: nothing is sent, the dialog stays.
    title->setText("   ");
    // The details are filled in, so the blank title alone is what stops the post.
    body->setPlainText("Some details");
    QTest::mouseClick(key<QPushButton>(dialog, "mentor_question_post_btn"), Qt::LeftButton);
    QTest::qWait(50);
    QCOMPARE(count("POST", "/api/courses/1/questions"), 0);
    QVERIFY(dialog->isVisible());

    // Cancel keeps what was typed for the next time.
    QTest::mouseClick(key<QPushButton>(dialog, "mentor_question_cancel_btn"), Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());
    QTest::mouseClick(key<QPushButton>(page, "mentor_ask_question_btn"), Qt::LeftButton);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(body->toPlainText(), QString("Some details"));

    title->setText("  How do I cache?  ");
    QTest::mouseClick(key<QPushButton>(dialog, "mentor_question_post_btn"), Qt::LeftButton);
    QTRY_COMPARE(titles(*page), (QStringList{"Server title", "Older"}));
    const RecordedRequest request = m_fx.server->requestsTo("POST", "/api/courses/1/questions").front();
    QVERIFY(*request.json() == (Json{{"title", "How do I cache?"}, {"body", "Some details"}}));
    QVERIFY(!dialog->isVisible());
    // A successful post empties both fields, unlike Cancel, which keeps them.
    QVERIFY(title->text().isEmpty());
    QVERIFY(body->toPlainText().isEmpty());
    QCOMPARE(noticeText(page), QString("Your question has been posted to the course Q&A forum."));
}

// After a refusal the user can correct the question and post again: the dialog stays open with
// both texts, is no longer posting, and nothing is added to the list.
void TestMentorChatView::failedQuestionKeepsTheDialogOpen()
{
    m_fx.server->on("POST", "/api/courses/1/questions").reply(403, Json{{"message", "Enrol in this course to ask."}});
    MentorChatView *page = open(courses({"1"}));
    QTRY_VERIFY(!page->state().isLoading());
    QTest::mouseClick(key<QPushButton>(page, "mentor_ask_question_btn"), Qt::LeftButton);
    auto *dialog = page->findChild<AskQuestionDialog *>();
    key<QLineEdit>(dialog, "mentor_question_title_field")->setText("Title");
    key<QPlainTextEdit>(dialog, "mentor_question_body_field")->setPlainText("Details");
    QTest::mouseClick(key<QPushButton>(dialog, "mentor_question_post_btn"), Qt::LeftButton);
    QTRY_COMPARE(noticeText(page), QString("Enrol in this course to ask."));
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isPosting());
    QCOMPARE(dialog->titleText(), QString("Title"));
    QCOMPARE(dialog->detailsText(), QString("Details"));
    QVERIFY(page->state().questions().empty());
}

void TestMentorChatView::sendingClearsTheInputAndAppendsTheReply()
{
    m_fx.server->on("GET", "/api/courses/1/creator-chat")
        .reply(200, Json{{"messages", Json::array({chatMessage("Earlier", true)})}});
    // The 200 ms delay keeps the message on its way while the locked input and button are checked.
    m_fx.server->on("POST", "/api/courses/1/creator-chat")
        .reply(FakeReply::json(200,
            Json{{"success", true}, {"student_message", chatMessage("Is there a caching lesson?", false)},
                {"instructor_reply", chatMessage("Yes, next week.", true)}}))
        .delay(200);
    MentorChatView *page = open(courses({"1"}));
    QTRY_VERIFY(!page->state().isLoading());
    key<KeyedTabBar>(page, "mentor_tab_bar")->tab(1)->click();
    auto *input = key<QLineEdit>(page, "mentor_chat_input");
    input->setText("  Is there a caching lesson?  ");
    QTest::keyClick(input, Qt::Key_Return);
    // Cleared at once, locked while the message is on its way; nothing appended yet.
    QVERIFY(input->text().isEmpty());
    QVERIFY(page->state().isSending());
    QVERIFY(!input->isEnabled());
    QVERIFY(!key<QToolButton>(page, "mentor_chat_send_btn")->isEnabled());
    QCOMPARE(texts(*page), QStringList{"Earlier"});
    QTRY_VERIFY(!page->state().isSending());
    // Both records of the answer are appended, the student's message before the instructor's
    // reply.
    QCOMPARE(texts(*page), (QStringList{"Earlier", "Is there a caching lesson?", "Yes, next week."}));
    QVERIFY(*m_fx.server->requestsTo("POST", "/api/courses/1/creator-chat").front().json() ==
        (Json{{"message", "Is there a caching lesson?"}}));
    QVERIFY(input->isEnabled());

    // A reply with the instructor's answer only appends that one; one with neither appends
    // nothing and still succeeds.
    m_fx.server->on("POST", "/api/courses/1/creator-chat")
        .reply(200, Json{{"success", true}, {"instructor_reply", chatMessage("Only mine", true)}})
        .reply(200, Json{{"success", true}});
    input->setText("Second");
    QTest::mouseClick(key<QToolButton>(page, "mentor_chat_send_btn"), Qt::LeftButton);
    // Three messages plus one. The typed "Second" is not appended, because the page adds what the
    // answer holds and this one has no student_message.
    QTRY_COMPARE(texts(*page).size(), 4);
    QCOMPARE(texts(*page).back(), QString("Only mine"));
    // The input is locked until the send has ended, so the next text has to wait for it.
    QTRY_VERIFY(input->isEnabled());
    input->setText("Third");
    QTest::keyClick(input, Qt::Key_Return);
    // Three counts the first message and the two sent since; waiting for it makes sure that the
    // last one really went out.
    QTRY_COMPARE(count("POST", "/api/courses/1/creator-chat"), 3);
    QTRY_VERIFY(!page->state().isSending());
    QCOMPARE(texts(*page).size(), 4);
    // A success without any message in it is not taken for a failure, so nothing is marked as
    // unsent.
    QVERIFY(page->state().unsent.empty());
}

// The first send fails with 503 and the retry succeeds. In between, the message lives in
// state().unsent; afterwards the server's record of it stands in the conversation.
void TestMentorChatView::failedMessageStaysMarkedWithARetry()
{
    m_fx.server->on("POST", "/api/courses/1/creator-chat")
        .reply(503, Json{{"message", "Chat is resting."}})
        .reply(200, Json{{"success", true}, {"student_message", chatMessage("Please help", false)}});
    MentorChatView *page = open(courses({"1"}));
    QTRY_VERIFY(!page->state().isLoading());
    key<KeyedTabBar>(page, "mentor_tab_bar")->tab(1)->click();
    auto *input = key<QLineEdit>(page, "mentor_chat_input");
    input->setText("Please help");
    QTest::keyClick(input, Qt::Key_Return);
    QTRY_COMPARE(noticeText(page), QString("Chat is resting."));
    QVERIFY(input->text().isEmpty()); // not put back: the message stays in the conversation instead
    QCOMPARE(page->state().unsent.size(), std::size_t(1));
    QVERIFY(page->state().chatMessages().empty());
    auto *retry = key<QPushButton>(page, "mentor_chat_retry_btn_1");
    QVERIFY(retry);
    QTRY_VERIFY(retry->isVisible()); // shown once the list's posted layout work is done
    QCOMPARE(key<QLabel>(page, "mentor_chat_unsent_note")->text(), QString("Not sent"));
    // The unsent message counts as content, so the empty text stays hidden although chatMessages()
    // is empty.
    QVERIFY(!key(page, "mentor_chat_empty")->isVisible());

    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(texts(*page), QStringList{"Please help"});
    QVERIFY(page->state().unsent.empty());
    // The lookup gives null once the row is gone. It is polled because the widget may go a little
    // later than the state changes.
    QTRY_VERIFY(!key(page, "mentor_chat_retry_btn_1"));
    const auto sent = m_fx.server->requestsTo("POST", "/api/courses/1/creator-chat");
    // The retry is a second request with the same text, which the user did not have to type again.
    QCOMPARE(sent.size(), 2);
    QVERIFY(*sent.back().json() == (Json{{"message", "Please help"}}));
}

// Checks where the Arabic texts come from. Course 1's chat names no instructor, so the Arabic name
// from the course list is shown; course 2's does, and that name is used as sent, even in Arabic.
void TestMentorChatView::arabicShowsTheCoursesArabicInstructorName()
{
    m_fx.server->on("GET", "/api/courses/1/creator-chat").reply(200, Json{{"messages", Json::array()}});
    m_fx.server->on("GET", "/api/courses/2/creator-chat")
        .reply(200, Json{{"instructor", {{"name", "Someone Else"}}}, {"messages", Json::array()}});
    // Set before open(), so the page is built in Arabic from the start. cleanup() sets English
    // again.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    MentorChatView *page = open(courses({"1", "2"}));
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(page->resolvedInstructorName(true), QString("المدرب 1"));
    QCOMPARE(key<QPushButton>(page, "mentor_course_chip_1")->text(), QString("الدورة 1"));
    QTest::mouseClick(key<QPushButton>(page, "mentor_course_chip_2"), Qt::LeftButton);
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(page->resolvedInstructorName(true), QString("Someone Else"));
    // Neither chat answer carries a bio, so the page's own Arabic text stands in for it.
    QCOMPARE(page->resolvedInstructorBio(true), QString("مدير الدورة والمرشد التقني"));
}

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp and not in
// a header; without it the class's meta-object code would be missing when the test is linked.
ORVANA_TEST(TestMentorChatView)
#include "tst_mentor_chat_view.moc"
