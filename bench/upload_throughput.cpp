// Upload throughput and memory: uploads a 1 GiB sparse file with ApiService::uploadMediaFile
// (10 MiB chunks) and as one streamed multipart request, and `curl -F` the same file to the same
// server, in one run. The server is a sink on its own thread that reads and discards every body
// (so neither the server's memory nor its thread's work is charged to one side only).
//
// Prints the throughput of each and the peak resident memory (VmHWM) of this process over the
// idle baseline measured just before each upload (the peak is reset through
// /proc/self/clear_refs between measurements).
//
//   bench_upload_throughput [size in MiB, default 1024]

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "data/services/api_service.h"
#include "support/await.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// An HTTP/1.1 server that answers every request 200 with a small JSON object after reading and
// discarding its body (Content-Length bodies; "Expect: 100-continue" honoured).
class DiscardSink : public QObject {
public:
    quint16 port = 0;
    qint64 bodyBytes = 0; // written on the sink's thread, read after an upload ends

    void start()
    {
        server = new QTcpServer(this);
        server->listen(QHostAddress::LocalHost, 0);
        port = server->serverPort();
        connect(server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server->nextPendingConnection()) {
                // As HTTP servers do (nginx's tcp_nodelay, Node's noDelay): an answer is not held
                // back by Nagle's algorithm waiting for the client's delayed acknowledgement.
                if (!qEnvironmentVariableIsSet("BENCH_SINK_NAGLE"))
                    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                auto *state = new Connection{socket, {}, -1};
                connect(socket, &QTcpSocket::readyRead, this, [this, state] { read(*state); });
                connect(socket, &QTcpSocket::disconnected, this, [socket, state] {
                    socket->deleteLater();
                    delete state;
                });
            }
        });
    }

private:
    struct Connection {
        QTcpSocket *socket;
        QByteArray head;
        qint64 remaining; // -1 while reading the head
    };

    void read(Connection &c)
    {
        static char scratch[1 << 20];
        while (c.socket->bytesAvailable() > 0) {
            if (c.remaining < 0) {
                c.head += c.socket->read(64 * 1024);
                const qsizetype end = c.head.indexOf("\r\n\r\n");
                if (end < 0)
                    continue;
                const QByteArray headers = c.head.left(end).toLower();
                const QByteArray rest = c.head.mid(end + 4);
                c.head.clear();
                qint64 length = 0;
                const qsizetype at = headers.indexOf("content-length:");
                if (at >= 0)
                    length = headers.mid(at + 15, headers.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
                if (headers.contains("expect: 100-continue"))
                    c.socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                bodyBytes += rest.size();
                c.remaining = length - rest.size();
            } else {
                const qint64 n = c.socket->read(scratch, std::min<qint64>(c.remaining, sizeof scratch));
                if (n <= 0)
                    break;
                bodyBytes += n;
                c.remaining -= n;
            }
            if (c.remaining == 0) {
                static const QByteArray answer = "{\"url\":\"https://cdn.example/x.mp4\",\"storage_path\":\"x.mp4\"}";
                c.socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                    QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
                c.remaining = -1;
            }
        }
    }

    QTcpServer *server = nullptr;
};

qint64 statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Resets VmHWM to the current resident size.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Measure {
    double seconds = 0;
    qint64 idleKiB = 0;
    qint64 peakKiB = 0;
};

double mibPerSecond(qint64 bytes, double seconds)
{
    return seconds > 0 ? double(bytes) / (1 << 20) / seconds : 0;
}

void print(const char *name, qint64 bytes, const Measure &m, bool memory)
{
    std::printf("%-34s %8.2f s  %9.1f MiB/s", name, m.seconds, mibPerSecond(bytes, m.seconds));
    if (memory)
        std::printf("   idle %7.1f MiB  peak %7.1f MiB  growth %6.1f MiB", m.idleKiB / 1024.0, m.peakKiB / 1024.0,
            (m.peakKiB - m.idleKiB) / 1024.0);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 sizeMiB = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const qint64 size = sizeMiB << 20;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lecture.mp4"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) {
            std::fprintf(stderr, "cannot create the %lld MiB file in %s\n", sizeMiB, qPrintable(dir.path()));
            return 1;
        }
    }

    // Read the file once, so that every upload below finds it in the page cache alike (the first
    // reader would otherwise pay for filling the cache).
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray buffer(1 << 20, Qt::Uninitialized);
            while (file.read(buffer.data(), buffer.size()) > 0) { }
        }
    }

    QThread sinkThread;
    auto *sink = new DiscardSink();
    sink->moveToThread(&sinkThread);
    sinkThread.start();
    QMetaObject::invokeMethod(
        sink, [sink] { sink->start(); }, Qt::BlockingQueuedConnection);
    const QString base = QStringLiteral("http://127.0.0.1:") + QString::number(sink->port);

    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    testsupport::await(ApiConstants::setRuntimeOverride(base));
    ApiService::setSessionToken(QStringLiteral("bench"));
    ApiService api;

    auto measure = [&](auto run) {
        Measure m;
        QCoreApplication::processEvents();
        resetPeak();
        m.idleKiB = statusKiB("VmHWM:");
        QElapsedTimer clock;
        clock.start();
        run();
        m.seconds = clock.nsecsElapsed() / 1e9;
        m.peakKiB = statusKiB("VmHWM:");
        return m;
    };
    const std::chrono::minutes limit(10);

    std::printf(
        "file: %lld MiB (sparse), server: discarding sink on its own thread at %s\n", sizeMiB, qPrintable(base));

    QList<qint64> chunkNs;
    QElapsedTimer chunkClock;
    chunkClock.start();
    const Measure chunked = measure([&] {
        testsupport::await(
            api.uploadMediaFile(path, [&](qint64, qint64) { chunkNs.append(chunkClock.nsecsElapsed()); }), limit);
    });
    if (qEnvironmentVariableIsSet("BENCH_CHUNK_TIMES")) {
        for (int i = 1; i < chunkNs.size() && i < 12; ++i)
            std::printf("chunk %d: %.1f ms\n", i, (chunkNs[i] - chunkNs[i - 1]) / 1e6);
    }
    const Measure direct = measure([&] { testsupport::await(api._uploadMediaFileDirect(path), limit); });

    Measure curl;
    {
        QProcess process;
        curl = measure([&] {
            process.start(QStringLiteral("curl"),
                {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-F"),
                    QStringLiteral("file=@") + path, base + QStringLiteral("/api/instructor/upload-media")});
            process.waitForFinished(-1);
        });
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(
                stderr, "curl failed (exit %d): %s\n", process.exitCode(), process.readAllStandardError().constData());
            return 1;
        }
    }

    print("uploadMediaFile (10 MiB chunks)", size, chunked, true);
    print("direct multipart (one request)", size, direct, true);
    print("curl -F (one request)", size, curl, false);
    std::printf("chunked / curl: %.0f %%   direct / curl: %.0f %%\n", 100.0 * curl.seconds / chunked.seconds,
        100.0 * curl.seconds / direct.seconds);

    QMetaObject::invokeMethod(
        sink, [sink] { delete sink; }, Qt::BlockingQueuedConnection);
    sinkThread.quit();
    sinkThread.wait();
    return 0;
}
