// Time from load to the first decoded picture, and from a seek to the picture at the target, for
// the real video component (Qt Multimedia, GStreamer) playing the 60 s sample lesson straight from
// the file on disk, over HTTP from a loopback server (the fake academy server's engine), and the
// way the player plays a progressive lesson: through the loopback stream proxy over that server
// (the load includes the proxy's start: probe, first chunk, listening), in one run. Both layouts
// of an MP4 file are timed: the index (moov atom) before the media data ("faststart", as the
// sample lessons are written) and after it (as many recorded files are). The HLS rendition of the
// 12 s lesson is timed to its first picture too. A second table splits each load into its
// phases. Target: through the proxy at most 1.3 x the file on disk.
//
//   bench_video_first_frame [runs, default 7]      (run with QT_QPA_PLATFORM=offscreen)

#include "core/platform/multimedia_video_component.h"
#include "data/services/video_stream_buffer_proxy.h"
#include "support/await_blocked.h"
#include "support/fake_academy_server.h"
#include "support/sample_media.h"
#include "support/spin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTextStream>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

using testsupport::waitFor;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Timings {
    std::vector<double> openMs;       // the opener's share of the load (a proxy's start)
    std::vector<double> loadedMs;     // the backend reports the media loaded (preroll done)
    std::vector<double> pictureMs;    // the first decoded picture reaches the video sink
    std::vector<double> firstFrameMs; // initialize completes (its caller resumed)
    std::vector<double> seekMs;
    int failures = 0;
};

// Gives the source to play; called once the load's clock runs (a proxy starts inside it).
using Opener = std::function<std::optional<VideoSource>()>;

// One load: the first picture, then seeks (paused) to each target until its picture arrives.
void measure(const Opener &open, const std::vector<std::chrono::milliseconds> &targets, Timings &timings)
{
    QElapsedTimer clock;
    clock.start();
    const std::optional<VideoSource> source = open();
    if (!source) {
        ++timings.failures;
        return;
    }
    timings.openMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    const auto made = MultimediaVideoComponent::create(*source);
    VideoComponent &video = *made;
    qint64 lastFrameMs = -1;
    int frames = 0;
    double loadedAt = 0;
    double pictureAt = 0;
    // The decoder's own frames (in the loaded media library) carry their time.
    QObject::connect(
        video.findChild<QVideoSink *>(), &QVideoSink::videoFrameChanged, &video, [&](const QVideoFrame &frame) {
            if (frame.isValid()) {
                lastFrameMs = frame.startTime() / 1000;
                if (frames++ == 0)
                    pictureAt = double(clock.nsecsElapsed()) / 1e6;
            }
        });
    try {
        auto starting = video.initialize(20s);
        // The backend's player exists once initialize has opened the source.
        if (const auto *player = video.findChild<QMediaPlayer *>()) {
            QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &video, [&](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::LoadedMedia && loadedAt == 0)
                    loadedAt = double(clock.nsecsElapsed()) / 1e6;
            });
        }
        testsupport::awaitBlocked(std::move(starting));
    } catch (const std::exception &) {
        ++timings.failures;
        return;
    }
    timings.firstFrameMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    timings.loadedMs.push_back(loadedAt);
    timings.pictureMs.push_back(pictureAt);
    for (const auto target : targets) {
        const int before = frames;
        clock.restart();
        video.seekTo(target);
        const bool arrived =
            waitFor([&] { return frames > before && qAbs(lastFrameMs - target.count()) <= 500; }, 20000, 5);
        if (arrived)
            timings.seekMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        else
            ++timings.failures;
    }
}

void measure(const VideoSource &source, const std::vector<std::chrono::milliseconds> &targets, Timings &timings)
{
    measure([&source]() -> std::optional<VideoSource> { return source; }, targets, timings);
}

// The player's way: a stream proxy over the upstream address, started inside the timed load and
// kept until the load's measurements are done.
void measureThroughProxy(const QUrl &upstream, const std::vector<std::chrono::milliseconds> &targets, Timings &timings)
{
    std::unique_ptr<VideoStreamBufferProxy> proxy;
    const Opener open = [&]() -> std::optional<VideoSource> {
        proxy = std::make_unique<VideoStreamBufferProxy>(
            VideoStreamBufferProxy::RequestHeaders{{QStringLiteral("Authorization"), QStringLiteral("Bearer bench")}},
            upstream);
        try {
            auto starting = proxy->start();
            return VideoSource::network(testsupport::awaitBlocked(std::move(starting)));
        } catch (const std::exception &) {
            return std::nullopt;
        }
    };
    measure(open, targets, timings);
}

} // namespace

// One layout of the 60 s lesson: the file on disk, over HTTP, and through the stream proxy.
struct Layout {
    const char *name;
    QString file;
    Timings fromFile, overHttp, throughProxy;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTextStream console(stdout);

    std::vector<Layout> layouts{
        {"index first", QStringLiteral("lesson_long.mp4"), {}, {}, {}},
        {"index last", QStringLiteral("lesson_long_moov_last.mp4"), {}, {}, {}},
    };
    for (const Layout &layout : layouts) {
        if (testsupport::readSampleMedia(layout.file).isEmpty()) {
            console << "missing " << testsupport::sampleMediaPath(layout.file)
                    << " (scripts/make-sample-media writes it)\n";
            return 1;
        }
    }
    testsupport::FakeAcademyServer server;
    testsupport::serveSampleMedia(server);

    const auto onDisk = [](const Layout &layout) {
        return VideoSource::file(testsupport::sampleMediaPath(layout.file));
    };
    const auto upstream = [&server](const Layout &layout) {
        return QUrl(server.baseUrl() + QStringLiteral("/media/") + layout.file);
    };
    const VideoSource hls = VideoSource::network(QUrl(server.baseUrl() + QStringLiteral("/hls/index.m3u8")));
    const std::vector<std::chrono::milliseconds> targets{13300ms, 41700ms, 27100ms, 55500ms, 3900ms};

    // One warm-up load each (plugin registry, decoder libraries, page cache), not counted.
    Timings warmUp;
    for (const Layout &layout : layouts) {
        measure(onDisk(layout), {}, warmUp);
        measure(VideoSource::network(upstream(layout)), {}, warmUp);
        measureThroughProxy(upstream(layout), {}, warmUp);
    }
    measure(hls, {}, warmUp);

    Timings overHls;
    for (int i = 0; i < runs; ++i) { // interleaved, so that machine load hits every source alike
        for (Layout &layout : layouts) {
            measure(onDisk(layout), targets, layout.fromFile);
            measure(VideoSource::network(upstream(layout)), targets, layout.overHttp);
            measureThroughProxy(upstream(layout), targets, layout.throughProxy);
        }
        measure(hls, {}, overHls);
    }

    const auto ratio = [](const std::vector<double> &a, const std::vector<double> &b) {
        return median(b) > 0 ? median(a) / median(b) : 0.0;
    };
    std::printf("video component (Qt Multimedia, GStreamer), 60 s MP4, %d runs, medians in ms\n", runs);
    std::printf("%-44s %16s %16s %9s\n", "source", "load->1st frame", "seek->frame", "failures");
    const auto row = [](const QString &name, const Timings &t) {
        std::printf(
            "%-44s %16.1f %16.1f %9d\n", qPrintable(name), median(t.firstFrameMs), median(t.seekMs), t.failures);
    };
    for (const Layout &layout : layouts) {
        const QString index = QStringLiteral(" (") + QLatin1String(layout.name) + QLatin1Char(')');
        row(QStringLiteral("file on disk") + index, layout.fromFile);
        row(QStringLiteral("HTTP loopback, ranges") + index, layout.overHttp);
        row(QStringLiteral("through the stream proxy") + index, layout.throughProxy);
    }
    std::printf("%-44s %16.1f %16s %9d\n", "HLS over HTTP loopback (12 s)", median(overHls.firstFrameMs), "-",
        overHls.failures);

    std::printf("\nwhere the load goes (medians in ms from the start of the load: the proxy's start done, the\n"
                "backend reports the media loaded, the first picture reaches the sink, initialize completes)\n");
    std::printf("%-44s %10s %10s %10s %10s\n", "source", "opened", "loaded", "picture", "ready");
    const auto phases = [](const QString &name, const Timings &t) {
        std::printf("%-44s %10.1f %10.1f %10.1f %10.1f\n", qPrintable(name), median(t.openMs), median(t.loadedMs),
            median(t.pictureMs), median(t.firstFrameMs));
    };
    for (const Layout &layout : layouts) {
        const QString index = QStringLiteral(" (") + QLatin1String(layout.name) + QLatin1Char(')');
        phases(QStringLiteral("file on disk") + index, layout.fromFile);
        phases(QStringLiteral("HTTP loopback, ranges") + index, layout.overHttp);
        phases(QStringLiteral("through the stream proxy") + index, layout.throughProxy);
    }

    std::printf("\n");
    for (const Layout &layout : layouts) {
        std::printf("%-11s: through the proxy / file on disk: load %.2fx (target <= 1.30x), seek %.2fx; "
                    "HTTP without the proxy / file: load %.2fx; the proxy's start: %.1f ms\n",
            layout.name, ratio(layout.throughProxy.firstFrameMs, layout.fromFile.firstFrameMs),
            ratio(layout.throughProxy.seekMs, layout.fromFile.seekMs),
            ratio(layout.overHttp.firstFrameMs, layout.fromFile.firstFrameMs), median(layout.throughProxy.openMs));
    }
    return 0;
}
