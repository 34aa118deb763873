// Instructor operations against the fake academy server: request shapes, token rules, accepted
// statuses and refusal texts of the studio reads and simple requests, the fallbacks of the two
// reads that never fail, and the bodies and refusals of the course check, publication and update.

#include "data/models/category_model.h"
#include "data/models/certification_config_model.h"
#include "data/models/course_model.h"
#include "data/models/json_read.h"
#include "data/services/api_request.h"
#include "data/services/api_service_instructor.h"
#include "data/services/api_timeouts.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>
#include <map>

using namespace testsupport;

namespace {

// Every operation's result as JSON, so one table can drive them all.
using Call = std::function<QCoro::Task<Json>(ApiService &)>;

// Turns a list result into the texts of its items, in order. Conversations are read through
// lastMessage, and any other item type must offer message or the template does not compile. As in
// the overloads below, the task is taken by value and so lives in the coroutine's own frame, which
// lets the table's lambdas return the call directly without awaiting anything.
template <typename T>
QCoro::Task<Json> asJson(QCoro::Task<std::vector<T>> task)
{
    const auto items = co_await std::move(task);
    Json list = Json::array();
    for (const auto &item : items) {
        if constexpr (std::is_same_v<T, ChatConversationModel>)
            list.push_back(item.lastMessage().toStdString());
        else
            list.push_back(item.message().toStdString());
    }
    co_return list;
}

// The studio's records: one fact of each stands for the answer.
QCoro::Task<Json> asJson(QCoro::Task<InstructorStats> task)
{
    // Reading one field is enough for the table, which asks only whether the operation succeeds
    // and what it sent. The value says whether the answer held a courses entry.
    const InstructorStats stats = co_await std::move(task);
    co_return Json(stats.fields().courses.isPresent());
}

QCoro::Task<Json> asJson(QCoro::Task<InstructorAnalytics> task)
{
    // An answer of unexpected shape is recorded in the result instead of thrown, so the JSON value
    // here tells whether that happened.
    const InstructorAnalytics analytics = co_await std::move(task);
    co_return Json(analytics.fields().shapeError.has_value());
}

QCoro::Task<Json> asJson(QCoro::Task<void> task)
{
    // There is no value to pass on, so success becomes a JSON null. A failure still leaves as an
    // exception through the await.
    co_await std::move(task);
    co_return Json();
}

QCoro::Task<Json> asJson(QCoro::Task<InstructorCourseDetail> task)
{
    const InstructorCourseDetail detail = co_await std::move(task);
    // A course without a title becomes an empty string, so a sparse answer does not make the
    // conversion itself fail.
    co_return Json(detail.title().value_or(QString()).toStdString());
}

QCoro::Task<Json> asJson(QCoro::Task<PayoutReceipt> task)
{
    const PayoutReceipt receipt = co_await std::move(task);
    // The receipt's message is optional. Its absence is kept as null, which stays distinct from an
    // empty message.
    co_return receipt.message() ? Json(receipt.message()->toStdString()) : Json();
}

QCoro::Task<Json> asJson(QCoro::Task<ChatMessageModel> task)
{
    const ChatMessageModel message = co_await std::move(task);
    co_return Json(message.message().toStdString());
}

// Maps the names used in the op column to the operations, so the data rows can stay plain strings.
// The test looks names up with at, which throws for an unknown one instead of quietly adding an
// empty function. The arguments are fixed here and reappear in the rows: the id "c/1" as c%2F1,
// the course number 42 and the conversation 7 in their paths.
const std::map<QString, Call> &calls()
{
    static const std::map<QString, Call> table = {
        {"analytics", [](ApiService &api) { return asJson(api.getInstructorAnalytics()); }},
        {"stats", [](ApiService &api) { return asJson(api.getInstructorStats()); }},
        {"courseDetail",
            [](ApiService &api) { return asJson(api.getInstructorCourseDetail(QStringLiteral("c/1"))); }},
        {"resubmit", [](ApiService &api) { return asJson(api.resubmitInstructorCourse(42)); }},
        {"payout",
            [](ApiService &api) {
                return asJson(api.requestPayout({.amount = 12.5,
                    .payoutMethod = QStringLiteral("bank"),
                    .paymentDetails = QStringLiteral("IBAN 1")}));
            }},
        {"conversations", [](ApiService &api) { return asJson(api.getChatConversations()); }},
        {"messages", [](ApiService &api) { return asJson(api.getConversationMessages(QStringLiteral("7"))); }},
        {"send", [](ApiService &api) { return asJson(api.sendConversationMessage(7, QStringLiteral("Hello"))); }},
    };
    return table;
}

// An answer every operation accepts.
Json universalAnswer()
{
    Json message = Json::object();
    message["message"] = "hi";
    Json data = Json::array();
    // The list mixes an object with a bare number. The chat reads must keep the first and skip the
    // second, so this answer yields one item and not two.
    data.push_back(Json{{"message", "a"}});
    data.push_back(5);
    Json body = Json::object();
    body["success"] = true;
    body["data"] = data;
    // At the top level the message is an object, which is what sending a chat message reads back
    // as the new message. Operations that look for a text there must put up with the object.
    body["message"] = message;
    return body;
}

// A draft with the optional parts filled in, so that each body carries its longest set of keys.
// The padded strings and the exam are there to make trimming and counting visible.
ApiService::CourseDraft fullDraft()
{
    ApiService::CourseDraft draft;
    draft.title = QStringLiteral("Rust");
    draft.price = 50.0;
    // The id is a number and must arrive as the number 3. The category name set next to it is then
    // not used as the category.
    draft.categoryId = Json(3);
    draft.categoryName = QStringLiteral("Programming");
    // The surrounding spaces are input for the trimming check: the body must hold "Systems". The
    // thumbnail below is padded for the same reason.
    draft.customCategory = QStringLiteral("  Systems ");
    draft.level = QStringLiteral("beginner");
    draft.description = QStringLiteral("About");
    draft.thumbnail = QStringLiteral(" https://x/t.png ");
    draft.previewVideo = QStringLiteral("https://x/p.mp4");
    draft.programType = QStringLiteral("course");
    draft.curriculum = Json::array({Json{{"title", "M1"}, {"order", 1}, {"lessons", Json::array()}}});
    // An empty list is still a list, so the full bodies of creation and update contain the
    // resources key. A draft that leaves it unset is treated differently, as the minimal rows
    // show.
    draft.resources = Json::array();
    draft.hasCertificate = true;
    // Two empty questions are enough, since the course check sends only their number. They count
    // because the draft asks for a certificate as well.
    draft.exam = Json{{"title", "Final"}, {"questions", Json::array({Json::object(), Json::object()})}};
    return draft;
}

} // namespace

class ApiInstructorTest : public QObject {
    Q_OBJECT

    ApiTestFixture fx;

    // The using-declaration opens a member that tests cannot reach on ApiService itself. It is
    // needed to put an entry in the course cache and to see whether it is still there after a
    // publication.
    struct Probe : ApiService {
        using ApiService::m_instance;
    };

private slots:
    void init()
    {
        fx.start();
        ApiService::setSessionToken(QStringLiteral("sess"));
        // The spaces and the capital letter are deliberate: the requests must carry "instructor",
        // so the mode has to be trimmed and lowercased before it goes into the header.
        ApiService::setActiveWorkspaceMode(QStringLiteral(" Instructor "));
    }

    void cleanup() { fx.stop(); }

    void operations_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("rawPath");
        // The client acts for a user whose token is "page" while the session's is "sess", so each
        // row shows which of the two its operation sends.
        QTest::addColumn<QByteArray>("token");     // the bearer token sent
        QTest::addColumn<QStringList>("bodyKeys"); // empty: no JSON body
        QTest::addColumn<QList<int>>("accepted");
        QTest::addColumn<int>("refusedStatus");
        QTest::addColumn<QByteArray>("refusedBody");
        QTest::addColumn<QString>("refusal");

        const QByteArray empty = "{}";
        // A text sent by the server takes the place of the built-in one. Rows that answer with the
        // empty object show the built-in text instead.
        const QByteArray withMessage = "{\"message\":\"Not yours\"}";
        QTest::newRow("analytics") << "analytics" << QByteArray("GET") << QByteArray("/api/instructor/analytics")
                                   << QByteArray("sess") << QStringList{} << QList<int>{200} << 500 << empty
                                   << "Failed to load instructor analytics.";
        QTest::newRow("stats") << "stats" << QByteArray("GET") << QByteArray("/api/instructor/stats")
                               << QByteArray("page") << QStringList{} << QList<int>{200} << 403 << withMessage
                               << "Not yours";
        // The slash in the id "c/1" must be encoded as %2F so that the id stays one path segment.
        // Left as it is, it would address a different route.
        QTest::newRow("course detail") << "courseDetail" << QByteArray("GET")
                                       << QByteArray("/api/instructor/courses/c%2F1") << QByteArray("sess")
                                       << QStringList{} << QList<int>{200} << 404 << empty
                                       << "Failed to load course details for editing (HTTP 404).";
        // Resubmission takes 200 and nothing else, so 201 serves as the refused status here,
        // although the payout and send rows accept it.
        QTest::newRow("resubmit") << "resubmit" << QByteArray("POST")
                                  << QByteArray("/api/instructor/courses/42/resubmit") << QByteArray("sess")
                                  << QStringList{} << QList<int>{200} << 201 << empty
                                  << "Failed to resubmit course for review.";
        QTest::newRow("payout") << "payout" << QByteArray("POST") << QByteArray("/api/instructor/payout-request")
                                << QByteArray("page") << QStringList{"amount", "payout_method", "payment_details"}
                                << QList<int>{200, 201} << 422 << empty << "Payout request failed (HTTP 422).";
        QTest::newRow("conversations") << "conversations" << QByteArray("GET") << QByteArray("/api/chat/conversations")
                                       << QByteArray("page") << QStringList{} << QList<int>{200} << 500 << empty
                                       << "Failed to load conversations.";
        // The refusal text comes from the errors object. The list under "a" is empty and is passed
        // over, and the first entry under "b" is used, which gives "Closed"; the "x" after it is
        // ignored.
        QTest::newRow("messages") << "messages" << QByteArray("GET") << QByteArray("/api/chat/messages/7")
                                  << QByteArray("page") << QStringList{} << QList<int>{200} << 500
                                  << QByteArray("{\"errors\":{\"a\":[],\"b\":[\"Closed\",\"x\"]}}") << "Closed";
        // The refused answer has an accepted status and even reports success, but it has no
        // message object. Without one there is no sent message to return, so the operation fails
        // with its own text.
        QTest::newRow("send") << "send" << QByteArray("POST") << QByteArray("/api/chat/messages") << QByteArray("page")
                              << QStringList{"conversation_id", "message"} << QList<int>{200, 201} << 200
                              << QByteArray("{\"success\":true}") << "Failed to send reply.";
    }

    void operations()
    {
        QFETCH(QString, op);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, rawPath);
        QFETCH(QByteArray, token);
        QFETCH(QStringList, bodyKeys);
        QFETCH(QList<int>, accepted);
        QFETCH(int, refusedStatus);
        QFETCH(QByteArray, refusedBody);
        QFETCH(QString, refusal);
        const Call &call = calls().at(op);
        // A client made for a page's user: the rows say which requests still carry the session.
        ApiService api(userWithToken(QStringLiteral("page")));

        for (int status : accepted) {
            // The loop runs once for each accepted status with the same client. Clearing the
            // record first lets the count of one request below apply to this round alone.
            fx.server->clearRequests();
            // The literal route, or the {id} route for a path with an encoded "/".
            fx.server->on("*", QString::fromLatin1(rawPath)).reply(status, universalAnswer());
            // Setting a route again has to replace its earlier answer: the second status of a row,
            // and the refusal after the loop, both depend on it.
            fx.server->on("*", QStringLiteral("/api/instructor/courses/{id}")).reply(status, universalAnswer());
            const auto error = awaitError(call(api));
            // Prints the text of an unexpected error, which a bare check of the pointer would
            // hide.
            QVERIFY2(!error, qPrintable(errorText(error)));
            QCOMPARE(fx.server->requests().size(), 1);
            const RecordedRequest &r = fx.server->last();
            QCOMPARE(r.method, method);
            QCOMPARE(r.rawPath, rawPath);
            QCOMPARE(r.header("Authorization"), "Bearer " + token);
            QCOMPARE(r.header("Accept"), QByteArray("application/json"));
            QCOMPARE(r.header("X-Active-Workspace-Mode"), QByteArray("instructor"));
            // For the rows without a body the expected list is empty, so this also proves that
            // those requests, the resubmission POST among them, send no JSON keys.
            QCOMPARE(r.jsonKeys(), bodyKeys);
            if (method == "POST")
                QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        }

        // Both routes now refuse, again including the {id} pattern for the encoded path. If that
        // one were left out, the course detail row could still meet the earlier success answer.
        fx.server->on("*", QStringLiteral("/api/instructor/courses/{id}"))
            .reply(refusedStatus, refusedBody, "application/json");
        fx.server->on("*", QString::fromLatin1(rawPath)).reply(refusedStatus, refusedBody, "application/json");
        // The rows hold the bare text, and the prefix that errorText gives for an ApiException is
        // added here once for all of them.
        QCOMPARE(errorText(awaitError(call(api))), QStringLiteral("Exception: ") + refusal);
    }

    void bodiesAndResults()
    {
        // No user is given, so the requests of this test fall back to the session's token, while
        // the table above sends "page" for the same payout.
        ApiService api;
        fx.server->on("POST", "/api/instructor/payout-request").reply(201, Json{{"message", "Queued."}});
        QCOMPARE(await(api.requestPayout({.amount = 12.5, .payoutMethod = "bank", .paymentDetails = "IBAN 1"}))
                     .message(),
            std::optional<QString>("Queued."));
        // The body is dereferenced without a check, so this relies on the payout having sent JSON.
        // The copy stays usable when later requests are recorded.
        const Json payout = *fx.server->last().json();
        QVERIFY(payout["amount"] == 12.5 && payout["payout_method"] == "bank" && payout["payment_details"] == "IBAN 1");
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer sess")); // no page token: session

        fx.server->on("GET", "/api/chat/conversations").reply(200, universalAnswer());
        // The answer's data holds one object and the number 5. Only the object becomes a
        // conversation, and the number is dropped without an error.
        const auto conversations = await(api.getChatConversations());
        QCOMPARE(conversations.size(), size_t(1)); // only the object elements
        fx.server->on("GET", "/api/chat/messages/{id}").reply(200, universalAnswer());
        const auto messages = await(api.getConversationMessages("7"));
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].message(), QStringLiteral("a"));

        fx.server->on("POST", "/api/chat/messages").reply(201, universalAnswer());
        // The reply's message object is turned into the model, so its text "hi" comes back and not
        // the "Hello" that was sent.
        QCOMPARE(await(api.sendConversationMessage(7, "Hello")).message(), QStringLiteral("hi"));
        const Json sent = *fx.server->last().json();
        // The type is checked as well as the value, because a conversation id sent as the string
        // "7" would be a different body.
        QVERIFY(sent["conversation_id"].is_number_integer() && sent["conversation_id"] == 7);
    }

    void listShapes()
    {
        ApiService api;
        // A null list and, in the next answer, a missing one both mean that there is nothing to
        // show. They give an empty result and no error.
        fx.server->on("GET", "/api/chat/conversations").reply(200, Json{{"data", nullptr}});
        QVERIFY(await(api.getChatConversations()).empty());
        fx.server->on("GET", "/api/chat/conversations").reply(200, Json::object());
        QVERIFY(await(api.getChatConversations()).empty());
        // A value of another type in place of the list is a malformed answer and must be reported,
        // or a broken server would look like an empty inbox.
        fx.server->on("GET", "/api/chat/conversations").reply(200, Json{{"data", "x"}});
        QVERIFY(isA<ApiJsonShapeError>(awaitError(api.getChatConversations())));
        // The JSON is valid here but is a list where an object is expected, so this has to be the
        // shape error and not the syntax error tested below.
        fx.server->on("GET", "/api/chat/messages/{id}").reply(200, QByteArray("[]"), "application/json");
        QVERIFY(isA<ApiJsonShapeError>(awaitError(api.getConversationMessages("1"))));
        // Decode first: a refusal that is not JSON is the body error, not the fallback.
        fx.server->on("POST", "/api/instructor/payout-request").reply(500, QByteArray("<html>"), "text/html");
        QVERIFY(isA<ApiJsonSyntaxError>(
            awaitError(api.requestPayout({.amount = 1, .payoutMethod = "m", .paymentDetails = "d"}))));
    }

    void readsThatNeverFail()
    {
        ApiService api;
        Json categories = Json::object();
        // The bare 2 between the objects is skipped, which leaves two categories. The second is
        // the one with id 3, and its numeric id is read as the text "3".
        categories["data"] = Json::array({Json{{"id", 1}}, 2, Json{{"id", 3}}});
        fx.server->on("GET", "/api/categories").reply(200, categories);
        const auto list = await(api.getCategories());
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[1].id(), std::optional<QString>(QStringLiteral("3")));
        const RecordedRequest &r = fx.server->last();
        // The session token and the workspace mode are set before each test, so their absence here
        // shows that this public read leaves them out. The names are looked up in lower case.
        QCOMPARE(r.headerNames().contains("authorization"), false);
        QCOMPARE(r.headerNames().contains("x-active-workspace-mode"), false);
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));

        // The body is the same usable one as before and only the status differs. The list must
        // come back empty, so the status is judged before the data.
        fx.server->on("GET", "/api/categories").reply(500, categories);
        QVERIFY(await(api.getCategories()).empty());
        fx.server->on("GET", "/api/categories").reply(200, Json{{"data", "x"}});
        QVERIFY(await(api.getCategories()).empty());

        fx.server->on("GET", "/api/courses/certification-config").reply(200, Json{{"min_exam_questions", 5}});
        QCOMPARE(await(api.getCertificationConfig()).minExamQuestions(), std::optional<qint64>(5));
        QVERIFY(!fx.server->last().hasHeader("X-Active-Workspace-Mode"));
        // A list in place of the configuration object does not raise an error. The minimum then
        // falls back to 20, in contrast to the 5 read from the answer above.
        fx.server->on("GET", "/api/courses/certification-config").reply(200, QByteArray("[1]"), "application/json");
        QCOMPARE(await(api.getCertificationConfig()).minimumOrFallback(), 20);

        // The limits have to be scaled down before the stalled route is asked, or the test would
        // sit through the full waiting time. Running out of time must give an empty list like any
        // other failure.
        ApiTimeouts::setScale(0.02);
        fx.server->on("GET", "/api/categories").stall();
        QVERIFY(await(api.getCategories()).empty());
        // Closing the server comes last, as no route can answer afterwards. It replaces the
        // timeout by a failed connection, and both reads must still return their fallbacks: 20
        // questions and no categories.
        fx.server->close();
        QCOMPARE(await(api.getCertificationConfig()).minExamQuestions(), std::optional<qint64>(20));
        QVERIFY(await(api.getCategories()).empty());
    }

    void publicationBodies_data()
    {
        QTest::addColumn<int>("kind"); // 0 validate, 1 create, 2 update
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("keys");
        // The check before an upload sends the number of exam questions in place of the exam, and
        // leaves out the media, curriculum, resources and status.
        QTest::newRow("validate full") << 0 << true
                                       << QStringList{"title", "price", "category_id", "custom_category", "level",
                                              "description", "program_type", "has_certificate", "exam_questions_count"};
        QTest::newRow("create full") << 1 << true
                                     << QStringList{"title", "price", "category_id", "custom_category", "level",
                                            "description", "thumbnail", "preview_video", "status", "program_type",
                                            "curriculum", "resources", "has_certificate", "exam"};
        // An update sends the same parts as a creation except the status, so editing a course does
        // not send a publication state.
        QTest::newRow("update full") << 2 << true
                                     << QStringList{"title", "price", "category_id", "custom_category", "level",
                                            "description", "thumbnail", "preview_video", "program_type", "curriculum",
                                            "resources", "has_certificate", "exam"};
        QTest::newRow("validate minimal") << 0 << false
                                          << QStringList{"title", "price", "category_id", "level", "description",
                                                 "program_type", "has_certificate", "exam_questions_count"};
        // With nothing filled in, creation leaves out the optional keys altogether: no custom
        // category, media, resources or exam. The curriculum stays even so.
        QTest::newRow("create minimal") << 1 << false
                                        << QStringList{"title", "price", "category_id", "level", "description",
                                               "status", "program_type", "curriculum", "has_certificate"};
        // An update sends an empty preview video and unset resources instead of leaving them out,
        // unlike a creation. The thumbnail is still omitted when empty, so the three fields do not
        // follow one rule.
        QTest::newRow("update minimal") << 2 << false
                                        << QStringList{"title", "price", "category_id", "level", "description",
                                               "preview_video", "program_type", "curriculum", "resources",
                                               "has_certificate"};
    }

    void publicationBodies()
    {
        QFETCH(int, kind);
        QFETCH(bool, full);
        QFETCH(QStringList, keys);
        ApiService::CourseDraft draft = full ? fullDraft() : ApiService::CourseDraft{};
        // The exam is given two questions on purpose, since an empty one could not show that the
        // missing certificate is what keeps it out of the body and the count at 0.
        if (!full)
            draft.exam = Json{{"questions", Json::array({1, 2})}}; // no certificate: neither sent nor counted
        fx.server->on("*", "/api/instructor/courses/validate").reply(200, Json{{"success", true}});
        fx.server->on("POST", "/api/instructor/courses").reply(201, Json{{"id", 9}});
        fx.server->on("PUT", "/api/instructor/courses/{id}").reply(200, Json{{"success", true}});
        ApiService api;
        if (kind == 0)
            await(api.validateCourseBeforeUpload(draft));
        else if (kind == 1)
            await(api.createCourse(draft));
        else
            await(api.updateInstructorCourse("5", draft));
        const RecordedRequest &r = fx.server->last();
        // The lists are compared as they stand, so an extra key, a missing key or a changed order
        // fails the row.
        QCOMPARE(r.jsonKeys(), keys);
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer sess"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("X-Active-Workspace-Mode"), QByteArray("instructor"));
        const Json body = *r.json();
        // The price must be written as a floating-point number even when it is whole: 50 goes out
        // as 50.0, and the default price of the minimal draft follows the same rule.
        QVERIFY(body["price"].is_number_float());
        QVERIFY(body["has_certificate"].is_boolean());
        if (full) {
            QVERIFY(body["category_id"] == 3);
            QVERIFY(body["custom_category"] == "Systems");
            if (kind == 0)
                QVERIFY(body["exam_questions_count"] == 2);
            else
                QVERIFY(body["thumbnail"] == "https://x/t.png" && body["exam"]["title"] == "Final");
        } else {
            // With neither an id nor a name in the draft, the category becomes this fixed text, so
            // the key is present in each body.
            QVERIFY(body["category_id"] == "General & Other");
            if (kind == 0)
                QVERIFY(body["exam_questions_count"] == 0);
            // The draft sets no status, so the value comes from the draft's default or from the
            // creation itself.
            if (kind == 1)
                QVERIFY(body["status"] == "published");
            // The two fields have different empty forms: unset resources are sent as null, while
            // an unset preview video is an empty string.
            if (kind == 2)
                QVERIFY(body["resources"].is_null() && body["preview_video"] == "");
        }
        QCOMPARE(r.method, kind == 2 ? QByteArray("PUT") : QByteArray("POST"));
        if (kind == 2)
            QCOMPARE(r.path, QStringLiteral("/api/instructor/courses/5"));
    }

    void categoryFallsBackToName()
    {
        ApiService::CourseDraft draft;
        // An empty string as the id counts as no id, so the name is sent in its place. Three steps
        // follow from this test and the one above: the id, then the name, then the general
        // category.
        draft.categoryId = Json("");
        draft.categoryName = QStringLiteral("Design");
        fx.server->on("POST", "/api/instructor/courses/validate").reply(200, Json{{"success", true}});
        ApiService api;
        await(api.validateCourseBeforeUpload(draft));
        QVERIFY((*fx.server->last().json())["category_id"] == "Design");
    }

    void publicationRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text"); // empty: accepted
        // Without a message, the errors object itself is shown as compact JSON. This differs from
        // the chat and studio requests, which pick the first text out of the lists.
        QTest::newRow("create 422 errors")
            << 1 << 422 << QByteArray("{\"errors\":{\"title\":[\"Required\"]}}") << "{\"title\":[\"Required\"]}";
        QTest::newRow("create 500 empty") << 1 << 500 << QByteArray("{}") << "Failed to publish course (500)";
        // Both a message and errors are present and the message wins. It is a number and is shown
        // as the text "7" instead of being ignored.
        QTest::newRow("create numeric message") << 1 << 400 << QByteArray("{\"message\":7,\"errors\":[1]}") << "7";
        QTest::newRow("create 201") << 1 << 201 << QByteArray("{}") << QString();
        // Only 200 is accepted for an update, so a 201 is refused even though its body reports
        // success. The row above shows that creation accepts the same status.
        QTest::newRow("update 201") << 2 << 201 << QByteArray("{\"success\":true}") << "Failed to update course (201)";
        // A status of 200 is not enough either: success set to false turns the answer into a
        // refusal and its message becomes the text.
        QTest::newRow("update success false")
            << 2 << 200 << QByteArray("{\"success\":false,\"message\":\"Locked\"}") << "Locked";
        QTest::newRow("validate success false")
            << 0 << 200 << QByteArray("{\"success\":false}") << "Validation failed (HTTP 200)";
        QTest::newRow("validate errors list") << 0 << 422 << QByteArray("{\"errors\":[\"a\"]}") << "[\"a\"]";
    }

    void publicationRefusals()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        fx.server->on("*", "/api/instructor/courses/validate").reply(status, body, "application/json");
        fx.server->on("POST", "/api/instructor/courses").reply(status, body, "application/json");
        fx.server->on("PUT", "/api/instructor/courses/{id}").reply(status, body, "application/json");
        // Both caches are filled before the operation so that its effect on them can be seen. The
        // shared catalogue is kept for the comparison below, and the course cache gets one blank
        // course under the id that the update uses.
        const auto catalog = seedCatalogue(*fx.server, {});
        Probe api;
        api.m_instance->courseCache[QStringLiteral("1")] = std::make_shared<const CourseModel>();
        std::exception_ptr error;
        if (kind == 0)
            error = awaitError(api.validateCourseBeforeUpload({}));
        else if (kind == 1)
            error = awaitError(api.createCourse({}));
        else
            error = awaitError(api.updateInstructorCourse("1", {}));
        if (text.isEmpty()) {
            QVERIFY2(!error, qPrintable(errorText(error)));
            // A successful publication makes the cached data outdated, so the shared catalogue
            // must be gone and the course cache empty. Otherwise later reads could go on using the
            // old courses.
            QVERIFY(!ApiService::cachedCatalog());
            QVERIFY(api.m_instance->courseCache.empty());
        } else {
            QCOMPARE(errorText(error), QStringLiteral("Exception: ") + text);
            QCOMPARE(ApiService::cachedCatalog(), catalog); // a refusal changes nothing
            QCOMPARE(api.m_instance->courseCache.size(), size_t(1));
        }
    }

    void publicationNeedsASession()
    {
        ApiService api;
        // A missing token and an empty one must be treated alike. The session is set again in each
        // round because init has already stored a valid one.
        for (const std::optional<QString> &token : {std::optional<QString>(), std::optional<QString>(QString())}) {
            ApiService::setSessionToken(token);
            const QString publish =
                QStringLiteral("Exception: Please sign in with an Instructor or Admin account to publish a course.");
            QCOMPARE(errorText(awaitError(api.validateCourseBeforeUpload({}))), publish);
            QCOMPARE(errorText(awaitError(api.createCourse({}))), publish);
            // An update is refused with a text of its own about editing, while the check and the
            // creation share the one about publishing.
            QCOMPARE(errorText(awaitError(api.updateInstructorCourse("1", {}))),
                QStringLiteral("Exception: Please sign in with an Instructor or Admin account to edit this course."));
        }
        // Checked once after both rounds, so it covers all six refused calls: none of them may
        // reach the server.
        QVERIFY(fx.server->requests().isEmpty());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included at the
// end, after the class is complete.
ORVANA_GUILESS_TEST(ApiInstructorTest)
#include "tst_api_instructor.moc"
