// The client frame (headers, token rule, error texts, time-outs, charsets, path segments) and the
// session and account operations, against the fake academy server.

#include "core/constants/api_constants.h"
#include "data/models/json_read.h"
#include "data/services/api_request.h"
#include "data/services/api_service_session.h"
#include "data/services/api_timeouts.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QTest>

#include <vector>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

Json j(const char *text)
{
    return Json::parse(text);
}

// Exposes the request path to the tests.
class FrameApi : public ApiService {
public:
    QCoro::Task<ApiResponse> _request(ApiRequest request) { return m_instance->request(std::move(request)); }
    QCoro::Task<ApiResponse> _send(ApiRequest request) { return m_instance->send(std::move(request)); }
};

// The headers this client sets, in the order sent (the HTTP layer adds its own).
QList<QByteArray> ourHeaders(const RecordedRequest &request)
{
    // This list serves only as a filter. The result takes its order from request.headerNames(), so
    // a test that compares the list checks the order of sending as well as presence. Headers
    // outside the list, such as those the HTTP layer adds, are dropped and cannot disturb the
    // comparison.
    static const QList<QByteArray> ours = {"accept", "content-type", "authorization", "x-active-workspace-mode"};
    QList<QByteArray> names;
    for (const QByteArray &name : request.headerNames()) {
        if (ours.contains(name))
            names.append(name);
    }
    return names;
}

// Awaits the task and turns its failure into text, so that one comparison checks both kind and
// message. An exception of type E gives its plain text. Success gives "<no failure>" and any other
// std::exception gets the prefix "<other kind> ". Both markers begin with "<", which is why tests
// that care only about the kind assert that the text does not start with that character.
template <typename E, typename T>
QString failureOf(QCoro::Task<T> task)
{
    const std::exception_ptr error = awaitError(std::move(task));
    if (!error)
        return QStringLiteral("<no failure>");
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again and sorted by the
        // catch clauses. The E clause has to stand first, because E may itself derive from
        // std::exception and would otherwise be reported as another kind.
        std::rethrow_exception(error);
    } catch (const E &e) {
        return apiErrorText(e);
    } catch (const std::exception &e) {
        return QStringLiteral("<other kind> ") + apiErrorText(e);
    }
}

QString connectionText(const QString &base, const QString &word)
{
    return QStringLiteral("Exception: Cannot connect to server (") + base + QStringLiteral(") during ") + word +
        QStringLiteral(". Verify your internet connection or open Server Settings to update the server URL.");
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows for a slot X from X_data. The
// functions init and cleanup run around every single row, so each row gets its own started
// fixture, and routes, tokens and modes have to be set up inside the test body.
class ApiSessionTest : public QObject {
    Q_OBJECT

    ApiTestFixture fx;

    void useBase(const QString &base) { await(ApiConstants::setRuntimeOverride(base)); }

    // A base address where nothing listens.
    QString deadBase()
    {
        // A server is started only to obtain an address with a real port, then closed before the
        // address is returned. Connections to it are then refused at once, so the tests reach the
        // transport error without waiting for a time-out.
        FakeAcademyServer closed;
        const QString base = closed.baseUrl();
        closed.close();
        return base;
    }

private slots:
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    // ----- Frame ------------------------------------------------------------------------------

    void commonHeaders_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("mode");
        // Null and empty mean different things in this column. Null builds the client with no user
        // at all, while "" builds it with a user whose token is empty. The row "user's empty token
        // falls back" needs that second case and expects the session token "s1" to be sent.
        QTest::addColumn<QString>("userToken"); // null: a client of the session
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("modeHeader");
        QTest::newRow("nothing") << QString() << QString() << QString() << QByteArray() << QByteArray();
        QTest::newRow("session token") << "s1"
                                       << "" << QString() << QByteArray("Bearer s1") << QByteArray();
        QTest::newRow("user's token wins") << "s1"
                                           << ""
                                           << "p1" << QByteArray("Bearer p1") << QByteArray();
        QTest::newRow("user's empty token falls back") << "s1"
                                                       << ""
                                                       << "" << QByteArray("Bearer s1") << QByteArray();
        QTest::newRow("mode trimmed and lower-cased")
            << QString() << "  AdMin " << QString() << QByteArray() << QByteArray("admin");
        QTest::newRow("blank mode sent as nothing") << "s"
                                                    << "   " << QString() << QByteArray("Bearer s") << QByteArray();
    }
    void commonHeaders()
    {
        QFETCH(QString, session);
        QFETCH(QString, mode);
        QFETCH(QString, userToken);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, modeHeader);
        // A null value skips the setter, so the "nothing" row tests a state that was never set
        // rather than one set to an empty string. The rows with "" do call the setter for the
        // mode.
        if (!session.isNull())
            ApiService::setSessionToken(session);
        if (!mode.isNull())
            ApiService::setActiveWorkspaceMode(mode);
        fx.server->on("GET", "/api/user").reply(200, j(R"({"user":{"id":1}})"));
        ApiService api(userToken.isNull() ? nullptr : userWithToken(userToken));
        if (authorization.isEmpty()) {
            // Without any token the current-user read sends nothing; use the version check instead.
            fx.server->on("GET", "/api/ping").reply(200, j("{}"));
            await(api.checkAppVersion());
        } else {
            await(api.getCurrentUser());
        }
        const RecordedRequest &r = fx.server->last();
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        // The reads used here are GET requests without a body, so no content type may be
        // announced.
        QVERIFY(!r.hasHeader("Content-Type"));
        QCOMPARE(r.header("Authorization"), authorization);
        // Comparing values cannot tell a missing header from one sent with an empty value, since
        // both compare equal to an empty QByteArray. The presence check closes that gap: without a
        // token or a mode the header must be left out altogether.
        QCOMPARE(r.hasHeader("Authorization"), !authorization.isEmpty());
        QCOMPARE(r.header("X-Active-Workspace-Mode"), modeHeader);
        QCOMPARE(r.hasHeader("X-Active-Workspace-Mode"), !modeHeader.isEmpty());
    }

    void headerOrderWithJsonBody()
    {
        ApiService::setSessionToken(QStringLiteral("tok"));
        ApiService::setActiveWorkspaceMode(QStringLiteral("student"));
        fx.server->on("POST", "/api/user/switch-role").reply(200, j(R"({"id":1,"role":"instructor"})"));
        ApiService api;
        // A role switch has a JSON body and here runs with both a token and a mode set, so this
        // one request carries all four headers and fixes their complete order.
        await(api.switchRole(QStringLiteral("instructor")));
        QCOMPARE(ourHeaders(fx.server->last()),
            (QList<QByteArray>{"accept", "content-type", "authorization", "x-active-workspace-mode"}));
    }

    void extractErrorMessage_data()
    {
        // The rows set out the order of search: a non-empty text in "message", then "error", then
        // the first element of the first non-empty list inside "errors", and last the caller's
        // fallback. Values of the wrong type are passed over instead of ending the search, so
        // {"message":{},"error":"E"} gives "E".
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("message") << R"({"message":"M","error":"E"})"
                                 << "M";
        QTest::newRow("empty message, error") << R"({"message":"","error":"E"})"
                                              << "E";
        QTest::newRow("errors: first non-empty list") << R"({"errors":{"a":[],"b":["first","second"],"c":["x"]}})"
                                                      << "first";
        // A number is accepted as a list element and turned into text, here 42 into "42". The same
        // leniency does not hold for "message", where the number 5 leads to the fallback.
        QTest::newRow("errors: number element") << R"({"errors":{"a":[42]}})"
                                                << "42";
        QTest::newRow("errors: nothing usable") << R"({"errors":{"a":[],"b":"text"}})"
                                                << "fallback";
        QTest::newRow("errors not an object") << R"({"errors":["x"]})"
                                              << "fallback";
        QTest::newRow("message a number") << R"({"message":5})"
                                          << "fallback";
        QTest::newRow("message an object, error text") << R"({"message":{},"error":"E"})"
                                                       << "E";
        QTest::newRow("not JSON") << "<html>oops</html>"
                                  << "fallback";
        QTest::newRow("JSON list") << R"(["message"])"
                                   << "fallback";
        QTest::newRow("empty") << ""
                               << "fallback";
    }
    void extractErrorMessage()
    {
        QFETCH(QString, body);
        QTEST(ApiService::_extractErrorMessage(body, QStringLiteral("fallback")), "expected");
    }

    void pathSegments_data()
    {
        // Letters, digits and the marks - . _ ~ stay as they are, and everything else becomes
        // percent-encoded UTF-8. A percent sign is encoded too, so "50% off" becomes "50%25%20off"
        // and cannot be mistaken for an existing escape. Each of the four Arabic letters takes two
        // bytes, hence eight escapes.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("rawPath");
        QTest::newRow("plain") << "abc-1_2.x~" << QByteArray("/api/items/abc-1_2.x~/detail");
        QTest::newRow("slash") << "a/b" << QByteArray("/api/items/a%2Fb/detail");
        QTest::newRow("query and fragment") << "a?b#c" << QByteArray("/api/items/a%3Fb%23c/detail");
        QTest::newRow("percent and space") << "50% off" << QByteArray("/api/items/50%25%20off/detail");
        QTest::newRow("unicode") << QStringLiteral("دورة") << QByteArray("/api/items/%D8%AF%D9%88%D8%B1%D8%A9/detail");
    }
    void pathSegments()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, rawPath);
        // The {id} placeholder stands for one path segment. If the slash in "a/b" were sent
        // unencoded, the path would have one segment too many and the answer would not come from
        // this route.
        fx.server->on("GET", "/api/items/{id}/detail").reply(200, j("{}"));
        FrameApi api;
        const ApiResponse response = await(api._request(
            ApiRequest::get(QStringLiteral("/api/items/") + ApiService::pathSegment(id) + QStringLiteral("/detail"))));
        QCOMPARE(response.status, 200);
        QCOMPARE(fx.server->last().rawPath, rawPath);
        // The raw path shows what was sent, and this shows that the server decodes it back to the
        // original identifier, so nothing is lost or encoded twice on the way.
        QCOMPARE(fx.server->last().params.value(QStringLiteral("id")), id);
    }

    void dotSegmentsAreRefused()
    {
        fx.server->on("GET", "/api/items/{id}/detail").reply(200, j("{}"));
        // Under the usual URL rules "/api/items/../detail" collapses to "/api/detail", and
        // "/api/items/./detail" to "/api/items/detail". Both collapsed addresses get a 200 route
        // here, so a request that slipped through would succeed and show up as "<no failure>".
        fx.server->on("GET", "/api/detail").reply(200, j("{}"));
        fx.server->on("GET", "/api/items/detail").reply(200, j("{}"));
        FrameApi api;
        for (const QString &id : {QStringLiteral("."), QStringLiteral("..")}) {
            const QString path =
                QStringLiteral("/api/items/") + ApiService::pathSegment(id) + QStringLiteral("/detail");
            // Percent-encoding does not help with dots, because they are unreserved characters.
            // The request must therefore fail as a whole. The refusal arrives through the awaited
            // task, since pathSegment has already returned by the time failureOf is called.
            QCOMPARE(failureOf<ApiException>(api._request(ApiRequest::get(path))),
                QStringLiteral("Exception: Invalid identifier in the request address."));
        }
        QCOMPARE(fx.server->requests().size(), 0);
        // Only a segment that consists of exactly one or two dots is special. Three dots are an
        // ordinary name, and in "../x" the encoded slash keeps the dots from forming a segment of
        // their own.
        QCOMPARE(ApiService::pathSegment(QStringLiteral("...")), QStringLiteral("..."));
        QCOMPARE(ApiService::pathSegment(QStringLiteral("../x")), QStringLiteral("..%2Fx"));
    }

    void queryIsEncoded()
    {
        fx.server->on("GET", "/api/q").reply(200, j("{}"));
        FrameApi api;
        await(api._request(ApiRequest::get(QStringLiteral("/api/q"))
                               .withQuery(QStringLiteral("search"), QStringLiteral("a+b&c=d"))
                               .withQuery(QStringLiteral("page"), QStringLiteral("2"))));
        // The characters & and = would split the value into further parameters, and a plain + is
        // commonly read as a space, so all three must be escaped inside "a+b&c=d". The parameters
        // also have to keep the order of the withQuery calls.
        QCOMPARE(fx.server->last().target, QByteArray("/api/q?search=a%2Bb%26c%3Dd&page=2"));
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The same two bytes C3 A9 are one character in UTF-8 and two in Latin-1, which makes the
        // chosen charset visible in the text. Without a charset, JSON is read as UTF-8 and plain
        // text as Latin-1. A named charset overrides either default, with or without quotes around
        // it.
        QTest::newRow("json without charset is UTF-8")
            << QByteArray("application/json") << QByteArray("\"\xC3\xA9\"") << QStringLiteral("\"é\"");
        QTest::newRow("text without charset is Latin-1")
            << QByteArray("text/plain") << QByteArray("\xC3\xA9") << QStringLiteral("Ã©");
        QTest::newRow("named charset") << QByteArray("application/json; charset=ISO-8859-1") << QByteArray("\"\xE9\"")
                                       << QStringLiteral("\"é\"");
        QTest::newRow("quoted utf-8 on text")
            << QByteArray("text/html; charset=\"utf-8\"") << QByteArray("\xC3\xA9") << QStringLiteral("é");
    }
    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        fx.server->on("GET", "/api/c").reply(200, body, contentType);
        FrameApi api;
        const ApiResponse response = await(api._send(ApiRequest::get(QStringLiteral("/api/c"))));
        QTEST(response.text(), "text");
        // The bytes for the JSON reader follow the same reading.
        QTEST(QString::fromUtf8(response.utf8()), "text");
    }

    void refusalMessageReadInItsCharset()
    {
        fx.server->on("GET", "/api/ping")
            .reply(500, QByteArray("{\"message\":\"caf\xE9\"}"), "application/json; charset=iso-8859-1");
        ApiService::setSessionToken(QStringLiteral("t"));
        // The single byte E9 is "é" in ISO-8859-1 but not valid UTF-8. The body must be converted
        // by its declared charset before the JSON is read, or the server's message could not be
        // recovered and the general text for a denied role switch would appear instead.
        fx.server->on("POST", "/api/user/switch-role")
            .reply(403, QByteArray("{\"message\":\"caf\xE9\"}"), "application/json; charset=iso-8859-1");
        ApiService api;
        QCOMPARE(failureOf<ApiException>(api.switchRole(QStringLiteral("admin"))), QStringLiteral("Exception: café"));
    }

    void baseAddressReadForEveryRequest()
    {
        FakeAcademyServer second;
        fx.server->on("GET", "/api/ping").reply(200, j(R"({"server":1})"));
        second.on("GET", "/api/ping").reply(200, j(R"({"server":2})"));
        ApiService api;
        QCOMPARE(await(api.checkAppVersion())["server"].get<int>(), 1);
        // The client object stays the same while the base address changes underneath it. The
        // second answer has to come from the other server, which fails if a client stores the
        // address when it is constructed or first used.
        useBase(second.baseUrl());
        QCOMPARE(await(api.checkAppVersion())["server"].get<int>(), 2);
    }

    void timeoutAndLateAnswer()
    {
        ApiTimeouts::setScale(0.02); // 4 s -> 80 ms
        // The answer is held back for 1000 ms, far beyond the shortened limit of 80 ms. The bound
        // of 900 ms below leaves room for a slow machine and still proves that the call gave up
        // before the answer could arrive.
        fx.server->on("GET", "/api/ping").reply(200, j("{}")).delay(1000);
        ApiService api;
        QElapsedTimer clock;
        clock.start();
        const QString text = failureOf<ApiTimeoutError>(api.checkAppVersion());
        QVERIFY2(text.contains(QLatin1String("timed out")), qPrintable(text));
        QVERIFY(clock.elapsed() < 900);
    }

    void transportErrorsCarryNoSecrets()
    {
        useBase(deadBase());
        FrameApi api;
        // The token travels in the query string, so an error text that quoted the whole address
        // would reveal it wherever the error is shown or logged. The cause, "Connection refused",
        // must still be there so that the message stays useful.
        const QString text = failureOf<ApiTransportError>(api._send(
            ApiRequest::get(QStringLiteral("/media/v")).withQuery(QStringLiteral("token"), QStringLiteral("SECRET"))));
        QVERIFY(!text.contains(QLatin1String("SECRET")));
        QVERIFY(text.contains(QLatin1String("Connection refused")));
    }

    void isOperatingInAdminMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("expected");
        // A missing or empty mode counts as admin mode, so code that asks this question gets true
        // until another mode has been chosen. Case and surrounding spaces are ignored, as "
        // SuperAdmin " shows, and "student" is the row that must give false.
        QTest::newRow("unset") << QString() << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("superadmin any case") << " SuperAdmin " << true;
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("student") << "student" << false;
    }
    void isOperatingInAdminMode()
    {
        QFETCH(QString, mode);
        if (!mode.isNull())
            ApiService::setActiveWorkspaceMode(mode);
        QTEST(ApiService::isOperatingInAdminMode(), "expected");
    }

    // ----- Sign-in ---------------------------------------------------------------------------

    void loginRequestAndResult()
    {
        ApiService::setSessionToken(QStringLiteral("old"));
        ApiService::setActiveWorkspaceMode(QStringLiteral("admin"));
        // A cached catalogue is put in place first, because otherwise the later check that sign-in
        // drops it would pass without proving anything. The old token and the admin mode are set
        // for the same reason: neither may appear in the sign-in request.
        seedCatalogue(*fx.server, std::vector<CourseModel>(1));
        fx.server->on("POST", "/api/login")
            .reply(200, j(R"({"token":"top","user":{"id":5,"name":"Lina","token":"inner","role":"instructor"}})"));
        ApiService api;
        const UserModel user =
            await(api.login({.email = QStringLiteral("  Lina@Example.COM "), .password = QStringLiteral(" pw ")}));
        // The answer holds two tokens, and the outer one, "top", must win over "inner" in the user
        // record. It becomes both the token of the returned user and the session token, replacing
        // "old".
        QCOMPARE(user.token(), QStringLiteral("top"));
        QCOMPARE(user.name(), QStringLiteral("Lina"));
        QCOMPARE(ApiService::sessionToken(), std::optional<QString>(QStringLiteral("top")));
        QVERIFY(!ApiService::cachedCatalog());

        const RecordedRequest &r = fx.server->last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QStringLiteral("/api/login"));
        // Sign-in sends neither the authorization nor the mode header, even though both values are
        // set. The content type also comes before accept here, the reverse of the order in the
        // requests that go out for a signed-in user.
        QCOMPARE(ourHeaders(r), (QList<QByteArray>{"content-type", "accept"}));
        QCOMPARE(r.jsonKeys(), (QStringList{"email", "password"}));
        // The e-mail address is trimmed and lower-cased before sending. The password goes out
        // exactly as typed, because spaces and case can be part of it.
        QCOMPARE(r.json()->at("email").get<std::string>(), std::string("lina@example.com"));
        QCOMPARE(r.json()->at("password").get<std::string>(), std::string(" pw "));
    }

    void loginAnswerWithoutUserObject()
    {
        // Without a "user" key the whole answer is read as the user record, and the token is found
        // in the same object. The numeric id 3 becomes the text "3".
        fx.server->on("POST", "/api/login").reply(200, j(R"({"id":3,"name":"Omar","token":"t3"})"));
        ApiService api;
        const UserModel user = await(api.login({.email = QStringLiteral("o@x"), .password = QStringLiteral("p")}));
        QCOMPARE(user.id(), QStringLiteral("3"));
        QCOMPARE(user.token(), QStringLiteral("t3"));
    }

    void loginRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // A message or errors list from the server takes precedence, and the fixed texts apply
        // only when the body offers nothing readable. For example, an empty 401 gives "Invalid
        // email or password." while a 403 with an errors list shows "Suspended.".
        QTest::newRow("422 with message")
            << 422 << QByteArray(R"({"message":"The email field is required."})") << "The email field is required.";
        QTest::newRow("401 empty") << 401 << QByteArray() << "Invalid email or password.";
        QTest::newRow("403 errors list") << 403 << QByteArray(R"({"errors":{"email":["Suspended."]}})") << "Suspended.";
        QTest::newRow("429 empty") << 429 << QByteArray() << "Too many sign-in attempts. Please wait and try again.";
        QTest::newRow("500 no message") << 500 << QByteArray("<html/>") << "Server error (500). Please try again.";
        // An answer with a status is a refusal whatever its wording. This row and the next use
        // texts that sound like network trouble, so deciding the kind of failure by searching the
        // message for such words would break them.
        QTest::newRow("refusal mentioning a time-out stays a refusal")
            << 503 << QByteArray(R"({"message":"Upstream timed out"})") << "Upstream timed out";
        QTest::newRow("refusal mentioning a refused connection")
            << 502 << QByteArray(R"({"message":"SocketException: refused the network connection"})")
            << "SocketException: refused the network connection";
    }
    void loginRefusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        fx.server->on("POST", "/api/login").reply(status, body, "application/json");
        ApiService::setSessionToken(QStringLiteral("kept"));
        ApiService api;
        QCOMPARE(failureOf<ApiException>(
                     api.login({.email = QStringLiteral("a@b"), .password = QStringLiteral("secret-pw")})),
            QStringLiteral("Exception: ") + text);
        // A refused sign-in must leave the existing session as it was, so the token changes only
        // after a successful answer.
        QCOMPARE(ApiService::sessionToken(), std::optional<QString>(QStringLiteral("kept")));
    }

    void connectionFailures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("word");
        QTest::newRow("login") << "login"
                               << "sign in";
        QTest::newRow("register") << "register"
                                  << "registration";
        QTest::newRow("changePassword") << "changePassword"
                                        << "updating password";
        QTest::newRow("requestPasswordResetCode") << "requestPasswordResetCode"
                                                  << "requesting password reset code";
        QTest::newRow("resetPasswordWithCode") << "resetPasswordWithCode"
                                               << "resetting password";
    }
    void connectionFailures()
    {
        QFETCH(QString, operation);
        QFETCH(QString, word);
        // Runs the operation named by the current row and returns its failure text. Password reset
        // has no test of its own and is the final case, so a misspelt operation name in the rows
        // would silently run it.
        auto run = [&](ApiService &api) -> QString {
            const QString secret = QStringLiteral("secret-pw");
            if (operation == QLatin1String("login"))
                return failureOf<ApiException>(api.login({.email = QStringLiteral("a@b"), .password = secret}));
            if (operation == QLatin1String("register"))
                return failureOf<ApiException>(api.registerUser(
                    {.email = QStringLiteral("a@b"), .name = QStringLiteral("A"), .password = secret}));
            if (operation == QLatin1String("changePassword"))
                return failureOf<ApiException>(
                    api.changePassword({.currentPassword = secret, .newPassword = secret, .confirmation = secret}));
            if (operation == QLatin1String("requestPasswordResetCode"))
                return failureOf<ApiException>(api.requestPasswordResetCode(QStringLiteral("a@b")));
            return failureOf<ApiException>(api.resetPasswordWithCode({.email = QStringLiteral("a@b"),
                .code = QStringLiteral("123"),
                .password = secret,
                .confirmation = secret}));
        };
        ApiService api;

        // Nothing listens: the text names the base address in use.
        const QString dead = deadBase();
        useBase(dead);
        const QString refused = run(api);
        QCOMPARE(refused, connectionText(dead, word));
        // The passwords handed to the operations contain "secret", so this catches any request
        // content that finds its way into the message.
        QVERIFY(!refused.contains(QLatin1String("secret")));

        // The server never answers: the time-out gives the same text.
        useBase(fx.server->baseUrl());
        // The method is given as "*" because the operations differ in it: the password change is a
        // PUT, the others are POST requests. All five routes are stalled in every row, although a
        // row calls only one of them.
        fx.server->on("*", "/api/login").stall();
        fx.server->on("*", "/api/register").stall();
        fx.server->on("*", "/api/user/password").stall();
        fx.server->on("*", "/api/password/forgot").stall();
        fx.server->on("*", "/api/password/reset").stall();
        ApiTimeouts::setScale(0.01);
        QCOMPARE(run(api), connectionText(fx.server->baseUrl(), word));

        // A connection cut before any answer.
        fx.server->on("*", "/api/login").cut();
        fx.server->on("*", "/api/register").cut();
        fx.server->on("*", "/api/user/password").cut();
        fx.server->on("*", "/api/password/forgot").cut();
        fx.server->on("*", "/api/password/reset").cut();
        // The normal limits are restored before the connection is cut. With the scale still at
        // 0.01 a time-out could fire first, and since it gives the same text, the test would pass
        // without having exercised the cut.
        ApiTimeouts::setScale(1.0);
        QCOMPARE(run(api), connectionText(fx.server->baseUrl(), word));
    }

    void loginBodyErrors()
    {
        fx.server->on("POST", "/api/login").reply(200, QByteArray("not json"), "application/json");
        ApiService api;
        // A success status with an unreadable body is reported as a JSON error of its own kind,
        // not as a refusal or a connection problem. Broken syntax and a field of the wrong type,
        // such as a number for the name, are kept apart as two exception types.
        QVERIFY(
            !failureOf<ApiJsonSyntaxError>(api.login({.email = QStringLiteral("a@b"), .password = QStringLiteral("p")}))
                 .startsWith(QLatin1String("<")));
        fx.server->on("POST", "/api/login").reply(200, j(R"({"user":{"name":5}})"));
        QVERIFY(!failureOf<jsonread::JsonTypeError>(
            api.login({.email = QStringLiteral("a@b"), .password = QStringLiteral("p")}))
                     .startsWith(QLatin1String("<")));
    }

    // ----- Registration ----------------------------------------------------------------------

    void registerRequest()
    {
        // A mode and an old token are set beforehand to show that registration ignores them: the
        // header check below expects content type and accept only. The new token from the answer
        // then replaces the old one.
        ApiService::setActiveWorkspaceMode(QStringLiteral("guest"));
        ApiService::setSessionToken(QStringLiteral("old"));
        fx.server->on("POST", "/api/register").reply(201, j(R"({"user":{"id":8},"token":"new"})"));
        ApiService api;
        const UserModel user = await(api.registerUser({.email = QStringLiteral(" New@X.io "),
            .name = QStringLiteral("Nour"),
            .password = QStringLiteral("pw"),
            .referralCode = QStringLiteral("  REF1 ")}));
        QCOMPARE(user.token(), QStringLiteral("new"));
        QCOMPARE(ApiService::sessionToken(), std::optional<QString>(QStringLiteral("new")));
        const RecordedRequest &r = fx.server->last();
        QCOMPARE(ourHeaders(r), (QList<QByteArray>{"content-type", "accept"}));
        QCOMPARE(r.jsonKeys(), (QStringList{"name", "email", "password", "role", "referral_code"}));
        QCOMPARE(r.json()->at("email").get<std::string>(), std::string("new@x.io"));
        // The call passes no role, yet the request carries "student". The referral code is
        // trimmed, so "  REF1 " is sent as "REF1".
        QCOMPARE(r.json()->at("role").get<std::string>(), std::string("student"));
        QCOMPARE(r.json()->at("referral_code").get<std::string>(), std::string("REF1"));

        await(api.registerUser({.email = QStringLiteral("b@x"),
            .name = QStringLiteral("B"),
            .password = QStringLiteral("pw"),
            .referralCode = QStringLiteral("   ")}));
        // A referral code of spaces is empty once trimmed, and then the key is left out instead of
        // being sent with an empty value.
        QCOMPARE(fx.server->last().jsonKeys(), (QStringList{"name", "email", "password", "role"}));
    }

    void registerFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refusal without message")
            << 400 << QByteArray("{}") << "Exception: Registration failed (HTTP 400).";
        QTest::newRow("refusal with errors")
            << 422 << QByteArray(R"({"errors":{"email":["Taken."]}})") << "Exception: Taken.";
        // The word "connection" is a marker, not the expected text. Qt Test collects these rows
        // before init starts the server, so its address is not yet known, and the test body puts
        // the full text in later.
        QTest::newRow("success body not an object") << 200 << QByteArray("[1]") << "connection";
        // The body is valid JSON but has the wrong shape, and registration reports that with its
        // connection text. Sign-in differs here: it lets the type error through under its own
        // kind.
        QTest::newRow("user record of the wrong type") << 201 << QByteArray(R"({"user":{"email":3}})") << "connection";
    }
    void registerFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        fx.server->on("POST", "/api/register").reply(status, body, "application/json");
        ApiService api;
        const QString expected = text == QLatin1String("connection")
            ? connectionText(fx.server->baseUrl(), QStringLiteral("registration"))
            : text;
        QCOMPARE(failureOf<ApiException>(api.registerUser(
                     {.email = QStringLiteral("a@b"), .name = QStringLiteral("A"), .password = QStringLiteral("p")})),
            expected);
    }

    void registerPassesJsonReaderErrors()
    {
        fx.server->on("POST", "/api/register").reply(200, QByteArray("<html>"), "text/html");
        ApiService api;
        // A body that is not JSON at all keeps its syntax error, unlike a well-formed body of the
        // wrong shape, which registration turns into the connection text. The two cases must stay
        // separate.
        QVERIFY(!failureOf<ApiJsonSyntaxError>(
            api.registerUser(
                {.email = QStringLiteral("a@b"), .name = QStringLiteral("A"), .password = QStringLiteral("p")}))
                     .startsWith(QLatin1String("<")));
    }

    // ----- Current user ----------------------------------------------------------------------

    void currentUser()
    {
        ApiService::setSessionToken(QStringLiteral("sess"));
        // Both tokens in this answer must be ignored. The returned user carries the token the
        // request was sent with: "sess" for the plain client, and "page" for the client that was
        // built with a user.
        fx.server->on("GET", "/api/user")
            .reply(200, j(R"({"user":{"id":2,"token":"ignored"},"token":"also ignored"})"));
        ApiService api;
        QCOMPARE(await(api.getCurrentUser()).token(), QStringLiteral("sess"));
        ApiService page(userWithToken(QStringLiteral("page")));
        QCOMPARE(await(page.getCurrentUser()).token(), QStringLiteral("page"));
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer page"));
        // Setting the route again replaces its answer. This body has no "user" wrapper, so the
        // whole object has to be read as the user record.
        fx.server->on("GET", "/api/user").reply(200, j(R"({"id":4,"name":"Whole"})"));
        QCOMPARE(await(api.getCurrentUser()).name(), QStringLiteral("Whole"));
    }

    void currentUserFailures()
    {
        ApiService api;
        // With no token from the session or a user, the call fails before anything is sent, and
        // the zero request count confirms it.
        QCOMPARE(
            failureOf<UnauthorizedException>(api.getCurrentUser()), QStringLiteral("Missing authentication token."));
        QCOMPARE(fx.server->requests().size(), 0);

        ApiService::setSessionToken(QStringLiteral("sess"));
        // For a 401 the server's "Unauthenticated." is discarded in favour of a fixed text, and
        // the exception has its own type so that callers can recognise a lost session. The 403
        // below keeps the server's message, and the empty 500 falls back to a text with the status
        // number.
        fx.server->on("GET", "/api/user").reply(401, j(R"({"message":"Unauthenticated."})"));
        QCOMPARE(failureOf<UnauthorizedException>(api.getCurrentUser()), QStringLiteral("Session expired or revoked."));
        fx.server->on("GET", "/api/user").reply(500, QByteArray());
        QCOMPARE(failureOf<ApiException>(api.getCurrentUser()),
            QStringLiteral("Exception: Failed to restore user session (HTTP 500)."));
        fx.server->on("GET", "/api/user").reply(403, j(R"({"message":"Suspended"})"));
        QCOMPARE(failureOf<ApiException>(api.getCurrentUser()), QStringLiteral("Exception: Suspended"));

        ApiTimeouts::setScale(0.02);
        fx.server->on("GET", "/api/user").stall();
        // Time-outs and transport errors keep their own types here, where sign-in and registration
        // turn them into one connection text. A caller can therefore tell an unreachable server
        // from a rejected session.
        QVERIFY(!failureOf<ApiTimeoutError>(api.getCurrentUser()).startsWith(QLatin1Char('<')));
        useBase(deadBase());
        const QString refused = failureOf<ApiTransportError>(api.getCurrentUser());
        QVERIFY(!refused.startsWith(QLatin1Char('<')));
        QVERIFY(!refused.contains(QLatin1String("sess")));
    }

    // ----- Sign-out --------------------------------------------------------------------------

    void logoutWithoutTokenSendsNothing()
    {
        ApiService::setActiveWorkspaceMode(QStringLiteral("student"));
        seedCatalogue(*fx.server, std::vector<CourseModel>(1));
        ApiService api;
        await(api.logoutRemote());
        QCOMPARE(fx.server->requests().size(), 0);
        // Without a token the call does nothing at all: it sends no request, and the mode and the
        // cached catalogue stay in place. State is cleared only when there was a token to sign out
        // with.
        QVERIFY(ApiService::activeWorkspaceMode().has_value());
        QVERIFY(ApiService::cachedCatalog() != nullptr);
    }

    void logoutClearsStateWhateverHappens_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("200") << "200";
        QTest::newRow("500") << "500";
        QTest::newRow("unreachable") << "dead";
        QTest::newRow("time-out") << "stall";
    }
    void logoutClearsStateWhateverHappens()
    {
        QFETCH(QString, answer);
        ApiService::setSessionToken(QStringLiteral("s"));
        ApiService::setActiveWorkspaceMode(QStringLiteral("admin"));
        seedCatalogue(*fx.server, std::vector<CourseModel>(1));
        if (answer == QLatin1String("dead"))
            useBase(deadBase());
        else if (answer == QLatin1String("stall"))
            fx.server->on("POST", "/api/logout").stall();
        else
            fx.server->on("POST", "/api/logout").reply(answer.toInt());
        // Only the stalled answer needs a short limit; the others must arrive, however slow the build.
        if (answer == QLatin1String("stall"))
            ApiTimeouts::setScale(0.02);
        ApiService api(userWithToken(QStringLiteral("page-token")));
        await(api.logoutRemote());
        // Token, mode and catalogue must be gone after every kind of answer, including a 500, a
        // refused connection and a stall. The session token "s" is cleared too, although the
        // request itself was sent with the user's own token.
        QVERIFY(!ApiService::sessionToken());
        QVERIFY(!ApiService::activeWorkspaceMode());
        QVERIFY(!ApiService::cachedCatalog());
        // In the "dead" row no request reaches the fake server, so there is nothing to inspect. In
        // the other rows the mode header still says "admin", which proves the request was built
        // before the local state was cleared.
        if (answer != QLatin1String("dead")) {
            QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer page-token"));
            QCOMPARE(fx.server->last().header("X-Active-Workspace-Mode"), QByteArray("admin"));
        }
    }

    // ----- Role switch -----------------------------------------------------------------------

    void switchRole()
    {
        // The role "auditor" comes back unchanged, so roles are not checked against a fixed list.
        // The token "x" in the answer is ignored: the user gets the token in use, and here there
        // is none.
        fx.server->on("POST", "/api/user/switch-role")
            .reply(200, j(R"({"user":{"id":1,"role":"auditor","token":"x"}})"));
        ApiService api;
        const UserModel user = await(api.switchRole(QStringLiteral("auditor")));
        QCOMPARE(user.role(), QStringLiteral("auditor"));
        QCOMPARE(user.token(), QString()); // no token anywhere: empty
        QCOMPARE(fx.server->last().jsonKeys(), QStringList{"role"});
        QVERIFY(!fx.server->last().hasHeader("Authorization"));

        fx.server->on("POST", "/api/user/switch-role").reply(403, QByteArray());
        ApiService page(userWithToken(QStringLiteral("t")));
        QCOMPARE(failureOf<ApiException>(page.switchRole(QStringLiteral("admin"))),
            QStringLiteral("Exception: Role switch denied (HTTP 403)."));
    }

    // ----- Password change and reset ---------------------------------------------------------

    void changePassword()
    {
        fx.server->on("PUT", "/api/user/password").reply(200, j(R"({"success":true,"message":"Updated"})"));
        ApiService api(userWithToken(QStringLiteral("tok")));
        const Json result = await(api.changePassword({.currentPassword = QStringLiteral("old"),
            .newPassword = QStringLiteral("new"),
            .confirmation = QStringLiteral("new")}));
        QCOMPARE(result["message"].get<std::string>(), std::string("Updated"));
        const RecordedRequest &r = fx.server->last();
        QCOMPARE(r.method, QByteArray("PUT"));
        QCOMPARE(r.jsonKeys(), (QStringList{"current_password", "new_password", "new_password_confirmation"}));
        // No workspace mode was set in this test, so its header is absent and the remaining three
        // keep their usual order.
        QCOMPARE(ourHeaders(r), (QList<QByteArray>{"accept", "content-type", "authorization"}));
    }

    void decodeFirstOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // "body error", "ok" or the failure text
        const QString change = QStringLiteral("change");
        const QString forgot = QStringLiteral("forgot");
        const QString reset = QStringLiteral("reset");
        QTest::newRow("change: success false with message")
            << change << 200 << QByteArray(R"({"success":false,"message":"Wrong current password"})")
            << "Exception: Wrong current password";
        // Only the boolean true counts as success. The text "true" is treated as a failure even
        // with status 200, and as there is no message, the general text is used.
        QTest::newRow("change: success as text does not count")
            << change << 200 << QByteArray(R"({"success":"true"})") << "Exception: Failed to update password.";
        QTest::newRow("change: 200 not JSON") << change << 200 << QByteArray("OK") << "body error";
        // These operations decode the body before they look at the status. A 422 with an HTML page
        // is therefore a body error, not a refusal, and the same goes for a JSON list, because an
        // object is required.
        QTest::newRow("change: refusal not JSON") << change << 422 << QByteArray("<html>") << "body error";
        QTest::newRow("change: refusal JSON list") << change << 500 << QByteArray("[]") << "body error";
        QTest::newRow("change: refusal without message")
            << change << 500 << QByteArray("{}") << "Exception: Failed to update password.";
        QTest::newRow("forgot: ok") << forgot << 200 << QByteArray(R"({"success":true})") << "ok";
        QTest::newRow("forgot: refusal") << forgot << 404 << QByteArray("{}")
                                         << "Exception: Unable to send reset verification code.";
        QTest::newRow("forgot: refusal not JSON") << forgot << 404 << QByteArray("nope") << "body error";
        QTest::newRow("reset: refusal with message")
            << reset << 422 << QByteArray(R"({"message":"Invalid code"})") << "Exception: Invalid code";
        // Status 200 alone is not enough: without "success" the reset has failed. The empty
        // message counts as missing, so the general text appears instead of a blank one.
        QTest::newRow("reset: success missing")
            << reset << 200 << QByteArray(R"({"message":""})") << "Exception: Failed to reset password.";
    }
    void decodeFirstOperations()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // All three routes get the same answer, so the operation named in the row alone decides
        // which one is used.
        fx.server->on("PUT", "/api/user/password").reply(status, body, "application/json");
        fx.server->on("POST", "/api/password/forgot").reply(status, body, "application/json");
        fx.server->on("POST", "/api/password/reset").reply(status, body, "application/json");
        ApiService api;
        // Wrapped in a lambda so that the request starts only in the branch that awaits it. Each
        // call makes a new task, and exactly one branch below calls it per row.
        auto task = [&]() -> QCoro::Task<Json> {
            if (operation == QLatin1String("change"))
                return api.changePassword({.currentPassword = QStringLiteral("a"),
                    .newPassword = QStringLiteral("b"),
                    .confirmation = QStringLiteral("b")});
            if (operation == QLatin1String("forgot"))
                return api.requestPasswordResetCode(QStringLiteral("a@b"));
            return api.resetPasswordWithCode({.email = QStringLiteral("a@b"),
                .code = QStringLiteral("1"),
                .password = QStringLiteral("p"),
                .confirmation = QStringLiteral("p")});
        };
        if (expected == QLatin1String("ok")) {
            QVERIFY(await(task())["success"].get<bool>());
        } else if (expected == QLatin1String("body error")) {
            QVERIFY(!failureOf<ApiBodyError>(task()).startsWith(QLatin1Char('<')));
        } else {
            QCOMPARE(failureOf<ApiException>(task()), expected);
        }
    }

    void passwordResetRequests()
    {
        ApiService::setSessionToken(QStringLiteral("s"));
        fx.server->on("POST", "/api/password/forgot").reply(200, j(R"({"success":true})"));
        fx.server->on("POST", "/api/password/reset").reply(200, j(R"({"success":true})"));
        ApiService api;
        await(api.requestPasswordResetCode(QStringLiteral("  Mixed@Case.io ")));
        QCOMPARE(fx.server->last().json()->at("email").get<std::string>(), std::string("Mixed@Case.io"));
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer s"));
        await(api.resetPasswordWithCode({.email = QStringLiteral(" a@b "),
            .code = QStringLiteral(" 123 "),
            .password = QStringLiteral(" p "),
            .confirmation = QStringLiteral(" p ")}));
        const RecordedRequest &r = fx.server->last();
        QCOMPARE(r.jsonKeys(), (QStringList{"email", "code", "password", "password_confirmation"}));
        // The code is trimmed because stray spaces are never meant, while the password keeps its
        // spaces just as it does at sign-in.
        QCOMPARE(r.json()->at("code").get<std::string>(), std::string("123"));
        QCOMPARE(r.json()->at("password").get<std::string>(), std::string(" p "));
    }

    // ----- Health and version ----------------------------------------------------------------

    void serverHealth()
    {
        ApiService::setSessionToken(QStringLiteral("s"));
        ApiService::setActiveWorkspaceMode(QStringLiteral("admin"));
        ApiService api;
        // An address that is blank after trimming is reported as unhealthy without sending a
        // request.
        QVERIFY(!await(api.checkServerHealth(QStringLiteral("   "))));
        QCOMPARE(fx.server->requests().size(), 0);

        fx.server->on("GET", "/api/site-config").reply(404);
        fx.server->on("GET", "/up").reply(200);
        // The address ends in "/api/", and that ending must be removed first. Otherwise the probes
        // would go to paths such as "/api/api/site-config". The site configuration answers 404, so
        // the second probe at "/up" decides the result, which makes two requests.
        QVERIFY(await(api.checkServerHealth(fx.server->baseUrl() + QStringLiteral("/api/"))));
        QCOMPARE(fx.server->requests().size(), 2);
        // A token and a mode are set above, yet neither probe sends them. The address being
        // checked may belong to another server, which should not receive the credentials of this
        // session.
        QCOMPARE(ourHeaders(fx.server->requests().at(0)), QList<QByteArray>{"accept"});
        QCOMPARE(ourHeaders(fx.server->requests().at(1)), QList<QByteArray>{});

        fx.server->on("GET", "/up").reply(503);
        // The site configuration still answers 404 from the earlier setup, so now both probes fail
        // and the server counts as unhealthy.
        QVERIFY(!await(api.checkServerHealth(fx.server->baseUrl())));
        fx.server->on("GET", "/api/site-config").reply(200, j("{}"));
        // "/up" still answers 503 at this point, so a good first probe is enough by itself.
        QVERIFY(await(api.checkServerHealth(fx.server->baseUrl())));
        // An unreachable server gives false and not an exception, so callers need no error
        // handling around this check.
        QVERIFY(!await(api.checkServerHealth(deadBase())));
    }

    void appVersion()
    {
        fx.server->on("GET", "/api/ping").reply(200, j(R"({"version":"1.2.3"})"));
        ApiService api;
        QCOMPARE(await(api.checkAppVersion())["version"].get<std::string>(), std::string("1.2.3"));
        // Statuses that the HTTP layer reports as errors of its own are still refusals.
        for (int status : {400, 401, 403, 404, 405, 407, 409, 410, 418, 500, 503}) {
            fx.server->on("GET", "/api/ping").reply(status, j(R"({"message":"down"})"));
            // The server's message "down" is not used: the version check reports only the status
            // number, for example "Server version check failed (404)". The type matters as well,
            // because a status reported as a transport error would come back with the "<other
            // kind> " prefix.
            QCOMPARE(failureOf<ApiException>(api.checkAppVersion()),
                QStringLiteral("Exception: Server version check failed (%1)").arg(status));
        }
        useBase(deadBase());
        QVERIFY(!failureOf<ApiTransportError>(api.checkAppVersion()).startsWith(QLatin1Char('<')));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// at the end. Without that line the meta-object code for the test slots would be missing.
ORVANA_GUILESS_TEST(ApiSessionTest)
#include "tst_api_session.moc"
