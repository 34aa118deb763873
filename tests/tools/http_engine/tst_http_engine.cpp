// The shared HTTP engine: what hostile or unusual clients send (malformed heads, oversized or
// overflowing lengths, chunked bodies, pipelining) and the byte ranges of served files.

#include "http_engine/server.h"
#include "support/test_main.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace httpengine;

namespace {

// Filled by RawClient::responses(). The status stays 0 when the second word of the status line is
// missing or not a number.
struct RawResponse {
    int status = 0;
    HeaderPairs headers;
    QByteArray body;
    QByteArray header(const QByteArray &name) const { return headerValue(headers, name); }
};

// A client that writes raw bytes and splits what comes back into responses.
class RawClient {
public:
    // Blocks for up to five seconds. A constructor cannot report failure through QVERIFY, so a
    // failed connection ends the whole test program.
    explicit RawClient(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        if (!m_socket.waitForConnected(5000))
            qFatal("cannot connect to the engine");
        // Bytes are collected only while the event loop runs, which is why the waiting methods
        // below spin it. The lambda holds this, so the client has to stay where it was built.
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { m_received += m_socket.readAll(); });
    }

    // flush() writes what the socket takes without blocking; anything left goes out once the event
    // loop runs again.
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    // Waits until `count` complete responses arrived; false on time-out.
    bool waitForResponses(int count)
    {
        // Splits the whole buffer afresh on each round and lets qWait() deliver events in between.
        // Extra responses also count as success, so a test that needs an exact number has to check
        // the size itself.
        QDeadlineTimer deadline(10000);
        while (responses().size() < count && !deadline.hasExpired())
            QTest::qWait(10);
        return responses().size() >= count;
    }

    bool waitForClose()
    {
        QDeadlineTimer deadline(10000);
        while (m_socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
            QTest::qWait(10);
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }

    const QByteArray &received() const { return m_received; }

    // Splits everything received so far, from the start, and leaves out a last response that is
    // still incomplete. Bodies are measured by Content-Length alone, so a chunked answer is not
    // understood here; the raw-answer test compares received() instead.
    QList<RawResponse> responses() const
    {
        QList<RawResponse> found;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype end = m_received.indexOf("\r\n\r\n", pos);
            if (end < 0)
                return found;
            RawResponse response;
            // Splitting at LF leaves a CR at the end of all but the last line; trimmed() removes
            // it from the headers. For "HTTP/1.1 404 Not Found" the second word gives 404.
            const QList<QByteArray> lines = m_received.mid(pos, end - pos).split('\n');
            response.status = lines.first().split(' ').value(1).toInt();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                response.headers.append(qMakePair(line.left(colon), line.mid(colon + 1).trimmed()));
            }
            // A missing Content-Length reads as an empty value, which converts to 0, so the next
            // response is looked for right after the head.
            const qsizetype length = response.header("Content-Length").toLongLong();
            // The 4 skips the blank-line marker CRLF CRLF. With the marker at 38 and a length of
            // 5, the response is complete once 47 bytes are there, and the next one starts at 47.
            if (m_received.size() < end + 4 + length)
                return found;
            response.body = m_received.mid(end + 4, length);
            found.append(response);
            pos = end + 4 + length;
        }
    }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

// Feeds the bytes to a parser in pieces of `step` bytes; the result of the last call.
RequestParser::Result feed(RequestParser &parser, const QByteArray &bytes, qsizetype step, QByteArray &rest)
{
    // Empty input never reaches the parser and gives NeedMore.
    RequestParser::Result result = RequestParser::Result::NeedMore;
    for (qsizetype at = 0; at < bytes.size() && result == RequestParser::Result::NeedMore; at += step) {
        // The parser removes what it has used from the front of rest, so each new piece is
        // appended to whatever it left there.
        rest += bytes.mid(at, step);
        result = parser.parse(rest);
        // A final result ends the loop, so the bytes not yet fed are added here. The caller then
        // finds in rest all that follows the parsed request, whatever the step was.
        if (result != RequestParser::Result::NeedMore)
            rest += bytes.mid(at + step);
    }
    return result;
}

// A null range means no Range header at all, while an empty but non-null one would still add the
// header.
Request requestWith(const QByteArray &method, const QByteArray &range)
{
    Request request;
    request.method = method;
    if (!range.isNull())
        request.headers.append(qMakePair(QByteArray("Range"), range));
    return request;
}

// The first number bounds the head and the second the body, both in bytes: the rows below expect
// 431 for a 2018-byte head and 413 for a body of 101.
constexpr Limits smallLimits{1024, 100};

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. Tests that need a server build their own, so no connection or
// route carries over.
class HttpEngineTest : public QObject {
    Q_OBJECT
private slots:
    void refusesHostileRequests_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        const QByteArray tooLong = "GET /" + QByteArray(2000, 'a') + " HTTP/1.1\r\n\r\n";
        QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << 400;
        QTest::newRow("no version") << QByteArray("GET /x\r\n\r\n") << 400;
        QTest::newRow("HTTP/2 text") << QByteArray("GET /x HTTP/2.0\r\n\r\n") << 400;
        QTest::newRow("target not a path") << QByteArray("GET x HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("space in target") << QByteArray("GET /a b HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("bad method") << QByteArray("G(T /x HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("control byte in target") << QByteArray("GET /\x01 HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("header without colon") << QByteArray("GET /x HTTP/1.1\r\nHost\r\n\r\n") << 400;
        QTest::newRow("space before colon") << QByteArray("GET /x HTTP/1.1\r\nHost : a\r\n\r\n") << 400;
        QTest::newRow("folded header") << QByteArray("GET /x HTTP/1.1\r\nA: 1\r\n 2\r\n\r\n") << 400;
        QTest::newRow("bare LF in header") << QByteArray("GET /x HTTP/1.1\r\nA: 1\nB: 2\r\n\r\n") << 400;
        QTest::newRow("head too large") << tooLong << 431;
        // No line end ever comes, so the head limit has to apply while the head is still being
        // collected.
        QTest::newRow("head too large, unfinished") << QByteArray(5000, 'a') << 431;
        QTest::newRow("negative length") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400;
        QTest::newRow("length not a number") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 1e3\r\n\r\n") << 400;
        // With two different lengths it is undecided where the body ends and the next request
        // begins, so neither is picked.
        QTest::newRow("conflicting lengths")
            << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab") << 400;
        QTest::newRow("length list") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 1, 2\r\n\r\nab") << 400;
        QTest::newRow("length over limit") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 101\r\n\r\n") << 413;
        // All digits, so this is a valid number that is merely too large: 413, unlike the 400 for
        // "1e3" above.
        QTest::newRow("length past 64 bits")
            << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 99999999999999999999999999\r\n\r\n") << 413;
        // One more than the largest signed 64-bit value. If the conversion wrapped, the length
        // would turn negative and slip under the limit.
        QTest::newRow("length at 2^63") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 9223372036854775808\r\n\r\n")
                                        << 413;
        QTest::newRow("both framings")
            << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n") << 400;
        QTest::newRow("unknown coding") << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n") << 501;
        QTest::newRow("chunk size past 64 bits")
            << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffffffff\r\n") << 413;
        // Hex 40 is 64 and hex 25 is 37. Each chunk fits alone, but together they make 101 against
        // a limit of 100. The second chunk's data is never sent, so the size line alone must
        // trigger the refusal.
        QTest::newRow("chunks over limit") << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                         "40\r\n" +
                                                  QByteArray(64, 'a') + "\r\n25\r\n")
                                           << 413;
        QTest::newRow("chunk size not hex")
            << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << 400;
        // The value stays 0 however many digits come, so the body limit never applies; the length
        // of the size line itself has to be bounded.
        QTest::newRow("chunk size endless")
            << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray(5000, '0')) << 400;
        // After the two data bytes "ab" a CRLF must follow, but "XY" stands there.
        QTest::newRow("chunk without its CRLF")
            << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabXY0\r\n\r\n") << 400;
        // The trailer after the last chunk is bounded too, and answers with the same status as an
        // oversized head.
        QTest::newRow("trailer too large")
            << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n" + QByteArray(2000, 'a')) << 431;
    }

    void refusesHostileRequests()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        // Whole, and one byte at a time.
        for (const qsizetype step : {bytes.size(), qsizetype(1)}) {
            // TCP may cut the bytes anywhere, so both passes must end in the same status. A new
            // parser and buffer keep the passes independent.
            RequestParser parser(smallLimits);
            QByteArray rest;
            QCOMPARE(feed(parser, bytes, step, rest), RequestParser::Result::Failed);
            QCOMPARE(parser.errorStatus(), status);
        }

        // The server answers with that status and closes the connection.
        Server server;
        server.setLimits(smallLimits);
        // If a refused request were dispatched after all, the client would see 200 here instead of
        // the expected status.
        server.route("*", "/x", [](const Request &) { return Reply::bytes(200, "reached"); });
        QVERIFY(server.listen());
        RawClient client(server.port());
        client.send(bytes);
        QVERIFY(client.waitForResponses(1));
        QCOMPARE(client.responses().first().status, status);
        // After a framing error the start of the next request is unknown, so the connection cannot
        // be reused.
        QCOMPARE(client.responses().first().header("Connection"), QByteArray("close"));
        QVERIFY(client.waitForClose());
    }

    void readsChunkedAndFixedBodies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("length") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello")
                                << QByteArray("hello");
        // The limit is inclusive: 100 bytes pass, while the length of 101 above is refused.
        QTest::newRow("length at the limit")
            << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 100\r\n\r\n" + QByteArray(100, 'b'))
            << QByteArray(100, 'b');
        // Covers a coding name in mixed case, a chunk extension to be skipped, an upper-case hex
        // size (A is 10) and a trailer field. The chunks of 5 and 10 bytes join into a body of 15.
        QTest::newRow("chunked") << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n"
                                               "5;name=v\r\nhello\r\nA\r\n, world!!!\r\n0\r\nX-Sum: 1\r\n\r\n")
                                 << QByteArray("hello, world!!!");
        // The test expects the path "/x", so the query must be split off.
        QTest::newRow("no body") << QByteArray("GET /x?a=1 HTTP/1.1\r\nHost: h\r\n\r\n") << QByteArray();
        QTest::newRow("empty line first") << QByteArray("\r\nGET /x HTTP/1.1\r\n\r\n") << QByteArray();
    }

    void readsChunkedAndFixedBodies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, body);
        for (const qsizetype step : {bytes.size(), qsizetype(1), qsizetype(7)}) {
            RequestParser parser(smallLimits);
            QByteArray rest;
            // A second request is appended to show that the parser stops exactly at the end of the
            // first. Steps of 7 cut lines, sizes and bodies at uneven places.
            QCOMPARE(feed(parser, bytes + "GET /next HTTP/1.1\r\n\r\n", step, rest), RequestParser::Result::Complete);
            // take() hands over the finished request, and the same parser then reads the next one.
            const Request request = parser.take();
            QCOMPARE(request.path, QStringLiteral("/x"));
            QCOMPARE(request.body, body);
            // What follows is the next request.
            QCOMPARE(parser.parse(rest), RequestParser::Result::Complete);
            QCOMPARE(parser.take().path, QStringLiteral("/next"));
            QVERIFY(rest.isEmpty());
        }
    }

    void largeAnnouncedBodyIsNotAllocated()
    {
        // A body announced at the limit but not sent holds only what came.
        RequestParser parser(Limits{1024, qint64(1) << 40});
        // The limit of 2^40 is 1099511627776, above the announced 1000000000000, so the length is
        // accepted and the parser waits for a body of which only three bytes are here.
        QByteArray bytes = "POST /x HTTP/1.1\r\nContent-Length: 1000000000000\r\n\r\nabc";
        QCOMPARE(parser.parse(bytes), RequestParser::Result::NeedMore);
        QByteArray more(100, 'd');
        QCOMPARE(parser.parse(more), RequestParser::Result::NeedMore);
        // Body bytes are taken out of the caller's buffer even while more are needed, so each
        // piece may come in a buffer of its own.
        QVERIFY(bytes.isEmpty() && more.isEmpty());
    }

    void answersPipelinedRequestsInOrder()
    {
        Server server;
        server.route("GET", "/slow", [](const Request &) {
            Reply reply = Reply::bytes(200, "slow");
            // The delay makes the later answers ready first, so they arrive in the right order
            // only if the server holds them back.
            reply.delay = std::chrono::milliseconds(100);
            return reply;
        });
        server.route("POST", "/echo", [](const Request &r) { return Reply::bytes(200, r.body); });
        server.route("GET", "/fast", [](const Request &) { return Reply::bytes(200, "fast"); });
        QVERIFY(server.listen());
        RawClient client(server.port());
        // Four requests in one write. "body" runs straight into the next "GET", so only the
        // Content-Length of 4 separates them.
        client.send("GET /slow HTTP/1.1\r\n\r\nPOST /echo HTTP/1.1\r\nContent-Length: 4\r\n\r\nbodyGET /fast "
                    "HTTP/1.1\r\n\r\nPOST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n");
        QVERIFY(client.waitForResponses(4));
        const QList<RawResponse> responses = client.responses();
        QCOMPARE(responses[0].body, QByteArray("slow"));
        QCOMPARE(responses[1].body, QByteArray("body"));
        QCOMPARE(responses[2].body, QByteArray("fast"));
        QCOMPARE(responses[3].body, QByteArray("abc"));
        QCOMPARE(server.openConnections(), 1); // kept alive

        // "Connection: close" is honoured after the answer.
        client.send("GET /fast HTTP/1.1\r\nConnection: close\r\n\r\nGET /fast HTTP/1.1\r\n\r\n");
        QVERIFY(client.waitForResponses(5));
        QVERIFY(client.waitForClose());
        // waitForResponses() would accept more than five, so the exact count is checked after the
        // close: the request behind "Connection: close" must stay unanswered.
        QCOMPARE(client.responses().size(), 5);
    }

    void oversizedUploadIsRefusedUnread()
    {
        Server server;
        server.setLimits(Limits{64 * 1024, 1024 * 1024});
        int reached = 0;
        server.route("POST", "/upload", [&reached](const Request &) {
            ++reached;
            return Reply::empty(200);
        });
        QVERIFY(server.listen());
        RawClient client(server.port());
        // The body limit is 1048576 and the announced length is one more. Only 1000 bytes of it
        // are sent, so the refusal cannot depend on the rest arriving.
        client.send("POST /upload HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n" + QByteArray(1000, 'x'));
        QVERIFY(client.waitForResponses(1));
        QCOMPARE(client.responses().first().status, 413);
        QVERIFY(client.waitForClose());
        QCOMPARE(reached, 0);

        // The server goes on serving other clients.
        RawClient next(server.port());
        next.send("POST /upload HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
        QVERIFY(next.waitForResponses(1));
        QCOMPARE(next.responses().first().status, 200);
    }

    void throwingHandlerAnswers500()
    {
        Server server;
        // The return type is spelled out because a lambda that only throws would be deduced to
        // return void.
        server.route("GET", "/boom", [](const Request &) -> Reply { throw std::runtime_error("broken"); });
        QVERIFY(server.listen());
        RawClient client(server.port());
        client.send("GET /boom HTTP/1.1\r\n\r\n");
        QVERIFY(client.waitForResponses(1));
        QCOMPARE(client.responses().first().status, 500);
    }

    void writesRawAnswersThenCloses()
    {
        // The whole answer as scripted (here an interim answer, then a chunked body with a
        // hostile chunk-size line), after the request and its body were read; then an orderly close.
        const QByteArray raw = "HTTP/1.1 100 Continue\r\n\r\n" + Reply::head(200, {{"Transfer-Encoding", "chunked"}}) +
            "7fffffffffffffff\r\nab";
        // Filled by the handler, to show that the request body was complete before the raw answer
        // was sent.
        QByteArray body;
        Server server;
        server.route("POST", "/raw", [&](const Request &request) {
            body = request.body;
            return Reply::raw(raw);
        });
        QVERIFY(server.listen());
        RawClient client(server.port());
        client.send("POST /raw HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
        // Waits for the close rather than for responses, since responses() cannot split an interim
        // answer and a chunked body correctly.
        QVERIFY(client.waitForClose());
        QCOMPARE(body, QByteArray("abc"));
        QCOMPARE(client.received(), raw);
        // head() writes just the status line, the given headers and the blank line; no length is
        // added.
        QCOMPARE(Reply::head(404, {{"X-A", "1"}}), QByteArray("HTTP/1.1 404 Not Found\r\nX-A: 1\r\n\r\n"));
    }

    void servesByteRanges_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<QByteArray>("body");
        // In the rows below the file has ten bytes, so its last position is 9. An empty
        // contentRange means that the header must be absent.
        QTest::newRow("none") << QByteArray() << 200 << QByteArray() << QByteArray("0123456789");
        QTest::newRow("span") << QByteArray("bytes=2-4") << 206 << QByteArray("bytes 2-4/10") << QByteArray("234");
        QTest::newRow("open end") << QByteArray("bytes=7-") << 206 << QByteArray("bytes 7-9/10") << QByteArray("789");
        QTest::newRow("suffix") << QByteArray("bytes=-2") << 206 << QByteArray("bytes 8-9/10") << QByteArray("89");
        // A suffix longer than the file is cut to the whole file, yet still counts as a range:
        // 206, not 200.
        QTest::newRow("suffix longer than file")
            << QByteArray("bytes=-50") << 206 << QByteArray("bytes 0-9/10") << QByteArray("0123456789");
        // The end does not fit in 64 bits and is cut to the last byte, 9, rather than making the
        // range invalid.
        QTest::newRow("end past the file")
            << QByteArray("bytes=8-99999999999999999999999") << 206 << QByteArray("bytes 8-9/10") << QByteArray("89");
        QTest::newRow("start past the file")
            << QByteArray("bytes=10-") << 416 << QByteArray("bytes */10") << QByteArray();
        QTest::newRow("start past 64 bits")
            << QByteArray("bytes=99999999999999999999999-") << 416 << QByteArray("bytes */10") << QByteArray();
        // The last zero bytes select nothing, so the range cannot be satisfied, although its
        // syntax is valid.
        QTest::newRow("empty suffix") << QByteArray("bytes=-0") << 416 << QByteArray("bytes */10") << QByteArray();
        // From here on the header is ignored rather than refused, and the whole file is sent with
        // 200.
        QTest::newRow("several ranges ignored")
            << QByteArray("bytes=0-1,4-5") << 200 << QByteArray() << QByteArray("0123456789");
        QTest::newRow("reversed ignored") << QByteArray("bytes=5-2") << 200 << QByteArray() << QByteArray("0123456789");
        QTest::newRow("negative ignored")
            << QByteArray("bytes=-1-2") << 200 << QByteArray() << QByteArray("0123456789");
        QTest::newRow("other unit ignored")
            << QByteArray("items=0-1") << 200 << QByteArray() << QByteArray("0123456789");
    }

    void servesByteRanges()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(QByteArray, contentRange);
        QFETCH(QByteArray, body);
        const Reply reply = fileReply(requestWith("GET", range), "0123456789", "text/plain");
        QCOMPARE(reply.status, status);
        QCOMPARE(headerValue(reply.headers, "Content-Range"), contentRange);
        QCOMPARE(reply.body, body);
    }

    void streamsFilesFromDisk()
    {
        // A file larger than the engine's write window, then a range, a refused range and a
        // missing file, pipelined on one connection: each answer is whole and in order.
        QTemporaryDir dir;
        QByteArray content(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        // i * 7 alone repeats every 256 bytes; adding i / 1000 shifts the pattern along the file,
        // so a block that is lost, repeated or misplaced shows up in the comparison.
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char((i * 7 + i / 1000) & 0xff);
        const QString path = dir.filePath("big.bin");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out buffered data, so the handlers below find the whole file on disk.
        file.close();
        Server server;
        server.addRoute(Route{"GET", "/big", [path](const Request &r) { return diskFileReply(r, path, "x/y"); }, true});
        server.addRoute(Route{"GET", "/missing",
            [&dir](const Request &r) { return diskFileReply(r, dir.filePath("none"), "x/y"); }, true});
        QVERIFY(server.listen());
        RawClient client(server.port());
        // The first range spans the 1 MiB mark at 1048576 and holds 11 bytes, as both ends are
        // included. The second starts beyond the 3145745 bytes of the file.
        client.send("GET /big HTTP/1.1\r\n\r\nGET /big HTTP/1.1\r\nRange: bytes=1048570-1048580\r\n\r\n"
                    "GET /big HTTP/1.1\r\nRange: bytes=99999999-\r\n\r\nGET /missing HTTP/1.1\r\n\r\n");
        QVERIFY(client.waitForResponses(4));
        const auto responses = client.responses();
        QCOMPARE(responses[0].status, 200);
        QVERIFY(responses[0].body == content);
        QCOMPARE(responses[1].status, 206);
        QCOMPARE(responses[1].body, content.mid(1048570, 11));
        QCOMPARE(responses[2].status, 416);
        QCOMPARE(responses[2].header("Content-Range"), "bytes */" + QByteArray::number(content.size()));
        QCOMPARE(responses[3].status, 404);
        // HEAD announces the length of what GET would send.
        const Reply head = diskFileReply(requestWith("HEAD", "bytes=10-19"), path, "x/y");
        QCOMPARE(head.status, 206);
        // Positions 10 to 19, both included, make 10 bytes.
        QCOMPARE(head.bodyLength, 10);
    }

    void servesEmptyFiles()
    {
        // The braces give a null range, so no Range header is sent and an empty file is an
        // ordinary 200.
        QCOMPARE(fileReply(requestWith("GET", {}), QByteArray(), "x/y").status, 200);
        // With a size of 0 even position 0 lies past the end, so an open range from the start is
        // refused.
        QCOMPARE(fileReply(requestWith("GET", "bytes=0-"), QByteArray(), "x/y").status, 416);
        // Unlike the overlong suffix on ten bytes, this one has nothing to be cut to.
        QCOMPARE(fileReply(requestWith("GET", "bytes=-5"), QByteArray(), "x/y").status, 416);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
ORVANA_GUILESS_TEST(HttpEngineTest)
#include "tst_http_engine.moc"
