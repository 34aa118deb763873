// The request path on the wire, against the fake academy server: requests that must reach the
// server at most once, answers no well-behaved server sends (hostile sizes, odd framings), the
// limit on an answer's size, streamed downloads that must end as HTTP says they end, redirects,
// and time limits that must not fire before their time.

#include "data/models/json_read.h"
#include "data/services/api_request.h"
#include "data/services/api_service_catalogue.h"
#include "data/services/api_service_instructor.h"
#include "data/services/api_service_purchase.h"
#include "data/services/api_service_session.h"
#include "data/services/api_timeouts.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// The request path of the client, reachable from the tests.
class RequestPath : public ApiService {
public:
    // The call goes through m_instance, not through this object, so a RequestPath on a test's
    // stack is only a way in. The request is moved on, so each call needs an ApiRequest of its
    // own.
    QCoro::Task<ApiResponse> send(ApiRequest request) { return m_instance->send(std::move(request)); }
};

using Call = std::function<std::exception_ptr(RequestPath &)>;

// Drops the task's value and keeps only how it ended, so that tasks of different result types fit
// the one signature of Call. A null pointer means success to outcome(); a test that also needs the
// body has to await the task itself.
template <typename T>
std::exception_ptr run(QCoro::Task<T> task)
{
    return awaitError(std::move(task));
}

// "ok <body>", or the kind of the failure and its text ("<host>" stands for the server's).
QString outcome(const std::exception_ptr &error, const QByteArray &body, quint16 port)
{
    // The first matching type decides the prefix, and anything that is neither a body nor a
    // transport error becomes "other". With no error the body follows "ok ", so a caller that
    // passes an empty body expects "ok " with its trailing space.
    QString text;
    if (!error)
        text = QStringLiteral("ok ") + QString::fromUtf8(body);
    else if (isA<ApiBodyError>(error))
        text = QStringLiteral("body: ") + errorText(error);
    else if (isA<ApiTransportError>(error))
        text = QStringLiteral("transport: ") + errorText(error);
    else
        text = QStringLiteral("other: ") + errorText(error);
    return text.replace(QStringLiteral("127.0.0.1:") + QString::number(port), QStringLiteral("<host>"));
}

QByteArray head(int status, const HeaderPairs &headers)
{
    return FakeReply::head(status, headers);
}

// Exactly 11 bytes long, which the rows with a Content-Length of 11 or "11abc" rely on. It is also
// written without spaces, because the upload's parsed answer is dumped again and compared with
// this text byte for byte.
const QByteArray okJson = "{\"url\":\"u\"}";

// A file that is missing or cannot be opened reads as empty, just like a file of no bytes. A test
// that must tell these apart has to look at the folder as well.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saves a course resource into `folder` as "pack.zip".
std::exception_ptr downloadInto(const QString &folder)
{
    // The ids end up in the path, so the server has to be set up for
    // /api/courses/7/resources/1/download.
    ApiService api;
    return awaitError(api.downloadProjectAsset({.courseId = QStringLiteral("7"),
        .resourceId = QStringLiteral("1"),
        .targetFolder = folder,
        .fileName = QStringLiteral("pack.zip")}));
}

} // namespace

// QTest keeps column values by metatype, so both types must be declared before addColumn and
// QFETCH use them. The macro specialises a Qt template and therefore has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(testsupport::FakeReply)

class ApiWireTest : public QObject {
    Q_OBJECT

    ApiTestFixture fx;
    // Holds the source files of the upload tests and lives as long as the test object. Downloads
    // are saved into a folder made anew for each row instead, since those tests list or read what
    // is left there.
    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void init()
    {
        // Runs before each data row, not just once per test function. The exact request counts
        // below hold only if a row starts with an empty request log.
        fx.start();
        ApiService::setSessionToken(QStringLiteral("sess"));
    }
    void cleanup() { fx.stop(); }

    // ----- At most once ---------------------------------------------------------------------

    void atMostOnce_data()
    {
        // A bare string literal streamed into a row is stored as a QString. The QString columns
        // can therefore take "/api/x" directly, while a QByteArray column needs an explicit
        // QByteArray("DELETE").
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route");
        QTest::addColumn<FakeReply>("drop");
        QTest::addColumn<QString>("expected");
        // One text serves both ways of dropping the connection: a reset and a plain close without
        // an answer must look the same to the caller.
        const QString closed = QStringLiteral("transport: Connection closed by the server (<host>)");

        // Every request is read in full (body included) before the server drops the connection.
        const QList<QPair<const char *, FakeReply>> drops{{"reset", FakeReply::cut()}, {"closed", FakeReply::raw({})}};
        for (const auto &drop : drops) {
            for (const QByteArray method : {"POST", "PUT", "PATCH", "DELETE"}) {
                // The method is captured by value because the lambda runs later, in atMostOnce(),
                // when this loop and its variables are gone.
                Call call = [method](RequestPath &api) {
                    return run(api.send(ApiRequest::make(method, QStringLiteral("/api/x"))
                                            .withCommonJsonHeaders()
                                            .withJson(Json{{"n", 1}})));
                };
                QTest::addRow("%s, %s", method.constData(), drop.first)
                    << call << method << "/api/x" << drop.second << closed;
            }
            // HTTP counts DELETE and PUT as idempotent, so a client library may feel free to
            // resend them after a lost connection. DELETE is tried both with a body and without
            // one, as the two are built differently.
            Call bodiless = [](RequestPath &api) {
                return run(api.send(ApiRequest::del(QStringLiteral("/api/x")).withCommonHeaders()));
            };
            QTest::addRow("DELETE without body, %s", drop.first)
                << bodiless << QByteArray("DELETE") << "/api/x" << drop.second << closed;
        }
        // login() turns the transport failure into a plain exception with its own advice, hence
        // the "other" prefix. The two calls after it let the transport error through unchanged.
        QTest::newRow("sign-in") << Call([](RequestPath &api) {
            return run(api.login({.email = QStringLiteral("a@b.c"), .password = QStringLiteral("pw")}));
        }) << QByteArray("POST") << "/api/login"
                                 << FakeReply::cut()
                                 << "other: Exception: Cannot connect to server (http://<host>) during sign in. Verify "
                                    "your internet connection or open Server Settings to update the server URL.";
        QTest::newRow("wallet checkout") << Call([](RequestPath &api) {
            return run(api.checkoutWithWallet({.courseId = QStringLiteral("7")}));
        }) << QByteArray("POST") << "/api/checkout"
                                         << FakeReply::cut() << closed;
        QTest::newRow("exam submission") << Call([](RequestPath &api) {
            ApiService::ExamSubmission submission{
                .courseId = QStringLiteral("7"), .answers = {{QStringLiteral("q1"), 2}}};
            return run(api.submitCourseExam(std::move(submission)));
        }) << QByteArray("POST") << "/api/courses/7/exam-submit"
                                         << FakeReply::cut() << closed;
    }

    void atMostOnce()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        QFETCH(FakeReply, drop);
        QFETCH(QString, expected);
        fx.server->on(method, route).reply(drop);
        RequestPath api;
        // The empty body is enough because each row expects a failure; a call that succeeded would
        // give "ok " and not match.
        QCOMPARE(outcome(call(api), {}, fx.server->port()), expected);
        // The client's call has ended: any second attempt would have been made by now.
        QCOMPARE(fx.server->requestsTo(method, route).size(), 1);
    }

    void readsShareAKeptConnection()
    {
        // Reads still go through the shared client and its kept connections.
        fx.server->on("GET", "/api/student/wallet").reply(200, Json{{"balance", 1}});
        RequestPath api;
        // The second read starts only after the first has ended, when its connection is free to be
        // used again. Two reads at the same time could rightly open two connections.
        await(api.getWallet());
        await(api.getWallet());
        // Two requests show that the second answer was not taken from a cache, which would also
        // leave a single connection open.
        QCOMPARE(fx.server->requests().size(), 2);
        QCOMPARE(fx.server->openConnections(), 1);
    }

    // ----- Hostile answers ------------------------------------------------------------------

    void hostileAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        const HeaderPairs json{{"Content-Type", "application/json"}};
        const HeaderPairs chunked{{"Content-Type", "application/json"}, {"Transfer-Encoding", "chunked"}};
        const QString tooLarge = QStringLiteral("body: The server's answer is larger than 64 MiB (<host>).");
        const QString unreadable = QStringLiteral("transport: The server's answer could not be read: ");
        const QString closed = QStringLiteral("transport: Connection closed by the server (<host>)");

        // The sizes are 4 and 7 bytes, together the 11 of okJson. The extension after the
        // semicolon, the leading zeros and the trailer are all legal and must leave no trace in
        // the body.
        QTest::newRow("chunks with chosen size lines")
            << head(200, chunked) + "4;ext=1\r\n{\"ur\r\n0007\r\nl\":\"u\"}\r\n0\r\nX-Trailer: t\r\n\r\n"
            << QStringLiteral("ok ") + okJson;
        // This is 2^63 - 16: it fits a signed 64-bit number, but adding 16 or more bytes already
        // read would overflow it. The expected text also shows that the size is judged before the
        // body is waited for, or the row would end as a closed connection.
        QTest::newRow("chunk size near 2^63") << head(200, chunked) + "7ffffffffffffff0\r\n{\"url\"" << tooLarge;
        // A one and sixteen zeros in hexadecimal is 2^64. Cut to 64 bits it would be 0, the mark
        // of the last chunk, and the answer would pass for a complete one.
        QTest::newRow("chunk size beyond 64 bits") << head(200, chunked) + "10000000000000000\r\n{" << tooLarge;
        QTest::newRow("negative chunk size")
            << head(200, chunked) + "-1\r\n{" << unreadable + "a chunk size is not a hexadecimal number (<host>)";
        // Announces 0x20 = 32 bytes and delivers 6.
        QTest::newRow("chunks cut short") << head(200, chunked) + "20\r\n{\"url\"" << closed;
        // With neither a length nor chunks, the close of the connection marks the end of the body.
        // That is accepted here, whereas a streamed download refuses such an answer.
        QTest::newRow("body ends with the connection") << head(200, json) + okJson << QStringLiteral("ok ") + okJson;
        QTest::newRow("100 Continue first") << "HTTP/1.1 100 Continue\r\n\r\n" + head(201, {{"Content-Length", "11"}}) +
                okJson << QStringLiteral("ok ") + okJson;
        // A lenient parser would stop at the letters and read 11, just the length of the body, and
        // so accept the answer. The whole value has to be a number.
        QTest::newRow("Content-Length of letters") << head(200, {{"Content-Length", "11abc"}}) + okJson
                                                   << unreadable +
                "the answer's Content-Length is not a "
                "number (<host>)";
        // This is 2^64 + 1, which would wrap to a harmless-looking length of 1.
        QTest::newRow("Content-Length beyond 64 bits")
            << head(200, {{"Content-Length", "18446744073709551617"}}) + okJson << tooLarge;
        // 64 MiB is 67108864 bytes, so this is the smallest length over the limit.
        QTest::newRow("Content-Length over 64 MiB") << head(200, {{"Content-Length", "67108865"}}) + okJson << tooLarge;
        QTest::newRow("Content-Length past the body") << head(200, {{"Content-Length", "50"}}) + okJson << closed;
        QTest::newRow("no status line") << QByteArray("{\"url\":\"u\"}\r\n\r\n")
                                        << unreadable +
                "the answer does not begin with an HTTP/1.x "
                "status line (<host>)";
    }

    void hostileAnswers()
    {
        // The same answer to a write request and to an upload: both read it on a connection of
        // their own.
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        fx.server->on("POST", "/api/x").reply(FakeReply::raw(answer));
        fx.server->on("POST", "/api/instructor/upload-media").reply(FakeReply::raw(answer));

        RequestPath api;
        ApiResponse response;
        std::exception_ptr error;
        // The successful rows compare the body too, so the task is awaited here directly instead
        // of through run(), which would drop it.
        try {
            response = await(api.send(ApiRequest::post(QStringLiteral("/api/x")).withCommonHeaders()));
        } catch (...) {
            error = std::current_exception();
        }
        QCOMPARE(outcome(error, response.body, fx.server->port()), expected);

        const QString path = dir.filePath(QStringLiteral("media.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("0123456789") == 10);
        // Closing writes out QFile's buffer; the upload is given only the path and must find all
        // ten bytes on disk.
        file.close();
        Json uploaded;
        try {
            uploaded = await(api.uploadMediaFile(path));
            // Clears the failure of the first request, which would otherwise be reported for an
            // upload that succeeded.
            error = nullptr;
        } catch (...) {
            error = std::current_exception();
        }
        QCOMPARE(outcome(error, jsonread::dump(uploaded), fx.server->port()), expected);
    }

    void readAnswerOverTheLimitFails()
    {
        // A read's answer is held in memory too: one announced over the limit is stopped at once.
        fx.server->on("GET", "/api/student/wallet")
            .reply(FakeReply::raw(head(200, {{"Content-Length", "67108865"}}) + okJson));
        RequestPath api;
        // Only 11 bytes follow the announced 67108865, so the size error can come only from the
        // header, not from counting bytes.
        const std::exception_ptr error = run(api.getWallet());
        QCOMPARE(outcome(error, {}, fx.server->port()),
            QStringLiteral("body: The server's answer is larger than 64 MiB (<host>)."));
    }

    // ----- Streamed downloads ---------------------------------------------------------------

    void downloadEndsAsHttpSays_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected"); // "ok <the saved file>" or the failure
        // 4096 bytes are 0x1000, so the chunk of size 1000 below is complete and lacks only the
        // closing zero chunk. The sizes 2000 (hexadecimal) and 8192 both announce twice what
        // arrives.
        const QByteArray block(4096, 'x');
        const HeaderPairs chunked{{"Transfer-Encoding", "chunked"}};
        const QString brokeOff =
            QStringLiteral("transport: The download broke off before the whole file arrived (<host>).");

        QTest::newRow("chunks to the last one, with a trailer")
            << head(200, chunked) + "5;x=1\r\nhello\r\n6\r\n world\r\n0\r\nX-Trailer: t\r\n\r\n"
            << QStringLiteral("ok hello world");
        QTest::newRow("the whole length") << head(200, {{"Content-Length", "5"}}) + "hello" << QStringLiteral("ok hello");
        QTest::newRow("chunks cut before the last one") << head(200, chunked) + "1000\r\n" + block + "\r\n" << brokeOff;
        QTest::newRow("chunks cut inside a chunk") << head(200, chunked) + "2000\r\n" + block << brokeOff;
        QTest::newRow("fewer bytes than announced") << head(200, {{"Content-Length", "8192"}}) + block << brokeOff;
        QTest::newRow("no length and no chunks")
            << head(200, {}) + block
            << QStringLiteral("transport: The server sent the file without its length, so a download that broke off "
                              "could not be told from a whole one (<host>).");
        QTest::newRow("a chunk size that is no number")
            << head(200, chunked) + "zz\r\n" + block
            << QStringLiteral(
                   "transport: The server's answer could not be read: a chunk size is not a hexadecimal number (<host>)");
    }

    void downloadEndsAsHttpSays()
    {
        // Only a whole file replaces the earlier one; a broken one leaves it and nothing else.
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("pack.zip"));
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
        earlier.close();
        fx.server->on("GET", "/api/courses/7/resources/1/download").reply(FakeReply::raw(answer));

        const std::exception_ptr error = downloadInto(folder.path());
        QCOMPARE(outcome(error, fileBytes(target), fx.server->port()), expected);
        // On failure outcome() leaves the file's content out of its text, so the earlier file has
        // to be checked separately.
        if (error)
            QCOMPARE(fileBytes(target), QByteArray("earlier"));
        // Hidden files are listed too, so a partial file left under a dotted name would be
        // noticed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pack.zip"});
    }

    void redirects_data()
    {
        QTest::addColumn<bool>("download"); // a streamed download, else a read of the shared client
        QTest::addColumn<QString>("to");    // where the server redirects ("<port>" its port)
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests"); // that reached the server
        const QString refused = QStringLiteral(
            "transport: The server (<host>) redirected the request to another address; the app only follows "
            "redirects within the same server.");
        QTest::newRow("download, same server") << true << "/api/moved" << QStringLiteral("ok moved") << 2;
        // "localhost" reaches the same machine and port but is another host name, which is enough
        // to refuse it. The count of 1 is the redirect answer alone; the followed redirect above
        // makes 2.
        QTest::newRow("download, another host") << true << "http://localhost:<port>/api/moved" << refused << 1;
        QTest::newRow("read, another host") << false << "http://localhost:<port>/api/moved" << refused << 1;
    }

    void redirects()
    {
        QFETCH(bool, download);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        // The data function runs before init() starts the server for a row, so the rows can only
        // hold a placeholder for the port.
        const QByteArray location = to.replace(QStringLiteral("<port>"), QString::number(fx.server->port())).toUtf8();
        const FakeReply redirect =
            FakeReply::raw(head(302, {{"Location", location}, {"Content-Length", "0"}, {"Connection", "close"}}));
        fx.server->on("GET", "/api/courses/7/resources/1/download").reply(redirect);
        fx.server->on("GET", "/api/student/wallet").reply(redirect);
        fx.server->on("GET", "/api/moved").reply(200, QByteArray("moved"), "application/zip");
        QTemporaryDir folder;

        RequestPath api;
        const std::exception_ptr error = download ? downloadInto(folder.path()) : run(api.getWallet());
        const QByteArray saved = fileBytes(folder.filePath(QStringLiteral("pack.zip")));
        QCOMPARE(outcome(error, saved, fx.server->port()), expected);
        QCOMPARE(fx.server->requests().size(), requests);
    }

    // ----- Time limits ----------------------------------------------------------------------

    void answerJustInsideTheLimitSucceeds()
    {
        // A read, a write and an upload, each answered 4 % before its limit runs out. A coarse
        // timer may fire up to 5 % early (for a 5 s limit, in about a third of the runs), a
        // precise one never.
        ApiTimeouts::setScale(5000.0 / double(ApiTimeouts::uploadDirect.count()));
        // The scale brings this limit to 5000 ms, so the answers are due at 5000 - 200 = 4800 ms.
        // A timer that is 5 % early could fire from 4750 ms, before the answer; a precise one
        // leaves 200 ms for it to arrive.
        const std::chrono::milliseconds limit = ApiTimeouts::scaled(ApiTimeouts::uploadDirect);
        const auto answerAt = limit - limit * 4 / 100;
        QElapsedTimer clock;
        auto justInTime = [&clock, answerAt](const RecordedRequest &) {
            // Measured from when the requests began, so the answer's time does not depend on how
            // long a request took to arrive.
            FakeReply answer = FakeReply::json(200, Json{{"url", "u"}});
            // A request that arrives 30 ms after the start is held for 4770 ms. The lower bound of
            // zero avoids a negative delay if one arrives after the due time.
            answer.delay =
                std::max(answerAt - std::chrono::milliseconds(clock.elapsed()), std::chrono::milliseconds(0));
            return answer;
        };
        fx.server->on("GET", "/api/read").handle(justInTime);
        fx.server->on("POST", "/api/write").handle(justInTime);
        fx.server->on("POST", "/api/instructor/upload-media").handle(justInTime);
        // Uses a fixed reply rather than justInTime, because the clock has not been started when
        // the warm-up request arrives.
        fx.server->on("GET", "/api/warm-up").reply(200, Json::object());
        const QString path = dir.filePath(QStringLiteral("timed.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("0123456789") == 10);
        file.close();

        RequestPath api;
        // The shared client's thread and connection are up before the clock starts.
        await(api.send(ApiRequest::get(QStringLiteral("/api/warm-up"))));
        clock.start();
        // QCoro tasks begin when they are called, so all three requests are under way before the
        // first is awaited. They share one wait of about 5 s and one starting time, which the
        // delays are counted from.
        auto read = api.send(ApiRequest::get(QStringLiteral("/api/read")).withTimeout(ApiTimeouts::uploadDirect));
        auto write = api.send(ApiRequest::post(QStringLiteral("/api/write")).withTimeout(ApiTimeouts::uploadDirect));
        auto upload = api.uploadMediaFile(path);
        // run-time addresses appear only in failure texts, so port 0 will do here, and the bodies
        // are not compared.
        QCOMPARE(outcome(awaitError(std::move(read)), {}, 0), QStringLiteral("ok "));
        QCOMPARE(outcome(awaitError(std::move(write)), {}, 0), QStringLiteral("ok "));
        QCOMPARE(outcome(awaitError(std::move(upload)), {}, 0), QStringLiteral("ok "));
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included here, after the definition.
ORVANA_GUILESS_TEST(ApiWireTest)
#include "tst_api_wire.moc"
