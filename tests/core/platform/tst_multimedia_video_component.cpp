// Real playback with Qt Multimedia's GStreamer backend, offscreen and without an audio device: the
// sample lesson from a file, from the app's resources, over HTTP from the fake academy server
// (progressive with ranges, and as an HLS rendition); seeking, the end of playback, failures
// without the token, and disposal while the decoder runs. The component comes from the media
// library, loaded as the app loads it. Skipped when GStreamer lacks plugins.

#include "core/platform/multimedia_video_component.h"
#include "presentation/widgets/video_surface_widget.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/gstreamer_probe.h"
#include "support/log_capture.h"
#include "support/sample_media.h"
#include "support/test_main.h"
#include "support/video_await.h"

#include <QAudioOutput>
#include <QFile>
#include <QImage>
#include <QMediaPlayer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

using namespace std::chrono_literals;
using testsupport::await;
using testsupport::awaitError;
using testsupport::FakeAcademyServer;
using testsupport::readSampleMedia;
using testsupport::sampleMediaPath;

namespace {

constexpr auto initialiseLimit = 20s;
constexpr int playWaitMs = 15000;

std::optional<VideoComponentError> initialisationError(VideoComponent &video)
{
    return testsupport::initialisationError(video, initialiseLimit);
}

// Whether the picture holds something other than black (the test pattern is colourful).
bool showsPicture(const QImage &image)
{
    for (int y = image.height() / 4; y < image.height() * 3 / 4; y += 7) {
        for (int x = image.width() / 4; x < image.width() * 3 / 4; x += 7) {
            if (qGray(image.pixel(x, y)) > 40)
                return true;
        }
    }
    return false;
}

} // namespace

class MultimediaVideoComponentTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeAcademyServer> m_server;

    VideoSource sourceFor(const QString &kind) const
    {
        if (kind == "file")
            return VideoSource::file(sampleMediaPath("lesson.mp4"));
        if (kind == "asset")
            return VideoSource::asset("assets/promo.mp4");
        if (kind == "http")
            return VideoSource::network(QUrl(m_server->baseUrl() + "/media/lesson.mp4?token=s3cret"));
        return VideoSource::network(QUrl(m_server->baseUrl() + "/hls/index.m3u8?token=s3cret&workspace_mode=student"));
    }

private slots:
    void initTestCase();
    void cleanup();
    void playsAndShowsFrames_data();
    void playsAndShowsFrames();
    void seekLandsNearTheTarget_data();
    void seekLandsNearTheTarget();
    void reachesTheEndAndPlaysAgain();
    void failuresCarryNoToken_data();
    void failuresCarryNoToken();
    void disposingWhilePlayingStopsEverything();
    void deletingDuringInitialisation();
};

void MultimediaVideoComponentTest::initTestCase()
{
    const QStringList missing = testsupport::missingGStreamerElements(testsupport::playbackElements());
    if (!missing.isEmpty()) {
        QSKIP(qPrintable("GStreamer cannot create " + missing.join(", ") +
            ": install gstreamer1.0-plugins-base, -good, -bad and gstreamer1.0-libav (scripts/install-deps)"));
    }
    for (const char *name : {"lesson.mp4", "lesson_long.mp4", "promo.mp4", "hls/index.m3u8"}) {
        if (!QFile::exists(sampleMediaPath(name)))
            QFAIL(
                qPrintable("missing sample media " + sampleMediaPath(name) + " (scripts/make-sample-media writes it)"));
    }

    m_server = std::make_unique<FakeAcademyServer>();
    testsupport::serveSampleMedia(*m_server);
}

void MultimediaVideoComponentTest::cleanup()
{
    if (m_server)
        m_server->clearRequests();
}

void MultimediaVideoComponentTest::playsAndShowsFrames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<bool>("loopingFast"); // looping at double speed, chosen before initialize
    QTest::newRow("local file") << "file" << QSize(640, 360) << qint64(12000) << false;
    QTest::newRow("packaged asset") << "asset" << QSize(640, 360) << qint64(6000) << false;
    QTest::newRow("packaged asset, looping fast") << "asset" << QSize(640, 360) << qint64(6000) << true;
    QTest::newRow("progressive over http") << "http" << QSize(640, 360) << qint64(12000) << false;
    QTest::newRow("hls over http") << "hls" << QSize(640, 360) << qint64(12000) << false;
    QTest::newRow("hls over http, looping fast") << "hls" << QSize(640, 360) << qint64(12000) << true;
}

void MultimediaVideoComponentTest::playsAndShowsFrames()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(qint64, durationMs);
    QFETCH(bool, loopingFast);

    testsupport::LogCapture log;
    const auto made = MultimediaVideoComponent::create(sourceFor(kind));
    VideoComponent &video = *made;
    if (loopingFast) {
        video.setLooping(true);
        video.setPlaybackSpeed(2.0);
    }
    VideoSurfaceWidget surface;
    surface.resize(480, 360);
    surface.setComponent(&video);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));

    const auto error = initialisationError(video);
    QVERIFY2(!error, error ? qPrintable(error->message()) : "");
    QVERIFY(video.state().isInitialized);
    QVERIFY(!video.findChild<QAudioOutput *>()); // the test machine has no sound device
    if (kind != "hls")
        QCOMPARE(video.state().size, size);
    QVERIFY2(qAbs(video.state().duration.count() - durationMs) < 500,
        qPrintable(QString::number(video.state().duration.count())));
    QVERIFY(!video.state().isPlaying);
    // Initialised, it rests paused on its first picture, which the surface already shows; an
    // HLS stream shows its first picture when it plays (paused before, it would read its first
    // segments once more).
    if (kind != "hls")
        QTRY_VERIFY_WITH_TIMEOUT(surface.hasFrame(), playWaitMs);

    video.play();
    QTRY_VERIFY_WITH_TIMEOUT(video.state().position > 0ms && surface.framesReceived() > 2, playWaitMs);
    QCOMPARE(video.state().size, size);
    QVERIFY(video.state().isPlaying);
    QVERIFY(!video.state().error);
    QVERIFY(showsPicture(surface.grab().toImage()));
    if (loopingFast) {
        QVERIFY(video.state().isLooping);
        QCOMPARE(video.state().playbackSpeed, 2.0);
    }

    if (kind == "hls")
        QVERIFY(!m_server->requestsTo("GET", "/hls/index.m3u8").isEmpty());
    if (kind == "hls" && !loopingFast) {
        // Each segment is read once: at the start, and as the component goes while it plays.
        // (Another speed is set with a seek, which reads the current segment again.)
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->requestsTo("GET", "/hls/segment_001.ts").isEmpty(), playWaitMs);
        QPointer<QMediaPlayer> player = video.findChild<QMediaPlayer *>();
        QVERIFY(player);
        video.dispose();
        QTRY_VERIFY(!player); // the backend has let go of the stream
        for (const char *segment : {"/hls/segment_000.ts", "/hls/segment_001.ts"})
            QCOMPARE(m_server->requestsTo("GET", segment).size(), 1);
    }
    QVERIFY(!log.contains("s3cret"));
}

void MultimediaVideoComponentTest::seekLandsNearTheTarget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("playing");
    QTest::newRow("file, paused") << "file" << false;
    QTest::newRow("file, playing") << "file" << true;
    QTest::newRow("hls, paused") << "hls" << false;
}

void MultimediaVideoComponentTest::seekLandsNearTheTarget()
{
    QFETCH(QString, kind);
    QFETCH(bool, playing);

    const auto made = MultimediaVideoComponent::create(sourceFor(kind));
    VideoComponent &video = *made;
    QList<qint64> frameTimesMs;
    // The decoder's own frames carry their time.
    connect(video.findChild<QVideoSink *>(), &QVideoSink::videoFrameChanged, this,
        [&frameTimesMs](const QVideoFrame &frame) {
            if (frame.isValid())
                frameTimesMs << frame.startTime() / 1000;
        });
    const auto error = initialisationError(video);
    QVERIFY2(!error, error ? qPrintable(error->message()) : "");
    if (playing) {
        video.play();
        QTRY_VERIFY_WITH_TIMEOUT(video.state().position > 0ms, playWaitMs);
    }

    const auto target = 7300ms;
    frameTimesMs.clear();
    video.seekTo(target);
    QCOMPARE(video.state().position, target);
    // The picture after the seek comes from the target, not from the key frame before it (key
    // frames are 2 s apart) nor from where it was.
    QTRY_VERIFY_WITH_TIMEOUT(!frameTimesMs.isEmpty(), playWaitMs);
    QVERIFY2(qAbs(frameTimesMs.first() - target.count()) <= 500, qPrintable(QString::number(frameTimesMs.first())));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(video.state().position.count() - target.count()) <= 500 || playing, playWaitMs);
    QCOMPARE(video.state().isPlaying, playing);
}

void MultimediaVideoComponentTest::reachesTheEndAndPlaysAgain()
{
    const auto made = MultimediaVideoComponent::create(sourceFor("file"));
    VideoComponent &video = *made;
    const auto error = initialisationError(video);
    QVERIFY2(!error, error ? qPrintable(error->message()) : "");
    QSignalSpy changed(&video, &VideoComponent::changed);
    video.setPlaybackSpeed(2.0);
    video.seekTo(video.state().duration - 1500ms);
    video.play();
    QTRY_VERIFY_WITH_TIMEOUT(video.state().isCompleted, playWaitMs);
    QVERIFY(!video.state().isPlaying);
    QCOMPARE(video.state().position, video.state().duration);
    QCOMPARE(video.state().playbackSpeed, 2.0);

    // The player's replay: back to the start, then play (from the start, not from the end).
    video.setPlaybackSpeed(1.0);
    video.seekTo(0ms);
    QVERIFY(!video.state().isCompleted);
    video.play();
    QTRY_VERIFY_WITH_TIMEOUT(video.state().isPlaying && video.state().position > 0ms, playWaitMs);
    QVERIFY(video.state().position < 8s);
    QVERIFY(!video.state().isCompleted);

    // Looping, it starts over instead of ending.
    video.setLooping(true);
    video.seekTo(video.state().duration - 800ms);
    QTRY_VERIFY_WITH_TIMEOUT(video.state().position < 3s, playWaitMs);
    QVERIFY(!video.state().isCompleted);
    QVERIFY(video.state().isPlaying);
}

void MultimediaVideoComponentTest::failuresCarryNoToken_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not found") << "/media/missing.mp4?token=s3cret"
                               << "";
    QTest::newRow("nobody listening") << "closed"
                                      << "";
    QTest::newRow("missing local file") << "file"
                                        << "The video file was not found: /nonexistent/lesson.mp4";
    QTest::newRow("missing asset") << "asset"
                                   << "The packaged video was not found: assets/missing.mp4";
    QTest::newRow("not a web address") << "rtsp"
                                       << "Unsupported video address: rtsp://cam.example/live";
}

void MultimediaVideoComponentTest::failuresCarryNoToken()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);

    testsupport::LogCapture log;
    VideoSource source = VideoSource::network(QUrl(m_server->baseUrl() + address));
    std::unique_ptr<FakeAcademyServer> closed;
    if (address == "closed") {
        closed = std::make_unique<FakeAcademyServer>();
        source = VideoSource::network(QUrl(closed->baseUrl() + "/media/lesson.mp4?token=s3cret"));
        closed->close();
    } else if (address == "file") {
        source = VideoSource::file("/nonexistent/lesson.mp4");
    } else if (address == "asset") {
        source = VideoSource::asset("assets/missing.mp4");
    } else if (address == "rtsp") {
        source = VideoSource::network(QUrl("rtsp://cam.example/live?token=s3cret"));
    }
    const auto made = MultimediaVideoComponent::create(source);
    VideoComponent &video = *made;
    const auto error = initialisationError(video);
    QVERIFY(error);
    QCOMPARE(error->reason(), VideoComponentError::Reason::Failed);
    QVERIFY(!error->message().isEmpty());
    if (!expected.isEmpty())
        QCOMPARE(error->message(), expected);
    QCOMPARE(video.state().error, error->message());
    QVERIFY(!video.state().isInitialized);
    QVERIFY(!error->message().contains("s3cret"));
    QVERIFY(!log.contains("s3cret"));
    qInfo() << "failure text:" << error->message();
}

void MultimediaVideoComponentTest::disposingWhilePlayingStopsEverything()
{
    auto *video = MultimediaVideoComponent::create(sourceFor("http")).release();
    VideoSurfaceWidget surface;
    surface.resize(320, 180);
    surface.setComponent(video);
    surface.show();
    const auto error = initialisationError(*video);
    QVERIFY2(!error, error ? qPrintable(error->message()) : "");
    video->play();
    QTRY_VERIFY_WITH_TIMEOUT(video->state().position > 0ms && surface.framesReceived() > 2, playWaitMs);

    int notificationsAfterDispose = 0;
    bool disposed = false;
    connect(video, &VideoComponent::changed, this, [&] {
        if (disposed)
            ++notificationsAfterDispose;
    });
    video->dispose();
    disposed = true;
    QVERIFY(!surface.hasFrame()); // the surface went black at once
    const int framesAtDispose = surface.framesReceived();
    const auto positionAtDispose = video->state().position;
    QTest::qWait(600);
    QCOMPARE(notificationsAfterDispose, 0);
    QCOMPARE(surface.framesReceived(), framesAtDispose);
    QCOMPARE(video->state().position, positionAtDispose);

    QPointer<VideoComponent> guard(video);
    delete video;
    QVERIFY(guard.isNull());
    QCOMPARE(surface.component(), nullptr);
    QTest::qWait(200);
    surface.grab(); // paints with no component
}

void MultimediaVideoComponentTest::deletingDuringInitialisation()
{
    // Deleted while the source is still opening over HTTP: the caller is told, nothing is left
    // running, and no late signal reaches the deleted component.
    m_server->on("GET", "/media/slow.mp4").reply(206, readSampleMedia("lesson.mp4"), "video/mp4").delay(300);
    auto *video =
        MultimediaVideoComponent::create(VideoSource::network(QUrl(m_server->baseUrl() + "/media/slow.mp4"))).release();
    QTimer::singleShot(50, [video] { delete video; });
    const auto error = initialisationError(*video);
    QVERIFY(error);
    QCOMPARE(error->reason(), VideoComponentError::Reason::Disposed);
    QTest::qWait(500);
}

ORVANA_TEST(MultimediaVideoComponentTest)
#include "tst_multimedia_video_component.moc"
