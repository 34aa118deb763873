// The course creator's media reading:
//  1. the MP4 length reader on a 4 GiB sparse file laid out "ftyp", "mdat" (64-bit size), "moov"
//     with "mvhd": the bytes read through the file device (budget: the four box headers and 36
//     bytes of the movie header, at most 100) and the time per read (budget 1 ms), beside ffprobe
//     on the same file (the platform's probe, for reference);
//  2. a folder scan of a synthetic course (50 subfolders x 10 MP4 lessons of sparse media with real
//     headers, and 100 resources): warm time (budget 0.5 s) and the longest stall of the UI thread
//     while it runs (budget 16 ms, a 1 ms timer's longest gap).
//
// bench_creator_media_scan [rounds=20]

#include "core/platform/media_length_probe.h"
#include "data/services/mp4_duration.h"
#include "presentation/views/studio/course_directory_scanner.h"
#include "support/counting_device.h"
#include "support/mp4_boxes.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace testsupport;

namespace {

constexpr qint64 gib = 1024LL * 1024 * 1024;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "ftyp", a 64-bit "mdat" of `mediaBytes` (left sparse), then "moov" with a movie header of
// `seconds`.
bool writeSparseMovie(const QString &path, qint64 mediaBytes, quint32 seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray head =
        mp4::box("ftyp", "isom\0\0\0\0isommp41") + mp4::largeBox("mdat", {}, quint64(16 + mediaBytes));
    if (file.write(head) != head.size())
        return false;
    const QByteArray movie = mp4::box("moov", mp4::movieHeader(0, 1000, quint64(seconds) * 1000));
    return file.seek(head.size() + mediaBytes) && file.write(movie) == movie.size();
}

// The longest gap between ticks of a 1 ms timer on the UI thread.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stopMs()
    {
        m_timer.stop();
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct ScanRun {
    double totalMs = 0;
    double stallMs = 0;
    qint64 lessons = 0;
    qint64 resources = 0;
};

// Starts the scan from the event loop, as the creator does, and waits for its result.
ScanRun scanOnce(const QString &root)
{
    StallMeter meter;
    ScanRun run;
    bool done = false;
    QElapsedTimer total;
    auto job = [&]() -> QCoro::Task<void> {
        auto scanning = CourseDirectoryScanner::scan(root, false);
        const std::optional<ScanResult> result = co_await std::move(scanning);
        run.totalMs = double(total.nsecsElapsed()) / 1e6;
        if (result) {
            run.lessons = result->summary.lessonCount;
            run.resources = result->summary.resourceCount;
        }
        done = true;
    };
    meter.start();
    QTimer::singleShot(20, [&] {
        total.start();
        job();
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 20)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    run.stallMs = meter.stopMs();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    // 1. The 4 GiB file.
    const QString big = dir.filePath(QStringLiteral("big.mp4"));
    if (!writeSparseMovie(big, 4 * gib, 5400)) {
        std::printf("could not write the sparse file\n");
        return 1;
    }
    std::vector<double> readTimes;
    qint64 bytesRead = 0;
    int reads = 0;
    std::optional<qint64> seconds;
    for (int i = 0; i < std::max(rounds, 50); ++i) {
        QElapsedTimer t;
        t.start();
        QFile file(big);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return 1;
        CountingDevice counting(file);
        counting.open(QIODevice::ReadOnly);
        seconds = mp4layout::movieDurationSeconds(counting);
        readTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        bytesRead = counting.bytesRead();
        reads = counting.reads();
    }
    std::printf("MP4 length of a %.1f GiB file: %lld s, %lld bytes in %d reads (budget 100 bytes); "
                "median %.3f ms, worst %.3f ms (budget 1 ms)\n",
        double(QFileInfo(big).size()) / double(gib), static_cast<long long>(seconds.value_or(-1)),
        static_cast<long long>(bytesRead), reads, median(readTimes),
        *std::max_element(readTimes.begin(), readTimes.end()));
    if (!QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()) {
        QElapsedTimer t;
        t.start();
        const std::optional<qint64> probed = MediaLengthProbe::runFfprobe(big);
        const QString answer = probed ? QString::number(*probed) + QStringLiteral(" s") : QStringLiteral("no length");
        std::printf("  reference, ffprobe on the same file: %s in %.1f ms\n", qPrintable(answer),
            double(t.nsecsElapsed()) / 1e6);
    }

    // 2. The course folder.
    const QString root = dir.filePath(QStringLiteral("Synthetic_Course"));
    for (int m = 0; m < 50; ++m) {
        const QString folder = QDir(root).filePath(QStringLiteral("%1_Module").arg(m + 1, 2, 10, QLatin1Char('0')));
        QDir().mkpath(folder);
        for (int l = 0; l < 10; ++l) {
            if (!writeSparseMovie(
                    QDir(folder).filePath(QStringLiteral("%1_lesson.mp4").arg(l + 1, 2, 10, QLatin1Char('0'))),
                    64LL * 1024 * 1024, quint32(300 + m * 10 + l)))
                return 1;
        }
    }
    const QString assets = QDir(root).filePath(QStringLiteral("Project_Assets"));
    QDir().mkpath(assets);
    for (int r = 0; r < 100; ++r)
        mp4::writeFile(
            QDir(assets).filePath(
                QStringLiteral("scene_%1.%2").arg(r).arg(r % 2 ? QStringLiteral("blend") : QStringLiteral("zip"))),
            QByteArray(512, 'r'));

    scanOnce(root); // warms the file system's caches
    std::vector<double> times, stalls;
    ScanRun last;
    for (int i = 0; i < rounds; ++i) {
        last = scanOnce(root);
        times.push_back(last.totalMs);
        stalls.push_back(last.stallMs);
    }
    std::printf("folder scan, %lld lessons and %lld resources, %d warm rounds: median %.1f ms, worst %.1f ms "
                "(budget 500 ms); longest UI stall median %.1f ms, worst %.1f ms (budget 16 ms)\n",
        static_cast<long long>(last.lessons), static_cast<long long>(last.resources), rounds, median(times),
        *std::max_element(times.begin(), times.end()), median(stalls), *std::max_element(stalls.begin(), stalls.end()));
    return 0;
}
