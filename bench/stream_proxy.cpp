// Loopback stream proxy: a full read of a 512 MiB file through VideoStreamBufferProxy, straight
// from the file server, and through nginx (proxy_pass, one worker) fronting the same server, twice:
// with nginx's default proxy buffers and with 1 MiB buffers ("proxy_buffers 8 1m;
// proxy_buffer_size 1m"), every source once in every round, in turn. Reported per round as the
// ratio of the proxy to each other source (min / median / max over the rounds), with the load
// average; then the first byte of a cached 1 MiB range, and the proxy's peak memory.
//
// The file server is this program started again as a child (`--serve <file>`): blocking sockets,
// a thread per connection, sendfile, HEAD and byte ranges, kept connections. The reader (the
// "video component") is a thread with blocking sockets, the same for all sources. nginx is started
// as a child with a configuration written to a temporary folder (no root needed). The event loop
// that serves the proxy waits blocked between events, as the app's does: a loop that polls would
// take a core from the sources being measured.
//
//   bench_stream_proxy [size in MiB, default 512] [rounds, default 5] ["nginx buffer directives"]
//
// The third argument replaces the tuned nginx's buffer directives (default
// "proxy_buffers 8 1m; proxy_buffer_size 1m;").

#include "data/services/video_stream_buffer_proxy.h"
#include "support/await_blocked.h"

#include "round_ratios.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MiB = 1 << 20;
const std::string filePath = "/lesson.mp4";

// ----- The file server (child process) --------------------------------------------------------

bool sendAll(int socket, const std::string &text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

std::string headerValue(const std::string &head, const std::string &lowerName)
{
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const size_t at = lower.find("\r\n" + lowerName + ":");
    if (at == std::string::npos)
        return {};
    const size_t from = at + 3 + lowerName.size();
    const size_t end = head.find("\r\n", from);
    std::string value = head.substr(from, end - from);
    value.erase(0, value.find_first_not_of(' '));
    return value;
}

void serveConnection(int socket, int file, long long size)
{
    const int one = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::string input;
    char buffer[16384];
    for (;;) {
        size_t headEnd;
        while ((headEnd = input.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
            if (n <= 0) {
                ::close(socket);
                return;
            }
            input.append(buffer, size_t(n));
        }
        const std::string head = input.substr(0, headEnd + 2);
        input.erase(0, headEnd + 4);
        const std::string method = head.substr(0, head.find(' '));
        const size_t pathStart = head.find(' ') + 1;
        const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
        const bool close = headerValue(head, "connection").find("close") != std::string::npos;
        const std::string range = headerValue(head, "range");

        long long first = 0;
        long long last = size - 1;
        int status = 200;
        if (path.substr(0, path.find('?')) != filePath) {
            status = 404;
        } else if (range.rfind("bytes=", 0) == 0) {
            const size_t dash = range.find('-');
            first = std::atoll(range.substr(6, dash - 6).c_str());
            if (dash + 1 < range.size())
                last = std::min(size - 1, std::atoll(range.substr(dash + 1).c_str()));
            status = first < size && first <= last ? 206 : 416;
        }
        std::string answer = "HTTP/1.1 " + std::to_string(status) +
            (status == 200          ? " OK"
                    : status == 206 ? " Partial Content"
                                    : " Error") +
            "\r\n";
        const long long length = status == 200 || status == 206 ? last - first + 1 : 0;
        if (status == 200 || status == 206) {
            answer += "Content-Type: video/mp4\r\nAccept-Ranges: bytes\r\n";
            if (status == 206)
                answer += "Content-Range: bytes " + std::to_string(first) + '-' + std::to_string(last) + '/' +
                    std::to_string(size) + "\r\n";
        }
        answer += "Content-Length: " + std::to_string(length) + "\r\n\r\n";
        if (!sendAll(socket, answer))
            break;
        if (method != "HEAD" && length > 0) {
            off_t offset = first;
            long long left = length;
            while (left > 0) {
                const ssize_t n = ::sendfile(socket, file, &offset, size_t(std::min<long long>(left, 1 << 30)));
                if (n <= 0)
                    break;
                left -= n;
            }
            if (left > 0)
                break;
        }
        if (close)
            break;
    }
    ::close(socket);
}

int serveFile(const char *path)
{
    const int file = ::open(path, O_RDONLY);
    struct stat info { };
    if (file < 0 || ::fstat(file, &info) != 0)
        return 1;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 128) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 1;
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    for (;;) {
        const int socket = ::accept(listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        std::thread(serveConnection, socket, file, (long long)info.st_size).detach();
    }
}

// ----- The reader (the video component) -------------------------------------------------------

struct Read {
    long long bytes = 0;
    double seconds = 0;
    double firstByteMs = 0; // from the connection's start to the first byte of the body
    bool ok = false;
    std::string error;
};

int connectTo(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    const int one = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return socket;
}

// GET on a fresh connection, body read to its end and checked: every 8-byte word of the file
// holds its own index, and the word at every 64 KiB boundary is compared.
// The reader's buffer, allocated before the memory baseline is taken (one read at a time).
std::vector<char> readBuffer;

Read httpGet(quint16 port, const std::string &path, long long first, long long last)
{
    Read read;
    std::vector<char> &buffer = readBuffer;
    const auto began = std::chrono::steady_clock::now();
    const int socket = connectTo(port);
    if (socket < 0) {
        read.error = "connection refused";
        return read;
    }
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (first > 0 || last >= 0)
        request += "Range: bytes=" + std::to_string(first) + '-' + (last >= 0 ? std::to_string(last) : "") + "\r\n";
    request += "\r\n";
    sendAll(socket, request);
    std::string head;
    long long expected = -1;
    long long position = first;
    bool checked = true;
    for (;;) {
        const ssize_t n = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        const char *data = buffer.data();
        size_t count = size_t(n);
        if (expected < 0) {
            head.append(data, count);
            const size_t end = head.find("\r\n\r\n");
            if (end == std::string::npos)
                continue;
            expected = std::atoll(headerValue(head, "content-length").c_str());
            const size_t bodyBytes = head.size() - end - 4;
            data += count - bodyBytes;
            count = bodyBytes;
            if (count == 0)
                continue;
        }
        if (read.bytes == 0)
            read.firstByteMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        // Words at 64 KiB boundaries that lie wholly inside this piece.
        long long boundary = (position + 65535) / 65536 * 65536;
        for (; boundary + 8 <= position + (long long)count; boundary += 65536) {
            quint64 word;
            std::memcpy(&word, data + (boundary - position), 8);
            checked = checked && word == quint64(boundary / 8);
        }
        position += (long long)count;
        read.bytes += (long long)count;
    }
    read.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ::close(socket);
    read.ok = checked && expected >= 0 && read.bytes == expected;
    if (!read.ok)
        read.error = !checked ? "wrong bytes" : "short body";
    return read;
}

// Runs `work` on a thread of its own while this thread's event loop serves the proxy.
template <typename Work>
auto offThread(Work work)
{
    std::atomic<bool> done = false;
    decltype(work()) result;
    std::thread thread([&] {
        result = work();
        done = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection); // wake up
    });
    // Blocked until the next event: the proxy's sockets, its timers, or the wake-up above.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    thread.join();
    return result;
}

// ----- Memory ---------------------------------------------------------------------------------

long long statusKiB(const char *field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void resetPeakMemory()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// ----- Helpers --------------------------------------------------------------------------------

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitForPort(quint16 port, std::chrono::milliseconds limit)
{
    QDeadlineTimer deadline(limit);
    while (!deadline.hasExpired()) {
        const int socket = connectTo(port);
        if (socket >= 0) {
            ::close(socket);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool writePatternFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::vector<quint64> block(4 * MiB / 8);
    for (qint64 at = 0; at < size; at += 4 * MiB) {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = quint64(at / 8 + qint64(i));
        const qint64 count = std::min<qint64>(4 * MiB, size - at);
        if (file.write(reinterpret_cast<const char *>(block.data()), count) != count)
            return false;
    }
    return true;
}

struct Series {
    std::vector<double> values; // MiB/s per round; 0 for a failed read
    double median() const { return bench::medianOf(values); }
    double best() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// nginx in front of the file server, in a folder of its own, with `buffers` (proxy buffer
// directives, empty for nginx's defaults) in its location.
class Nginx {
public:
    bool start(const QString &program, quint16 upstreamPort, const QByteArray &buffers)
    {
        if (!m_folder.isValid())
            return false;
        port = freePort();
        const QByteArray dir = m_folder.path().toUtf8();
        QFile config(m_folder.filePath(u"nginx.conf"_s));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("daemon off;\nmaster_process off;\nworker_processes 1;\npid " + dir + "/nginx.pid;\nerror_log " +
            dir +
            "/error.log warn;\nevents { worker_connections 256; }\nhttp {\n"
            "  access_log off;\n  client_body_temp_path " +
            dir + "/body;\n  proxy_temp_path " + dir + "/proxy;\n  fastcgi_temp_path " + dir +
            "/fastcgi;\n  uwsgi_temp_path " + dir + "/uwsgi;\n" + "  scgi_temp_path " + dir +
            "/scgi;\n  upstream files { server 127.0.0.1:" + QByteArray::number(upstreamPort) +
            "; keepalive 16; }\n  server {\n    listen 127.0.0.1:" + QByteArray::number(port) +
            ";\n    location / {\n      proxy_pass http://files;\n" +
            "      proxy_http_version 1.1;\n      proxy_set_header Connection \"\";\n" +
            "      proxy_set_header Authorization \"Bearer bench\";\n      " + buffers + "\n    }\n  }\n}\n");
        config.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program,
            {u"-p"_s, m_folder.path(), u"-e"_s, m_folder.filePath(u"error.log"_s), u"-c"_s,
                m_folder.filePath(u"nginx.conf"_s)});
        if (!m_process.waitForStarted(5000) || !waitForPort(port, std::chrono::seconds(5))) {
            std::printf("nginx did not start (see %s/error.log)\n", dir.constData());
            port = 0;
            return false;
        }
        return true;
    }

    ~Nginx()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }

    quint16 port = 0;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// One full read of the file from a source, added to its series (MiB/s).
void fullRead(const char *label, quint16 port, const std::string &path, qint64 size, Series &series)
{
    const Read read = offThread([&] { return httpGet(port, path, 0, -1); });
    if (!read.ok || read.bytes != size) {
        std::printf("  %-26s FAILED: %s (%lld bytes)\n", label, read.error.c_str(), read.bytes);
        series.values.push_back(0); // keeps the rounds of all sources aligned; left out of ratios
        return;
    }
    series.values.push_back(double(read.bytes) / double(MiB) / read.seconds);
    std::printf("  %-26s %8.0f MiB/s  (%.2f s)\n", label, series.values.back(), read.seconds);
    std::fflush(stdout);
}

// First byte of the body for `count` requests of bytes first..last, each on a fresh connection.
std::vector<double> firstBytes(quint16 port, const std::string &path, qint64 first, qint64 last, int count)
{
    return offThread([&] {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            const Read read = httpGet(port, path, first, last);
            if (read.ok)
                times.push_back(read.firstByteMs);
        }
        return times;
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--serve") == 0)
        return serveFile(argv[2]);

    QCoreApplication app(argc, argv);
    const qint64 size = (argc >= 2 ? std::max(1, std::atoi(argv[1])) : 512) * MiB;
    const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir folder;
    const QString file = folder.filePath(u"lesson.mp4"_s);
    std::printf("Writing a %lld MiB file...\n", size / MiB);
    if (!writePatternFile(file, size)) {
        std::printf("cannot write %s\n", qPrintable(file));
        return 1;
    }

    // The file server.
    QProcess server;
    server.start(QCoreApplication::applicationFilePath(), {u"--serve"_s, file});
    if (!server.waitForReadyRead(10000)) {
        std::printf("the file server did not start\n");
        return 1;
    }
    const quint16 serverPort = quint16(server.readLine().trimmed().toUInt());

    // nginx in front of it, with its default proxy buffers and with large ones.
    const QByteArray tunedBuffers =
        argc >= 4 ? QByteArray(argv[3]) : QByteArray("proxy_buffers 8 1m; proxy_buffer_size 1m;");
    const QString nginx = QStandardPaths::findExecutable(u"nginx"_s, {u"/usr/sbin"_s, u"/usr/local/sbin"_s});
    Nginx nginxDefault, nginxTuned;
    if (!nginx.isEmpty()) {
        nginxDefault.start(nginx, serverPort, {});
        nginxTuned.start(nginx, serverPort, tunedBuffers);
    } else {
        std::printf("nginx not found: run scripts/install-deps\n");
    }

    // The proxy, in this process: its memory is this process's growth over the baseline.
    readBuffer.assign(size_t(MiB), 1);
    const long long baselineKiB = statusKiB("VmRSS:");
    resetPeakMemory();
    long long sampledPeakKiB = baselineKiB;
    QTimer sampler;
    QObject::connect(
        &sampler, &QTimer::timeout, [&] { sampledPeakKiB = std::max(sampledPeakKiB, statusKiB("VmRSS:")); });
    sampler.start(20);

    auto proxy = std::make_unique<VideoStreamBufferProxy>(
        VideoStreamBufferProxy::RequestHeaders{{u"Authorization"_s, u"Bearer bench"_s}},
        QUrl(u"http://127.0.0.1:"_s + QString::number(serverPort) + QString::fromStdString(filePath)));
    QElapsedTimer startTime;
    startTime.start();
    auto start = proxy->start();
    const QUrl local = testsupport::awaitBlocked(std::move(start));
    const double startMs = double(startTime.nsecsElapsed()) / 1e6;
    const std::string localPath = local.path().toStdString();
    const quint16 localPort = quint16(local.port());

    // Rounds of one full read from each source in turn, so that a busy machine weighs on all alike.
    const std::string loadBefore = bench::loadAverage();
    std::printf("\nFull read of %lld MiB, %d rounds (load average %s)\n", size / MiB, runs, loadBefore.c_str());
    Series direct, viaNginx, viaTunedNginx, viaProxy;
    for (int round = 0; round < runs; ++round) {
        fullRead("straight from the server", serverPort, filePath, size, direct);
        if (nginxDefault.port)
            fullRead("nginx, default buffers", nginxDefault.port, filePath, size, viaNginx);
        if (nginxTuned.port)
            fullRead("nginx, 1 MiB buffers", nginxTuned.port, filePath, size, viaTunedNginx);
        fullRead("VideoStreamBufferProxy", localPort, localPath, size, viaProxy);
    }
    const std::string loadAfter = bench::loadAverage();

    // The first byte of a cached range (chunk 0 stays cached), and the same range elsewhere.
    const int firstByteCount = 300;
    const std::vector<double> cached = firstBytes(localPort, localPath, 0, MiB - 1, firstByteCount);
    const std::vector<double> directFirst = firstBytes(serverPort, filePath, 0, MiB - 1, firstByteCount);
    const std::vector<double> nginxFirst =
        nginxTuned.port ? firstBytes(nginxTuned.port, filePath, 0, MiB - 1, firstByteCount) : std::vector<double>();

    sampler.stop();
    const long long peakKiB = statusKiB("VmHWM:");
    const double cacheMiB = double(proxy->bufferedBytes()) / double(MiB);
    proxy->dispose();
    proxy.reset();

    std::printf("\nThroughput, full read: median (best) of %d rounds\n", runs);
    std::printf("  straight from the server  %8.0f MiB/s  (%.0f)\n", direct.median(), direct.best());
    if (nginxDefault.port)
        std::printf("  nginx, default buffers    %8.0f MiB/s  (%.0f)\n", viaNginx.median(), viaNginx.best());
    if (nginxTuned.port)
        std::printf("  nginx, 1 MiB buffers      %8.0f MiB/s  (%.0f)   [%s]\n", viaTunedNginx.median(),
            viaTunedNginx.best(), tunedBuffers.constData());
    std::printf("  VideoStreamBufferProxy    %8.0f MiB/s  (%.0f)\n", viaProxy.median(), viaProxy.best());
    std::printf("Per-round ratio of the proxy's throughput to each source's in the same round\n");
    if (nginxTuned.port)
        std::printf("  proxy / nginx 1 MiB buffers   %s   (target >= 1.00)\n",
            bench::describe(bench::ratioSpread(viaProxy.values, viaTunedNginx.values)).c_str());
    if (nginxDefault.port)
        std::printf("  proxy / nginx default         %s\n",
            bench::describe(bench::ratioSpread(viaProxy.values, viaNginx.values)).c_str());
    std::printf("  proxy / server                %s   (target >= 0.50)\n",
        bench::describe(bench::ratioSpread(viaProxy.values, direct.values)).c_str());
    std::printf("  load average before %s, after %s\n", loadBefore.c_str(), loadAfter.c_str());
    std::printf("\nProxy start (probe, bind, first chunk): %.1f ms\n", startMs);
    std::printf("\nFirst byte of bytes=0-1048575, fresh connection each (%d requests): median / p95 / max ms\n",
        firstByteCount);
    std::printf("  proxy, cached chunk       %6.3f / %6.3f / %6.3f   (target median <= 2 ms)\n",
        percentile(cached, 0.5), percentile(cached, 0.95), percentile(cached, 1.0));
    std::printf("  straight from the server  %6.3f / %6.3f / %6.3f\n", percentile(directFirst, 0.5),
        percentile(directFirst, 0.95), percentile(directFirst, 1.0));
    if (nginxTuned.port)
        std::printf("  nginx, 1 MiB buffers      %6.3f / %6.3f / %6.3f\n", percentile(nginxFirst, 0.5),
            percentile(nginxFirst, 0.95), percentile(nginxFirst, 1.0));
    std::printf("\nProxy memory: baseline RSS %.1f MiB, peak RSS %.1f MiB (sampled %.1f), growth %.1f MiB "
                "(target <= 104 MiB: 96 MiB cache + 8 MiB); cache at the end %.0f MiB\n",
        double(baselineKiB) / 1024, double(peakKiB) / 1024, double(sampledPeakKiB) / 1024,
        double(peakKiB - baselineKiB) / 1024, cacheMiB);

    server.kill();
    server.waitForFinished(5000);
    return 0;
}
