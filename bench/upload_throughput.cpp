// Upload throughput and memory: uploads a 1 GiB sparse file with ApiService::uploadMediaFile
// (10 MiB chunks) and as one streamed multipart request, and `curl -F` the same file to the same
// server, in one run. The server is a sink that reads and discards every body, in a process of its
// own (this program started with --sink), so neither its memory nor its work is charged to a side.
//
// The chunked upload is measured in three orders, each in a fresh client process: first, after a
// direct upload, and after curl (an upload that follows another large one in the same process
// must not pay for faulting its send buffers in again). Each run prints the throughput of each
// upload against curl and the peak resident memory (VmHWM) of the client over the idle baseline
// measured just before each upload (the peak is reset through /proc/self/clear_refs).
//
// The uploads are awaited with an event loop that quits when the task finishes (a timer only
// as the safety limit), never by polling the loop.
//
//   bench_upload_throughput [size in MiB, default 1024]
//   bench_upload_throughput --order first|after-direct|after-curl [size]   one client run
//   bench_upload_throughput --sink                                         the server, prints its port

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "data/services/api_service_instructor.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <sys/resource.h>

namespace {

// An HTTP/1.1 server that answers every request 200 with a small JSON object after reading and
// discarding its body (Content-Length bodies; "Expect: 100-continue" honoured).
class DiscardSink : public QObject {
public:
    quint16 port = 0;
    qint64 bodyBytes = 0; // bytes of the bodies read so far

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
    long minorFaults = 0; // of this process during the upload
};

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double mibPerSecond(qint64 bytes, double seconds)
{
    return seconds > 0 ? double(bytes) / (1 << 20) / seconds : 0;
}

void print(const char *name, qint64 bytes, const Measure &m, bool memory)
{
    std::printf("%-34s %8.2f s  %9.1f MiB/s", name, m.seconds, mibPerSecond(bytes, m.seconds));
    if (memory)
        std::printf("   idle %7.1f MiB  peak %7.1f MiB  growth %6.1f MiB  minor faults %ld", m.idleKiB / 1024.0,
            m.peakKiB / 1024.0, (m.peakKiB - m.idleKiB) / 1024.0, m.minorFaults);
    std::printf("\n");
}

// Runs the task to its end in an event loop that quits when it finishes; the timer is only the
// safety limit. Rethrows the task's failure.
template <typename T>
QCoro::Task<void> driveTo(QCoro::Task<T> task, QEventLoop *loop, bool *done, std::exception_ptr *error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

template <typename T>
void awaitTask(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &loop, &QEventLoop::quit);
    safety.start(limit);
    auto runner = driveTo(std::move(task), &loop, &done, &error);
    if (!done)
        loop.exec();
    if (!done)
        throw std::runtime_error("the upload did not finish in time");
    if (error)
        std::rethrow_exception(error);
}

// Runs `program` and waits for it to end in an event loop quit by its finished signal.
bool runProcess(QProcess &process, const QString &program, const QStringList &arguments)
{
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (process.state() != QProcess::NotRunning || process.error() == QProcess::UnknownError)
        loop.exec();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    return file.readAll().split(' ').mid(0, 3).join(' ');
}

int runSink()
{
    DiscardSink sink;
    sink.start();
    std::printf("%u\n", unsigned(sink.port));
    std::fflush(stdout);
    return QCoreApplication::exec(); // until the client process kills it
}

int runOrder(const QString &order, qint64 sizeMiB);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QStringLiteral("--sink"))
        return runSink();
    if (args.value(0) == QStringLiteral("--order"))
        return runOrder(args.value(1), args.size() > 2 ? args.value(2).toLongLong() : 1024);

    // Each order in a fresh client process, the three orders taken in turn `rounds` times (the
    // machine may be shared: the summary gives the median of each order's rounds).
    const QString size = args.value(0, QStringLiteral("1024"));
    const int rounds = qEnvironmentVariableIsSet("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 3;
    const QStringList orders = {QStringLiteral("first"), QStringLiteral("after-direct"), QStringLiteral("after-curl")};
    QMap<QString, QList<double>> ratios, growths;
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &order : orders) {
            QProcess client;
            client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            if (!runProcess(client, QCoreApplication::applicationFilePath(), {QStringLiteral("--order"), order, size}))
                ++failures;
            for (const QByteArray &line : client.readAllStandardOutput().split('\n')) {
                if (line.startsWith("result ")) {
                    const QList<QByteArray> fields = line.split(' ');
                    ratios[order].append(fields.value(2).toDouble());
                    growths[order].append(fields.value(3).toDouble());
                } else if (!line.isEmpty()) {
                    std::printf("%s\n", line.constData());
                }
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? 0.0 : values[values.size() / 2];
    };
    auto highest = [](const QList<double> &values) {
        return values.isEmpty() ? 0.0 : *std::max_element(values.begin(), values.end());
    };
    std::printf("summary over %d rounds (load average %s)\n", rounds, loadAverage().constData());
    for (const QString &order : orders) {
        std::printf("  %-13s chunked / curl: median %4.0f %% (min %4.0f %%)   peak RSS growth: max %5.1f MiB\n",
            qPrintable(order), median(ratios[order]),
            ratios[order].isEmpty() ? 0.0 : *std::min_element(ratios[order].begin(), ratios[order].end()),
            highest(growths[order]));
    }
    return failures == 0 ? 0 : 1;
}

namespace {

int runOrder(const QString &order, qint64 sizeMiB)
{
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

    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.setReadChannel(QProcess::StandardOutput);
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sink")});
    {
        QEventLoop loop;
        QObject::connect(&server, &QProcess::readyReadStandardOutput, &loop, [&] {
            if (server.canReadLine())
                loop.quit();
        });
        QObject::connect(&server, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
        if (!server.canReadLine())
            loop.exec();
    }
    const quint16 port = quint16(server.readLine().trimmed().toUInt());
    if (port == 0) {
        std::fprintf(stderr, "the sink process did not start\n");
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:") + QString::number(port);
    auto stopServer = qScopeGuard([&] {
        server.kill();
        server.waitForFinished(5000);
    });

    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    awaitTask(ApiConstants::setRuntimeOverride(base), std::chrono::seconds(30));
    ApiService::setSessionToken(QStringLiteral("bench"));
    ApiService api;

    auto measure = [&](auto run) {
        Measure m;
        QCoreApplication::processEvents();
        resetPeak();
        m.idleKiB = statusKiB("VmHWM:");
        const long faults = minorFaults();
        QElapsedTimer clock;
        clock.start();
        run();
        m.seconds = clock.nsecsElapsed() / 1e9;
        m.minorFaults = minorFaults() - faults;
        m.peakKiB = statusKiB("VmHWM:");
        return m;
    };
    const std::chrono::minutes limit(10);

    std::printf("order %s, load average %s, file: %lld MiB (sparse), server: discarding sink process at %s\n",
        qPrintable(order), loadAverage().constData(), sizeMiB, qPrintable(base));

    QList<qint64> chunkNs;
    QElapsedTimer chunkClock;
    auto chunkedRun = [&] {
        chunkClock.start();
        return measure([&] {
            awaitTask(
                api.uploadMediaFile(path, [&](qint64, qint64) { chunkNs.append(chunkClock.nsecsElapsed()); }), limit);
        });
    };
    auto directRun = [&] { return measure([&] { awaitTask(api._uploadMediaFileDirect(path), limit); }); };
    bool curlFailed = false;
    auto curlRun = [&] {
        QProcess process;
        const Measure m = measure([&] {
            curlFailed = !runProcess(process, QStringLiteral("curl"),
                {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-F"),
                    QStringLiteral("file=@") + path, base + QStringLiteral("/api/instructor/upload-media")});
        });
        if (curlFailed)
            std::fprintf(
                stderr, "curl failed (exit %d): %s\n", process.exitCode(), process.readAllStandardError().constData());
        return m;
    };

    Measure chunked, direct, curl;
    if (order == QStringLiteral("after-direct")) {
        direct = directRun();
        chunked = chunkedRun();
        curl = curlRun();
    } else if (order == QStringLiteral("after-curl")) {
        curl = curlRun();
        chunked = chunkedRun();
        direct = directRun();
    } else {
        chunked = chunkedRun();
        direct = directRun();
        curl = curlRun();
    }
    if (curlFailed)
        return 1;
    if (qEnvironmentVariableIsSet("BENCH_CHUNK_TIMES")) {
        for (int i = 1; i < chunkNs.size() && i < 12; ++i)
            std::printf("chunk %d: %.1f ms\n", i, (chunkNs[i] - chunkNs[i - 1]) / 1e6);
    }

    print("uploadMediaFile (10 MiB chunks)", size, chunked, true);
    print("direct multipart (one request)", size, direct, true);
    print("curl -F (one request)", size, curl, false);
    std::printf("[%s] chunked / curl: %.0f %%   direct / curl: %.0f %%   chunked RSS growth: %.1f MiB\n\n",
        qPrintable(order), 100.0 * curl.seconds / chunked.seconds, 100.0 * curl.seconds / direct.seconds,
        (chunked.peakKiB - chunked.idleKiB) / 1024.0);
    std::printf("result %s %.1f %.1f\n", qPrintable(order), 100.0 * curl.seconds / chunked.seconds,
        (chunked.peakKiB - chunked.idleKiB) / 1024.0);
    std::fflush(stdout);
    return 0;
}

} // namespace
