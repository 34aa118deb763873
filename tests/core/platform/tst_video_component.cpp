// The video component's contract, shared by every implementation and kept by the test fake:
// how initialisation ends (ready, failed, timed out, disposed), what commands change, how
// listeners are told, and that nothing reaches them once the component is disposed or gone.

#include "core/platform/video_component.h"
#include "core/platform/video_source.h"
#include "support/await.h"
#include "support/fake_video_component.h"
#include "support/log_capture.h"
#include "support/test_main.h"
#include "support/video_await.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using testsupport::await;
using testsupport::awaitError;
using testsupport::FakeVideoComponent;
using testsupport::initialisationError;
using Reason = VideoComponentError::Reason;

namespace {

// Exercises the fake video component from opening to disposal: each test picks an outcome, awaits
// initialize, issues commands and then compares the state, the recorded commands and the signals
// received. State changes are visible as soon as a command returns, while the changed signal
// arrives from the event loop, so tests that count signals call settle first. The source below is
// shared by the tests that need no particular address.
const VideoSource someSource = VideoSource::network(QUrl("http://127.0.0.1:9/api/video/hls/7/playlist.m3u8?token=t0k"));

// Lets queued notifications and resumptions run.
void settle()
{
    // qWait keeps processing events for these 20 ms, whereas a plain sleep would leave queued
    // signals undelivered.
    QTest::qWait(20);
}

} // namespace

class VideoComponentTest : public QObject {
    Q_OBJECT

private slots:
    void sourcesOpenAndShowWithoutQueries_data();
    void sourcesOpenAndShowWithoutQueries();
    void becomesReadyWithDurationAndSize();
    void failureIsRedactedAndRepeated();
    void timesOutWhenNeverReady();
    void disposingOrDeletingEndsAWaitingInitialisation();
    void notificationsComeLaterAndTogether();
    void commandsChangeTheState();
    void settingsBeforeInitialisationAreKept();
    void failureAfterReadyIsLoggedOnceWithoutToken();
    void nothingHappensAfterDispose();
    void destroyedComponentTellsNobody();
    void factoryMakesFakes();
};

void VideoComponentTest::sourcesOpenAndShowWithoutQueries_data()
{
    QTest::addColumn<VideoSource>("source");
    QTest::addColumn<VideoSource::Kind>("kind");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("shown");
    QTest::newRow("path") << VideoSource::file("/tmp/a b.mp4") << VideoSource::Kind::File << "/tmp/a b.mp4"
                          << QUrl::fromLocalFile("/tmp/a b.mp4") << "/tmp/a b.mp4";
    // The address form is decoded, %20 becoming a blank, so it ends up equal to the plain path in
    // the row above.
    QTest::newRow("file address") << VideoSource::file("file:///tmp/a%20b.mp4") << VideoSource::Kind::File
                                  << "/tmp/a b.mp4" << QUrl::fromLocalFile("/tmp/a b.mp4") << "/tmp/a b.mp4";
    // An asset opens through the Qt resource path with ":/" in front and has an empty URL, yet it
    // is shown under the name it was given.
    QTest::newRow("asset") << VideoSource::asset("assets/intro.mp4") << VideoSource::Kind::Asset << ":/assets/intro.mp4"
                           << QUrl() << "assets/intro.mp4";
    // The full address is kept for opening, but the displayed text loses the user name and
    // password, the query and the fragment.
    QTest::newRow("network with token") << VideoSource::network(QUrl("https://u:pw@h.example/v/1.m3u8?token=abc#t=3"))
                                        << VideoSource::Kind::Network << QString()
                                        << QUrl("https://u:pw@h.example/v/1.m3u8?token=abc#t=3")
                                        << "https://h.example/v/1.m3u8";
}

void VideoComponentTest::sourcesOpenAndShowWithoutQueries()
{
    QFETCH(VideoSource, source);
    QFETCH(VideoSource::Kind, kind);
    QFETCH(QString, localPath);
    QFETCH(QUrl, url);
    QFETCH(QString, shown);
    QCOMPARE(source.kind(), kind);
    QCOMPARE(source.localPath(), localPath);
    QCOMPARE(source.url(), url);
    QCOMPARE(source.displayText(), shown);
}

void VideoComponentTest::becomesReadyWithDurationAndSize()
{
    FakeVideoComponent video(someSource);
    video.setReadyValues(95s, QSize(1280, 720));
    QVERIFY(!video.state().isInitialized);
    // Without a known picture size the ratio is 0.0, so a layout dividing by it has to check
    // first.
    QCOMPARE(video.state().aspectRatio(), 0.0);

    await(video.initialize(1s));
    QVERIFY(video.state().isInitialized);
    QCOMPARE(video.state().duration, 95s);
    QCOMPARE(video.state().size, QSize(1280, 720));
    QCOMPARE(video.state().aspectRatio(), 16.0 / 9.0);
    QVERIFY(!video.state().isPlaying);

    // A second call completes at once and opens nothing again.
    await(video.initialize(1s));
    QCOMPARE(video.openCount(), 1);
}

void VideoComponentTest::failureIsRedactedAndRepeated()
{
    testsupport::LogCapture log;
    FakeVideoComponent video(someSource, FakeVideoComponent::Fails,
        "Could not open http://127.0.0.1:9/api/video/stream/7?token=s3cret&workspace_mode=student for reading.");
    const auto error = initialisationError(video, 1s);
    QVERIFY(error);
    QCOMPARE(error->reason(), Reason::Failed);
    // The whole query goes, including the harmless workspace_mode part, while the words after the
    // address survive.
    QCOMPARE(error->message(), "Could not open http://127.0.0.1:9/api/video/stream/7 for reading.");
    QCOMPARE(video.state().error, error->message());
    QVERIFY(!video.state().isInitialized);

    // Asked again, it fails at once with the same reason.
    const auto again = initialisationError(video, 1s);
    QVERIFY(again);
    QCOMPARE(again->message(), error->message());
    // Still 1: the stored failure answered the second call and the source was not opened again.
    QCOMPARE(video.openCount(), 1);

    // The caller reports a failed initialisation; the component writes nothing itself.
    QVERIFY(!log.contains("s3cret"));
    QVERIFY(log.linesStartingWith("[Player").isEmpty());
}

void VideoComponentTest::timesOutWhenNeverReady()
{
    FakeVideoComponent video(someSource, FakeVideoComponent::NeverReady);
    const auto error = initialisationError(video, 50ms);
    QVERIFY(error);
    QCOMPARE(error->reason(), Reason::TimedOut);
    // The limit is reported in seconds with its fraction, so 50 ms reads as 0.05 and is not
    // rounded to 0.
    QCOMPARE(error->message(), "The video did not start within 0.05 seconds.");
    QVERIFY(!video.state().isInitialized);
}

void VideoComponentTest::disposingOrDeletingEndsAWaitingInitialisation()
{
    {
        FakeVideoComponent video(someSource, FakeVideoComponent::NeverReady);
        // This fires while initialisationError is waiting in the event loop. The 10 s limit is far
        // longer than 20 ms, so disposal and not the timeout must end the wait.
        QTimer::singleShot(20, &video, [&video] { video.dispose(); });
        const auto error = initialisationError(video, 10s);
        QVERIFY(error);
        QCOMPARE(error->reason(), Reason::Disposed);
        QCOMPARE(error->message(), "The video player was closed.");
        QCOMPARE(video.releaseCount(), 1);
        // After dispose initialize fails at once.
        const auto later = initialisationError(video, 10s);
        QVERIFY(later);
        QCOMPARE(later->reason(), Reason::Disposed);
    }
    {
        // Deleted while a caller waits (its outcome would have come later): the caller learns it
        // from the event loop, and no late outcome touches the deleted component.
        auto *video = new FakeVideoComponent(someSource);
        video->setOutcomeDelay(100ms);
        // Deletion at 10 ms comes before the outcome due at 100 ms. From here on the pointer
        // dangles once the wait returns, so nothing below may use video; only the returned error
        // is read.
        QTimer::singleShot(10, [video] { delete video; });
        const auto error = initialisationError(*video, 10s);
        QVERIFY(error);
        QCOMPARE(error->reason(), Reason::Disposed);
        // Waits past the 100 ms mark, when the outcome would have arrived, so that a late callback
        // into freed memory would show itself here.
        QTest::qWait(200);
    }
}

void VideoComponentTest::notificationsComeLaterAndTogether()
{
    FakeVideoComponent video(someSource);
    await(video.initialize(1s));
    // Flushes the notification caused by becoming ready; otherwise it could be counted by the spy
    // created next.
    settle();
    QSignalSpy changed(&video, &VideoComponent::changed);

    video.play();
    video.setPosition(3s);
    video.setBuffering(true);
    video.setVolume(0.25);
    QCOMPARE(changed.count(), 0); // not from inside the calls
    QVERIFY(video.state().isPlaying);
    QCOMPARE(video.state().position, 3s);
    QVERIFY(video.state().isBuffering);
    settle();
    QCOMPARE(changed.count(), 1); // one notification for all four changes

    // Nothing changed, nothing told.
    video.setPosition(3s);
    video.setVolume(0.25);
    settle();
    QCOMPARE(changed.count(), 1);
}

// Checks each command by its effect on the state and again by the command list, which shows what
// remained after clamping and filtering. The media is 60 s long here, so that is the upper limit
// for seeks.
void VideoComponentTest::commandsChangeTheState()
{
    FakeVideoComponent video(someSource);
    await(video.initialize(1s));

    video.play();
    QVERIFY(video.state().isPlaying);
    video.pause();
    QVERIFY(!video.state().isPlaying);

    // Seeks are clamped to the media.
    video.seekTo(-5s);
    QCOMPARE(video.state().position, 0s);
    video.seekTo(75s);
    QCOMPARE(video.state().position, 60s);
    video.seekTo(12345ms);
    QCOMPARE(video.state().position, 12345ms);

    // Volume 0..1; a NaN counts as silence. Speeds that are not above zero are ignored.
    video.setVolume(1.5);
    QCOMPARE(video.state().volume, 1.0);
    video.setVolume(-1);
    QCOMPARE(video.state().volume, 0.0);
    // The volume is already 0 from the call before, so the state alone would not show that this
    // call had any effect; the third volume entry in the command list does.
    video.setVolume(std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(video.state().volume, 0.0);
    video.setPlaybackSpeed(1.25);
    video.setPlaybackSpeed(0);
    video.setPlaybackSpeed(-2);
    video.setPlaybackSpeed(std::numeric_limits<double>::infinity());
    QCOMPARE(video.state().playbackSpeed, 1.25);
    video.setLooping(true);
    QVERIFY(video.state().isLooping);
    video.setLooping(false);

    // Entries hold the clamped values, with seeks in milliseconds: -5 s is recorded as "seek 0"
    // and 75 s as "seek 60000". The speeds 0, -2 and infinity leave no entry, so "speed 1.25"
    // stands alone.
    QCOMPARE(video.commands(),
        QStringList({"play", "pause", "seek 0", "seek 60000", "seek 12345", "volume 1", "volume 0", "volume 0",
            "speed 1.25", "looping 1", "looping 0"}));

    // The end: completed and stopped; a seek before the end or play leaves it.
    video.play();
    video.reachEnd();
    QVERIFY(video.state().isCompleted);
    QVERIFY(!video.state().isPlaying);
    QCOMPARE(video.state().position, 60s);
    video.seekTo(60s);
    QVERIFY(video.state().isCompleted); // seeking to the end itself stays at the end
    video.seekTo(30s);
    QVERIFY(!video.state().isCompleted);
    video.reachEnd();
    // Playing from the completed state starts over, which is why the position drops from 60 s to 0
    // s.
    video.play();
    QVERIFY(!video.state().isCompleted);
    QVERIFY(video.state().isPlaying);
    QCOMPARE(video.state().position, 0s);
}

// Volume, speed and looping can be set before initialize and survive it. Play and seek in that
// phase are dropped, not queued: after becoming ready the command list holds the three settings
// and neither of the other two.
void VideoComponentTest::settingsBeforeInitialisationAreKept()
{
    FakeVideoComponent video(someSource);
    video.setVolume(0.4);
    video.setPlaybackSpeed(2);
    video.setLooping(true);
    video.play(); // nothing to play before initialize
    video.seekTo(5s);
    QVERIFY(!video.state().isPlaying);
    QCOMPARE(video.state().position, 0s);
    await(video.initialize(1s));
    QCOMPARE(video.state().volume, 0.4);
    QCOMPARE(video.state().playbackSpeed, 2.0);
    QVERIFY(video.state().isLooping);
    QCOMPARE(video.commands(), QStringList({"volume 0.4", "speed 2", "looping 1"}));
}

void VideoComponentTest::failureAfterReadyIsLoggedOnceWithoutToken()
{
    testsupport::LogCapture log;
    FakeVideoComponent video(someSource);
    await(video.initialize(1s));
    video.play();
    video.failPlayback("Stream error at https://cdn.example/seg_3.ts?token=s3cret");
    video.failPlayback("A second failure"); // the first one stays
    // The state carries the bare message, while the log line adds its own prefix. Both have the
    // query removed.
    QCOMPARE(video.state().error, "Stream error at https://cdn.example/seg_3.ts");
    QVERIFY(!video.state().isPlaying);
    // A playback failure does not undo initialisation, so isInitialized alone does not tell
    // whether the video can still play; the error has to be looked at too.
    QVERIFY(video.state().isInitialized);
    QCOMPARE(log.linesStartingWith("[Player Error] "),
        QStringList({"[Player Error] Video playback failed: Stream error at https://cdn.example/seg_3.ts"}));
    QVERIFY(!log.contains("s3cret"));

    // A failed component plays no more.
    video.play();
    QVERIFY(!video.state().isPlaying);
}

void VideoComponentTest::nothingHappensAfterDispose()
{
    FakeVideoComponent video(someSource);
    await(video.initialize(1s));
    video.play();
    QImage picture(16, 9, QImage::Format_RGB32);
    picture.fill(Qt::red);
    video.pushFrame(picture);
    // Delivers the signals of play and of the pushed picture before the spies exist, so the counts
    // below belong to what follows.
    settle();
    QSignalSpy changed(&video, &VideoComponent::changed);
    QSignalSpy frames(&video, &VideoComponent::frameChanged);
    video.setPosition(2s); // its notification is still pending when the component goes
    video.dispose();
    QVERIFY(video.isDisposed());
    QCOMPARE(video.releaseCount(), 1);
    // No event loop turn lies between dispose and this check, so the clearing signal is sent from
    // inside dispose itself, unlike changed.
    QCOMPARE(frames.count(), 1); // the picture was cleared once, for the surface
    QVERIFY(!frames.constLast().first().value<VideoFrame>().isValid());
    QVERIFY(!video.frame().isValid());

    // Taken after dispose, so the comparison below covers just the calls made on the disposed
    // component. Each of them must be a silent no-op, including failPlayback and the second
    // dispose.
    const VideoState before = video.state();
    const QStringList commandsBefore = video.commands();
    video.play();
    video.pause();
    video.seekTo(10s);
    video.setVolume(0.1);
    video.setPlaybackSpeed(2);
    video.setLooping(true);
    video.setPosition(9s);
    video.failPlayback("late");
    video.dispose();
    settle();
    // Zero also covers the setPosition made before dispose: its pending notification was dropped,
    // not delivered late.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(video.commands(), commandsBefore);
    QVERIFY(video.state() == before);
    QCOMPARE(video.releaseCount(), 1);
}

void VideoComponentTest::destroyedComponentTellsNobody()
{
    // A listener that would crash if told anything by a deleted component.
    int notificationsAfterDeletion = 0;
    bool deleted = false;
    auto *video = new FakeVideoComponent(someSource);
    // Connected without a context object, so the connection ends with the sender. The lambda
    // refers to locals of this test, which therefore have to outlive the component.
    QObject::connect(video, &VideoComponent::changed, [&] {
        if (deleted)
            ++notificationsAfterDeletion;
    });
    await(video->initialize(1s));
    video->play();
    video->setPosition(4s); // notification pending
    QPointer<VideoComponent> guard(video);
    delete video;
    // Set after the delete, so the counter covers notifications arriving once the object is gone,
    // not those sent during destruction.
    deleted = true;
    QVERIFY(guard.isNull());
    settle();
    QCOMPARE(notificationsAfterDeletion, 0);
}

void VideoComponentTest::factoryMakesFakes()
{
    FakeVideoComponent *made = nullptr;
    // The factory reports the fake it creates through this pointer, which gives access to the
    // fake's own controls behind the base type. It does not own the object; the unique_ptr below
    // does, so made is valid no longer than that.
    const VideoComponentFactory factory = FakeVideoComponent::factory(FakeVideoComponent::Fails, &made);
    std::unique_ptr<VideoComponent> video = factory(someSource);
    QCOMPARE(made, video.get());
    QCOMPARE(video->source(), someSource);
    const auto error = initialisationError(*video, 1s);
    QVERIFY(error);
    // No message was given to the factory, so the fake's default text appears.
    QCOMPARE(error->message(), "The fake video failed.");
}

ORVANA_TEST(VideoComponentTest)
#include "tst_video_component.moc"
