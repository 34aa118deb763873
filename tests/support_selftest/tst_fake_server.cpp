// The fake academy server itself: routing, sequences, recording, files and failures.

#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

// What a finished request left behind, copied out so the reply can go. Header names are stored in
// lower case by fetch and looked up the same way, so callers may use either case; a name sent
// twice keeps its last value.
struct Result {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    QHash<QByteArray, QByteArray> headers;
};

// Turns an asynchronous request into a blocking one by running a local event loop until the reply
// finishes. The abort timer bounds the wait, and an aborted reply still emits finished, so a
// stalled server cannot hang the test.
Result fetch(QNetworkAccessManager &nam, const QByteArray &method, const QString &url, const QByteArray &body = {},
    const QList<QPair<QByteArray, QByteArray>> &headers = {}, int abortAfterMs = 5000)
{
    QNetworkRequest request{QUrl(url)};
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    QNetworkReply *reply = method == "HEAD" ? nam.head(request) : nam.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The reply is the timer's context object, so the abort is dropped once the reply has been
    // deleted.
    QTimer::singleShot(abortAfterMs, reply, &QNetworkReply::abort);
    // A reply that has already finished would not quit the loop again, and exec would then wait
    // for good.
    if (reply->isRunning())
        loop.exec();
    Result result;
    // Without an HTTP answer the attribute is invalid and the status reads 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    for (const auto &h : reply->rawHeaderPairs())
        result.headers.insert(h.first.toLower(), h.second);
    reply->deleteLater();
    return result;
}

} // namespace

class FakeServerTest : public QObject {
    Q_OBJECT
private slots:
    // The parameter route is registered first, yet the literal one must win. In a%2Fb the escaped
    // slash does not split the segment: the handler sees a/b, while rawPath keeps the escape. The
    // unmatched request is recorded too, which makes three.
    void routesLiteralBeforeParameter()
    {
        FakeAcademyServer server;
        QNetworkAccessManager nam;
        server.on("GET", "/api/courses/{id}").handle([](const RecordedRequest &r) {
            return FakeReply::bytes(200, r.params.value(QStringLiteral("id")).toUtf8());
        });
        server.on("GET", "/api/courses/featured").reply(200, QByteArray("literal"));
        QCOMPARE(fetch(nam, "GET", server.baseUrl() + "/api/courses/featured").body, QByteArray("literal"));
        QCOMPARE(fetch(nam, "GET", server.baseUrl() + "/api/courses/a%2Fb").body, QByteArray("a/b"));
        QCOMPARE(fetch(nam, "GET", server.baseUrl() + "/api/nothing").status, 404);
        QCOMPARE(server.requests().size(), 3);
        QCOMPARE(server.requests().at(1).rawPath, QByteArray("/api/courses/a%2Fb"));
    }

    // Replies are used in the order they were added: 503, 503, 200, then 200 again for the fourth
    // request.
    void sequencesDelaysAndRecording()
    {
        FakeAcademyServer server;
        QNetworkAccessManager nam;
        server.on("POST", "/api/x").reply(503).reply(503).reply(200, Json{{"ok", true}}).header("X-Extra", "1");
        QCOMPARE(fetch(nam, "POST", server.baseUrl() + "/api/x?a=1&b=two", "{\"k\":1}",
                     {{"Content-Type", "application/json"}, {"X-First", "f"}})
                     .status,
            503);
        QCOMPARE(fetch(nam, "POST", server.baseUrl() + "/api/x").status, 503);
        const Result third = fetch(nam, "POST", server.baseUrl() + "/api/x");
        QCOMPARE(third.status, 200);
        QCOMPARE(third.header("X-Extra"), QByteArray("1"));
        QCOMPARE(fetch(nam, "POST", server.baseUrl() + "/api/x").status, 200); // last repeats
        const RecordedRequest &first = server.requests().first();
        QCOMPARE(first.query.queryItemValue("b"), QStringLiteral("two"));
        QCOMPARE(first.jsonKeys(), QStringList{"k"});
        QVERIFY(first.headerNames().indexOf("content-type") < first.headerNames().indexOf("x-first"));

        server.on("GET", "/api/slow").reply(200, QByteArray("late")).delay(150);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(fetch(nam, "GET", server.baseUrl() + "/api/slow").body, QByteArray("late"));
        // Ten milliseconds under the set delay, as room for timer tolerance.
        QVERIFY(clock.elapsed() >= 140);
    }

    // A stall ends through fetch's own 200 ms abort, hence the cancelled error; a cut is seen as
    // the peer closing; after close() nothing listens on the port, so the connection is refused.
    void stallsAndCuts()
    {
        FakeAcademyServer server;
        QNetworkAccessManager nam;
        server.on("GET", "/api/hang").stall();
        server.on("GET", "/api/cut").cut();
        QCOMPARE(fetch(nam, "GET", server.baseUrl() + "/api/hang", {}, {}, 200).error,
            QNetworkReply::OperationCanceledError);
        QCOMPARE(fetch(nam, "GET", server.baseUrl() + "/api/cut").error, QNetworkReply::RemoteHostClosedError);
        server.close();
        QCOMPARE(fetch(nam, "GET", server.baseUrl() + "/api/hang").error, QNetworkReply::ConnectionRefusedError);
    }

    // The content repeats a to z, so a range from the wrong offset shows: bytes 10 to 19, both
    // ends included, are klmnopqrst. A start of 2000 lies past the 1000 bytes and gives 416, while
    // the second file ignores the range and sends 200 with everything.
    void filesWithRanges()
    {
        FakeAcademyServer server;
        QNetworkAccessManager nam;
        QByteArray content(1000, 'x');
        for (int i = 0; i < content.size(); ++i)
            content[i] = char('a' + i % 26);
        server.serveFile("/media/a.bin", content);
        server.serveFile("/media/b.bin", content).ignoreRanges().refuseHead();
        const Result part = fetch(nam, "GET", server.baseUrl() + "/media/a.bin", {}, {{"Range", "bytes=10-19"}});
        QCOMPARE(part.status, 206);
        QCOMPARE(part.body, content.mid(10, 10));
        QCOMPARE(part.header("Content-Range"), QByteArray("bytes 10-19/1000"));
        const Result head = fetch(nam, "HEAD", server.baseUrl() + "/media/a.bin");
        QCOMPARE(head.status, 200);
        QCOMPARE(head.header("Content-Length"), QByteArray("1000"));
        QCOMPARE(fetch(nam, "GET", server.baseUrl() + "/media/a.bin", {}, {{"Range", "bytes=2000-"}}).status, 416);
        const Result whole = fetch(nam, "GET", server.baseUrl() + "/media/b.bin", {}, {{"Range", "bytes=10-19"}});
        QCOMPARE(whole.status, 200);
        QCOMPARE(whole.body.size(), 1000);
        QCOMPARE(fetch(nam, "HEAD", server.baseUrl() + "/media/b.bin").status, 405);
    }

    // Sends and receives 32 MiB, far more than fits in one socket read, with 20 s instead of the
    // default 5 s. The line break before a boundary belongs to the boundary, so the first part is
    // Hello alone.
    void multipartAndLargeBodies()
    {
        FakeAcademyServer server;
        QNetworkAccessManager nam;
        const QByteArray big(32 * 1024 * 1024, 'z');
        server.on("POST", "/api/upload").reply(200, big, "application/octet-stream");
        const QByteArray multipart = "--XX\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nHello\r\n"
                                     "--XX\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.mp4\"\r\n"
                                     "Content-Type: video/mp4\r\n\r\n" +
            big + "\r\n--XX--\r\n";
        const Result result = fetch(nam, "POST", server.baseUrl() + "/api/upload", multipart,
            {{"Content-Type", "multipart/form-data; boundary=XX"}}, 20000);
        QCOMPARE(result.status, 200);
        QCOMPARE(result.body.size(), big.size());
        const RecordedRequest &r = server.last();
        QCOMPARE(r.parts.size(), 2);
        QCOMPARE(r.parts[0].name, QByteArray("title"));
        QCOMPARE(r.parts[0].body, QByteArray("Hello"));
        QCOMPARE(r.parts[1].fileName, QByteArray("a.mp4"));
        QCOMPARE(r.parts[1].contentType, QByteArray("video/mp4"));
        QCOMPARE(r.parts[1].body.size(), big.size());
    }
};

ORVANA_GUILESS_TEST(FakeServerTest)
#include "tst_fake_server.moc"
