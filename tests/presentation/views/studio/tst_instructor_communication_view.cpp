// The instructor's inbox against the fake academy server: its full load (order, fallbacks,
// selections kept or moved), the course chips, answering questions with a draft per question,
// opening conversations (newest wins) and replying, the layouts at either side of 700 px, the
// texts in both languages, the keyboard, and a long course whose cards exist only on screen.

#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "presentation/views/studio/inbox_conversation_item.h"
#include "presentation/views/studio/inbox_question_card.h"
#include "presentation/views/studio/instructor_communication_view.h"
#include "presentation/widgets/course_chip_row.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/row_list_view.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace testsupport;
using State = InstructorCommunicationViewState;

namespace {

// Searches the whole tree below root and returns null when no descendant has both this object name
// and type T. Many tests use that null as the sign that a card or list item does not exist yet, or
// no longer exists, so a result has to be checked or waited for before it is dereferenced.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// Takes the courses as ready-made JSON, so a caller can pass an empty array to get a successful
// reply without courses. That case must be told apart from a refused request.
Json statistics(const Json &courses)
{
    return Json{{"success", true}, {"data", {{"courses", courses}, {"students_count", 3}}}};
}

// The courses differ in their titles on purpose: course 1 has both, course 2 has an empty Arabic
// title and course 3 has none. In Arabic they give the chips the Arabic title, the English
// "Trading" and the general word for a course.
Json threeCourses()
{
    return Json::array({Json{{"id", 1}, {"title", "Agents"}, {"title_ar", "الوكلاء"}},
        Json{{"id", 2}, {"title", "Trading"}, {"title_ar", ""}}, Json{{"id", 3}}});
}

// The id is passed as text but sent as a number, so "12" becomes 12. Without an answer the
// "answers" array stays empty and the card is expected to show OPEN; with one, a single instructor
// answer by Omar Khalil is added and the badge is expected to read ANSWERED.
Json question(const QString &id, const QString &title, const std::optional<QString> &answer = std::nullopt)
{
    Json json{{"id", id.toInt()}, {"title", title.toStdString()}, {"body", "Why " + title.toStdString() + "?"},
        {"user", {{"name", "Karim Saleh"}}}, {"created_at", "2 days ago"}, {"answers", Json::array()}};
    if (answer)
        json["answers"].push_back(
            Json{{"body", answer->toStdString()}, {"is_instructor_answer", true}, {"user", {{"name", "Omar Khalil"}}}});
    return json;
}

// The id is a Json value rather than an integer so that rows can send 8.7, "8", null or 1e300.
// Passing std::nullopt as the name leaves "participant" out altogether, while an empty string
// sends a participant whose name is empty; the page titles those two cases differently.
Json conversation(const Json &id, const std::optional<QString> &name, const QString &last = {})
{
    Json json{{"id", id}, {"last_message", last.toStdString()}};
    if (name)
        json["participant"] = Json{{"name", name->toStdString()}};
    return json;
}

// The order matters: a first load selects the first entry, so conversation 7 is the one open at
// the start in tests that keep this list.
Json twoConversations()
{
    return Json::array({conversation(7, QString("Mona Said"), "Is the exam open-book?"),
        conversation(8, std::nullopt, "")});
}

// The one flag sets both the sender's name and "is_from_instructor", so the two cannot contradict
// each other in a scripted message.
Json message(const QString &text, bool instructor)
{
    return Json{{"sender_name", instructor ? "Omar Khalil" : "Mona Said"}, {"message", text.toStdString()},
        {"time", "10:02"}, {"is_from_instructor", instructor}};
}

// The key is a parameter because the endpoints wrap their lists differently: questions come under
// "questions", chat messages under "data". An empty list gives the reply of a course without
// questions or a conversation without messages.
Json list(const char *key, std::initializer_list<Json> items)
{
    return Json{{key, Json(items)}};
}

// Reads the page's state and not its widgets, so it also covers questions whose cards are not
// built because they are off screen.
QStringList questionTitles(const InstructorCommunicationView &page)
{
    QStringList out;
    for (const QaDiscussionModel &entry : page.state().shown.questions)
        out << entry.title();
    return out;
}

QStringList messageTexts(const InstructorCommunicationView &page)
{
    QStringList out;
    for (const ChatMessageModel &entry : page.state().shown.messages)
        out << entry.message();
    return out;
}

// Joins method and path in the order of the list, so a single string comparison checks which
// requests were sent, how many there were and their order.
QString paths(const QList<RecordedRequest> &requests)
{
    QStringList out;
    for (const RecordedRequest &request : requests)
        out << request.method + QStringLiteral(" ") + request.path;
    return out.join(QStringLiteral(", "));
}

// The widget is looked up once and only its visibility is waited for, so a caller must first wait
// until a row that is built later exists. A failed check here returns from this helper and not
// from the calling test, which runs on with the failure recorded.
void click(QWidget *root, const QString &name)
{
    auto *button = key<QAbstractButton>(root, name);
    QVERIFY2(button, qPrintable(name));
    QTRY_VERIFY2(button->isVisible(), qPrintable(name)); // rows and chips come into view with the layout
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Qt Test runs the private slots as tests, takes the rows of a test from the slot of the same name
// ending in _data, and calls init() and cleanup() around every row. The helpers further down are
// plain private methods, so they are not run as tests.
class TestInstructorCommunicationView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsWhenFirstShownAndNotOnANewContext();
    void fullLoadRunsInOrderAndFallsBack_data();
    void fullLoadRunsInOrderAndFallsBack();
    void loadRequestsRunOneAfterAnother();
    void refreshKeepsOrMovesTheSelections();
    void chipsReloadTheirCourseAndCountTheQuestions();
    void answeringAQuestion_data();
    void answeringAQuestion();
    void oneAnswerPostsAtATime();
    void draftsSurviveCourseSwitchesAndRefresh();
    void openingConversations_data();
    void openingConversations();
    void quickSwitchesShowOnlyTheNewestConversation();
    void sendingADirectReply_data();
    void sendingADirectReply();
    void layoutFollowsTheWidth_data();
    void layoutFollowsTheWidth();
    void studentNamesInBothLanguages_data();
    void studentNamesInBothLanguages();
    void keyboardWalksThePageInOrder();
    void longCourseBuildsOnlyTheCardsOnScreen();

private:
    InstructorCommunicationView *open(int width = 1100);
    void scriptInbox();

    ApiTestFixture m_fx;
    // Owns the page under test. It is declared after the fixture, so even without cleanup() it
    // would be destroyed before the server it talks to.
    std::unique_ptr<InstructorCommunicationView> m_page;
    // The signed-in instructor's context, handed to each page when it is built. A test that needs
    // another user changes a copy, so this one still holds the token the requests are compared
    // with.
    PageContext m_context;
};

// Signs in before the page exists and then empties the request log, so the counts and positions in
// the tests start with the page's own first request.
void TestInstructorCommunicationView::init()
{
    m_fx.start();
    AcademyScenario academy(*m_fx.server);
    m_context = PageContext{};
    m_context.user = academy.signedInAs("instructor");
    m_fx.server->clearRequests();
}

// The page goes before the server stops, so no view is left using a stopped server. The language
// is application-wide and most tests compare English texts; restoring it here instead of at the
// end of the Arabic test also covers a row that failed and returned early.
void TestInstructorCommunicationView::cleanup()
{
    m_page.reset();
    m_fx.stop();
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        // Lets events queued by the language change run now, so that they do not reach the next
        // test's page.
        QCoreApplication::processEvents();
    }
}

// Three courses (questions on the first two), two conversations (the second without a name).
void TestInstructorCommunicationView::scriptInbox()
{
    // The common starting point, to be called before the page is shown because showing it starts
    // the load. Tests script a route again afterwards to change one reply and keep the rest.
    // Question 11 is already answered and 12 is open, so one load covers both badges.
    FakeAcademyServer &server = *m_fx.server;
    server.on("GET", "/api/instructor/stats").reply(200, statistics(threeCourses()));
    server.on("GET", "/api/chat/conversations").reply(200, Json{{"data", twoConversations()}});
    server.on("GET", "/api/courses/1/questions")
        .reply(200, list("questions", {question("11", "Agents and chatbots", QString("An agent plans.")),
                                          question("12", "Tool calls")}));
    server.on("GET", "/api/courses/2/questions").reply(200, list("questions", {question("21", "Backtesting")}));
    server.on("GET", "/api/courses/3/questions").reply(200, list("questions", {}));
    server.on("GET", "/api/chat/messages/7")
        .reply(200, list("data", {message("Is the exam open-book?", false), message("Yes, it is.", true)}));
    server.on("GET", "/api/chat/messages/8").reply(200, list("data", {}));
}

// Showing the page starts its full load, so the replies must be scripted before this call, and the
// caller still has to wait for the load to end. The returned pointer is borrowed: m_page keeps
// ownership, and the pointer dies in cleanup() or with the next open(). The default width lies on
// the wide side of the 700 px limit.
InstructorCommunicationView *TestInstructorCommunicationView::open(int width)
{
    m_page = std::make_unique<InstructorCommunicationView>(m_context);
    m_page->resize(width, 820);
    m_page->show();
    return m_page.get();
}

void TestInstructorCommunicationView::loadsWhenFirstShownAndNotOnANewContext()
{
    scriptInbox();
    // Built by hand because open() would show the page at once, and the point here is that a page
    // that is built but hidden sends nothing, even after events have been processed.
    m_page = std::make_unique<InstructorCommunicationView>(m_context);
    QVERIFY(m_page->state().isLoading()); // the spinner until the first load ends
    QCoreApplication::processEvents();
    QVERIFY(m_fx.server->requests().isEmpty());
    m_page->resize(1000, 800);
    m_page->show();
    QTRY_VERIFY(!m_page->state().isLoading());
    const qsizetype requests = m_fx.server->requests().size();
    // Four requests make one full load: the statistics, the conversations, the questions of course
    // 1 and the messages of conversation 7.
    QCOMPARE(requests, 4);

    // Another user, counter or course list reloads nothing; the next action acts for the new user.
    PageContext next = m_context;
    next.user = userWithToken(QStringLiteral("second-token"));
    next.refreshCounter = 5;
    next.courses = std::make_shared<const CourseList>();
    m_page->setContext(next);
    m_page->hide();
    m_page->show();
    QCOMPARE(m_fx.server->requests().size(), requests);
    QVERIFY(!m_page->state().isLoading());
    click(m_page.get(), "inst_comm_refresh_btn");
    QTRY_COMPARE(m_fx.server->requests().size(), requests + 4);
    // Positions count from 0, so after the 4 requests of the first load, position 4 is the first
    // request of the refresh. Its header shows that the page took the new user from setContext()
    // although the context change itself loaded nothing.
    QCOMPARE(m_fx.server->requests().at(int(requests)).header("Authorization"), QByteArray("Bearer second-token"));
}

void TestInstructorCommunicationView::fullLoadRunsInOrderAndFallsBack_data()
{
    // "change" is empty for the plain inbox, a path that is to answer 500, or the special value
    // "no courses". "requests" is the exact sequence expected; the four numbers are the sizes of
    // the lists left in the state.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("requests");
    QTest::addColumn<int>("courses");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("conversations");
    QTest::addColumn<int>("messages");
    const QString all = "GET /api/instructor/stats, GET /api/chat/conversations, GET /api/courses/1/questions, "
                        "GET /api/chat/messages/7";
    const QString withoutQuestions =
        "GET /api/instructor/stats, GET /api/chat/conversations, GET /api/chat/messages/7";
    QTest::newRow("all answer") << "" << all << 3 << 2 << 2 << 2;
    // Without statistics there is no course to select, so the questions request is left out, yet
    // the conversations and their messages still load. One failed step does not stop the ones that
    // do not depend on it.
    QTest::newRow("statistics refused") << "/api/instructor/stats" << withoutQuestions << 0 << 0 << 2 << 2;
    QTest::newRow("conversations refused")
        << "/api/chat/conversations"
        << "GET /api/instructor/stats, GET /api/chat/conversations, GET /api/courses/1/questions" << 3 << 2 << 0 << 0;
    // In this row and the next the failing request is itself sent, so the sequence is complete and
    // only its own list comes back empty.
    QTest::newRow("questions refused") << "/api/courses/1/questions" << all << 3 << 0 << 2 << 2;
    QTest::newRow("messages refused") << "/api/chat/messages/7" << all << 3 << 2 << 2 << 0;
    QTest::newRow("no courses, conversations") << "no courses" << withoutQuestions << 0 << 0 << 2 << 2;
}

void TestInstructorCommunicationView::fullLoadRunsInOrderAndFallsBack()
{
    QFETCH(QString, change);
    scriptInbox();
    // "no courses" is checked first because it is not a path: it scripts a successful reply with
    // an empty list. Any other text that is not empty is used as the route to refuse.
    if (change == "no courses")
        m_fx.server->on("GET", "/api/instructor/stats").reply(200, statistics(Json::array()));
    else if (!change.isEmpty())
        m_fx.server->on("GET", change).reply(500, Json{{"message", "Down for maintenance."}});
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    QTEST(paths(m_fx.server->requests()), "requests");
    const State::Inbox &shown = page->state().shown;
    QTEST(int(shown.courses.size()), "courses");
    QTEST(int(shown.questions.size()), "questions");
    QTEST(int(shown.conversations.size()), "conversations");
    QTEST(int(shown.messages.size()), "messages");

    // Loads show no error: the empty texts stand for what failed.
    QCOMPARE(key(page, "inst_qa_no_courses")->isVisible(), shown.courses.empty());
    // Button texts take a single ampersand as the mark of a shortcut key, so the text holds two to
    // display one: with 2 questions it reads "Course Q&A (2)" on screen. The number must follow
    // the list that was loaded, so it is 0 after a refusal.
    QCOMPARE(key<QAbstractButton>(page, "inst_comm_tab_qa")->text(),
        QString("Course Q&&A (%1)").arg(shown.questions.size()));
    QCOMPARE(key<QAbstractButton>(page, "inst_comm_tab_messages")->text(),
        QString("Direct Messages (%1)").arg(shown.conversations.size()));
    QVERIFY(!key(page, "inst_comm_loading")->isVisible());
    QVERIFY(key<QAbstractButton>(page, "inst_comm_refresh_btn")->isEnabled());
}

void TestInstructorCommunicationView::loadRequestsRunOneAfterAnother()
{
    // Every answer leaves 120 ms after its request: requests sent together would arrive together.
    scriptInbox();
    QElapsedTimer clock;
    clock.start();
    QList<qint64> arrivals;
    const Json empty = Json{{"data", Json::array()}};
    for (const char *path : {"/api/instructor/stats", "/api/chat/conversations"}) {
        // The clock and the list are captured by reference so that the handlers write into one
        // shared record; path is captured by value because the loop variable changes with the next
        // round.
        m_fx.server->on("GET", path).handle([&clock, &arrivals, path](const RecordedRequest &) {
            arrivals << clock.elapsed();
            FakeReply reply = FakeReply::json(200,
                QByteArray(path) == "/api/instructor/stats" ? statistics(threeCourses())
                                                             : Json{{"data", twoConversations()}});
            reply.delay = std::chrono::milliseconds(120);
            return reply;
        });
    }
    for (const char *path : {"/api/courses/1/questions", "/api/chat/messages/7"}) {
        m_fx.server->on("GET", path).handle([&clock, &arrivals, empty](const RecordedRequest &) {
            arrivals << clock.elapsed();
            // One body serves both routes by carrying both keys: the questions request reads
            // "questions" and the messages request reads "data".
            FakeReply reply = FakeReply::json(200, Json{{"questions", Json::array()}, {"data", Json::array()}});
            reply.delay = std::chrono::milliseconds(120);
            return reply;
        });
    }
    auto *page = open();
    QVERIFY(page->state().isLoading());
    QVERIFY(!key<QAbstractButton>(page, "inst_comm_refresh_btn")->isEnabled());
    QTRY_VERIFY(key(page, "inst_comm_loading")->isVisible());
    // Four replies of 120 ms in a row take at least 480 ms, so the longer limit leaves ample room
    // for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!page->state().isLoading(), 10000);
    QCOMPARE(arrivals.size(), 4);
    // A request that waits for the previous reply arrives at least about 120 ms after the previous
    // request, while requests sent together would lie only a few milliseconds apart. The limit of
    // 100 ms leaves 20 ms for inexact timers. Four arrivals give three gaps.
    for (int i = 1; i < arrivals.size(); ++i)
        QVERIFY2(arrivals[i] - arrivals[i - 1] >= 100, qPrintable(QString::number(arrivals[i] - arrivals[i - 1])));
    QVERIFY(!key(page, "inst_comm_loading")->isVisible());
}

void TestInstructorCommunicationView::refreshKeepsOrMovesTheSelections()
{
    scriptInbox();
    // Conversation 9 takes the place of 8, so that the selection made below can vanish later when
    // the usual two conversations come back.
    m_fx.server->on("GET", "/api/chat/conversations")
        .reply(200,
            Json{{"data", Json::array({conversation(7, QString("Mona Said")), conversation(9, QString("Ali Omar"))})}});
    m_fx.server->on("GET", "/api/chat/messages/9").reply(200, list("data", {message("Salam", false)}));
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(page->state().shown.selectedCourseId, QString("1")); // the first course
    click(page, "inst_qa_course_chip_2");
    QTRY_COMPARE(questionTitles(*page), QStringList{"Backtesting"});
    QTest::mouseClick(key<KeyedTabBar>(page, "inst_comm_tab_bar")->tab(State::MessagesTab), Qt::LeftButton);
    // The list item has to exist before click() is called, because click() looks it up without
    // waiting.
    QTRY_VERIFY(key(page, "inst_inbox_thread_9"));
    click(page, "inst_inbox_thread_9");
    QTRY_COMPARE(messageTexts(*page), QStringList{"Salam"});

    // Both are still listed: kept, and so is the tab.
    m_fx.server->clearRequests();
    // The log was emptied just before, so the counts below belong to this refresh: one request for
    // the kept course and one for the kept conversation, not for the first ones in the lists.
    click(page, "inst_comm_refresh_btn");
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(page->state().shown.selectedCourseId, QString("2"));
    QCOMPARE(page->state().shown.selectedConversationId, std::optional<qint64>(9));
    QCOMPARE(page->state().shown.selectedParticipantName, QString("Ali Omar"));
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/courses/2/questions").size(), 1);
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/chat/messages/9").size(), 1);
    QCOMPARE(page->state().tab, int(State::MessagesTab));

    // Both are gone: the first ones are taken.
    m_fx.server->on("GET", "/api/instructor/stats")
        .reply(200, statistics(Json::array({Json{{"id", 3}}, Json{{"id", 1}, {"title", "Agents"}}})));
    m_fx.server->on("GET", "/api/chat/conversations").reply(200, Json{{"data", twoConversations()}});
    click(page, "inst_comm_refresh_btn");
    QTRY_VERIFY(!page->state().isLoading());
    // Course 2 is no longer listed, and the new list starts with 3 and then 1. Taking 3 shows that
    // the fallback goes by position and not by the lowest id or by the course selected at the
    // start.
    QCOMPARE(page->state().shown.selectedCourseId, QString("3"));
    QCOMPARE(page->state().shown.selectedConversationId, std::optional<qint64>(7));
    QCOMPARE(key<QLabel>(page, "inst_chat_thread_title")->text(), QString("Mona Said"));
    QCOMPARE(messageTexts(*page), (QStringList{"Is the exam open-book?", "Yes, it is."}));
    QCOMPARE(page->state().tab, int(State::MessagesTab));
}

void TestInstructorCommunicationView::chipsReloadTheirCourseAndCountTheQuestions()
{
    scriptInbox();
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    auto *chips = key<CourseChipRow>(page, "inst_qa_course_chips");
    QCOMPARE(chips->chip("1")->text(), QString("Agents"));
    // Course 3 was sent without any title, so its chip falls back to the general word.
    QCOMPARE(chips->chip("3")->text(), QString("Course"));
    QVERIFY(chips->chip("1")->isChecked());
    QCOMPARE(key<QAbstractButton>(page, "inst_comm_tab_qa")->text(), QString("Course Q&&A (2)"));

    // A switch shows the spinner until its questions are in.
    m_fx.server->on("GET", "/api/courses/2/questions")
        .reply(200, list("questions", {question("21", "Backtesting")}))
        .delay(200);
    click(page, "inst_qa_course_chip_2");
    // Checked without waiting: the loading state has to start inside the click itself. The 200 ms
    // delay scripted above keeps the reply away long enough for the spinner and the disabled
    // refresh button to be seen.
    QVERIFY(page->state().isLoading());
    QVERIFY(key(page, "inst_comm_loading")->isVisible());
    QVERIFY(!key<QAbstractButton>(page, "inst_comm_refresh_btn")->isEnabled());
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(questionTitles(*page), QStringList{"Backtesting"});
    QCOMPARE(key<QAbstractButton>(page, "inst_comm_tab_qa")->text(), QString("Course Q&&A (1)"));
    QVERIFY(chips->chip("2")->isChecked());

    // Tapping the selected course reloads it.
    m_fx.server->clearRequests();
    click(page, "inst_qa_course_chip_2");
    // Waiting for the request first makes sure the reload has really begun; a wait for the loading
    // state alone could not tell a finished reload from one that never started.
    QTRY_COMPARE(m_fx.server->requestsTo("GET", "/api/courses/2/questions").size(), 1);
    QTRY_VERIFY(!page->state().isLoading());

    // A course without questions: the empty text.
    click(page, "inst_qa_course_chip_3");
    // Both conditions are needed: a page that is not loading could still be showing the previous
    // course.
    QTRY_VERIFY(!page->state().isLoading() && page->state().shown.selectedCourseId == "3");
    QVERIFY(key(page, "inst_qa_no_questions")->isVisible());
    QCOMPARE(key<QLabel>(page, "inst_qa_no_questions")->text(),
        QString("No student questions posted for this course yet."));
    // And back to a course with questions: its cards come into view.
    click(page, "inst_qa_course_chip_1");
    // The existence check comes first in the condition because the card is built only after the
    // questions arrive, and isVisible() must not be called on null.
    QTRY_VERIFY(key(page, "inst_qa_reply_field_12") && key(page, "inst_qa_reply_field_12")->isVisible());
    QVERIFY(!key(page, "inst_qa_no_questions")->isVisible());
}

void TestInstructorCommunicationView::answeringAQuestion_data()
{
    // A status of 0 means that no request is expected. "fieldAfter" and "badgeAfter" describe the
    // card once everything has settled, and "noticeKey" names the notice whose text is compared.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("fieldAfter");
    QTest::addColumn<QString>("badgeAfter");
    QTest::addColumn<QString>("noticeKey");
    QTest::addColumn<QString>("notice");
    QTest::newRow("blank does nothing") << "   " << 0 << "   " << "OPEN" << "app_notice" << "<no notice>";
    QTest::newRow("published") << "  Use a planner.  " << 201 << "" << "ANSWERED" << "inst_qa_answer_notice"
                               << "Official instructor answer published to the course Q&A.";
    // After a refusal the typed text stays in the field so the instructor can try again, the
    // question stays open, and the notice carries the message sent by the server.
    QTest::newRow("refused keeps the answer")
        << "Use a planner." << 422 << "Use a planner." << "OPEN" << "inst_qa_answer_error_notice"
        << "Only the course's instructor answers here.";
}

void TestInstructorCommunicationView::answeringAQuestion()
{
    QFETCH(QString, typed);
    QFETCH(int, status);
    scriptInbox();
    // In the blank row the other branch scripts a reply with status 0; it goes unused because
    // nothing is posted.
    if (status == 201)
        m_fx.server->on("POST", "/api/questions/12/answers").reply(201, Json{{"success", true}});
    else
        m_fx.server->on("POST", "/api/questions/12/answers")
            .reply(status, Json{{"message", "Only the course's instructor answers here."}});
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    QTRY_VERIFY(key(page, "inst_qa_reply_field_12"));
    QCOMPARE(key<QLabel>(page, "inst_qa_status_12")->text(), QString("OPEN"));
    // What the academy holds once the answer is in.
    m_fx.server->on("GET", "/api/courses/1/questions")
        .reply(200, list("questions", {question("11", "Agents and chatbots", QString("An agent plans.")),
                                          question("12", "Tool calls", QString("Use a planner."))}));
    // Clears the log after the first load, so that a later request for the questions of course 1
    // can only come from the reload that follows a published answer.
    m_fx.server->clearRequests();

    auto *field = key<QLineEdit>(page, "inst_qa_reply_field_12");
    field->setFocus();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return); // Enter posts, as Reply does

    QFETCH(QString, noticeKey);
    QFETCH(QString, notice);
    // The notice is awaited before the posting state, because right after the key press the state
    // alone would not show whether a post had run. In the blank row "<no notice>" stands for the
    // absence of a notice.
    QTRY_COMPARE(shownNotice(page, noticeKey), notice);
    QTRY_VERIFY(!page->state().answeringQuestion());
    const QList<RecordedRequest> posts = m_fx.server->requestsTo("POST", "/api/questions/12/answers");
    QCOMPARE(posts.size(), status ? 1 : 0);
    if (status) {
        // The answer is trimmed before it is sent: "  Use a planner.  " arrives as "Use a
        // planner.". A missing "body" would read as an empty string and fail the comparison.
        QCOMPARE(posts.front().json()->value("body", ""), typed.trimmed().toStdString());
        QCOMPARE(posts.front().header("Authorization"), QByteArray("Bearer ") + m_context.user->token().toUtf8());
    }
    // A published answer reloads the course: the card shows it.
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/courses/1/questions").size(), status == 201 ? 1 : 0);
    QFETCH(QString, badgeAfter);
    // Waits, because the badge changes only when the reloaded questions have reached the card.
    QTRY_COMPARE(key<QLabel>(page, "inst_qa_status_12")->text(), badgeAfter);
    // Looked up again by name instead of using the earlier pointer, since the reload may have
    // replaced the card together with its field.
    QTEST(key<QLineEdit>(page, "inst_qa_reply_field_12")->text(), "fieldAfter");
    // A default-constructed name matches any object name, so this finds a label inside the answer
    // box without knowing what it is called. The characters U+2068 and U+2069 isolate the author's
    // name, so that its writing direction does not disturb the text around it.
    if (badgeAfter == "ANSWERED")
        QCOMPARE(key<QLabel>(key(page, "inst_qa_answer_12"), QString())->text(), QString("\u2068Omar Khalil\u2069: Use a planner."));
    QCOMPARE(key<QPushButton>(page, "inst_qa_reply_btn_12")->text(), QString("Reply"));
    QVERIFY(key<QPushButton>(page, "inst_qa_reply_btn_12")->isEnabled()); // kept on answered questions too
}

void TestInstructorCommunicationView::oneAnswerPostsAtATime()
{
    scriptInbox();
    // The 300 ms delay keeps the first answer under way while the second button is pressed.
    // Question 11 would get a reply at once, so a post that slipped through would show up in the
    // log.
    m_fx.server->on("POST", "/api/questions/12/answers").reply(201, Json{{"success", true}}).delay(300);
    m_fx.server->on("POST", "/api/questions/11/answers").reply(201, Json{{"success", true}});
    auto *page = open();
    QTRY_VERIFY(key(page, "inst_qa_reply_field_11") && key(page, "inst_qa_reply_field_12"));
    QTest::keyClicks(key<QLineEdit>(page, "inst_qa_reply_field_12"), "First answer");
    QTest::keyClicks(key<QLineEdit>(page, "inst_qa_reply_field_11"), "Second answer");
    click(page, "inst_qa_reply_btn_12");
    auto *posting = key<QPushButton>(page, "inst_qa_reply_btn_12");
    QCOMPARE(posting->text(), QString("..."));
    QVERIFY(!posting->isEnabled());
    // Other Reply buttons stay enabled but do nothing while an answer posts.
    auto *other = key<QPushButton>(page, "inst_qa_reply_btn_11");
    QVERIFY(other->isEnabled());
    QTest::mouseClick(other, Qt::LeftButton);
    QTRY_VERIFY(!page->state().answeringQuestion());
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/questions/12/answers").size(), 1);
    // Counted after the first answer has finished, so it also shows that the second click was
    // dropped and not queued for later. The second draft is left as typed; the first field is
    // cleared because its answer was published.
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/questions/11/answers").size(), 0);
    QCOMPARE(key<QLineEdit>(page, "inst_qa_reply_field_11")->text(), QString("Second answer"));
    QCOMPARE(key<QLineEdit>(page, "inst_qa_reply_field_12")->text(), QString());
}

void TestInstructorCommunicationView::draftsSurviveCourseSwitchesAndRefresh()
{
    scriptInbox();
    auto *page = open();
    QTRY_VERIFY(key(page, "inst_qa_reply_field_12"));
    QTest::keyClicks(key<QLineEdit>(page, "inst_qa_reply_field_12"), "Half-written answer");
    click(page, "inst_qa_course_chip_2");
    QTRY_VERIFY(!page->state().isLoading() && key(page, "inst_qa_reply_field_21"));
    // The card of question 12 is gone while course 2 is shown, so its draft has to be kept outside
    // the card for the checks below to find it again.
    QVERIFY(!key(page, "inst_qa_reply_field_12"));
    QTest::keyClicks(key<QLineEdit>(page, "inst_qa_reply_field_21"), "Another draft");
    click(page, "inst_qa_course_chip_1");
    QTRY_VERIFY(!page->state().isLoading() && key(page, "inst_qa_reply_field_12"));
    QCOMPARE(key<QLineEdit>(page, "inst_qa_reply_field_12")->text(), QString("Half-written answer"));
    click(page, "inst_comm_refresh_btn");
    QTRY_VERIFY(!page->state().isLoading());
    QTRY_VERIFY(key(page, "inst_qa_reply_field_12"));
    QCOMPARE(key<QLineEdit>(page, "inst_qa_reply_field_12")->text(), QString("Half-written answer"));
    // This draft was typed before the return to course 1 and the full refresh, so it shows that
    // drafts outlive a reload even while their own course is not the selected one.
    click(page, "inst_qa_course_chip_2");
    QTRY_VERIFY(!page->state().isLoading() && key(page, "inst_qa_reply_field_21"));
    QCOMPARE(key<QLineEdit>(page, "inst_qa_reply_field_21")->text(), QString("Another draft"));
}

void TestInstructorCommunicationView::openingConversations_data()
{
    // "second" is the conversation listed after number 7, "status" is the reply to its messages
    // request, and "requests" is how many requests the click may cause. A count of 0 goes with a
    // heading and messages that still belong to conversation 7.
    QTest::addColumn<Json>("second");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("messages");
    const QStringList first = {"Is the exam open-book?", "Yes, it is."};
    QTest::newRow("opens") << conversation(8, QString("Karim Saleh")) << 200 << 1 << "Karim Saleh"
                           << QStringList{"Can I submit late?"};
    // The fraction is cut off, not rounded: 8.7 opens conversation 8, the route scripted with a
    // reply, and not 9.
    QTest::newRow("real id") << conversation(8.7, QString("Karim Saleh")) << 200 << 1 << "Karim Saleh"
                             << QStringList{"Can I submit late?"};
    // The heading moves to the new conversation at once, but the messages are replaced only by a
    // successful reply, so the previous ones stay after a failure.
    QTest::newRow("failure keeps the messages") << conversation(8, QString("Karim Saleh")) << 500 << 1 << "Karim Saleh"
                                                << first;
    QTest::newRow("text id cannot be opened") << conversation("8", QString("Karim Saleh")) << 200 << 0 << "Mona Said"
                                              << first;
    QTest::newRow("no id cannot be opened") << conversation(nullptr, QString("Karim Saleh")) << 200 << 0 << "Mona Said"
                                            << first;
    // The value is a number but far beyond a 64-bit integer, whose largest value is about 9.2e18,
    // so it cannot become a conversation id.
    QTest::newRow("id out of range cannot be opened")
        << conversation(1e300, QString("Karim Saleh")) << 200 << 0 << "Mona Said" << first;
}

void TestInstructorCommunicationView::openingConversations()
{
    QFETCH(Json, second);
    QFETCH(int, status);
    scriptInbox();
    m_fx.server->on("GET", "/api/chat/conversations")
        .reply(200, Json{{"data", Json::array({conversation(7, QString("Mona Said"), "Hi"), second})}});
    if (status == 200)
        m_fx.server->on("GET", "/api/chat/messages/8").reply(200, list("data", {message("Can I submit late?", false)}));
    else
        m_fx.server->on("GET", "/api/chat/messages/8").reply(status, Json{{"message", "Down."}}).delay(150);
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    QTest::mouseClick(key<KeyedTabBar>(page, "inst_comm_tab_bar")->tab(State::MessagesTab), Qt::LeftButton);
    // The model itself supplies the text of the id, so the object name of the item is right even
    // for the ids that are real, text, missing or out of range.
    const QString itemKey = "inst_inbox_thread_" + ChatConversationModel::fromJson(second).idText();
    QTRY_VERIFY(key(page, itemKey));
    m_fx.server->clearRequests();
    click(page, itemKey);
    QFETCH(int, requests);
    // These checks run without waiting: the heading and the spinner have to change during the
    // click, before the reply can be handled. Rows that cannot be opened skip them because nothing
    // starts to load.
    if (requests) {
        // The heading and the spinner at once.
        QCOMPARE(key<QLabel>(page, "inst_chat_thread_title")->text(), QString("Karim Saleh"));
        QVERIFY(page->state().isLoadingMessages());
        QVERIFY(key(page, "inst_chat_messages_loading")->isVisible());
        QTRY_VERIFY(!page->state().isLoadingMessages());
    }
    // Waits for requests still under way before counting, so that a request sent for an id that
    // cannot be opened would be included.
    QVERIFY(waitForRequestsToEnd());
    QCOMPARE(int(m_fx.server->requests().size()), requests);
    QTEST(key<QLabel>(page, "inst_chat_thread_title")->text(), "title");
    QTEST(messageTexts(*page), "messages");
    QVERIFY(!key(page, "inst_chat_messages_loading")->isVisible());
    QCOMPARE(shownNotice(page), QString("<no notice>")); // opening shows no error
}

void TestInstructorCommunicationView::quickSwitchesShowOnlyTheNewestConversation()
{
    scriptInbox();
    // Conversation 9 comes first so that the page opens it by itself. Both 7 and 8 are then real
    // switches, and no messages of 7 have been requested before the test clicks it.
    m_fx.server->on("GET", "/api/chat/conversations")
        .reply(200, Json{{"data", Json::array({conversation(9, QString("Ali Omar")), conversation(7, QString("Mona Said")),
                                      conversation(8, QString("Karim Saleh"))})}});
    m_fx.server->on("GET", "/api/chat/messages/9").reply(200, list("data", {message("Salam", false)}));
    m_fx.server->on("GET", "/api/chat/messages/8").reply(200, list("data", {message("Can I submit late?", false)}));
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    QTest::mouseClick(key<KeyedTabBar>(page, "inst_comm_tab_bar")->tab(State::MessagesTab), Qt::LeftButton);
    QTRY_VERIFY(key(page, "inst_inbox_thread_8"));
    // The first conversation's messages come last.
    m_fx.server->on("GET", "/api/chat/messages/7").delay(400);
    click(page, "inst_inbox_thread_7");
    QVERIFY(page->state().isLoadingMessages());
    QVERIFY(key(page, "inst_chat_messages_loading")->isVisible());
    click(page, "inst_inbox_thread_8");
    QTRY_COMPARE(messageTexts(*page), QStringList{"Can I submit late?"});
    // Confirms that the older request did reach the server. Without it, the checks below would
    // also pass if the first click had sent nothing.
    QTRY_COMPARE(m_fx.server->requestsTo("GET", "/api/chat/messages/7").size(), 1);
    // Once the older answer is in too: still the second's.
    QVERIFY(waitForRequestsToEnd());
    // Lets the page handle the late reply for conversation 7. If the page accepted it, the
    // messages would now change under the heading of conversation 8, which is what the repeated
    // comparison below looks for.
    QCoreApplication::processEvents();
    QVERIFY(!page->state().isLoadingMessages());
    QCOMPARE(messageTexts(*page), QStringList{"Can I submit late?"});
    QCOMPARE(key<QLabel>(page, "inst_chat_thread_title")->text(), QString("Karim Saleh"));
    QVERIFY(static_cast<InboxConversationItem *>(key(page, "inst_inbox_thread_8"))->isSelectedConversation());
    QVERIFY(!static_cast<InboxConversationItem *>(key(page, "inst_inbox_thread_7"))->isSelectedConversation());
}

void TestInstructorCommunicationView::sendingADirectReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("noticeKey");
    QTest::addColumn<QString>("notice");
    // The appended text comes from the stored message in the server's reply. In the refused row
    // the list keeps its two messages.
    QTest::newRow("stored and appended") << 201
                                         << QStringList{"Is the exam open-book?", "Yes, it is.", "See you Monday."}
                                         << "app_notice" << "<no notice>";
    QTest::newRow("refused: the list and the cleared field stay")
        << 422 << QStringList{"Is the exam open-book?", "Yes, it is."} << "inst_chat_reply_error_notice"
        << "This conversation is closed.";
}

void TestInstructorCommunicationView::sendingADirectReply()
{
    QFETCH(int, status);
    scriptInbox();
    // Both outcomes answer after 200 ms, which leaves time to type and press Enter again while the
    // first reply is still being sent.
    if (status == 201)
        m_fx.server->on("POST", "/api/chat/messages")
            .reply(201, Json{{"success", true}, {"message", message("See you Monday.", true)}})
            .delay(200);
    else
        m_fx.server->on("POST", "/api/chat/messages")
            .reply(status, Json{{"message", "This conversation is closed."}})
            .delay(200);
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    QTest::mouseClick(key<KeyedTabBar>(page, "inst_comm_tab_bar")->tab(State::MessagesTab), Qt::LeftButton);
    auto *field = key<QLineEdit>(page, "inst_chat_reply_field");
    auto *send = key<QPushButton>(page, "inst_chat_reply_send_btn");
    QTRY_VERIFY(field->isVisible());
    field->setFocus();
    // Blank text is neither sent nor cleared, so the spaces are still in the field and have to be
    // removed by hand before the real text is typed.
    QTest::keyClicks(field, "   ");
    QTest::keyClick(field, Qt::Key_Return); // blank: nothing
    QCOMPARE(field->text(), QString("   "));
    field->clear();
    QTest::keyClicks(field, "  See you Monday. ");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QString()); // cleared before the request
    QVERIFY(!send->isEnabled());
    // Typing is still possible while a reply is being sent, but Enter does nothing until it ends.
    // The text therefore stays in the field, and the log below holds a single post.
    QTest::keyClicks(field, "Second");
    QTest::keyClick(field, Qt::Key_Return); // one reply at a time
    QFETCH(QString, noticeKey);
    QFETCH(QString, notice);
    QTRY_VERIFY(send->isEnabled());
    QCOMPARE(shownNotice(page, noticeKey), notice);
    const QList<RecordedRequest> posts = m_fx.server->requestsTo("POST", "/api/chat/messages");
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.front().json()->value("message", ""), std::string("See you Monday."));
    // Number 7 is the conversation selected by the first load; nothing was clicked in the list. A
    // missing key would read as 0 and fail.
    QCOMPARE(posts.front().json()->value("conversation_id", 0), 7);
    QTEST(messageTexts(*page), "messages");
    QCOMPARE(field->text(), QString("Second")); // what was typed meanwhile stays; the failed text is not put back
}

void TestInstructorCommunicationView::layoutFollowsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("narrow");
    // The two widths sit directly on the limit: 699 is still narrow and 700 already counts as
    // wide.
    QTest::newRow("699: narrow") << 699 << true;
    QTest::newRow("700: wide") << 700 << false;
}

void TestInstructorCommunicationView::layoutFollowsTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, narrow);
    scriptInbox();
    auto *page = open(width);
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(page->isNarrow(), narrow);
    QCOMPARE(page->layout()->contentsMargins(), narrow ? QMargins(16, 16, 16, 16) : QMargins(32, 26, 32, 26));
    // Compared with what the theme returns for the same arguments, 20 or 24, so the check holds if
    // the theme turns them into other point sizes.
    QCOMPARE(key<QLabel>(page, "inst_comm_heading")->font().pointSizeF(),
        AppTheme::current().headingFont(narrow ? 20 : 24, 800).pointSizeF());
    QTest::mouseClick(key<KeyedTabBar>(page, "inst_comm_tab_bar")->tab(State::MessagesTab), Qt::LeftButton);
    auto *list = key(page, "inst_dm_conversation_list");
    auto *panel = key(page, "inst_chat_thread_panel");
    QTRY_VERIFY(list->isVisible() && key(page, "inst_inbox_thread_8"));
    // Both boxes are converted to page coordinates because the list and the panel may have
    // different parents, and their own positions could not then be subtracted from each other.
    const QRect listBox(list->mapTo(page, QPoint()), list->size());
    const QRect panelBox(panel->mapTo(page, QPoint()), panel->size());
    auto *first = key(page, "inst_inbox_thread_7");
    auto *second = key(page, "inst_inbox_thread_8");
    if (narrow) {
        // A strip 110 high above the thread, its items side by side.
        QCOMPARE(list->height(), 110);
        // QRect::bottom() is the last row inside the box, so 1 is subtracted to get the free
        // space. A list at y 100 with height 110 ends at 209; a panel that starts at 220 leaves
        // 220 - 209 - 1 = 10.
        QCOMPARE(panelBox.top() - listBox.bottom() - 1, 10);
        QCOMPARE(second->x() - first->geometry().right() - 1, 6);
    } else {
        // A column 260 wide beside the thread, its items one under the other.
        QCOMPARE(list->width(), 260);
        // The same count sideways: a list at x 32 with width 260 has its last column at 291, and a
        // panel that starts at 306 leaves 306 - 291 - 1 = 14.
        QCOMPARE(panelBox.left() - listBox.right() - 1, 14);
        QCOMPARE(second->y() - first->geometry().bottom() - 1, 6);
    }
}

void TestInstructorCommunicationView::studentNamesInBothLanguages_data()
{
    // "student" names a participant in the list, "untitled" is the heading of a thread opened with
    // an empty name, and "course" is the chip of a course without a title.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("student");
    QTest::addColumn<QString>("untitled");
    QTest::addColumn<QString>("course");
    QTest::newRow("English") << "en" << "Student" << "Student Conversation" << "Course";
    QTest::newRow("Arabic") << "ar" << "طالب" << "محادثة الطالب" << "دورة";
}

void TestInstructorCommunicationView::studentNamesInBothLanguages()
{
    QFETCH(QString, language);
    AppLocalizations::setCurrentLanguage(language);
    QCoreApplication::processEvents();
    scriptInbox();
    // Conversation 5 has an empty name and 8 has no participant at all, so the two fallbacks are
    // tested side by side. Number 5 is first and therefore already open after the load.
    m_fx.server->on("GET", "/api/chat/conversations")
        .reply(200, Json{{"data", Json::array({conversation(5, QString("")), conversation(8, std::nullopt),
                                      conversation(9, QString("Ali Omar"))})}});
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading());
    auto *chips = key<CourseChipRow>(page, "inst_qa_course_chips");
    QCOMPARE(chips->chip("2")->text(), QString("Trading")); // an empty Arabic title
    QTEST(chips->chip("3")->text(), "course");
    QCOMPARE(chips->chip("1")->text(), language == "ar" ? QString("الوكلاء") : QString("Agents"));
    // The author and the time each keep their own order: in Arabic "2 days ago" stays whole.
    QTRY_VERIFY(key<QLabel>(page, "inst_qa_meta_11"));
    // Author and time are each wrapped in their own pair of isolates. The same string is expected
    // in both languages, because the surrounding direction must not reorder the parts within them.
    QCOMPARE(key<QLabel>(page, "inst_qa_meta_11")->text(), QString("\u2068Karim Saleh\u2069 · \u20682 days ago\u2069"));

    QTest::mouseClick(key<KeyedTabBar>(page, "inst_comm_tab_bar")->tab(State::MessagesTab), Qt::LeftButton);
    QTRY_VERIFY(key(page, "inst_inbox_thread_8"));
    // A participant with an empty name: listed as a student, the thread untitled.
    QTEST(key<QAbstractButton>(page, "inst_inbox_thread_5")->accessibleName(), "student");
    QTEST(key<QLabel>(page, "inst_chat_thread_title")->text(), "untitled");
    // A participant without a name.
    QTEST(key<QAbstractButton>(page, "inst_inbox_thread_8")->accessibleName(), "student");
    click(page, "inst_inbox_thread_8");
    QTEST(key<QLabel>(page, "inst_chat_thread_title")->text(), "student");
    // The state keeps the English word in both languages while the heading is translated for
    // display: in Arabic the heading reads "طالب" and the state still holds "Student".
    QCOMPARE(page->state().shown.selectedParticipantName, QString("Student"));
    QTRY_VERIFY(!page->state().isLoadingMessages());
    QVERIFY(key(page, "inst_chat_no_messages")->isVisible());
    click(page, "inst_inbox_thread_9");
    QCOMPARE(key<QLabel>(page, "inst_chat_thread_title")->text(), QString("Ali Omar"));
    QCOMPARE(page->layoutDirection(), language == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
}

void TestInstructorCommunicationView::keyboardWalksThePageInOrder()
{
    scriptInbox();
    auto *page = open();
    QTRY_VERIFY(!page->state().isLoading() && key(page, "inst_qa_reply_btn_12"));
    // Starts from the control just before the tab bar, so the first Tab press has to land on the
    // first tab. Both tabs are stops of their own, followed by the chips and then the field and
    // button of each question.
    key(page, "inst_comm_refresh_btn")->setFocus();
    const QStringList questionsTab = {"inst_comm_tab_qa", "inst_comm_tab_messages", "inst_qa_course_chip_1",
        "inst_qa_course_chip_2", "inst_qa_course_chip_3", "inst_qa_reply_field_11", "inst_qa_reply_btn_11",
        "inst_qa_reply_field_12", "inst_qa_reply_btn_12"};
    for (const QString &next : questionsTab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
    // Arrow keys move between the tabs.
    key(page, "inst_comm_tab_qa")->setFocus();
    // The arrow key switches the page at once and takes the focus along: the next Tab press must
    // reach the first conversation and not the other tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(page->state().tab, int(State::MessagesTab));
    QTRY_VERIFY(key(page, "inst_inbox_thread_8"));
    const QStringList messagesTab = {
        "inst_inbox_thread_7", "inst_inbox_thread_8", "inst_chat_reply_field", "inst_chat_reply_send_btn"};
    for (const QString &next : messagesTab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
    // Enter opens a conversation.
    key(page, "inst_inbox_thread_8")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The selection changes during the key press, so it is compared without waiting for the
    // messages to arrive.
    QCOMPARE(page->state().shown.selectedConversationId, std::optional<qint64>(8));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(page->state().tab, int(State::MessagesTab)); // arrows do not leave a list item
}

void TestInstructorCommunicationView::longCourseBuildsOnlyTheCardsOnScreen()
{
    scriptInbox();
    Json many = Json::array();
    // Question i gets the id 1000 + i, so the ids run from 1001 to 1300 and the first and last
    // cards can be found by name.
    for (int i = 1; i <= 300; ++i)
        many.push_back(question(QString::number(1000 + i), QString("Question %1").arg(i)));
    m_fx.server->on("GET", "/api/courses/1/questions").reply(200, Json{{"questions", many}});
    auto *page = open(1000);
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(page->state().shown.questions.size(), std::size_t(300));
    QTRY_VERIFY(key(page, "inst_qa_reply_field_1001"));
    // The state holds 300 questions but the list may build only what is near the visible part. The
    // limit is loose, since the exact number depends on the heights of the cards and the window.
    QVERIFY(page->findChildren<InboxQuestionCard *>().size() < 12);
    QVERIFY(!key(page, "inst_qa_reply_field_1300"));

    // A draft survives its card going off screen and coming back.
    QTest::keyClicks(key<QLineEdit>(page, "inst_qa_reply_field_1001"), "Kept while away");
    // Takes the focus out of the card before scrolling, so the card is not in use when it leaves
    // the screen.
    key(page, "inst_comm_refresh_btn")->setFocus();
    auto *list = key<QScrollArea>(page, "inst_qa_question_list");
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QTRY_VERIFY(key(page, "inst_qa_reply_field_1300"));
    // Waits until the card itself is gone. Only then does the text found after scrolling back
    // prove that the draft is kept outside the card.
    QTRY_VERIFY(!key(page, "inst_qa_reply_field_1001"));
    QVERIFY(page->findChildren<InboxQuestionCard *>().size() < 12);
    list->verticalScrollBar()->setValue(0);
    QTRY_VERIFY(key(page, "inst_qa_reply_field_1001"));
    QCOMPARE(key<QLineEdit>(page, "inst_qa_reply_field_1001")->text(), QString("Kept while away"));

    // Tab goes on past the cards on screen: the next card comes into view.
    key(page, "inst_qa_reply_btn_1001")->setFocus();
    // A card has two stops, the field and the Reply button. From the button of 1001, two presses
    // reach the button of 1002, so 30 presses go 15 cards further, to 1016, far beyond the cards
    // that existed at the start.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("inst_qa_reply_btn_1016"));
    // Having the focus is not enough: a visible region with some height shows that the list
    // scrolled the button into view and did not merely build it outside the visible part.
    QVERIFY(QApplication::focusWidget()->visibleRegion().boundingRect().height() > 0);
}

ORVANA_TEST(TestInstructorCommunicationView)
#include "tst_instructor_communication_view.moc"
