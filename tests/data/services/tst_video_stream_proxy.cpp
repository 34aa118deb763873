// The loopback stream proxy against the fake academy server, read the way the video component
// reads it: over sockets of its own, with byte ranges.

#include "data/services/video_stream_buffer_proxy.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// Sizes and offsets in these tests are multiples of the proxy's own chunk size, so a boundary case
// such as MiB - 10 stays at the chunk boundary if that constant changes.
constexpr qint64 MiB = VideoStreamBufferProxy::chunkSize;
const char *const filePath = "/media/lesson.mp4";

// Bytes whose value depends on their position, so a misplaced piece shows.
QByteArray patternFile(qint64 size)
{
    // Filling with zeros first would be wasted work, because the loop writes each byte.
    QByteArray data(size, Qt::Uninitialized);
    char *out = data.data();
    // i * 7 alone repeats after 256 bytes; the i / 4093 term adds one for each further 4093 bytes,
    // so pieces a multiple of 256 apart still differ somewhere. Byte 256 is 1792 & 0xff = 0, the
    // same as byte 0, but byte 4096 is (28672 + 1) & 0xff = 1.
    for (qint64 i = 0; i < size; ++i)
        out[i] = char((i * 7 + i / 4093) & 0xff);
    return data;
}

// What the proxy answered to one local request.
struct LocalAnswer {
    // Stays 0 when no complete head arrived, so a refused or silent connection cannot pass for an
    // HTTP status.
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool ended = false; // the connection ended (the proxy closed it)

    // The first header of that name wins, in any letter case. A missing header and a blank one
    // both give an empty value; hasHeader() tells them apart.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return {};
    }
    bool hasHeader(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    // A missing or malformed length also reads as 0, so a test that expects 0 cannot tell it from
    // a header that says 0.
    qint64 announced() const { return header("Content-Length").toLongLong(); }
    // Headers that describe the answer (the status and everything but its length).
    QByteArray describe() const
    {
        // The text looks like "206|content-type: video/mp4|...": names are lowered, but values and
        // the order of arrival count. Content-Length is part of it, so two answers that describe
        // alike also announce the same length.
        QByteArray text = QByteArray::number(status);
        for (const auto &h : headers)
            text += '|' + h.first.toLower() + ": " + h.second;
        return text;
    }
};

// Splits the raw bytes at the first blank line. Everything after it becomes the body, whatever
// Content-Length says, so a body that was cut short shows up as smaller than announced().
LocalAnswer parseAnswer(const QByteArray &received, bool ended)
{
    LocalAnswer answer;
    answer.ended = ended;
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return answer;
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    // value() gives an empty default where an index is out of range, so a malformed status line
    // yields 0 instead of a crash. "HTTP/1.1 206 Partial Content" yields 206.
    answer.status = lines.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // The first colon ends the name, so a value may hold colons itself; a line with no colon
        // or no name is dropped.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            answer.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    answer.body = received.mid(headEnd + 4);
    return answer;
}

// One turn of the event loop, deferred deletions included (as a running event loop would).
void spin()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // A null receiver covers the objects of this thread, so whatever was given to deleteLater() is
    // destroyed here and its connections can close while a test waits for that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One request to the local endpoint on a connection of its own, as the video component sends it.
class LocalCall {
public:
    // range: none sends no Range header, an empty one a blank header; path: none asks for the
    // path of the local address.
    LocalCall(const QUrl &local, QByteArray method, std::optional<QByteArray> range = std::nullopt,
        std::optional<QByteArray> path = std::nullopt)
        : m_socket(std::make_unique<QTcpSocket>())
    {
        // The whole request is built now and later copied into the connected handler, because the
        // constructor's arguments are gone by the time the connection stands.
        QByteArray request = method + ' ' + path.value_or(local.path().toLatin1()) + " HTTP/1.1\r\n";
        request += "Host: 127.0.0.1:" + QByteArray::number(local.port()) + "\r\n";
        // The test is for presence, not for content: an empty value still writes "Range: ", which
        // the proxy must treat like a request without the header.
        if (range)
            request += "Range: " + *range + "\r\n";
        // Asks the proxy to close after this one answer. wait() takes the end of the connection
        // for the end of the answer, so without this header it could sit out its whole time limit.
        request += "Connection: close\r\n\r\n";
        // The handlers hold this, so a LocalCall must stay where it was built while its socket
        // lives. The socket is also the context object, which removes the handlers along with it.
        QObject::connect(
            m_socket.get(), &QTcpSocket::connected, m_socket.get(), [this, request] { m_socket->write(request); });
        QObject::connect(
            m_socket.get(), &QTcpSocket::readyRead, m_socket.get(), [this] { m_received += m_socket->readAll(); });
        QObject::connect(m_socket.get(), &QTcpSocket::disconnected, m_socket.get(), [this] { m_ended = true; });
        // An error ends the call too, so a refused connection returns from wait() at once with
        // status 0.
        QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, m_socket.get(), [this] { m_ended = true; });
        // Comes after the handlers are attached, so no signal is missed. It returns at once; the
        // exchange goes on whenever the event loop turns, also while another call is being waited
        // for.
        m_socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(local.port()));
    }

    // Counts the head as well as the body, so a value above 0 means that the answer has begun, not
    // that body bytes have come.
    qint64 receivedBytes() const { return m_received.size(); }
    bool ended() const { return m_ended; }

    // On timeout this returns what has arrived with ended still false; an incomplete head gives an
    // answer with status 0.
    LocalAnswer wait(std::chrono::milliseconds limit = 30s)
    {
        QDeadlineTimer deadline(limit);
        while (!m_ended && !deadline.hasExpired())
            spin();
        // Takes whatever still sits in the socket's buffer, which stays readable after the
        // connection has ended.
        m_received += m_socket->readAll();
        return parseAnswer(m_received, m_ended);
    }

private:
    // Owned by the call, so a LocalCall that leaves its scope drops its connection. A test uses
    // this to play a component that goes away in the middle of an answer.
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_received;
    bool m_ended = false;
};

// Sends one request and turns the event loop until its connection ends or 30 s have passed. Tests
// that need several requests open at once use LocalCall directly.
LocalAnswer ask(const QUrl &local, QByteArray method = "GET", std::optional<QByteArray> range = std::nullopt,
    std::optional<QByteArray> path = std::nullopt)
{
    LocalCall call(local, std::move(method), std::move(range), std::move(path));
    return call.wait();
}

// Both ends are inclusive, as in HTTP: bytesRange(10, 19) is "bytes=10-19" and asks for ten bytes,
// while bytesRange(10) is "bytes=10-" and runs to the end of the file.
QByteArray bytesRange(qint64 first, std::optional<qint64> last = std::nullopt)
{
    return "bytes=" + QByteArray::number(first) + '-' + (last ? QByteArray::number(*last) : QByteArray());
}

LocalAnswer askRange(const QUrl &local, qint64 first, qint64 last)
{
    return ask(local, "GET", bytesRange(first, last));
}

// A file route answer that honours "Range: bytes=a-b" (the form the proxy sends) and HEAD.
FakeReply rangedAnswer(const QByteArray &file, const RecordedRequest &request)
{
    const QByteArray range = request.header("Range");
    // HEAD and requests without a byte range get the plain 200 answer for the file, from which the
    // proxy's probe can take the length and the type.
    if (request.method == "HEAD" || !range.startsWith("bytes="))
        return FakeReply::bytes(200, file, "video/mp4");
    // The first number starts after the six characters of "bytes=". For "bytes=0-99" the dash is
    // at 7, so mid(6, 1) is "0" and the rest after the dash is "99". Both numbers must be present
    // here.
    const qsizetype dash = range.indexOf('-');
    const qint64 first = range.mid(6, dash - 6).toLongLong();
    // A range that runs past the file is cut at its last byte, so the Content-Range below names
    // exactly the bytes that are sent.
    const qint64 last = std::min<qint64>(range.mid(dash + 1).toLongLong(), file.size() - 1);
    FakeReply reply = FakeReply::bytes(206, file.mid(first, last - first + 1), "video/mp4");
    // The number after the slash is the size of the whole file, not of the piece: the first 100
    // bytes of a 5000 byte file give "bytes 0-99/5000".
    reply.headers.append({"Content-Range",
        "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(file.size())});
    return reply;
}

// The Range header the proxy is expected to send for one chunk. For a file of MiB + 1 bytes, chunk
// 1 starts and ends at byte MiB, a single byte. The index must lie inside the file, or the last
// byte would come before the first.
QByteArray chunkRange(qint64 index, qint64 fileSize)
{
    const qint64 first = index * MiB;
    const qint64 last = std::min(first + MiB, fileSize) - 1;
    return "bytes=" + QByteArray::number(first) + '-' + QByteArray::number(last);
}

// The Range headers of the GET requests the fake server received for the file, in order.
QList<QByteArray> rangesAsked(const FakeAcademyServer &server, const char *path = filePath)
{
    // HEAD requests are left out, and a GET without a Range header adds an empty entry, so the
    // size of the list is the number of GET requests.
    QList<QByteArray> ranges;
    for (const RecordedRequest &request : server.requestsTo("GET", path))
        ranges.append(request.header("Range"));
    return ranges;
}

// Spins the event loop until the condition holds; false when it did not within the limit.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = 30s)
{
    QDeadlineTimer deadline(limit);
    while (!condition() && !deadline.hasExpired())
        spin();
    // Asked once more after the loop, so a condition that came true in the last turn still counts.
    // A condition may therefore run again after it was true; one with side effects, such as
    // collecting bytes, must bear that.
    return condition();
}

// Spins the event loop for a while (only to show that something does NOT happen).
void settle(std::chrono::milliseconds duration = 300ms)
{
    // The time is always used up in full, so each call makes the test that much slower, and it
    // proves absence within this time only.
    QDeadlineTimer deadline(duration);
    while (!deadline.hasExpired())
        spin();
}

// One call of the proxy's progress callback: the share held, the bytes held and the length of the
// file.
struct Progress {
    double fraction;
    qint64 bytes;
    qint64 length;
};

} // namespace

// A test sets up the fake server's route first, because starting the proxy already probes the file
// and fetches its first chunk. It then looks at both sides: what a local client receives, and
// which requests reached the server. Where the prefetch matters, the test waits for
// bufferedBytes() or for a recorded request rather than for a fixed time.
class VideoStreamProxyTest : public QObject {
    Q_OBJECT

    ApiTestFixture fx;
    QString fileUrl() const { return fx.server->baseUrl() + QString::fromLatin1(filePath); }

    // A started proxy of the file at filePath.
    std::unique_ptr<VideoStreamBufferProxy> started(QUrl &local, VideoStreamBufferProxy::RequestHeaders headers = {},
        VideoStreamBufferProxy::BufferProgress progress = {})
    {
        // The address goes to the out parameter once start() has finished. By then the probe and
        // the first chunk are done, while the prefetch of later chunks may still be running.
        auto proxy = std::make_unique<VideoStreamBufferProxy>(headers, QUrl(fileUrl()), progress);
        auto start = proxy->start();
        local = await(std::move(start));
        return proxy;
    }

private slots:
    // Qt Test runs init and cleanup around each data row as well, so a row that compares the full
    // list of requests does not see those of the row before.
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    // ----- The local endpoint ---------------------------------------------------------------

    void rangeTable_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");

        // Must equal the size of the file that rangeTable() serves; the expected Content-Range
        // values there spell out 10000 as well.
        const qint64 L = 10000;
        const auto row = [](const char *name, std::optional<QByteArray> range, int status, qint64 first, qint64 last) {
            // The parameters turn literals into the exact column types. Qt Test checks the type of
            // each streamed value against its column, so a bare nullopt or int would not fit.
            QTest::newRow(name) << range << status << first << last;
        };
        // These four rows hold headers that give no usable byte range. They are answered as if no
        // Range had been sent: status 200 and the whole file, not an error.
        row("no range header", std::nullopt, 200, 0, L - 1);
        row("blank range header", QByteArray(""), 200, 0, L - 1);
        row("another unit", QByteArray("items=0-5"), 200, 0, L - 1);
        row("not numbers", QByteArray("bytes=a-b"), 200, 0, L - 1);
        row("from the start, open end", QByteArray("bytes=0-"), 206, 0, L - 1);
        row("middle", QByteArray("bytes=10-19"), 206, 10, 19);
        row("unit in capitals", QByteArray("BYTES=10-19"), 206, 10, 19);
        row("blank after the unit", QByteArray("bytes= 100-199"), 206, 100, 199);
        // One range is served, not a multipart answer: "5-9" counts and "20-29" is dropped.
        row("a list answers its first range", QByteArray("bytes=5-9, 20-29"), 206, 5, 9);
        // A suffix counts from the end: 10000 - 500 = 9500, so bytes 9500 to 9999. The next row
        // asks for more than the file holds and starts at 0 instead of at a negative offset.
        row("suffix", QByteArray("bytes=-500"), 206, 9500, L - 1);
        row("suffix longer than the file", QByteArray("bytes=-20000"), 206, 0, L - 1);
        row("last byte past the end is cut", QByteArray("bytes=9990-20000"), 206, 9990, L - 1);
        row("last byte of the file", QByteArray("bytes=9999-9999"), 206, 9999, L - 1);
        row("no numbers at all", QByteArray("bytes=-"), 206, 0, L - 1);
        // For 416 rows the first and last columns are fillers, since rangeTable() returns before
        // it uses them.
        row("last before first", QByteArray("bytes=20-10"), 416, 0, -1);
        // Offsets start at 0, so 9999 is the last byte that exists and 10000 is already outside.
        row("first equal to the length", QByteArray("bytes=10000-"), 416, 0, -1);
        // Twenty digits do not fit a 64-bit number, and the place of the number decides the
        // outcome: as a first byte it lies beyond the file (416), as a last byte it is cut to
        // 9999, and as a suffix it means the whole file.
        row("first beyond 64 bits", QByteArray("bytes=99999999999999999999-"), 416, 0, -1);
        row("last beyond 64 bits", QByteArray("bytes=100-99999999999999999999"), 206, 100, L - 1);
        row("suffix beyond 64 bits", QByteArray("bytes=-99999999999999999999"), 206, 0, L - 1);
    }

    void rangeTable()
    {
        QFETCH(std::optional<QByteArray>, range);
        QFETCH(int, status);
        QFETCH(qint64, first);
        QFETCH(qint64, last);

        const QByteArray file = patternFile(10000);
        fx.server->serveFile(filePath, file, "video/mp4");
        QUrl local;
        auto proxy = started(local);

        const LocalAnswer answer = ask(local, "GET", range);
        QCOMPARE(answer.status, status);
        // Checked before the branches below, so these three headers are required on the 416 answer
        // too.
        QCOMPARE(answer.header("Content-Type"), QByteArray("video/mp4"));
        QCOMPARE(answer.header("Accept-Ranges"), QByteArray("bytes"));
        QCOMPARE(answer.header("Cache-Control"), QByteArray("no-store"));
        if (status == 416) {
            QCOMPARE(answer.header("Content-Range"), QByteArray("bytes */10000"));
            QCOMPARE(answer.announced(), 0);
            QVERIFY(answer.body.isEmpty());
            return;
        }
        if (status == 206)
            QCOMPARE(answer.header("Content-Range"),
                "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + "/10000");
        else
            QVERIFY(!answer.hasHeader("Content-Range"));
        // Both ends are inclusive, hence the one: 10 to 19 is ten bytes, and the single-byte row
        // 9999 to 9999 announces 1.
        QCOMPARE(answer.announced(), last - first + 1);
        QCOMPARE(answer.body, file.mid(first, last - first + 1));
    }

    void headAnswersLikeGetWithoutBody_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("range");
        // The rows reach the three outcomes for a file of 3000 bytes: 200 without a range, 206 for
        // bytes 100 to 2999, and 416 because 5000 lies past the end.
        QTest::newRow("whole file") << std::optional<QByteArray>();
        QTest::newRow("range") << std::optional<QByteArray>("bytes=100-");
        QTest::newRow("unsatisfiable") << std::optional<QByteArray>("bytes=5000-");
    }

    void headAnswersLikeGetWithoutBody()
    {
        QFETCH(std::optional<QByteArray>, range);
        fx.server->serveFile(filePath, patternFile(3000), "video/mp4");
        QUrl local;
        auto proxy = started(local);

        const LocalAnswer get = ask(local, "GET", range);
        const LocalAnswer head = ask(local, "HEAD", range);
        const LocalAnswer lowerCaseHead = ask(local, "head", range);
        // The GET answer is the reference. Content-Length is compared too, so HEAD must announce
        // the length that GET would send although its own body is empty.
        QCOMPARE(head.describe(), get.describe());
        QCOMPARE(lowerCaseHead.describe(), get.describe());
        QVERIFY(head.body.isEmpty());
        QVERIFY(lowerCaseHead.body.isEmpty());
    }

    void localAddressIsSecretAndOnLoopback()
    {
        fx.server->serveFile(filePath, patternFile(2000), "video/mp4");
        QUrl local;
        auto proxy = started(local);
        QUrl other;
        fx.server->serveFile("/media/other.mp4", patternFile(2000), "video/mp4");
        VideoStreamBufferProxy second({}, QUrl(fx.server->baseUrl() + QStringLiteral("/media/other.mp4")));
        auto start = second.start();
        other = await(std::move(start));

        // The anchors at both ends make this the entire address: loopback, a port, 32 hex digits
        // and a fixed file name. Nothing of the upstream address, such as its path or query, may
        // appear in it.
        static const QRegularExpression form(QStringLiteral("^http://127\\.0\\.0\\.1:\\d+/[0-9a-f]{32}/stream\\.mp4$"));
        QVERIFY2(form.match(local.toString()).hasMatch(), qPrintable(local.toString()));
        QVERIFY(form.match(other.toString()).hasMatch());
        // The paths are compared without the port, because two proxies on different ports would
        // differ as whole addresses even with equal secrets.
        QVERIFY(local.path() != other.path());

        // Only the secret path is served; only GET and HEAD.
        QCOMPARE(ask(local, "GET", std::nullopt, "/stream.mp4").status, 404);
        // A path that is valid for the other proxy means nothing on this one's port.
        QCOMPARE(ask(local, "GET", std::nullopt, other.path().toLatin1()).status, 404);
        // The path must match to its end, so one more character gives 404, while a query after it
        // is ignored and the file is served.
        QCOMPARE(ask(local, "GET", std::nullopt, local.path().toLatin1() + "x").status, 404);
        QCOMPARE(ask(local, "GET", std::nullopt, local.path().toLatin1() + "?t=1").status, 200);
        for (const QByteArray &method : {QByteArray("POST"), QByteArray("PUT"), QByteArray("DELETE")}) {
            const LocalAnswer refused = ask(local, method);
            QCOMPARE(refused.status, 405);
            QCOMPARE(refused.header("Allow"), QByteArray("GET, HEAD"));
            QVERIFY(refused.body.isEmpty());
        }
        // The refusals before this leave the proxy working for the right path.
        QCOMPARE(ask(local).status, 200);
    }

    void keptConnectionServesRequestsInTurn()
    {
        const QByteArray file = patternFile(5000);
        fx.server->serveFile(filePath, file, "video/mp4");
        QUrl local;
        auto proxy = started(local);

        // Two requests written at once on one kept connection, then one that closes it.
        QTcpSocket socket;
        // A plain socket is used because LocalCall asks for the connection to be closed after one
        // answer.
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(local.port()));
        QVERIFY(socket.waitForConnected(10000));
        const QByteArray path = local.path().toLatin1();
        // Neither request has a Connection header, and HTTP/1.1 then keeps the connection open.
        // Both arrive together, so the proxy must hold the second until the first is answered.
        socket.write("GET " + path + " HTTP/1.1\r\nRange: bytes=0-9\r\n\r\nHEAD " + path + " HTTP/1.1\r\n\r\n");
        socket.write("GET " + path + " HTTP/1.1\r\nRange: bytes=4990-\r\nConnection: close\r\n\r\n");
        QByteArray received;
        // Collects in each turn until the proxy closes the connection, which the third request
        // asked for.
        QVERIFY(waitUntil([&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }));
        received += socket.readAll();
        const QByteArray first = "HTTP/1.1 206 Partial Content\r\n";
        QCOMPARE(received.count("HTTP/1.1 "), 3);
        QVERIFY(received.startsWith(first));
        // The ten bytes of the first body run straight into the next status line, which shows that
        // the answers come in the order of the requests and do not mix.
        QVERIFY(received.contains(QByteArray("\r\n\r\n" + file.left(10) + "HTTP/1.1 200 OK\r\n")));
        // Bytes 4990 to 4999 are the last thing on the connection, directly after the third head.
        QVERIFY(received.endsWith(QByteArray("\r\n\r\n" + file.mid(4990))));
    }

    // ----- Chunks ---------------------------------------------------------------------------

    void chunksAndProgress_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("chunks");
        QTest::newRow("less than a chunk") << qint64(1000) << 1;
        // The two rows at the boundary guard against an off-by-one: MiB bytes must not lead to a
        // request for an empty second chunk, and MiB + 1 needs a second chunk of a single byte.
        QTest::newRow("exactly one chunk") << MiB << 1;
        QTest::newRow("one chunk and a byte") << MiB + 1 << 2;
        QTest::newRow("two and a half chunks") << 2 * MiB + MiB / 2 << 3;
    }

    void chunksAndProgress()
    {
        QFETCH(qint64, size);
        QFETCH(int, chunks);
        const QByteArray file = patternFile(size);
        fx.server->serveFile(filePath, file, "video/mp4");
        QList<Progress> reports;
        QUrl local;
        auto proxy = started(local, {}, [&reports](double fraction, qint64 bytes, qint64 length) {
            reports.append({fraction, bytes, length});
        });
        // start() waits for the first chunk; the rest comes from the prefetch in the background,
        // so the requests are compared after everything is held.
        QVERIFY(waitUntil([&] { return proxy->bufferedBytes() == size; }));

        // Chunk i is bytes i MiB .. (i + 1) MiB - 1, the last one cut at the end of the file;
        // the beginning is fetched first, then the prefetch reads on in order.
        QList<QByteArray> expected;
        for (int i = 0; i < chunks; ++i)
            expected.append(chunkRange(i, size));
        // Comparing the full list checks the order and also that no chunk was asked for twice.
        QCOMPARE(rangesAsked(*fx.server), expected);
        QCOMPARE(fx.server->requestsTo("HEAD", filePath).size(), 1);

        QCOMPARE(reports.size(), chunks);
        for (int i = 0; i < chunks; ++i) {
            // For two and a half chunks the reports say 1, 2 and 2.5 MiB held, which are the
            // fractions 0.4, 0.8 and 1.0 of the file.
            const qint64 held = std::min<qint64>((i + 1) * MiB, size);
            QCOMPARE(reports[i].bytes, held);
            QCOMPARE(reports[i].length, size);
            QCOMPARE(reports[i].fraction, double(held) / double(size));
        }
        QCOMPARE(proxy->bufferedFraction(), 1.0);

        const LocalAnswer whole = ask(local);
        QCOMPARE(whole.status, 200);
        QVERIFY(whole.body == file);
        // Reads ten bytes on either side of the first chunk boundary, cut at the end of the file.
        // In the 1000 byte row the last byte comes before the first, so the range cannot be
        // satisfied and both sides of the comparison below are empty.
        const LocalAnswer across = askRange(local, MiB - 10, std::min(size - 1, MiB + 9));
        QVERIFY(across.body == file.mid(MiB - 10, std::min(size - 1, MiB + 9) - (MiB - 10) + 1));
        QCOMPARE(rangesAsked(*fx.server).size(), chunks); // served from the cache
    }

    void mp4IndexAfterTheMediaIsFetchedFirst_data()
    {
        QTest::addColumn<QByteArray>("boxes"); // the file's first top-level boxes (big-endian sizes)
        QTest::addColumn<QList<int>>("order"); // the chunks fetched, in order

        // A complete box of 32 bytes: four of size (0x20), eight of "ftypisom" and twenty zeros.
        // The next box header therefore starts at offset 32.
        const QByteArray ftyp = QByteArray::fromHex("00000020") + QByteArray("ftypisom") + QByteArray(20, '\0');
        // Writes the header alone, a big-endian size and the type. The contents are whatever
        // pattern bytes follow in the file.
        const auto box32 = [](quint32 size, const char *type) -> QByteArray {
            QByteArray box(4, '\0');
            qToBigEndian(size, box.data());
            return box + type;
        };
        // A 32-bit size of 1 says that the real size follows the type as a 64-bit number, which
        // makes the header 16 bytes long instead of 8.
        const auto box64 = [](quint64 size, const char *type) -> QByteArray {
            QByteArray big(8, '\0');
            qToBigEndian(size, big.data());
            return QByteArray::fromHex("00000001") + type + big;
        };
        // The media box starts at 32, so this size makes it end at 3.5 MiB. Chunks count from 0,
        // and that offset lies in chunk 3.
        const quint32 mdatToIndex = quint32(3 * MiB + MiB / 2 - 32); // the index starts in chunk 3
        QTest::newRow("index first") << ftyp + box32(100, "moov") << QList<int>{0, 1, 2, 3};
        // Chunk 0 shows where the media data ends, so chunk 3 is fetched next and the prefetch
        // then returns to 1 and 2.
        QTest::newRow("index last") << ftyp + box32(mdatToIndex, "mdat") << QList<int>{0, 3, 1, 2};
        QTest::newRow("index last, 64-bit size") << ftyp + box64(mdatToIndex, "mdat") << QList<int>{0, 3, 1, 2};
        // A size of 0 means that the box reaches to the end of the file, so nothing can follow it
        // and the order stays plain.
        QTest::newRow("media data to the end") << ftyp + box32(0, "mdat") << QList<int>{0, 1, 2, 3};
        // 32 + (4 MiB - 32) is exactly the file size: the next box would start where the file
        // ends, so there is no chunk to jump to.
        QTest::newRow("media data ends with the file") << ftyp + box32(4 * MiB - 32, "mdat") << QList<int>{0, 1, 2, 3};
        QTest::newRow("box beyond the file") << ftyp + box32(5 * MiB, "mdat") << QList<int>{0, 1, 2, 3};
        // A size of 4 is less than the 8 bytes of the header itself, so it cannot lead to a next
        // box and the plain order is kept.
        QTest::newRow("box shorter than its header") << ftyp + box32(4, "free") << QList<int>{0, 1, 2, 3};
    }

    void mp4IndexAfterTheMediaIsFetchedFirst()
    {
        QFETCH(QByteArray, boxes);
        QFETCH(QList<int>, order);
        const qint64 size = 4 * MiB;
        QByteArray file = patternFile(size);
        // Replaces as many bytes as it inserts, so the file keeps its size and the pattern behind
        // the boxes stays in place.
        file.replace(0, boxes.size(), boxes);
        fx.server->serveFile(filePath, file, "video/mp4");
        QUrl local;
        auto proxy = started(local);
        QVERIFY(waitUntil([&] { return proxy->bufferedBytes() == size; }));

        QList<QByteArray> expected;
        for (const int chunk : order)
            expected.append(chunkRange(chunk, size));
        QCOMPARE(rangesAsked(*fx.server), expected);
        // The order of fetching must not show in what a reader gets.
        QVERIFY(ask(local).body == file);
    }

    void evictsLeastRecentlyUsedButNeverChunkZero()
    {
        // 101 chunks, the last of 123 bytes: more than the 96 the cache holds, so later reads
        // force evictions.
        const qint64 size = 100 * MiB + 123;
        const QByteArray file = patternFile(size);
        fx.server->serveFile(filePath, file, "video/mp4");
        QUrl local;
        auto proxy = started(local);
        // The prefetch fills the cache with chunks 0..95 and stops there.
        QVERIFY(waitUntil([&] { return proxy->bufferedBytes() == 96 * MiB; }));
        // Gives the prefetch time to go on if it were to ignore the full cache; the count below
        // would then exceed 96.
        settle();
        QCOMPARE(rangesAsked(*fx.server).size(), 96);

        const auto read = [&](qint64 chunk) {
            // 100 bytes from offset 5 lie inside one chunk, so a read touches no neighbour and the
            // order of use stays predictable.
            const qint64 first = chunk * MiB + 5;
            const LocalAnswer answer = askRange(local, first, first + 99);
            QCOMPARE(answer.status, 206);
            QVERIFY(answer.body == file.mid(first, 100));
        };
        // The first 96 requests are those of the prefetch; what is left are the fetches that the
        // reads below caused.
        const auto fetched = [&] {
            QList<QByteArray> ranges = rangesAsked(*fx.server);
            return ranges.mid(96);
        };
        // Use order now: 0, 1, ..., 95 (least recent first).
        read(96); // evicts 1; 0 is passed over and counts as just used
        // Chunks 0 and 3 are both held, so these reads fetch nothing and only make them recently
        // used. That leaves 2 as the oldest, ahead of 4.
        read(0);
        read(3);
        read(97); // evicts 2
        read(3);
        read(0);
        read(2); // fetched again, evicts 4
        read(4); // fetched again, evicts 5
        // Chunk 6 became the oldest after 4 and 5 were evicted. Reading it without a fetch shows
        // that eviction took one chunk at a time and no more.
        read(6);
        settle();
        // The reads of 0, 3 and 6 are absent here, so those chunks were served from the cache. The
        // waiting before this also shows that evictions do not set the prefetch going again.
        QCOMPARE(fetched(),
            QList<QByteArray>({chunkRange(96, size), chunkRange(97, size), chunkRange(2, size), chunkRange(4, size)}));
        QCOMPARE(proxy->bufferedBytes(), 96 * MiB);
        // Chunk 1 made room for 96 and chunk 5 made room for 4, so both have to be fetched again,
        // which takes the count from four to five and then to six.
        read(1); // evicted by the first new chunk
        QCOMPARE(fetched().size(), 5);
        read(5);
        QCOMPARE(fetched().size(), 6);
    }

    void concurrentReadersShareOneFetch()
    {
        const qint64 size = 4 * MiB;
        const QByteArray file = patternFile(size);
        const QByteArray slowChunk = chunkRange(2, size);
        fx.server->on("*", filePath).handle([file, slowChunk](const RecordedRequest &request) {
            FakeReply reply = rangedAnswer(file, request);
            // Holds the answer back for two seconds, long enough for both readers to connect while
            // the fetch is still under way.
            if (request.header("Range") == slowChunk)
                reply.delay = 2000ms;
            return reply;
        });
        QUrl local;
        auto proxy = started(local);
        // The request has reached the server but is not answered yet, so the readers below cannot
        // find chunk 2 in the cache.
        QVERIFY(waitUntil([&] { return rangesAsked(*fx.server).contains(slowChunk); }));

        // The prefetch is fetching chunk 2: two readers of it join that fetch.
        LocalCall a(local, "GET", bytesRange(2 * MiB, 2 * MiB + 999));
        // This range is open, so its reader goes on into chunk 3 after the shared chunk, while the
        // first one needs a part of chunk 2 alone.
        LocalCall b(local, "GET", bytesRange(2 * MiB + 500));
        // Waiting for one call turns the event loop for both, so the second makes progress
        // meanwhile.
        const LocalAnswer first = a.wait();
        const LocalAnswer second = b.wait();
        QVERIFY(first.body == file.mid(2 * MiB, 1000));
        QVERIFY(second.body == file.mid(2 * MiB + 500));
        QCOMPARE(rangesAsked(*fx.server).count(slowChunk), 1);
    }

    void prefetchReadsOnFromTheReadPositionThenWraps()
    {
        const qint64 size = 6 * MiB;
        const QByteArray file = patternFile(size);
        fx.server->on("*", filePath).handle([file](const RecordedRequest &request) {
            FakeReply reply = rangedAnswer(file, request);
            // Slowing down GET but not the probe keeps chunk 1 on its way when the read of chunk 4
            // arrives. With quick answers the prefetch could pass chunk 4 before the read.
            if (request.method == "GET")
                reply.delay = 700ms;
            return reply;
        });
        QUrl local;
        auto proxy = started(local);
        // While the prefetch fetches chunk 1, the component reads in chunk 4.
        const LocalAnswer answer = askRange(local, 4 * MiB, 4 * MiB + 9);
        QVERIFY(answer.body == file.mid(4 * MiB, 10));
        QVERIFY(waitUntil([&] { return proxy->bufferedBytes() == size; }));
        // The read in chunk 4 does not wait for the fetch of chunk 1. The prefetch then continues
        // behind the read position with 5, wraps around and fills the gap with 2 and 3.
        QCOMPARE(rangesAsked(*fx.server),
            QList<QByteArray>({chunkRange(0, size), chunkRange(1, size), chunkRange(4, size), chunkRange(5, size),
                chunkRange(2, size), chunkRange(3, size)}));
    }

    void componentClosingMidBodyEndsOnlyItsResponse()
    {
        // Large enough that much of the body is still unsent when the client leaves after the
        // first MiB.
        const qint64 size = 24 * MiB;
        const QByteArray file = patternFile(size);
        fx.server->serveFile(filePath, file, "video/mp4");
        QUrl local;
        auto proxy = started(local);
        {
            LocalCall leaving(local, "GET");
            QVERIFY(waitUntil([&] { return leaving.receivedBytes() > MiB; }));
        } // the component closes its connection in the middle of the body
        settle();
        // The range covers the last four chunks, so it shows that the cache and the prefetch still
        // serve others after the broken connection.
        const LocalAnswer next = askRange(local, 20 * MiB, size - 1);
        QCOMPARE(next.status, 206);
        QVERIFY(next.body == file.mid(20 * MiB));
    }

    // ----- Limits of the local endpoint (any local process can connect) ---------------------

    void pipelinedFloodIsHeldBackAndEnds()
    {
        // Requests for another path, written without end by a client that reads nothing: the
        // proxy reads a request only when its answer can be queued, keeps little, and ends the
        // connection at the head limit.
        ApiTimeouts::setScale(0.05); // head limit 500 ms, idle limit 1.5 s
        fx.server->serveFile(filePath, patternFile(2000), "video/mp4");
        QUrl local;
        auto proxy = started(local);
        QTcpSocket flood;
        // The client takes at most one byte from the system, so the answers pile up on the proxy's
        // side and show whether it stops reading requests.
        flood.setReadBufferSize(1);
        qint64 taken = 0;
        // Counts the bytes that left this socket's own buffer for the system, which is how far the
        // flood got.
        connect(&flood, &QTcpSocket::bytesWritten, &flood, [&](qint64 count) { taken += count; });
        flood.connectToHost(QStringLiteral("127.0.0.1"), quint16(local.port()));
        QVERIFY(flood.waitForConnected(10000));
        const QByteArray request = "GET /nope HTTP/1.1\r\n\r\n";
        const QByteArray requests = request.repeated(2'000'000); // 44 MB
        flood.write(requests);
        // The connection must be seen first; otherwise the wait for a count of 0 below would be
        // over before the proxy had accepted it.
        QVERIFY(waitUntil([&] { return proxy->localConnectionCount() == 1; }));
        qint64 most = 0;
        QVERIFY(waitUntil(
            [&] {
                // Sampled in each turn, because what matters is the peak during the flood and not
                // what is left at its end.
                most = std::max(most, proxy->localBufferedBytes());
                return proxy->localConnectionCount() == 0;
            },
            20s));
        QVERIFY2(most < 512 * 1024, QByteArray::number(most).constData());
        QVERIFY2(taken < requests.size(), QByteArray::number(taken).constData()); // the rest was held back by TCP
        // The flood ended its own connection; the proxy itself keeps answering new ones.
        QCOMPARE(ask(local).status, 200);
    }

    void slowHeadsAndIdleConnectionsAreClosed()
    {
        ApiTimeouts::setScale(0.05); // head limit 500 ms, idle limit 1.5 s
        fx.server->serveFile(filePath, patternFile(2000), "video/mp4");
        QUrl local;
        auto proxy = started(local);
        // Twenty clients that drip a header line every 100 ms and never end their head, and five
        // that say nothing.
        std::vector<std::unique_ptr<QTcpSocket>> dripping;
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < 25; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(local.port()));
            QVERIFY(socket->waitForConnected(10000));
            // The first twenty send a valid request line, so the proxy is in the middle of a head;
            // the other five send nothing at all.
            if (i < 20) {
                socket->write("GET " + local.path().toLatin1() + " HTTP/1.1\r\n");
                dripping.push_back(std::move(socket));
            } else {
                silent.push_back(std::move(socket));
            }
        }
        QTimer drip;
        // Five lines fit into the head limit of 500 ms. A limit that started anew with each
        // received byte would never run out against these clients.
        drip.setInterval(100);
        connect(&drip, &QTimer::timeout, &drip, [&] {
            for (const auto &socket : dripping) {
                // The proxy closes these sockets one by one during the test, and writing to a
                // closed one would fail.
                if (socket->state() == QAbstractSocket::ConnectedState)
                    socket->write("X-Drip: 1\r\n");
            }
        });
        drip.start();
        const auto closed = [](const std::vector<std::unique_ptr<QTcpSocket>> &sockets) {
            return std::all_of(sockets.begin(), sockets.end(),
                [](const auto &socket) { return socket->state() == QAbstractSocket::UnconnectedState; });
        };
        QVERIFY(waitUntil([&] { return closed(dripping); }, 15s));
        QVERIFY(waitUntil([&] { return closed(silent); }, 15s));
        // Checked before the next request, which opens a connection of its own.
        QCOMPARE(proxy->localConnectionCount(), 0);
        QCOMPARE(ask(local).status, 200);
    }

    void connectionCapKeepsRoomForThePlayer()
    {
        const QByteArray file = patternFile(24 * MiB);
        fx.server->serveFile(filePath, file, "video/mp4");
        QUrl local;
        auto proxy = started(local);
        // A reader that holds its answer (it stops reading) keeps its place; idle ones make room.
        QTcpSocket reading;
        // With at most one byte read, the large answer stays queued in the proxy, and that is what
        // marks this connection as busy rather than idle.
        reading.setReadBufferSize(1);
        reading.connectToHost(QStringLiteral("127.0.0.1"), quint16(local.port()));
        QVERIFY(reading.waitForConnected(10000));
        reading.write("GET " + local.path().toLatin1() + " HTTP/1.1\r\n\r\n");
        // Bytes waiting in the proxy prove that the answer has begun before the idle connections
        // arrive and compete for places.
        QVERIFY(waitUntil([&] { return proxy->localConnectionCount() == 1 && proxy->localBufferedBytes() > 0; }));
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 40; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(local.port()));
            QVERIFY(idle.back()->waitForConnected(10000));
        }
        QVERIFY(waitUntil([&] {
            // The reader keeps one place, so at most connectionLimit - 1 of the 40 idle sockets
            // can stay and the others must be closed. With a limit of 10, for example, that would
            // be 40 - 10 + 1 = 31.
            return std::count_if(idle.begin(), idle.end(), [](const auto &socket) {
                return socket->state() == QAbstractSocket::UnconnectedState;
            }) >= 40 - VideoStreamBufferProxy::connectionLimit + 1;
        }));
        QVERIFY(proxy->localConnectionCount() <= VideoStreamBufferProxy::connectionLimit);
        // The player's own request is served at once.
        const LocalAnswer answer = askRange(local, 0, 99);
        QCOMPARE(answer.status, 206);
        QVERIFY(answer.body == file.left(100));
        // The reader was the oldest connection, so this shows that age alone does not decide who
        // has to go.
        QCOMPARE(reading.state(), QAbstractSocket::ConnectedState);
    }

    // ----- Upstream servers that misbehave -------------------------------------------------

    void serverIgnoringRangesStillGivesExactChunks()
    {
        const qint64 size = 3 * MiB + 777;
        const QByteArray file = patternFile(size);
        fx.server->serveFile(filePath, file, "video/mp4").ignoreRanges();
        QUrl local;
        auto proxy = started(local);
        // The server sends the whole file for a chunk request, so the count reaches exactly this
        // size only if each chunk keeps just its own bytes.
        QVERIFY(waitUntil([&] { return proxy->bufferedBytes() == size; }));

        const LocalAnswer whole = ask(local);
        QVERIFY(whole.body == file);
        // Takes the last 3 bytes of chunk 2 and all 777 of chunk 3, where a chunk filled from the
        // wrong offset would show.
        const LocalAnswer tail = askRange(local, 3 * MiB - 3, size - 1);
        QVERIFY(tail.body == file.mid(3 * MiB - 3));
    }

    void connectionCutMidChunkEndsTheReadAndIsRetried()
    {
        ApiTimeouts::setScale(0.2); // prefetch retry after 100 ms
        const qint64 size = 3 * MiB;
        const QByteArray file = patternFile(size);
        const QByteArray cutChunk = chunkRange(1, size);
        int cuts = 0;
        fx.server->on("*", filePath).handle([file, cutChunk, &cuts](const RecordedRequest &request) {
            FakeReply reply = rangedAnswer(file, request);
            // The counter moves only for chunk 1, because the range is compared first. The first
            // fetch of it is cut, and later ones get the full answer.
            if (request.header("Range") == cutChunk && cuts++ == 0) {
                FakeReply cut = FakeReply::cutMidBody(206, reply.body, "video/mp4");
                // The cut answer keeps the Content-Range of the good one, so it differs in its
                // early end and not in its head.
                cut.headers = reply.headers;
                // Leaves time for the read below to arrive while this fetch is still open, so that
                // it depends on a fetch that fails.
                cut.delay = 1000ms;
                return cut;
            }
            return reply;
        });
        QUrl local;
        auto proxy = started(local);

        // A whole-file read that needs chunk 1 while its fetch is cut: the body ends short.
        const LocalAnswer cutShort = ask(local);
        // The head with the full length was sent before chunk 1 failed, so the status can no
        // longer change. Closing the connection early is the one way left to show the failure, and
        // what was sent must be a correct beginning of the file.
        QCOMPARE(cutShort.status, 200);
        QCOMPARE(cutShort.announced(), size);
        QVERIFY(cutShort.ended);
        QVERIFY(cutShort.body.size() < size);
        QVERIFY(cutShort.body == file.left(cutShort.body.size()));

        // The half chunk was never kept: the prefetch fetched chunk 1 again.
        QVERIFY(waitUntil([&] { return proxy->bufferedBytes() == size; }));
        // One fetch that was cut and one that succeeded.
        QCOMPARE(rangesAsked(*fx.server).count(cutChunk), 2);
        QVERIFY(ask(local).body == file);
    }

    // ----- The probe ------------------------------------------------------------------------

    void probe_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("outcome");

        QTest::newRow("HEAD gives length and type") << "head"
                                                    << "ok";
        // When HEAD is refused, the proxy asks for bytes 0-0 and reads the file's length from the
        // total in the Content-Range of that answer.
        QTest::newRow("HEAD refused: the first byte's range gives the length") << "no-head"
                                                                               << "ok";
        QTest::newRow("HEAD 401") << "head-401"
                                  << "Exception: Video unavailable (HTTP 401).";
        QTest::newRow("HEAD 403") << "head-403"
                                  << "Exception: Video unavailable (HTTP 403).";
        QTest::newRow("HEAD 404") << "head-404"
                                  << "Exception: Video unavailable (HTTP 404).";
        QTest::newRow("GET refused") << "get-503"
                                     << "Exception: Unable to load video stream (HTTP 503).";
        QTest::newRow("empty file") << "empty"
                                    << "Exception: Video stream returned an empty file.";
        // A 206 whose length cannot be learned ends in the same error as a file of length 0.
        QTest::newRow("206 without a total gives no length") << "no-total"
                                                             << "Exception: Video stream returned an empty file.";
        QTest::newRow("HEAD never answers") << "head-stall"
                                            << "The request to 127.0.0.1:<port> timed out after 12 s.";
        QTest::newRow("first chunk refused") << "chunk-500"
                                             << "Exception: Stream chunk failed (HTTP 500).";
    }

    void probe()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, outcome);
        // Shortens the time limits so that the stalled row does not take its full time, although
        // the expected text still names 12 s.
        ApiTimeouts::setScale(0.05);
        const QByteArray file = patternFile(5000);
        FakeAcademyServer &server = *fx.server;
        if (scenario == QLatin1String("head")) {
            server.serveFile(filePath, file, "video/webm");
        } else if (scenario == QLatin1String("no-head")) {
            server.serveFile(filePath, file, "video/webm").refuseHead();
        } else if (scenario.startsWith(QLatin1String("head-4"))) {
            // The status is the text after the five characters of "head-": 401, 403 or 404. GET
            // would succeed here, so a proxy that tried it after such a refusal would start and
            // fail the row.
            server.on("HEAD", filePath).reply(scenario.mid(5).toInt());
            server.on("GET", filePath).reply(200, file, "video/mp4");
        } else if (scenario == QLatin1String("get-503")) {
            // A 500 for HEAD is not final, unlike the 4xx rows: the proxy goes on to GET, and the
            // error names the 503 of that second answer.
            server.on("HEAD", filePath).reply(500);
            server.on("GET", filePath).reply(503);
        } else if (scenario == QLatin1String("empty")) {
            server.on("*", filePath).reply(200, QByteArray(), "video/mp4");
        } else if (scenario == QLatin1String("no-total")) {
            // The answer has a byte of content but no Content-Range, so it says nothing about the
            // size of the file.
            server.on("HEAD", filePath).reply(405);
            server.on("GET", filePath).reply(206, QByteArray("x"), "video/mp4");
        } else if (scenario == QLatin1String("head-stall")) {
            server.on("HEAD", filePath).stall();
        } else if (scenario == QLatin1String("chunk-500")) {
            server.on("HEAD", filePath).reply(200, file, "video/mp4");
            server.on("GET", filePath).reply(500);
        }

        // The token goes to the server with every request and never into a failure text.
        const QString address = fileUrl() + QStringLiteral("?token=query-secret");
        VideoStreamBufferProxy proxy(
            {{QStringLiteral("Authorization"), QStringLiteral("Bearer header-secret")}}, QUrl(address));
        auto start = proxy.start();
        const std::exception_ptr error = awaitError(std::move(start));
        QString text = errorText(error);
        // The port differs from run to run, so it is replaced before the text is compared.
        text.replace(QString::number(server.port()), QStringLiteral("<port>"));
        // No exception means that start() succeeded, which the table calls "ok".
        QCOMPARE(error ? text : QStringLiteral("ok"), outcome);
        QVERIFY(!text.contains(QLatin1String("secret")));

        QVERIFY(!server.requests().isEmpty());
        for (const RecordedRequest &request : server.requests()) {
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer header-secret"));
            // A compressed body would not line up with the byte positions that ranges and chunks
            // are counted in, so the proxy must ask for the plain bytes.
            QCOMPARE(request.header("Accept-Encoding"), QByteArray("identity"));
            QCOMPARE(request.query.queryItemValue(QStringLiteral("token")), QStringLiteral("query-secret"));
        }
        const QList<QByteArray> gets = rangesAsked(server);
        // Matches the rows for 401, 403, 404 and the stall, but not "head" or "no-head", which
        // lack this beginning.
        if (scenario.startsWith(QLatin1String("head-")))
            QVERIFY(gets.isEmpty()); // a refusal of HEAD itself is final
        // The length is known from HEAD, so the first GET is already the chunk fetch, cut at the
        // 5000 bytes of the file.
        if (scenario == QLatin1String("head"))
            QCOMPARE(gets.value(0), QByteArray("bytes=0-4999"));
        if (scenario == QLatin1String("no-head"))
            QCOMPARE(gets.value(0), QByteArray("bytes=0-0"));
    }

    void probedTypeAndLengthReachTheComponent_data()
    {
        QTest::addColumn<bool>("refuseHead");
        QTest::newRow("from HEAD") << false;
        QTest::newRow("from the first byte") << true;
    }

    void probedTypeAndLengthReachTheComponent()
    {
        QFETCH(bool, refuseHead);
        const QByteArray file = patternFile(5000);
        // The type differs from the .mp4 ending of both the upstream and the local path, so an
        // answer that guessed from the name would fail below.
        fx.server->serveFile(filePath, file, "video/webm").refuseHead(refuseHead);
        QUrl local;
        auto proxy = started(local);
        const LocalAnswer answer = askRange(local, 10, 4999);
        QCOMPARE(answer.header("Content-Type"), QByteArray("video/webm"));
        QCOMPARE(answer.header("Content-Range"), QByteArray("bytes 10-4999/5000"));
        QVERIFY(answer.body == file.mid(10));
    }

    // ----- Dispose --------------------------------------------------------------------------

    void disposeDuringAFetch()
    {
        const qint64 size = 3 * MiB;
        const QByteArray file = patternFile(size);
        const QByteArray stalled = chunkRange(1, size);
        fx.server->on("*", filePath).handle([file, stalled](const RecordedRequest &request) {
            // Chunk 0 is served, so start() succeeds, and the prefetch then hangs on chunk 1 until
            // the proxy is disposed.
            return request.header("Range") == stalled ? FakeReply::stall() : rangedAnswer(file, request);
        });
        int reports = 0;
        QUrl local;
        auto proxy = started(local, {}, [&reports](double, qint64, qint64) { ++reports; });
        // The one report is for chunk 0; no other can come while chunk 1 stalls.
        QCOMPARE(reports, 1);

        // A read waiting for the stalled chunk 1 when the proxy goes.
        LocalCall waiting(local, "GET", bytesRange(MiB - 10));
        QVERIFY(waitUntil([&] { return waiting.receivedBytes() > 0; }));
        proxy->dispose();
        const LocalAnswer cut = waiting.wait();
        QVERIFY(cut.ended);
        // The head promised everything up to the end of the file, so ending the connection early
        // is how the reader learns that the rest will not come.
        QVERIFY(cut.body.size() < cut.announced());

        // The local address still takes connections after dispose() and answers 503, so a late
        // request gets a clear refusal.
        const LocalAnswer later = ask(local);
        QCOMPARE(later.status, 503);
        QVERIFY(later.body.isEmpty());
        QCOMPARE(proxy->bufferedBytes(), 0);
        // The stalled fetch was aborted and the HTTP client closed: no connection stays open.
        QVERIFY(waitUntil([&] { return fx.server->openConnections() == 0; }));
        // A fetch that lived on after dispose() would report here, so the count is checked once
        // more after a while.
        settle();
        QCOMPARE(reports, 1);

        auto again = proxy->start();
        QCOMPARE(
            errorText(awaitError(std::move(again))), QStringLiteral("VideoStreamBufferProxy was already disposed."));
    }

    void startAfterDisposeFails()
    {
        VideoStreamBufferProxy proxy({}, QUrl(fileUrl()));
        proxy.dispose();
        auto start = proxy.start();
        QCOMPARE(
            errorText(awaitError(std::move(start))), QStringLiteral("VideoStreamBufferProxy was already disposed."));
        // The check for disposal comes before the probe, so the server hears nothing.
        QVERIFY(fx.server->requests().isEmpty());
    }

    void disposedOrDeletedWhileStarting_data()
    {
        QTest::addColumn<bool>("stallProbe"); // else the first chunk stalls
        QTest::addColumn<bool>("deleteIt");   // else dispose it
        QTest::newRow("dispose during the probe") << true << false;
        QTest::newRow("delete during the probe") << true << true;
        QTest::newRow("dispose during the first chunk") << false << false;
        QTest::newRow("delete during the first chunk") << false << true;
    }

    void disposedOrDeletedWhileStarting()
    {
        QFETCH(bool, stallProbe);
        QFETCH(bool, deleteIt);
        const QByteArray file = patternFile(5000);
        // The stalled request decides how far start() gets: with HEAD stalled it waits in the
        // probe, otherwise HEAD is answered and it waits for the first chunk.
        if (stallProbe)
            fx.server->on("HEAD", filePath).stall();
        else
            fx.server->on("*", filePath).handle([file](const RecordedRequest &request) {
                return request.method == "GET" ? FakeReply::stall() : rangedAnswer(file, request);
            });
        // No chunk is ever completed in these rows, so any call of the progress callback is an
        // error.
        auto proxy = std::make_unique<VideoStreamBufferProxy>(VideoStreamBufferProxy::RequestHeaders{}, QUrl(fileUrl()),
            [](double, qint64, qint64) { QFAIL("no progress after dispose"); });
        auto start = proxy->start();
        // One recorded request is the probe alone, two are the probe and the fetch of the first
        // chunk, so the proxy is known to be waiting at the intended point.
        QVERIFY(fx.server->waitForRequests(stallProbe ? 1 : 2));
        // The task of start() outlives the proxy in this case. It must still end with the error
        // for a disposed proxy instead of waiting for ever.
        if (deleteIt)
            proxy.reset();
        else
            proxy->dispose();
        QCOMPARE(
            errorText(awaitError(std::move(start))), QStringLiteral("VideoStreamBufferProxy was already disposed."));
        // The stalled request is given up as well, whether the proxy was disposed or deleted; a
        // connection left open would keep this count above 0.
        QVERIFY(waitUntil([&] { return fx.server->openConnections() == 0; }));
    }
};

ORVANA_GUILESS_TEST(VideoStreamProxyTest)
#include "tst_video_stream_proxy.moc"
