// Media upload against the fake academy server: the 15 MiB boundary between the direct and the
// chunked way, chunk sizes and contents, retries, the fixed failure texts, the completion
// request, files that change under an upload, and an instance dropped mid-upload.

#include "data/models/json_read.h"
#include "data/services/api_service_instructor.h"
#include "data/services/api_timeouts.h"
#include "data/services/file_range_device.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

constexpr qint64 MiB = 1024 * 1024;

// A sparse file of `size` bytes with marker bytes around every chunk boundary, so that a chunk
// cut at the wrong offset shows.
QString makeFile(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    // Names are reused from row to row in one directory. WriteOnly truncates first, so no markers
    // of an earlier, larger file survive into the new one.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot create %s", qPrintable(path));
    // Positions outside the file are skipped. That covers the byte before offset 0 and, when the
    // size is an exact multiple of the chunk size, the byte at the end; writing there would make
    // the file one byte longer.
    auto mark = [&](qint64 at, char value) {
        if (at >= 0 && at < size) {
            file.seek(at);
            file.write(&value, 1);
        }
    };
    // The byte before a boundary and the byte on it get different values. With 10 MiB chunks and
    // 15728641 bytes, offset 10485759 holds 0x41, offset 10485760 holds 0x61, and offset 0 holds
    // 0x60.
    for (qint64 boundary = 0; boundary <= size; boundary += ApiService::uploadChunkSize) {
        mark(boundary - 1, char(0x40 + (boundary / ApiService::uploadChunkSize) % 32));
        mark(boundary, char(0x60 + (boundary / ApiService::uploadChunkSize) % 32));
    }
    // Written last, so it replaces a boundary marker that falls on the final byte: in a 30 MiB
    // file offset 31457279 first gets 0x43 and then 'Z'. A file that ends one byte short or late
    // therefore shows too.
    mark(size - 1, 'Z');
    return path;
}

// The bytes the file holds in [offset, offset + length).
QByteArray slice(const QString &path, qint64 offset, qint64 length)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    file.seek(offset);
    // Returns fewer bytes when the range passes the end of the file, so a comparison with a
    // full-length body then fails.
    return file.read(length);
}

// The url tells the tests which endpoint produced the result: "direct" and "joined" are set in
// init(), "elsewhere" belongs to a second server that must not be asked.
Json okAnswer(const char *url)
{
    Json body = Json::object();
    body["url"] = url;
    return body;
}

// Records each progress report in order as {sent, total}.
struct Progress {
    QList<QPair<qint64, qint64>> calls;
    ApiService::UploadProgress callback()
    {
        // The callback holds a pointer to this object, so the Progress must stay alive and in
        // place until the upload has finished.
        return [this](qint64 sent, qint64 total) { calls.append({sent, total}); };
    }
};

// A server that answers one request per connection and drops (resets) a connection on which a
// second request arrives, as a server does that closes idle connections just as a client reuses
// one; or, with `greeting`, writes it to every new connection and closes it.
class OneRequestServer : public QObject {
public:
    explicit OneRequestServer(QByteArray greeting = {}) : m_greeting(std::move(greeting))
    {
        // Port 0 lets the system choose a free port; port() and baseUrl() read the chosen one
        // back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                // Greeting mode never reads the request. disconnectFromHost() closes only after
                // the pending bytes are written, so the greeting still goes out.
                if (!m_greeting.isEmpty()) {
                    socket->write(m_greeting);
                    socket->disconnectFromHost();
                    continue;
                }
                // One State per connection, owned by that connection's disconnected handler. It
                // has to outlive single readyRead signals because a request can arrive in many
                // pieces.
                auto *state = new State{socket, {}, -1, false};
                connect(socket, &QTcpSocket::readyRead, this, [this, state] { read(*state); });
                connect(socket, &QTcpSocket::disconnected, socket, [socket, state] {
                    socket->deleteLater();
                    delete state;
                });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:") + QString::number(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }

    int connections = 0;
    int answered = 0;
    int dropped = 0;

private:
    // `remaining` is -1 while the header of a request is awaited and holds the body length after
    // that. `served` becomes true once this connection has had its one answer.
    struct State {
        QTcpSocket *socket;
        QByteArray in;
        qint64 remaining = -1;
        bool served = false;
    };

    // Runs on every readyRead and works as a small state machine: collect up to the blank line,
    // take the body length from the header, collect the body, answer, then wait for a header
    // again. Both early returns keep what has arrived so far in s.in.
    void read(State &s)
    {
        s.in += s.socket->readAll();
        if (s.remaining < 0) {
            const qsizetype end = s.in.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // A complete header on a connection that was already answered is the second request.
            // It is refused here, before its body is awaited.
            if (s.served) {
                ++dropped;
                // abort() can emit disconnected at once, and that handler deletes the State behind
                // `s`. Count before this call and touch nothing of `s` after it.
                s.socket->abort();
                return;
            }
            // Lower-cased because HTTP header names may come in any case. The 15 used below is the
            // length of "content-length:".
            const QByteArray head = s.in.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            s.remaining = head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            // Drops the header and its four-byte blank-line mark. Body bytes that came in the same
            // read stay in s.in and count towards `remaining`.
            s.in.remove(0, end + 4);
        }
        if (s.in.size() < s.remaining)
            return;
        // Back to the header state, with `served` set, so the next header on this connection leads
        // to the drop above.
        s.in.clear();
        s.remaining = -1;
        s.served = true;
        ++answered;
        // The empty object is accepted both as a chunk's answer and as the completion's, so a
        // whole chunked upload can run against this server.
        s.socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    }

    QTcpServer m_server;
    QByteArray m_greeting;
};

} // namespace

class ApiUploadTest : public QObject {
    Q_OBJECT

    ApiTestFixture fx;
    QTemporaryDir dir;
    QList<std::chrono::milliseconds> waits; // the nominal length of every retry wait, in order

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // The session token, workspace mode, time scale and wait observer are static, not tied to an
    // ApiService instance. They are set again here so that a test may change them without
    // affecting the next one.
    void init()
    {
        fx.start();
        ApiService::setSessionToken(QStringLiteral("sess"));
        // The spaces and the capital are deliberate input: the completion request must carry the
        // plain value "instructor".
        ApiService::setActiveWorkspaceMode(QStringLiteral(" Instructor "));
        ApiTimeouts::setScale(0.05); // retry waits of 50 ms and 100 ms
        waits.clear();
        // The observer gets the unscaled length, so tests compare `waits` with the ApiTimeouts
        // constants although the real waits are 20 times shorter.
        ApiTimeouts::setWaitObserver([this](std::chrono::milliseconds nominal) { waits.append(nominal); });
        // Default answers that let both ways succeed. A test that calls on() for the same path
        // puts its own script in place of these.
        fx.server->on("POST", "/api/instructor/upload-media").reply(201, okAnswer("direct"));
        fx.server->on("POST", "/api/instructor/upload-chunk").reply(200, Json::object());
        fx.server->on("POST", "/api/instructor/upload-complete").reply(200, okAnswer("joined"));
    }

    void cleanup()
    {
        // The observer captures this object and is held statically, so it is taken out before the
        // fixture stops.
        ApiTimeouts::setWaitObserver({});
        fx.stop();
    }

    void directOrChunked_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QList<qint64>>("chunks"); // empty: direct
        // 15 * 1048576 = 15728640 is the last size that goes direct. One byte more makes a full
        // chunk of 10485760 and a rest of 15728641 - 10485760 = 5242881.
        QTest::newRow("exactly 15 MiB goes direct") << qint64(15728640) << QList<qint64>{};
        QTest::newRow("one byte more goes in 2 chunks") << qint64(15728641) << QList<qint64>{10485760, 5242881};
        QTest::newRow("30 MiB in 3 full chunks") << qint64(31457280) << QList<qint64>{10485760, 10485760, 10485760};
        QTest::newRow("small file goes direct") << qint64(5) << QList<qint64>{};
    }

    void directOrChunked()
    {
        QFETCH(qint64, size);
        QFETCH(QList<qint64>, chunks);
        const QString path = makeFile(dir, QStringLiteral("lesson one.mp4"), size);
        ApiService api;
        Progress progress;
        const Json result = await(api.uploadMediaFile(path, progress.callback()));

        if (chunks.isEmpty()) {
            QCOMPARE(result.value("url", ""), std::string("direct"));
            QCOMPARE(fx.server->requests().size(), 1);
            const RecordedRequest &r = fx.server->last();
            QCOMPARE(r.path, QStringLiteral("/api/instructor/upload-media"));
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer sess"));
            QCOMPARE(r.header("Accept"), QByteArray("application/json"));
            // Neither the direct upload nor the chunk requests carry the workspace mode; in an
            // upload only the completion request does.
            QVERIFY(!r.hasHeader("X-Active-Workspace-Mode"));
            QCOMPARE(r.parts.size(), 1);
            QCOMPARE(r.parts[0].name, QByteArray("file"));
            QCOMPARE(r.parts[0].fileName, QByteArray("lesson one.mp4"));
            QCOMPARE(r.parts[0].contentType, QByteArray("application/octet-stream"));
            QCOMPARE(r.parts[0].body.size(), size);
            // QVERIFY on the comparison instead of QCOMPARE, since a mismatch would otherwise have
            // QCOMPARE format megabytes of data.
            QVERIFY(r.parts[0].body == slice(path, 0, size));
            // The direct way reports progress once, after acceptance, with the whole size as sent.
            QCOMPARE(progress.calls, (QList<QPair<qint64, qint64>>{{size, size}}));
            return;
        }

        const auto chunkRequests = fx.server->requestsTo("POST", QStringLiteral("/api/instructor/upload-chunk"));
        QCOMPARE(chunkRequests.size(), chunks.size());
        QString uploadId;
        qint64 offset = 0;
        QList<QPair<qint64, qint64>> expectedProgress;
        for (int i = 0; i < chunks.size(); ++i) {
            const RecordedRequest &r = chunkRequests[i];
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer sess"));
            QVERIFY(!r.hasHeader("X-Active-Workspace-Mode"));
            QCOMPARE(r.parts.size(), 5);
            QStringList names;
            for (const auto &part : r.parts)
                names << QString::fromLatin1(part.name);
            // The names are compared as a list, so the order of the form parts is fixed as well,
            // with the file data last.
            QCOMPARE(names, (QStringList{"upload_id", "chunk_index", "total_chunks", "filename", "chunk"}));
            // The client makes up the id, so the test cannot know it beforehand. It takes the one
            // from the first chunk and requires the same in every later chunk and in the
            // completion.
            if (i == 0)
                uploadId = QString::fromUtf8(r.parts[0].body);
            QCOMPARE(QString::fromUtf8(r.parts[0].body), uploadId);
            QCOMPARE(r.parts[1].body, QByteArray::number(i));
            QCOMPARE(r.parts[2].body, QByteArray::number(chunks.size()));
            QCOMPARE(r.parts[3].body, QByteArray("lesson one.mp4"));
            QCOMPARE(r.parts[4].fileName, "part_" + QByteArray::number(i));
            QCOMPARE(r.parts[4].contentType, QByteArray("application/octet-stream"));
            QCOMPARE(r.parts[4].body.size(), chunks[i]);
            QVERIFY2(r.parts[4].body == slice(path, offset, chunks[i]), "chunk bytes differ from the file's range");
            // Progress is cumulative, one report per accepted chunk. For 15728641 bytes that gives
            // {10485760, 15728641} and then {15728641, 15728641}.
            offset += chunks[i];
            expectedProgress.append({offset, size});
        }
        QVERIFY(QRegularExpression(QStringLiteral("^up_\\d{13,}_[0-9a-f]{8}$")).match(uploadId).hasMatch());
        QCOMPARE(progress.calls, expectedProgress);

        const auto completes = fx.server->requestsTo("POST", QStringLiteral("/api/instructor/upload-complete"));
        QCOMPARE(completes.size(), 1);
        const RecordedRequest &complete = completes[0];
        QCOMPARE(complete.jsonKeys(), (QStringList{"upload_id", "total_chunks", "filename"}));
        const Json body = *complete.json();
        QCOMPARE(QString::fromStdString(body["upload_id"].get<std::string>()), uploadId);
        // In the completion the count must be a JSON number, whereas the chunk forms carry it as
        // text.
        QVERIFY(body["total_chunks"].is_number_integer());
        QCOMPARE(body["total_chunks"].get<qint64>(), qint64(chunks.size()));
        QVERIFY(body["filename"] == "lesson one.mp4");
        QCOMPARE(complete.header("X-Active-Workspace-Mode"), QByteArray("instructor"));
        QCOMPARE(complete.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(complete.header("Authorization"), QByteArray("Bearer sess"));
        // The completion must be the last request of all, because the server can join the chunks
        // only when it has every one.
        QCOMPARE(fx.server->requests().last().path, QStringLiteral("/api/instructor/upload-complete"));
        QCOMPARE(result.value("url", ""), std::string("joined"));
    }

    void chunkRetriedAfter503ThenAccepted()
    {
        const QString path = makeFile(dir, QStringLiteral("retry.bin"), 15728641);
        // The last reply of a script goes on serving later requests, so the 200 answers both the
        // third attempt at chunk 0 and the only attempt at chunk 1.
        fx.server->on("POST", "/api/instructor/upload-chunk")
            .reply(503)
            .reply(503)
            .reply(200, Json::object()); // chunk 1 on its third attempt; chunk 2 at once
        ApiService api;
        Progress progress;
        const Json result = await(api.uploadMediaFile(path, progress.callback()));
        QCOMPARE(result.value("url", ""), std::string("joined"));
        const auto chunkRequests = fx.server->requestsTo("POST", QStringLiteral("/api/instructor/upload-chunk"));
        // Three attempts at index 0 and one at index 1. A retry repeats only the chunk that failed
        // and does not start the upload over.
        QCOMPARE(chunkRequests.size(), 4);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(chunkRequests[i].parts[1].body, QByteArray("0"));
        QCOMPARE(chunkRequests[3].parts[1].body, QByteArray("1"));
        // Between the attempts: a wait of 1 s, then one of 2 s (scaled in this test).
        QCOMPARE(
            waits, (QList<std::chrono::milliseconds>{ApiTimeouts::uploadRetryFirst, ApiTimeouts::uploadRetrySecond}));
        // Two reports for four requests: a refused attempt reports nothing.
        QCOMPARE(progress.calls.size(), 2);
    }

    // Each of these answers is retried alike, even a 400 or a 200 whose body is not JSON. The text
    // comes from the status for 503 and 429, from the server's message for 400, and otherwise
    // names the chunk counted from 1, as in "1/2".
    void chunkFailsAfterThreeAttempts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("503") << 503 << QByteArray() << "Upload server temporarily unavailable or timed out (HTTP 503).";
        QTest::newRow("429") << 429 << QByteArray("{\"message\":\"slow\"}")
                             << "Server rate limit hit while uploading (HTTP 429). Retrying...";
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>") << "Failed to upload chunk 1/2 (HTTP 200)";
        QTest::newRow("400 message") << 400 << QByteArray("{\"message\":\"Bad chunk\"}") << "Bad chunk";
    }

    void chunkFailsAfterThreeAttempts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        const QString path = makeFile(dir, QStringLiteral("fail.bin"), 15728641);
        // A single reply serves all three attempts, so the upload ends on chunk 0 and never
        // reaches chunk 1.
        fx.server->on("POST", "/api/instructor/upload-chunk").reply(status, body, "application/json");
        ApiService api;
        Progress progress;
        const auto error = awaitError(api.uploadMediaFile(path, progress.callback()));
        QCOMPARE(errorText(error), QStringLiteral("Exception: ") + text);
        QCOMPARE(fx.server->requestsTo("POST", QStringLiteral("/api/instructor/upload-chunk")).size(), 3);
        // Three attempts have only two waits between them; the failure is reported without a wait
        // after the last attempt.
        QCOMPARE(
            waits, (QList<std::chrono::milliseconds>{ApiTimeouts::uploadRetryFirst, ApiTimeouts::uploadRetrySecond}));
        QVERIFY(fx.server->requestsTo("POST", QStringLiteral("/api/instructor/upload-complete")).isEmpty());
        QVERIFY(progress.calls.isEmpty());
    }

    void transportFailureOfChunkIsRetried()
    {
        const QString path = makeFile(dir, QStringLiteral("cut.bin"), 15728641);
        // The server cuts the connection on the first request, which still counts as recorded. So
        // the three requests below are chunk 0 twice and chunk 1 once.
        fx.server->on("POST", "/api/instructor/upload-chunk").cut().reply(200, Json::object());
        ApiService api;
        const Json result = await(api.uploadMediaFile(path));
        QCOMPARE(result.value("url", ""), std::string("joined"));
        QCOMPARE(fx.server->requestsTo("POST", QStringLiteral("/api/instructor/upload-chunk")).size(), 3);
    }

    // 413, 429, 502, 503 and 504 have fixed texts that win over any message in the body. Other
    // failures show the server's message if there is one, even a numeric one, and else a general
    // text with the status. Only 200 and 201 with a JSON object count as success, so a list or a
    // 202 fails.
    void directAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text"); // empty: accepted
        const QByteArray message = "{\"message\":\"Server says no\"}";
        QTest::newRow("413 whatever the body")
            << 413 << message << "File or chunk exceeded server upload size limit (HTTP 413).";
        QTest::newRow("429") << 429 << message << "Server rate limit hit while uploading (HTTP 429). Retrying...";
        QTest::newRow("502") << 502 << message << "Upload server temporarily unavailable or timed out (HTTP 502).";
        QTest::newRow("503") << 503 << QByteArray() << "Upload server temporarily unavailable or timed out (HTTP 503).";
        QTest::newRow("504") << 504 << QByteArray("x")
                             << "Upload server temporarily unavailable or timed out (HTTP 504).";
        QTest::newRow("500 with message") << 500 << message << "Server says no";
        QTest::newRow("422 numeric message") << 422 << QByteArray("{\"message\":7}") << "7";
        QTest::newRow("500 not JSON") << 500 << QByteArray("oops") << "Failed to upload media file (HTTP 500)";
        QTest::newRow("200 not JSON") << 200 << QByteArray("ok") << "Failed to upload media file (HTTP 200)";
        QTest::newRow("200 JSON list") << 200 << QByteArray("[1]") << "Failed to upload media file (HTTP 200)";
        QTest::newRow("200 object") << 200 << QByteArray("{\"storage_path\":\"a/b\"}") << QString();
        QTest::newRow("201 object") << 201 << QByteArray("{}") << QString();
        QTest::newRow("202 object") << 202 << QByteArray("{}") << "Failed to upload media file (HTTP 202)";
    }

    void directAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        const QString path = makeFile(dir, QStringLiteral("small.pdf"), 100);
        fx.server->on("POST", "/api/instructor/upload-media").reply(status, body, "application/json");
        ApiService api;
        Progress progress;
        // awaitError() serves both outcomes: it gives a null exception pointer when the upload
        // succeeds.
        const auto error = awaitError(api.uploadMediaFile(path, progress.callback()));
        QCOMPARE(fx.server->requests().size(), 1); // never retried
        if (text.isEmpty()) {
            QVERIFY2(!error, qPrintable(errorText(error)));
            QCOMPARE(progress.calls.size(), 1);
        } else {
            QCOMPARE(errorText(error), QStringLiteral("Exception: ") + text);
            QVERIFY(progress.calls.isEmpty());
        }
    }

    void completionRefused()
    {
        const QString path = makeFile(dir, QStringLiteral("final.bin"), 15728641);
        fx.server->on("POST", "/api/instructor/upload-complete").reply(500, QByteArray(), "text/plain");
        ApiService api;
        QCOMPARE(errorText(awaitError(api.uploadMediaFile(path))),
            QStringLiteral("Exception: Failed to finalize uploaded file (HTTP 500)"));
        // Chunks get three attempts, but a refused completion is final after one.
        QCOMPARE(fx.server->requestsTo("POST", QStringLiteral("/api/instructor/upload-complete")).size(), 1);
    }

    void oneServerAndTokenForTheWholeUpload()
    {
        // The address and the session change while the chunks go out: the completion still goes
        // to the server that took the chunks, with the token the chunks carried.
        FakeAcademyServer other;
        other.on("*", "/api/instructor/upload-complete").reply(200, okAnswer("elsewhere"));
        // The handler runs while chunk 0 is being answered, so the second chunk and the completion
        // are both sent after the change. It captures `other` by reference, which must outlive the
        // upload.
        fx.server->on("POST", "/api/instructor/upload-chunk").handle([&other](const RecordedRequest &) {
            ApiConstants::setRuntimeOverride(other.baseUrl()); // completes at once (memory store)
            ApiService::setSessionToken(QStringLiteral("later"));
            return FakeReply::json(200, Json::object());
        });
        const QString path = makeFile(dir, QStringLiteral("moved.bin"), 15728641);
        ApiService api;
        QCOMPARE(await(api.uploadMediaFile(path)).value("url", ""), std::string("joined"));
        // If the address were read anew for each request, the second chunk or the completion would
        // arrive here.
        QVERIFY(other.requests().isEmpty());
        const auto chunks = fx.server->requestsTo("POST", QStringLiteral("/api/instructor/upload-chunk"));
        QCOMPARE(chunks.size(), 2);
        QCOMPARE(chunks.last().header("Authorization"), QByteArray("Bearer sess"));
        QCOMPARE(fx.server->last().path, QStringLiteral("/api/instructor/upload-complete"));
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer sess"));
    }

    void refusedBeforeAnyRequest()
    {
        const QString path = makeFile(dir, QStringLiteral("a.bin"), 10);
        ApiService api;
        // An empty token and an unset one are refused alike. The second case also names a file
        // that does not exist, which shows that the session is checked before the file.
        ApiService::setSessionToken(QString());
        QCOMPARE(errorText(awaitError(api.uploadMediaFile(path))),
            QStringLiteral("Exception: Authentication required before uploading course media."));
        ApiService::setSessionToken(std::nullopt);
        QCOMPARE(errorText(awaitError(api.uploadMediaFile(QStringLiteral("/no/such/file.mp4")))),
            QStringLiteral("Exception: Authentication required before uploading course media."));
        ApiService::setSessionToken(QStringLiteral("sess"));
        const QString missing = dir.filePath(QStringLiteral("missing.mp4"));
        QCOMPARE(errorText(awaitError(api.uploadMediaFile(missing))),
            QStringLiteral("Exception: Local media file not found: ") + missing);
        // A directory exists but is no regular file, so it gets the same text as a missing path.
        QCOMPARE(errorText(awaitError(api.uploadMediaFile(dir.path()))),
            QStringLiteral("Exception: Local media file not found: ") + dir.path());
        QVERIFY(fx.server->requests().isEmpty());
    }

    void fileChangedOrRemovedBetweenChunks_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("grown") << false;
        QTest::newRow("removed") << true;
    }

    void fileChangedOrRemovedBetweenChunks()
    {
        QFETCH(bool, remove);
        const QString path = makeFile(dir, QStringLiteral("moving.bin"), 15728641);
        ApiService api;
        // The progress callback runs after chunk 0 is accepted and before chunk 1 is sent, which
        // makes it the place to change the file between two chunks. Only the one chunk request may
        // then be found, with no completion.
        auto error = awaitError(api.uploadMediaFile(path, [&](qint64, qint64) {
            if (remove) {
                QFile::remove(path);
            } else {
                QFile file(path);
                file.open(QIODevice::Append);
                file.write("more");
            }
        }));
        QCOMPARE(errorText(error),
            remove ? QStringLiteral("Exception: Local media file disappeared during upload: ") + path
                   : QStringLiteral("Exception: Local media file changed during upload: ") + path);
        QCOMPARE(fx.server->requestsTo("POST", QStringLiteral("/api/instructor/upload-chunk")).size(), 1);
        QVERIFY(fx.server->requestsTo("POST", QStringLiteral("/api/instructor/upload-complete")).isEmpty());
    }

    void rangeDeviceStopsWhenTheFileChangesSize()
    {
        const QString path = makeFile(dir, QStringLiteral("range.bin"), 1000);
        auto file = std::make_shared<QFile>(path);
        // Unbuffered keeps QFile from handing out bytes it read ahead, which could hide that the
        // file has shrunk.
        QVERIFY(file->open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        // Covers file bytes 100 to 599; the last argument is the size the file is expected to
        // keep. Positions on the device count from the start of the range, so seek(0) means file
        // offset 100.
        FileRangeDevice device(file, 100, 500, 1000);
        int signalled = 0;
        device.onChanged = [&] { ++signalled; };
        QCOMPARE(device.size(), qint64(500));
        QCOMPARE(device.read(200), slice(path, 100, 200));
        QVERIFY(device.seek(0));
        QCOMPARE(device.read(1000), slice(path, 100, 500)); // never past its range
        QVERIFY(device.atEnd());
        QVERIFY(device.seek(300));
        // Device position 300 is file offset 400, exactly the new end. The read must give nothing
        // and report the change, not pass for an ordinary end of data.
        QVERIFY(QFile::resize(path, 400));
        QCOMPARE(device.read(100), QByteArray());
        QVERIFY(device.changed());
        QCOMPARE(signalled, 1);
        char buffer[10];
        // The QByteArray form of read() returns an empty array for an error as well as for no
        // data, so the error value -1 is checked with the buffer form. The second failing read
        // must not signal again.
        QCOMPARE(device.read(buffer, 10), qint64(-1));
        QCOMPARE(signalled, 1);
    }

    void fileTruncatedWhileStreamingFailsClearly()
    {
        // Cut the file while the direct upload's body is being read: the request is stopped
        // and the failure names the file instead of the HTTP client's error.
        const QString path = makeFile(dir, QStringLiteral("shrinking.bin"), 15 * MiB);
        ApiService api;
        auto task = api._uploadMediaFileDirect(path);
        // The timer fires only when the event loop runs, which happens inside awaitError(), so the
        // upload task already exists when the file is cut from 15 MiB to 1 MiB.
        QTimer::singleShot(0, [path] { QFile::resize(path, 1 * MiB); });
        const auto error = awaitError(std::move(task));
        // A fast machine may send the whole body before the file shrinks; then the upload simply
        // succeeded with the file as it was when it began.
        if (error)
            QCOMPARE(errorText(error), QStringLiteral("Exception: Local media file changed during upload: ") + path);
        else
            QCOMPARE(fx.server->last().parts.value(0).body.size(), 15 * MiB);
    }

    void instanceDroppedMidUpload()
    {
        const QString path = makeFile(dir, QStringLiteral("orphan.bin"), 15728641);
        auto *api = new ApiService();
        // The handler also runs for the second chunk; by then `api` is null and deleting it does
        // nothing.
        fx.server->on("POST", "/api/instructor/upload-chunk").handle([&api](const RecordedRequest &) {
            delete api; // the page closed while the upload runs
            api = nullptr;
            return FakeReply::json(200, Json::object());
        });
        Progress progress;
        const Json result = await(api->uploadMediaFile(path, progress.callback()));
        QVERIFY(api == nullptr);
        // Both progress reports and the joined result must still arrive, so the running upload may
        // not use the ApiService object after it has started.
        QCOMPARE(result.value("url", ""), std::string("joined"));
        QCOMPARE(progress.calls.size(), 2);
    }

    void uploadIdsAndFileNames()
    {
        // Two ids made directly after one another must differ, so a time value alone would not be
        // enough.
        const QString a = ApiService::_makeUploadId();
        const QString b = ApiService::_makeUploadId();
        QVERIFY(a != b);
        QVERIFY(QRegularExpression(QStringLiteral("^up_\\d+_[0-9a-f]{8}$")).match(a).hasMatch());
        // A backslash counts as a separator on every platform, not only on Windows, and spaces in
        // the name are kept.
        QCOMPARE(ApiService::_uploadFileName(QStringLiteral("C:\\Users\\me\\Videos\\intro.mp4")),
            QStringLiteral("intro.mp4"));
        QCOMPARE(ApiService::_uploadFileName(QStringLiteral("/home/me/a b.mp4")), QStringLiteral("a b.mp4"));
    }

    // `attempts` is 1 for the direct way, which is never repeated, and 3 for a chunk. The sizes 10
    // and 15728641 choose the way.
    void transportFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("attempts");
        QTest::newRow("direct refused") << "refused" << qint64(10) << 1;
        QTest::newRow("chunk refused, each attempt") << "refused" << qint64(15728641) << 3;
        QTest::newRow("direct time-out") << "time-out" << qint64(10) << 1;
        QTest::newRow("chunk time-out, each attempt") << "time-out" << qint64(15728641) << 3;
    }

    void transportFailures()
    {
        QFETCH(QString, failure);
        QFETCH(qint64, size);
        QFETCH(int, attempts);
        const QString path = makeFile(dir, QStringLiteral("transport.bin"), size);
        // Taken before the server closes below, so that the expected text names the port the
        // client still tries to reach.
        const QString host = QStringLiteral("127.0.0.1:") + QString::number(fx.server->port());
        QString expected;
        if (failure == QLatin1String("refused")) {
            fx.server->close();
            expected = QStringLiteral("Connection refused (") + host + QLatin1Char(')');
        } else {
            // 300 s -> 900 ms, 180 s -> 540 ms: the answers come far later. A chunk that has not
            // been sent in full by then times out just the same.
            ApiTimeouts::setScale(0.003);
            fx.server->on("POST", "/api/instructor/upload-media").stall();
            fx.server->on("POST", "/api/instructor/upload-chunk").stall();
            // The message gives the nominal limit, not the scaled one: 180 s for a chunk request
            // and 300 s for a direct upload.
            expected = QStringLiteral("The request to ") + host + QStringLiteral(" timed out after ") +
                (size > ApiService::directUploadLimit ? QStringLiteral("180 s.") : QStringLiteral("300 s."));
        }
        ApiService api;
        const auto error = awaitError(api.uploadMediaFile(path));
        // Transport failures come through with their own text, without the "Exception: " prefix of
        // the refusals above.
        QCOMPARE(errorText(error), expected);
        // Each attempt after the first follows a wait: 1 s, then 2 s.
        const QList<std::chrono::milliseconds> expectedWaits{
            ApiTimeouts::uploadRetryFirst, ApiTimeouts::uploadRetrySecond};
        // One attempt leaves an empty list and three leave both waits.
        QCOMPARE(waits, expectedWaits.first(attempts - 1));
    }

    void droppedKeptConnectionIsReplacedWithoutUsingAnAttempt()
    {
        // Three chunks; the server drops the connection kept after each answer as soon as the
        // next chunk arrives on it. Every chunk still goes through, without a retry.
        OneRequestServer oneShot;
        await(ApiConstants::setRuntimeOverride(oneShot.baseUrl()));
        // 20971525 bytes, which makes two full chunks and a third of 5 bytes.
        const QString path = makeFile(dir, QStringLiteral("three.bin"), 2 * ApiService::uploadChunkSize + 5);
        ApiService api;
        Progress progress;
        await(api._uploadMediaFileChunked(path, progress.callback(), 2 * ApiService::uploadChunkSize + 5));
        // An ordinary retry would always record a wait, so an empty list shows that the resend on
        // a new connection happened within the same attempt.
        QVERIFY2(waits.isEmpty(), "a chunk was retried after a wait");
        QCOMPARE(progress.calls.size(), 3);
        QCOMPARE(oneShot.answered, 4); // three chunks and the completion
        // Chunks 1 and 2 each first arrive on the connection of the chunk before and are dropped
        // once. The completion is not dropped, or this would be 3, so it does not reuse a chunk's
        // connection.
        QCOMPARE(oneShot.dropped, 2);
    }

    void plainServerFailsTheSecureUpload()
    {
        // An https address whose server does not speak TLS: the handshake fails and the upload
        // with it; it never goes on unencrypted.
        OneRequestServer plain("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        await(ApiConstants::setRuntimeOverride(QStringLiteral("https://127.0.0.1:") + QString::number(plain.port())));
        const QString path = makeFile(dir, QStringLiteral("secure.bin"), 10);
        ApiService api;
        const auto error = awaitError(api.uploadMediaFile(path));
        try {
            std::rethrow_exception(error);
        } catch (const ApiTransportError &e) {
            // Either kind is right: the server closes the socket straight after its greeting, so
            // the client may notice the wrong bytes or the closed connection first.
            QVERIFY2(e.kind() == ApiTransportError::Kind::Tls || e.kind() == ApiTransportError::Kind::ConnectionReset,
                qPrintable(errorText(error)));
        } catch (...) {
            QFAIL(qPrintable(errorText(error)));
        }
        // One connection in all: no second try, and no further one over plain http.
        QCOMPARE(plain.connections, 1);
    }

    void fileNameCannotBreakThePartHeader()
    {
        // An unescaped quote would end the filename value early and let the rest pass as a second
        // name parameter; a raw line break would end the header line. The quotes must arrive as
        // %22 and the line break as %0A, with the part still called "file".
        const QString path = makeFile(dir, QStringLiteral("a\"; name=\"x\nb.mp4"), 10);
        ApiService api;
        await(api.uploadMediaFile(path));
        const RecordedRequest &r = fx.server->last();
        QCOMPARE(r.parts.size(), 1);
        QCOMPARE(r.parts[0].name, QByteArray("file"));
        QCOMPARE(r.parts[0].fileName, QByteArray("a%22; name=%22x%0Ab.mp4"));
        QCOMPARE(r.parts[0].body.size(), 10);
    }
};

ORVANA_GUILESS_TEST(ApiUploadTest)
#include "tst_api_upload.moc"
