// Lecture, notes, chat and progress operations against the fake academy server: request shapes,
// token rules, accepted statuses, refusal texts, results and fallbacks.

#include "data/services/api_operation_fixture.h"
#include "data/services/api_service_lecture.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

using namespace testsupport;
using optest::Call;
using optest::outcome;
using optest::run;

namespace {

// An answer that every lecture operation accepts.
Json acceptingBody()
{
    // One object carries the keys the different operations look at, so requestShape can answer
    // each of its rows with the same reply: success, question, note, the three lists and a numeric
    // upvotes. The values matter as well as the keys. The status rows below show that a question
    // given as text is refused and that upvotes given as text is a body error. An operation that
    // starts to demand another key needs that key added here, or its request shape row fails for a
    // reason unrelated to the request.
    return Json{{"success", true}, {"questions", Json::array()}, {"question", Json{{"id", 1}, {"title", "T"}}},
        {"notes", Json::array()}, {"note", Json{{"id", 2}, {"note_text", "n"}}}, {"messages", Json::array()},
        {"upvotes", 3}};
}

// Converting NaN or an infinity to an integer is undefined behaviour in C++, so a position in
// seconds has to be checked before its fraction is cut off. These two constants feed the rows that
// expect such a position to be sent as 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

// Drives the lecture operations of ApiService against the fake server that fx holds, mostly
// through tables: a slot ending in _data fills rows and the slot of the same name runs once for
// each row. In the shared tables a row carries a Call, which builds and runs one operation, and
// the helpers in optest compare what was sent or how it ended. Endings are compared as text, such
// as "ok", "json-syntax", "json-shape" or "Exception: " with a message. Tests that look at results
// register a route on fx.server first, then await the operation, because the request goes out
// during the await.
class ApiLectureTest : public QObject {
    Q_OBJECT

    optest::Fixture fx;

private slots:
    // Qt Test calls init and cleanup around each test function and also around each data row, so
    // the server is started and stopped once per row. Checks on the number of recorded requests,
    // such as exactly 1 or none, count on that: a request left over from an earlier row would
    // break them.
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    // ----- Request shapes and token rules -----------------------------------------------------

    void requestShape_data()
    {
        // The columns are declared in the fixture, so the order of the values in a row is fixed
        // there: the call, the method, the route pattern, the path as sent, the body, the header
        // names and the Authorization value. Qt Test matches values to columns by position and
        // type, so an added or swapped value stops the test at run time, not when compiling.
        optest::requestShapeColumns();

        // The two header lists differ only in content-type: requests with a JSON body use post,
        // and those without a body use bare, whether they are GET or POST.
        const QByteArray post = "accept,content-type,authorization,x-active-workspace-mode";
        const QByteArray bare = "accept,authorization,x-active-workspace-mode";
        // Which of the two tokens a row expects depends on how its service is made. Rows that use
        // the service handed to the call expect the session token; rows that build their own from
        // optest::pageUser() expect the page token. Changing the service in a row therefore means
        // changing its last value too.
        const QByteArray session = "Bearer session-tok";
        const QByteArray page = "Bearer page-tok";

        // The slash in the id has to be sent as %2F. Sent as it is, 12/a would become two path
        // segments, /api/courses/12/a/questions, and no longer match the route with a single {id}.
        QTest::newRow("questions: session token, id as one segment")
            << Call([](ApiService &a) { return run(a.getLectureDiscussions(QStringLiteral("12/a"))); })
            << QByteArray("GET") << QStringLiteral("/api/courses/{id}/questions")
            << QByteArray("/api/courses/12%2Fa/questions") << QByteArray() << bare << session;
        // The service is a local of the lambda, so the operation must be run to its end inside the
        // lambda; handing out an unfinished task would leave it with a destroyed service. The
        // lesson id "34" is given as text but expected as the JSON number 34, without quotes.
        QTest::newRow("ask with numeric lesson") << Call([](ApiService &) {
            ApiService a(optest::pageUser());
            return run(a.postLectureQuestion({.courseId = QStringLiteral("12"),
                .title = QStringLiteral("Exposure"),
                .body = QStringLiteral("Why?"),
                .lessonId = QStringLiteral("34")}));
        }) << QByteArray("POST") << QStringLiteral("/api/courses/{id}/questions")
                                                 << QByteArray("/api/courses/12/questions")
                                                 << QByteArray(R"({"title":"Exposure","body":"Why?","lesson_id":34})")
                                                 << post << page;
        // A question's lesson_id is sent only as a number. "intro" does not convert, so the key is
        // dropped and the body holds just title and body, the same as when no lesson is given.
        // Notes treat a text lesson differently, see the row "note with text lesson".
        QTest::newRow("ask with text lesson leaves it out")
            << Call([](ApiService &a) {
                   return run(a.postLectureQuestion({.courseId = QStringLiteral("12"),
                       .title = QStringLiteral("T"),
                       .body = QStringLiteral("B"),
                       .lessonId = QStringLiteral("intro")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/courses/{id}/questions")
            << QByteArray("/api/courses/12/questions") << QByteArray(R"({"title":"T","body":"B"})") << post << session;
        QTest::newRow("ask without lesson") << Call([](ApiService &a) {
            return run(a.postLectureQuestion(
                {.courseId = QStringLiteral("12"), .title = QStringLiteral("T"), .body = QStringLiteral("B")}));
        }) << QByteArray("POST") << QStringLiteral("/api/courses/{id}/questions")
                                            << QByteArray("/api/courses/12/questions")
                                            << QByteArray(R"({"title":"T","body":"B"})") << post << session;
        // A POST without a body must not announce a content type, hence the bare list here. The id
        // also shows escaping: "q 1" becomes q%201.
        QTest::newRow("upvote: no body, no content type") << Call([](ApiService &) {
            ApiService a(optest::pageUser());
            return run(a.upvoteLectureQuestion(QStringLiteral("q 1")));
        }) << QByteArray("POST") << QStringLiteral("/api/questions/{id}/upvote")
                                                          << QByteArray("/api/questions/q%201/upvote") << QByteArray()
                                                          << bare << page;
        QTest::newRow("answer") << Call([](ApiService &) {
            ApiService a(optest::pageUser());
            return run(
                a.answerLectureQuestion({.questionId = QStringLiteral("9"), .body = QStringLiteral("Use a tripod.")}));
        }) << QByteArray("POST") << QStringLiteral("/api/questions/{id}/answers")
                                << QByteArray("/api/questions/9/answers") << QByteArray(R"({"body":"Use a tripod."})")
                                << post << page;
        QTest::newRow("notes read") << Call([](ApiService &) {
            ApiService a(optest::pageUser());
            return run(a.getCourseNotes(QStringLiteral("12")));
        }) << QByteArray("GET") << QStringLiteral("/api/courses/{id}/notes")
                                    << QByteArray("/api/courses/12/notes") << QByteArray() << bare << page;
        // The fraction is cut off, not rounded: 75.9 is sent as 75, where rounding would give 76.
        QTest::newRow("note with numeric lesson, fraction cut")
            << Call([](ApiService &) {
                   ApiService a(optest::pageUser());
                   return run(a.saveCourseNote({.courseId = QStringLiteral("12"),
                       .lessonId = QStringLiteral("34"),
                       .timestampSeconds = 75.9,
                       .noteText = QStringLiteral("Key light")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/courses/{id}/notes") << QByteArray("/api/courses/12/notes")
            << QByteArray(R"({"lesson_id":34,"timestamp_seconds":75,"note_text":"Key light"})") << post << page;
        // For a note, a lesson id that is not a number is kept and sent as text, so "l-a" arrives
        // as "l-a". Dropping it, as the question operation does, would save the note without its
        // lesson. A position of 0 is a real value and is sent too.
        QTest::newRow("note with text lesson")
            << Call([](ApiService &a) {
                   return run(a.saveCourseNote({.courseId = QStringLiteral("12"),
                       .lessonId = QStringLiteral("l-a"),
                       .timestampSeconds = 0,
                       .noteText = QStringLiteral("n")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/courses/{id}/notes") << QByteArray("/api/courses/12/notes")
            << QByteArray(R"({"lesson_id":"l-a","timestamp_seconds":0,"note_text":"n"})") << post << session;
        // NaN has no whole second, so the note is still saved, with position 0, and the call does
        // not fail.
        QTest::newRow("note at NaN seconds sends 0")
            << Call([](ApiService &a) {
                   return run(a.saveCourseNote({.courseId = QStringLiteral("12"),
                       .lessonId = QStringLiteral("3"),
                       .timestampSeconds = kNaN,
                       .noteText = QStringLiteral("n")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/courses/{id}/notes") << QByteArray("/api/courses/12/notes")
            << QByteArray(R"({"lesson_id":3,"timestamp_seconds":0,"note_text":"n"})") << post << session;
        QTest::newRow("chat read") << Call([](ApiService &) {
            ApiService a(optest::pageUser());
            return run(a.getCreatorChat(QStringLiteral("12")));
        }) << QByteArray("GET") << QStringLiteral("/api/courses/{id}/creator-chat")
                                   << QByteArray("/api/courses/12/creator-chat") << QByteArray() << bare << page;
        // The position is cut to whole seconds here as well: 42.7 gives 42.
        QTest::newRow("chat message at a second") << Call([](ApiService &) {
            ApiService a(optest::pageUser());
            return run(a.sendCreatorChatMessage(
                {.courseId = QStringLiteral("12"), .message = QStringLiteral("Hi"), .timestampSeconds = 42.7}));
        }) << QByteArray("POST") << QStringLiteral("/api/courses/{id}/creator-chat")
                                                  << QByteArray("/api/courses/12/creator-chat")
                                                  << QByteArray(R"({"message":"Hi","timestamp_seconds":42})") << post
                                                  << page;
        // Without a position the key timestamp_seconds is absent from the body. An unset position
        // and second 0 are thus different requests, and the next row depends on that difference.
        QTest::newRow("chat message without a second") << Call([](ApiService &a) {
            return run(a.sendCreatorChatMessage({.courseId = QStringLiteral("12"), .message = QStringLiteral("Hi")}));
        }) << QByteArray("POST") << QStringLiteral("/api/courses/{id}/creator-chat")
                                                       << QByteArray("/api/courses/12/creator-chat")
                                                       << QByteArray(R"({"message":"Hi"})") << post << session;
        // An infinite position is still a position that was set, so the key stays in the body with
        // the value 0 and is not left out.
        QTest::newRow("chat message at an infinite second sends 0") << Call([](ApiService &a) {
            return run(a.sendCreatorChatMessage(
                {.courseId = QStringLiteral("12"), .message = QStringLiteral("Hi"), .timestampSeconds = -kInfinity}));
        }) << QByteArray("POST") << QStringLiteral("/api/courses/{id}/creator-chat")
                                                                    << QByteArray("/api/courses/12/creator-chat")
                                                                    << QByteArray(
                                                                           R"({"message":"Hi","timestamp_seconds":0})")
                                                                    << post << session;
        // Spaces around an id are removed before it is tested for being a number: " 34 " is sent
        // as 34. Without the trimming it could end up in the body as text.
        QTest::newRow("stream token, numeric ids") << Call([](ApiService &) {
            ApiService a(optest::pageUser());
            return run(a.getStreamToken({.courseId = QStringLiteral("12"), .lessonId = QStringLiteral(" 34 ")}));
        }) << QByteArray("POST") << QStringLiteral("/api/video/stream-token")
                                                   << QByteArray("/api/video/stream-token")
                                                   << QByteArray(R"({"course_id":12,"lesson_id":34})") << post << page;
        // The stream token request keeps ids that are not numbers and sends them as text, so the
        // type of each id in the body follows its content.
        QTest::newRow("stream token, text ids")
            << Call([](ApiService &a) {
                   return run(a.getStreamToken({.courseId = QStringLiteral("c-1"), .lessonId = QStringLiteral("l-1")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/video/stream-token") << QByteArray("/api/video/stream-token")
            << QByteArray(R"({"course_id":"c-1","lesson_id":"l-1"})") << post << session;
        // Both ids are sent as numbers and 90.5 seconds as 90. There is no row with text ids for
        // this operation, because it then sends no request at all;
        // progressWithoutNumericIdsSendsNothing covers that.
        QTest::newRow("progress") << Call([](ApiService &) {
            ApiService a(optest::pageUser());
            return run(a.updateLessonProgress({.courseId = QStringLiteral("12"),
                .lessonId = QStringLiteral("34"),
                .progressSeconds = 90.5,
                .isCompleted = true}));
        }) << QByteArray("POST") << QStringLiteral("/api/student/progress")
                                  << QByteArray("/api/student/progress")
                                  << QByteArray(
                                         R"({"course_id":12,"lesson_id":34,"progress_seconds":90,"is_completed":true})")
                                  << post << page;
        QTest::newRow("progress at NaN seconds sends 0")
            << Call([](ApiService &a) {
                   return run(a.updateLessonProgress({.courseId = QStringLiteral("12"),
                       .lessonId = QStringLiteral("34"),
                       .progressSeconds = kNaN,
                       .isCompleted = false}));
               })
            << QByteArray("POST") << QStringLiteral("/api/student/progress") << QByteArray("/api/student/progress")
            << QByteArray(R"({"course_id":12,"lesson_id":34,"progress_seconds":0,"is_completed":false})") << post
            << session;
    }

    void requestShape()
    {
        // The workspace mode is passed in capitals and with a trailing space on purpose. The
        // header compared below must read "student", which shows that the mode is trimmed and put
        // in lower case before it is sent.
        optest::checkRequestShape(fx, QStringLiteral("STUDENT "), acceptingBody());
        // A failed comparison inside a helper returns from the helper only, and this function
        // would carry on. Stopping here keeps last() from being asked for a request that may never
        // have been recorded.
        if (QTest::currentTestFailed())
            return;
        const RecordedRequest &r = fx.server->last();
        QCOMPARE(r.header("X-Active-Workspace-Mode"), QByteArray("student"));
    }

    // ----- Accepted statuses and refusal texts ------------------------------------------------

    void statusesAndRefusals_data()
    {
        // The values of a row are, in order, the call, the method, the path, the status and body
        // of the answer, and the expected ending. Unlike the request shape table, the path here is
        // a concrete one and not a pattern, so the ids in the calls below have to agree with the
        // paths: course 1 and question 5.
        optest::statusColumns();

        const Call ask = [](ApiService &a) {
            return run(a.postLectureQuestion(
                {.courseId = QStringLiteral("1"), .title = QStringLiteral("t"), .body = QStringLiteral("b")}));
        };
        const Call upvote = [](ApiService &a) { return run(a.upvoteLectureQuestion(QStringLiteral("5"))); };
        const Call answer = [](ApiService &a) {
            return run(a.answerLectureQuestion({.questionId = QStringLiteral("5"), .body = QStringLiteral("a")}));
        };
        const Call note = [](ApiService &a) {
            return run(a.saveCourseNote({.courseId = QStringLiteral("1"),
                .lessonId = QStringLiteral("2"),
                .timestampSeconds = 3,
                .noteText = QStringLiteral("n")}));
        };
        const Call chat = [](ApiService &a) { return run(a.getCreatorChat(QStringLiteral("1"))); };
        const Call send = [](ApiService &a) {
            return run(a.sendCreatorChatMessage({.courseId = QStringLiteral("1"), .message = QStringLiteral("m")}));
        };
        const Call stream = [](ApiService &a) {
            return run(a.getStreamToken({.courseId = QStringLiteral("1"), .lessonId = QStringLiteral("2")}));
        };
        const QString askPath = QStringLiteral("/api/courses/1/questions");
        const QString upvotePath = QStringLiteral("/api/questions/5/upvote");
        const QString answerPath = QStringLiteral("/api/questions/5/answers");
        const QString notePath = QStringLiteral("/api/courses/1/notes");
        const QString chatPath = QStringLiteral("/api/courses/1/creator-chat");
        const QString streamPath = QStringLiteral("/api/video/stream-token");

        // The question object alone decides: this answer has no success key and is still accepted.
        QTest::newRow("ask 201 with question") << ask << QByteArray("POST") << askPath << 201
                                               << QByteArray(R"({"question":{"id":3}})") << QStringLiteral("ok");
        // The reverse of the row above: success true does not make up for a missing question,
        // since the caller is to receive the question that was created.
        QTest::newRow("ask 200 without question")
            << ask << QByteArray("POST") << askPath << 200 << QByteArray(R"({"success":true})")
            << QStringLiteral("Exception: Failed to post question.");
        // A question that is not an object counts as missing, not as a malformed body, so the
        // ending is a refusal. The server's message is then preferred to the built-in text.
        QTest::newRow("ask 200 question not an object, message")
            << ask << QByteArray("POST") << askPath << 200 << QByteArray(R"({"message":"Slow down","question":"x"})")
            << QStringLiteral("Exception: Slow down");
        // The text is taken from inside the errors object, where each field holds a list, so the
        // user sees the sentence itself and not the JSON around it.
        QTest::newRow("ask 422 errors") << ask << QByteArray("POST") << askPath << 422
                                        << QByteArray(R"({"errors":{"title":["The title is required."]}})")
                                        << QStringLiteral("Exception: The title is required.");
        // The body is the one that passes with 201 above, so only the status can be the reason for
        // the refusal. A status in the 2xx range is not enough by itself.
        QTest::newRow("ask 202 refused") << ask << QByteArray("POST") << askPath << 202
                                         << QByteArray(R"({"question":{"id":3}})")
                                         << QStringLiteral("Exception: Failed to post question.");
        // Posting a question reads the body as JSON even when the status is a refusal, so plain
        // text ends in a parse error and not in the built-in message. Reading the chat behaves
        // differently: "chat 500 without message" gets its built-in text from an equally
        // unreadable body.
        QTest::newRow("ask refusal not JSON: body error")
            << ask << QByteArray("POST") << askPath << 500 << QByteArray("Internal Server Error")
            << QStringLiteral("json-syntax");
        // A 200 can still be a refusal: success false in the body outweighs the status, and the
        // message is passed to the user.
        QTest::newRow("upvote success false with message")
            << upvote << QByteArray("POST") << upvotePath << 200
            << QByteArray(R"({"success":false,"message":"Already upvoted"})")
            << QStringLiteral("Exception: Already upvoted");
        // Upvoting refuses 201 even with success true and a count, while answering a question
        // accepts it, see the next answer row. The accepted statuses belong to each operation and
        // cannot be merged into one shared rule without changing these results.
        QTest::newRow("upvote 201 refused")
            << upvote << QByteArray("POST") << upvotePath << 201 << QByteArray(R"({"success":true,"upvotes":1})")
            << QStringLiteral("Exception: Failed to upvote question.");
        // A count given as text is not converted, although "12" would parse. It ends as a body
        // error, whereas a missing or null count is read as 0, see upvoteCount.
        QTest::newRow("upvotes as text: body error")
            << upvote << QByteArray("POST") << upvotePath << 200 << QByteArray(R"({"success":true,"upvotes":"12"})")
            << QStringLiteral("json-shape");
        QTest::newRow("answer 201 accepted") << answer << QByteArray("POST") << answerPath << 201
                                             << QByteArray(R"({"success":true})") << QStringLiteral("ok");
        QTest::newRow("answer success false")
            << answer << QByteArray("POST") << answerPath << 200 << QByteArray(R"({"success":false})")
            << QStringLiteral("Exception: Failed to post answer.");
        QTest::newRow("note 201 with note") << note << QByteArray("POST") << notePath << 201
                                            << QByteArray(R"({"note":{"id":1}})") << QStringLiteral("ok");
        QTest::newRow("note without note")
            << note << QByteArray("POST") << notePath << 200 << QByteArray(R"({"success":true})")
            << QStringLiteral("Exception: Failed to save lecture note.");
        // The refusal text may also stand under the key error, not just under message or errors.
        QTest::newRow("note refused") << note << QByteArray("POST") << notePath << 403
                                      << QByteArray(R"({"error":"Not enrolled"})")
                                      << QStringLiteral("Exception: Not enrolled");
        // An empty list is valid JSON, so the complaint is about its shape and not its syntax. It
        // differs from an object without a note, which is a refusal with the built-in text.
        QTest::newRow("note success list: body error")
            << note << QByteArray("POST") << notePath << 200 << QByteArray("[]") << QStringLiteral("json-shape");
        QTest::newRow("chat 403 message") << chat << QByteArray("GET") << chatPath << 403
                                          << QByteArray(R"({"message":"Enrol to chat with the instructor"})")
                                          << QStringLiteral("Exception: Enrol to chat with the instructor");
        // The body is no JSON, yet the ending is the chat's built-in text: on a refused status an
        // unreadable body only means that there is no message to show.
        QTest::newRow("chat 500 without message") << chat << QByteArray("GET") << chatPath << 500 << QByteArray("oops")
                                                  << QStringLiteral("Exception: Failed to load creator chat.");
        // The chat is strict about messages of the wrong type on a success. getCourseNotes gives
        // an empty list in the same situation, see notes_data, so the two cannot share one lenient
        // or strict reader.
        QTest::newRow("chat messages not a list: body error")
            << chat << QByteArray("GET") << chatPath << 200 << QByteArray(R"({"messages":"none"})")
            << QStringLiteral("json-shape");
        QTest::newRow("chat answer a list: body error")
            << chat << QByteArray("GET") << chatPath << 200 << QByteArray("[]") << QStringLiteral("json-shape");
        QTest::newRow("chat answer not JSON: body error")
            << chat << QByteArray("GET") << chatPath << 200 << QByteArray("<p>") << QStringLiteral("json-syntax");
        QTest::newRow("send success false")
            << send << QByteArray("POST") << chatPath << 200 << QByteArray(R"({"success":false})")
            << QStringLiteral("Exception: Failed to send message.");
        // Sending a chat message needs 200 exactly: a 201 is refused even though its body says
        // success true.
        QTest::newRow("send 201 refused")
            << send << QByteArray("POST") << chatPath << 201 << QByteArray(R"({"success":true})")
            << QStringLiteral("Exception: Failed to send message.");
        QTest::newRow("stream token 200")
            << stream << QByteArray("POST") << streamPath << 200 << QByteArray(R"({"token":"s","watermark_text":"w"})")
            << QStringLiteral("ok");
        // An empty body on a refusal is no parse error either; it leads to the built-in text.
        QTest::newRow("stream token refused") << stream << QByteArray("POST") << streamPath << 401 << QByteArray()
                                              << QStringLiteral("Exception: Failed to obtain stream token.");
        // The message is shown even though 201 is a success status in HTTP terms, since this
        // operation does not accept it.
        QTest::newRow("stream token 201 refused with message")
            << stream << QByteArray("POST") << streamPath << 201 << QByteArray(R"({"message":"Not yet"})")
            << QStringLiteral("Exception: Not yet");
        // The body is the quoted JSON text "t". It parses, so the ending is json-shape; the same
        // letter without quotes would be a syntax error.
        QTest::newRow("stream token success not an object: body error")
            << stream << QByteArray("POST") << streamPath << 200 << QByteArray("\"t\"") << QStringLiteral("json-shape");
    }

    void statusesAndRefusals() { optest::checkStatus(fx); }

    void transportFailuresAndTimeOutsReachTheCaller_data()
    {
        // The last column is the time limit the operation is expected to have, as text.
        // getLectureDiscussions has no row because it turns such failures into an empty list,
        // which questionsFallBackToEmpty tests with its own stalled and closed servers.
        optest::timeOutColumns();

        QTest::newRow("ask 6 s") << Call([](ApiService &a) {
            return run(a.postLectureQuestion(
                {.courseId = QStringLiteral("1"), .title = QStringLiteral("t"), .body = QStringLiteral("b")}));
        }) << QByteArray("POST") << QStringLiteral("/api/courses/1/questions")
                                 << QStringLiteral("6 s");
        QTest::newRow("upvote 4 s") << Call([](ApiService &a) {
            return run(a.upvoteLectureQuestion(QStringLiteral("5")));
        }) << QByteArray("POST") << QStringLiteral("/api/questions/5/upvote")
                                    << QStringLiteral("4 s");
        QTest::newRow("answer 6 s") << Call([](ApiService &a) {
            return run(a.answerLectureQuestion({.questionId = QStringLiteral("5"), .body = QStringLiteral("a")}));
        }) << QByteArray("POST") << QStringLiteral("/api/questions/5/answers")
                                    << QStringLiteral("6 s");
        // Reading notes hides refused statuses behind an empty list, but it does not hide a
        // time-out or a broken connection, which is why it appears in this table.
        QTest::newRow("notes 5 s") << Call([](ApiService &a) { return run(a.getCourseNotes(QStringLiteral("1"))); })
                                   << QByteArray("GET") << QStringLiteral("/api/courses/1/notes")
                                   << QStringLiteral("5 s");
        QTest::newRow("note 5 s") << Call([](ApiService &a) {
            return run(a.saveCourseNote({.courseId = QStringLiteral("1"),
                .lessonId = QStringLiteral("2"),
                .timestampSeconds = 3,
                .noteText = QStringLiteral("n")}));
        }) << QByteArray("POST") << QStringLiteral("/api/courses/1/notes")
                                  << QStringLiteral("5 s");
        QTest::newRow("chat 5 s") << Call([](ApiService &a) { return run(a.getCreatorChat(QStringLiteral("1"))); })
                                  << QByteArray("GET") << QStringLiteral("/api/courses/1/creator-chat")
                                  << QStringLiteral("5 s");
        QTest::newRow("send 6 s") << Call([](ApiService &a) {
            return run(a.sendCreatorChatMessage({.courseId = QStringLiteral("1"), .message = QStringLiteral("m")}));
        }) << QByteArray("POST") << QStringLiteral("/api/courses/1/creator-chat")
                                  << QStringLiteral("6 s");
        QTest::newRow("stream token 5 s") << Call([](ApiService &a) {
            return run(a.getStreamToken({.courseId = QStringLiteral("1"), .lessonId = QStringLiteral("2")}));
        }) << QByteArray("POST") << QStringLiteral("/api/video/stream-token")
                                          << QStringLiteral("5 s");
        // Progress ignores the status of the answer, see progressIgnoresTheStatus, yet a request
        // that gets no answer is still reported to the caller.
        QTest::newRow("progress 5 s") << Call([](ApiService &a) {
            return run(a.updateLessonProgress({.courseId = QStringLiteral("1"),
                .lessonId = QStringLiteral("2"),
                .progressSeconds = 10,
                .isCompleted = false}));
        }) << QByteArray("POST") << QStringLiteral("/api/student/progress")
                                      << QStringLiteral("5 s");
    }

    void transportFailuresAndTimeOutsReachTheCaller() { optest::checkTimeOutAndTransportFailure(fx); }

    // ----- Results -----------------------------------------------------------------------------

    void upvoteCount_data()
    {
        // Covers the counts that are accepted. The number is cut to a whole one, so 12.9 gives 12
        // and not 13, and a missing or null count gives 0 without failing the upvote, because
        // success true has already confirmed it.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("upvotes");
        QTest::newRow("fraction cut off") << QByteArray(R"({"success":true,"upvotes":12.9})") << qint64(12);
        QTest::newRow("whole") << QByteArray(R"({"success":true,"upvotes":7})") << qint64(7);
        QTest::newRow("missing") << QByteArray(R"({"success":true})") << qint64(0);
        QTest::newRow("null") << QByteArray(R"({"success":true,"upvotes":null})") << qint64(0);
    }

    void upvoteCount()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, upvotes);
        fx.server->on("POST", "/api/questions/{id}/upvote").reply(200, reply, "application/json");
        ApiService api;
        QCOMPARE(testsupport::await(api.upvoteLectureQuestion(QStringLiteral("1"))), upvotes);
    }

    // Checks that the models are filled from the nested question and note objects of the answers.
    // Neither answer has a success key, so it must not be required.
    void postedQuestionAndNoteAreRead()
    {
        fx.server->on("POST", "/api/courses/{id}/questions")
            .reply(
                201, Json{{"question", Json{{"id", 31}, {"title", "Lens?"}, {"body", "Which lens?"}, {"upvotes", 0}}}});
        fx.server->on("POST", "/api/courses/{id}/notes")
            .reply(200, Json{{"note", Json{{"id", 8}, {"timestamp_seconds", 75}, {"note_text", "Rim light"}}}});
        ApiService api;
        const QaDiscussionModel question = testsupport::await(api.postLectureQuestion({.courseId = QStringLiteral("1"),
            .title = QStringLiteral("Lens?"),
            .body = QStringLiteral("Which lens?")}));
        // The server sends ids as numbers, but the models hold them as text: 31 is read as "31",
        // and the note's 8 as "8".
        QCOMPARE(question.id(), QStringLiteral("31"));
        QCOMPARE(question.title(), QStringLiteral("Lens?"));
        const LectureNoteModel note = testsupport::await(api.saveCourseNote({.courseId = QStringLiteral("1"),
            .lessonId = QStringLiteral("2"),
            .timestampSeconds = 75,
            .noteText = QStringLiteral("Rim light")}));
        QCOMPARE(note.id(), QStringLiteral("8"));
        QCOMPARE(note.seconds(), qint64(75));
        QCOMPARE(note.noteText(), QStringLiteral("Rim light"));
    }

    void sentChatMessages_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("student only") << QByteArray(R"({"success":true,"student_message":{"message":"Q"}})")
                                      << QStringList{QStringLiteral("Q")};
        // The reply stands before the question in the JSON, but the result must list the question
        // first. The order comes from the operation, not from the order of keys in the answer;
        // taking them as they come would show the answer above the question.
        QTest::newRow("both, student first")
            << QByteArray(R"({"success":true,"instructor_reply":{"message":"A"},"student_message":{"message":"Q"}})")
            << QStringList{QStringLiteral("Q"), QStringLiteral("A")};
        // A student_message that is plain text and not an object is skipped. It neither becomes a
        // message nor spoils the reply next to it.
        QTest::newRow("reply only")
            << QByteArray(R"({"success":true,"student_message":"Q","instructor_reply":{"message":"A"}})")
            << QStringList{QStringLiteral("A")};
        // An accepted answer with no message in it gives an empty list and is not an error, unlike
        // posting a question, where the created object is required.
        QTest::newRow("none") << QByteArray(R"({"success":true})") << QStringList{};
    }

    void sentChatMessages()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, messages);
        fx.server->on("POST", "/api/courses/{id}/creator-chat").reply(200, reply, "application/json");
        ApiService api;
        const auto sent = testsupport::await(
            api.sendCreatorChatMessage({.courseId = QStringLiteral("1"), .message = QStringLiteral("Q")}));
        QStringList texts;
        for (const ChatMessageModel &m : sent)
            texts.append(m.message());
        QCOMPARE(texts, messages);
    }

    void creatorChat_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("instructor"); // JSON of the instructor, empty for none
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("name"); // the instructor's name and bio as read ("<none>")
        QTest::addColumn<QString>("bio");

        // The number 3 in the list is skipped and the messages around it are kept in their order.
        // The last entry has its words under text and not under message, and both keys are read.
        QTest::newRow("instructor and messages")
            << QByteArray(R"({"instructor":{"name":"Rami"},"messages":[{"message":"Hi"},3,{"text":"Yes"}]})")
            << QByteArray(R"({"name":"Rami"})") << QStringList{QStringLiteral("Hi"), QStringLiteral("Yes")}
            << QStringLiteral("Rami") << QStringLiteral("<none>");
        // The instructor is kept as it was received, even as plain text, so its JSON form includes
        // the quotes. Name and bio can only come from an object, so both stay unset here.
        QTest::newRow("no messages keeps instructor")
            << QByteArray(R"({"instructor":"Rami"})") << QByteArray("\"Rami\"") << QStringList{}
            << QStringLiteral("<none>") << QStringLiteral("<none>");
        // Null counts as absent for both keys: no instructor and an empty list. That is more
        // lenient than messages given as text, which is a body error in statusesAndRefusals.
        QTest::newRow("null messages and instructor")
            << QByteArray(R"({"instructor":null,"messages":null})") << QByteArray() << QStringList{}
            << QStringLiteral("<none>") << QStringLiteral("<none>");
        // A number is accepted as a name and turned into text, so 7 is read as "7". The null title
        // remains in the kept JSON, since the instructor is passed on unchanged.
        QTest::newRow("name as a number, bio, null skipped")
            << QByteArray(R"({"instructor":{"name":7,"bio":"Editor","title":null}})")
            << QByteArray(R"({"name":7,"bio":"Editor","title":null})") << QStringList{} << QStringLiteral("7")
            << QStringLiteral("Editor");
    }

    void creatorChat()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, instructor);
        QFETCH(QStringList, messages);
        fx.server->on("GET", "/api/courses/{id}/creator-chat").reply(200, reply, "application/json");
        ApiService api;
        const ApiService::CreatorChat chat = testsupport::await(api.getCreatorChat(QStringLiteral("1")));
        // The pointer-like check comes first because an absent instructor must not be
        // dereferenced. Comparing the dumped JSON covers objects and plain text with one column,
        // and an empty column stands for no instructor.
        QCOMPARE(chat.instructor ? jsonread::dump(*chat.instructor) : QByteArray(), instructor);
        QFETCH(QString, name);
        QFETCH(QString, bio);
        QCOMPARE(chat.instructorName.value_or(QStringLiteral("<none>")), name);
        QCOMPARE(chat.instructorBio.value_or(QStringLiteral("<none>")), bio);
        QStringList texts;
        for (const ChatMessageModel &m : chat.messages)
            texts.append(m.message());
        QCOMPARE(texts, messages);
    }

    // The answer reaches the caller whole, including expires_in. The expected text also relies on
    // Json keeping keys in the order they were added: sorted by name, expires_in would come first
    // and the comparison would fail.
    void streamTokenIsPassedOn()
    {
        fx.server->on("POST", "/api/video/stream-token")
            .reply(200, Json{{"token", "s-1"}, {"watermark_text", "Lina #VQ-7"}, {"expires_in", 300}});
        ApiService api;
        const Json answer =
            testsupport::await(api.getStreamToken({.courseId = QStringLiteral("1"), .lessonId = QStringLiteral("2")}));
        QCOMPARE(
            jsonread::dump(answer), QByteArray(R"({"token":"s-1","watermark_text":"Lina #VQ-7","expires_in":300})"));
    }

    // ----- Fallbacks ---------------------------------------------------------------------------

    void emptyCourseIdSendsNothing()
    {
        ApiService api;
        QVERIFY(testsupport::await(api.getLectureDiscussions(QString())).empty());
        QVERIFY(testsupport::await(api.getCourseNotes(QString())).empty());
        const ApiService::CreatorChat chat = testsupport::await(api.getCreatorChat(QString()));
        QVERIFY(!chat.instructor);
        QVERIFY(chat.messages.empty());
        QVERIFY(fx.server->requests().isEmpty());
    }

    // The text "x" between the questions is skipped, and the rest keep the server's order: id 2
    // comes before id 1, so sorting by id would fail here.
    void questionsAreRead()
    {
        fx.server->on("GET", "/api/courses/{id}/questions")
            .reply(200,
                Json{{"questions",
                    Json::array({Json{{"id", 2}, {"title", "B"}}, "x", Json{{"id", 1}, {"title", "A"}}})}});
        ApiService api;
        const auto questions = testsupport::await(api.getLectureDiscussions(QStringLiteral("1")));
        // The size is compared before the elements are read. QCOMPARE leaves the function on a
        // mismatch, so the indexing below cannot run past the end.
        QCOMPARE(questions.size(), size_t(2));
        QCOMPARE(questions[0].title(), QStringLiteral("B"));
        QCOMPARE(questions[1].title(), QStringLiteral("A"));
    }

    void questionsFallBackToEmpty_data()
    {
        // An empty failure column means a normal answer with the given status and body. The words
        // stall and closed choose a server that stays silent or is shut down, and the status and
        // body of those rows play no part in the result.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure");
        // The refused answer holds one question object on purpose. If the status were not checked,
        // the list would have one entry and the row would fail.
        QTest::newRow("refused") << 500 << QByteArray(R"({"questions":[{}]})") << QString();
        QTest::newRow("not a list") << 200 << QByteArray(R"({"questions":{}})") << QString();
        QTest::newRow("answer a list") << 200 << QByteArray("[{}]") << QString();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << QString();
        QTest::newRow("stalled") << 200 << QByteArray() << QStringLiteral("stall");
        QTest::newRow("unreachable") << 200 << QByteArray() << QStringLiteral("closed");
    }

    void questionsFallBackToEmpty()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        // The scale shortens the time limits so the stalled row does not wait for the full one. It
        // has to be set before the operation starts.
        ApiTimeouts::setScale(0.01);
        if (failure == QLatin1String("stall"))
            fx.server->on("GET", "/api/courses/{id}/questions").stall();
        else
            fx.server->on("GET", "/api/courses/{id}/questions").reply(status, reply, "application/json");
        // Closing after the route is registered makes the connection itself fail, which is a
        // different case from a route that never answers.
        if (failure == QLatin1String("closed"))
            fx.server->close();
        ApiService api;
        QVERIFY(testsupport::await(api.getLectureDiscussions(QStringLiteral("1"))).empty());
    }

    void notes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expected"); // outcome
        QTest::addColumn<int>("count");
        // The null entry is dropped, while the note without a text is kept, so three entries give
        // a count of 2.
        QTest::newRow("read") << 200 << QByteArray(R"({"notes":[{"id":1,"note_text":"a"},null,{"id":2}]})")
                              << QStringLiteral("ok") << 2;
        QTest::newRow("404 gives empty") << 404 << QByteArray(R"({"message":"no"})") << QStringLiteral("ok") << 0;
        QTest::newRow("refusal not JSON gives empty") << 500 << QByteArray("<html>") << QStringLiteral("ok") << 0;
        QTest::newRow("notes not a list gives empty")
            << 200 << QByteArray(R"({"notes":"x"})") << QStringLiteral("ok") << 0;
        QTest::newRow("answer a list gives empty") << 200 << QByteArray("[]") << QStringLiteral("ok") << 0;
        // Only a success that cannot be parsed is thrown. The same HTML with status 500 gives an
        // empty list two cases earlier, so the status has to be looked at before the body is
        // parsed.
        QTest::newRow("success not JSON is thrown")
            << 200 << QByteArray("<html>") << QStringLiteral("json-syntax") << 0;
    }

    void notes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);
        QFETCH(int, count);
        fx.server->on("GET", "/api/courses/{id}/notes").reply(status, reply, "application/json");
        ApiService api;
        std::vector<LectureNoteModel> notes;
        // getCourseNotes returns the notes, while run reports only the error, so a small coroutine
        // carries the result out through a reference. It takes api and notes as parameters, not as
        // captures: captures live in the lambda object and not in the coroutine's own frame. Both
        // are locals of this function and outlive the run.
        const auto error = run([](ApiService &a, std::vector<LectureNoteModel> &out) -> QCoro::Task<void> {
            out = co_await a.getCourseNotes(QStringLiteral("1"));
        }(api, notes));
        QCOMPARE(outcome(error), expected);
        // In the row that throws, the assignment inside the coroutine is never reached, so notes
        // stays empty and the expected count is 0.
        QCOMPARE(int(notes.size()), count);
    }

    // ----- Progress ----------------------------------------------------------------------------

    void progressWithoutNumericIdsSendsNothing_data()
    {
        // Each row has at least one id that is not a whole number. "1.5" shows that being numeric
        // is not enough, since cutting it to 1 would record progress for another course.
        QTest::addColumn<QString>("courseId");
        QTest::addColumn<QString>("lessonId");
        QTest::newRow("text course") << QStringLiteral("web-1") << QStringLiteral("2");
        QTest::newRow("text lesson") << QStringLiteral("1") << QStringLiteral("intro");
        QTest::newRow("fraction") << QStringLiteral("1.5") << QStringLiteral("2");
        QTest::newRow("empty") << QString() << QStringLiteral("2");
    }

    void progressWithoutNumericIdsSendsNothing()
    {
        QFETCH(QString, courseId);
        QFETCH(QString, lessonId);
        // The route is there so that a request sent by mistake would be answered normally. The
        // ending would then still be "ok", and only the request log below can reveal it.
        fx.server->on("POST", "/api/student/progress").reply(200);
        ApiService api;
        // Skipping is silent: the caller sees the same ending as after a stored progress and gets
        // no hint that nothing was sent.
        QCOMPARE(outcome(run(api.updateLessonProgress(
                     {.courseId = courseId, .lessonId = lessonId, .progressSeconds = 10, .isCompleted = false}))),
            QStringLiteral("ok"));
        QVERIFY(fx.server->requests().isEmpty());
    }

    void progressIgnoresTheStatus_data()
    {
        // The HTML body shows that the answer is not parsed either, or the first row would end in
        // json-syntax.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("500") << 500 << QByteArray("<html>");
        QTest::newRow("401") << 401 << QByteArray(R"({"message":"no"})");
        QTest::newRow("204 empty") << 204 << QByteArray();
    }

    void progressIgnoresTheStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        fx.server->on("POST", "/api/student/progress").reply(status, reply, "text/html");
        ApiService api;
        QCOMPARE(outcome(run(api.updateLessonProgress({.courseId = QStringLiteral("1"),
                     .lessonId = QStringLiteral("2"),
                     .progressSeconds = 30,
                     .isCompleted = true}))),
            QStringLiteral("ok"));
        // Exactly one request proves two things: the operation did not skip sending, as it does
        // for ids that are not numbers, and it did not try again after a 500 or 401.
        QCOMPARE(fx.server->requests().size(), 1);
    }
};

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the generated .moc file
// must be included after it. Without that include the class has no meta-object code, and Qt Test
// finds its slots through the meta-object.
ORVANA_GUILESS_TEST(ApiLectureTest)
#include "tst_api_lecture.moc"
