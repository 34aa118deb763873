// Time from load to the first decoded picture, and from a seek to the picture at the target, for
// the real video component (Qt Multimedia, GStreamer) playing the 60 s sample lesson straight from
// the file on disk, over HTTP from a loopback server (the fake academy server's engine), and the
// way the player plays a progressive lesson: through the loopback stream proxy over that server
// (the load includes the proxy's start: probe, first chunk, listening), in one run. The HLS
// rendition of the 12 s lesson is timed to its first picture too. Target: through the proxy at
// most 1.3 x the file on disk.
//
//   bench_video_first_frame [runs, default 7]      (run with QT_QPA_PLATFORM=offscreen)

#include "core/platform/multimedia_video_component.h"
#include "data/services/video_stream_buffer_proxy.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/sample_media.h"
#include "support/spin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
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
    std::vector<double> openMs; // the opener's share of the load (a proxy's start)
    std::vector<double> firstFrameMs;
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
    MultimediaVideoComponent video(*source);
    qint64 lastFrameMs = -1;
    int frames = 0;
    QObject::connect(video.videoSink(), &QVideoSink::videoFrameChanged, &video, [&](const QVideoFrame &frame) {
        if (frame.isValid()) {
            lastFrameMs = frame.startTime() / 1000;
            ++frames;
        }
    });
    try {
        testsupport::await(video.initialize(20s));
    } catch (const std::exception &) {
        ++timings.failures;
        return;
    }
    timings.firstFrameMs.push_back(double(clock.nsecsElapsed()) / 1e6);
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
            return VideoSource::network(testsupport::await(std::move(starting)));
        } catch (const std::exception &) {
            return std::nullopt;
        }
    };
    measure(open, targets, timings);
}

} // namespace

int main(int argc, char **argv)
{
    MultimediaVideoComponent::selectBackend();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTextStream console(stdout);

    if (testsupport::readSampleMedia(QStringLiteral("lesson_long.mp4")).isEmpty()) {
        console << "missing " << testsupport::sampleMediaPath(QStringLiteral("lesson_long.mp4"))
                << " (scripts/make-sample-media writes it)\n";
        return 1;
    }
    testsupport::FakeAcademyServer server;
    testsupport::serveSampleMedia(server);

    const VideoSource file = VideoSource::file(testsupport::sampleMediaPath(QStringLiteral("lesson_long.mp4")));
    const VideoSource http = VideoSource::network(QUrl(server.baseUrl() + QStringLiteral("/media/lesson_long.mp4")));
    const VideoSource hls = VideoSource::network(QUrl(server.baseUrl() + QStringLiteral("/hls/index.m3u8")));
    const QUrl upstream(server.baseUrl() + QStringLiteral("/media/lesson_long.mp4"));
    const std::vector<std::chrono::milliseconds> targets{13300ms, 41700ms, 27100ms, 55500ms, 3900ms};

    // One warm-up load each (plugin registry, decoder libraries, page cache), not counted.
    Timings warmUp;
    measure(file, {}, warmUp);
    measure(http, {}, warmUp);
    measure(hls, {}, warmUp);
    measureThroughProxy(upstream, {}, warmUp);

    Timings fromFile, overHttp, throughProxy, overHls;
    for (int i = 0; i < runs; ++i) { // interleaved, so that machine load hits every source alike
        measure(file, targets, fromFile);
        measure(http, targets, overHttp);
        measureThroughProxy(upstream, targets, throughProxy);
        measure(hls, {}, overHls);
    }

    std::printf("video component (Qt Multimedia, GStreamer), %d runs, medians in ms\n", runs);
    std::printf("%-34s %16s %16s %9s\n", "source", "load->1st frame", "seek->frame", "failures");
    const auto row = [](const char *name, const Timings &t) {
        std::printf("%-34s %16.1f %16.1f %9d\n", name, median(t.firstFrameMs), median(t.seekMs), t.failures);
    };
    row("file on disk (60 s MP4)", fromFile);
    row("HTTP loopback, ranges (60 s MP4)", overHttp);
    row("through the stream proxy (60 s MP4)", throughProxy);
    std::printf("%-34s %16.1f %16s %9d\n", "HLS over HTTP loopback (12 s)", median(overHls.firstFrameMs), "-",
        overHls.failures);
    const auto ratio = [](const std::vector<double> &a, const std::vector<double> &b) {
        return median(b) > 0 ? median(a) / median(b) : 0.0;
    };
    std::printf("through the proxy / file on disk: load %.2fx, seek %.2fx (target <= 1.30x); "
                "of the load, the proxy's start (probe, first chunk): %.1f ms\n",
        ratio(throughProxy.firstFrameMs, fromFile.firstFrameMs), ratio(throughProxy.seekMs, fromFile.seekMs),
        median(throughProxy.openMs));
    return 0;
}
