// The lesson player's view model with the real video component (Qt Multimedia, GStreamer),
// offscreen: the 12 s sample lesson served by the fake academy server plays through the loopback
// stream proxy and as the HLS rendition, and a seek lands near its target; an enrolled student
// plays both kinds of lesson from the real demo academy. Skipped when GStreamer lacks plugins.

#include "presentation/viewmodels/learning_player_view_model.h"
#include "presentation/widgets/video_surface_widget.h"
#include "support/api_test_fixture.h"
#include "support/demo_academy.h"
#include "support/gstreamer_probe.h"
#include "support/log_capture.h"
#include "support/sample_media.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

constexpr int playWaitMs = 30000;
const QString token = QStringLiteral("s3cret-token");

LessonModel lesson(const QString &id, const QString &videoUrl)
{
    LessonModel::Fields fields;
    fields.id = id;
    fields.titleEn = QStringLiteral("Sample lesson");
    fields.videoUrl = videoUrl;
    return LessonModel(std::move(fields));
}

std::shared_ptr<const UserModel> viewer()
{
    Json json = Json::object();
    json["name"] = "Ada Lovelace";
    json["studentNumber"] = "S-1024";
    json["token"] = token.toStdString();
    return std::make_shared<const UserModel>(UserModel::fromJson(json));
}

} // namespace

class MultimediaPlayerViewModelTest : public QObject {
    Q_OBJECT

private:
    ApiTestFixture m_api;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playsAndSeeks_data();
    void playsAndSeeks();
    void playsTheDemoAcademysLessons();
};

void MultimediaPlayerViewModelTest::initTestCase()
{
    const QStringList missing = missingGStreamerElements(playbackElements());
    if (!missing.isEmpty()) {
        QSKIP(qPrintable("GStreamer cannot create " + missing.join(", ") +
            ": install gstreamer1.0-plugins-base, -good, -bad and gstreamer1.0-libav (scripts/install-deps)"));
    }
    for (const char *name : {"lesson.mp4", "hls/index.m3u8"}) {
        if (!QFile::exists(sampleMediaPath(name)))
            QFAIL(
                qPrintable("missing sample media " + sampleMediaPath(name) + " (scripts/make-sample-media writes it)"));
    }
}

void MultimediaPlayerViewModelTest::init()
{
    m_api.start();
    ApiService::setActiveWorkspaceMode(QStringLiteral("student"));
    FakeAcademyServer &server = *m_api.server;
    server.on("POST", "/api/student/progress").reply(200, Json{{"success", true}});
    // The academy's media paths for lesson 7 (progressive) and lesson 8 (HLS): the playlist names
    // its segments relative to itself.
    server.serveFile("/api/video/stream/7", readSampleMedia("lesson.mp4"), "video/mp4");
    server.serveFile(
        "/api/video/hls/8/playlist.m3u8", readSampleMedia("hls/index.m3u8"), "application/vnd.apple.mpegurl");
    for (const QString &name : QDir(sampleMediaPath("hls")).entryList({"*.ts"}, QDir::Files))
        server.serveFile("/api/video/hls/8/" + name, readSampleMedia("hls/" + name), "video/mp2t");
}

void MultimediaPlayerViewModelTest::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The last progress reports of disposed models end (answered, or refused once their server
    // is gone) before the next test.
    QTRY_COMPARE_WITH_TIMEOUT(LearningPlayerViewModel::reportsUnderWay(), 0, 20000);
    m_api.stop();
}

void MultimediaPlayerViewModelTest::playsAndSeeks_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("videoUrl");
    QTest::newRow("progressive, through the stream proxy") << "7"
                                                           << "uploads/lesson.mp4";
    QTest::newRow("HLS rendition") << "8"
                                   << "uploads/8/index.m3u8";
}

void MultimediaPlayerViewModelTest::playsAndSeeks()
{
    QFETCH(QString, id);
    QFETCH(QString, videoUrl);
    FakeAcademyServer &server = *m_api.server;
    LogCapture log;

    const LessonModel played = lesson(id, videoUrl);
    CourseModel::Fields courseFields;
    courseFields.id = QStringLiteral("3");
    courseFields.lessons = {played};
    LearningPlayerViewModel model(CourseModel(std::move(courseFields)), played, viewer());
    VideoSurfaceWidget surface;
    surface.resize(480, 270);
    connect(&model, &LearningPlayerViewModel::changed, &surface, [&] { surface.setComponent(model.controller()); });
    surface.show();

    QTRY_VERIFY_WITH_TIMEOUT(
        model.errorMessage() || (model.controller() && model.controller()->state().position > 0ms), playWaitMs);
    QVERIFY2(!model.errorMessage(), qPrintable(model.errorMessage().value_or(QString())));
    QVERIFY(model.isPlaying());
    QVERIFY(!model.isLoading());
    QVERIFY(qAbs(model.controller()->state().duration.count() - 12000) < 500);
    QTRY_VERIFY_WITH_TIMEOUT(surface.framesReceived() > 2, playWaitMs);

    if (id == "7") {
        // The component reads the loopback proxy; the proxy reads the server with the token.
        QCOMPARE(model.controller()->source().url().host(), QStringLiteral("127.0.0.1"));
        QVERIFY(model.controller()->source().url().port() != server.port());
        const auto upstream = server.requestsTo("GET", "/api/video/stream/7");
        QVERIFY(!upstream.isEmpty());
        for (const RecordedRequest &request : upstream)
            QCOMPARE(request.header("Authorization"), "Bearer " + token.toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(model.bufferProgress(), 1.0, playWaitMs);
    } else {
        const auto playlist = server.requestsTo("GET", "/api/video/hls/8/playlist.m3u8");
        QVERIFY(!playlist.isEmpty());
        QCOMPARE(playlist.first().query.queryItemValue("token"), token);
        QCOMPARE(playlist.first().query.queryItemValue("workspace_mode"), QStringLiteral("student"));
        QVERIFY(!server.requestsTo("GET", "/api/video/hls/8/segment_000.ts").isEmpty());
        QCOMPARE(model.bufferProgress(), 0.0);
    }

    // A seek shows the picture at the target, not the key frame before it nor where it was.
    QList<qint64> frameTimesMs;
    QObject frameListener; // ends the connection with this function
    connect(model.controller()->findChild<QVideoSink *>(), &QVideoSink::videoFrameChanged, &frameListener,
        [&frameTimesMs](const QVideoFrame &frame) {
            if (frame.isValid())
                frameTimesMs << frame.startTime() / 1000;
        });
    model.togglePlayPause(); // paused, so the first picture after the seek is the target's
    QVERIFY(!model.isPlaying());
    const auto target = 7300ms;
    frameTimesMs.clear();
    model.seekTo(target);
    QTRY_VERIFY_WITH_TIMEOUT(!frameTimesMs.isEmpty(), playWaitMs);
    QVERIFY2(qAbs(frameTimesMs.first() - target.count()) <= 500, qPrintable(QString::number(frameTimesMs.first())));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(model.controller()->state().position.count() - target.count()) <= 500, playWaitMs);

    // Playing on from there, then closing: the last report carries the position.
    model.togglePlayPause();
    QTRY_VERIFY_WITH_TIMEOUT(model.controller()->state().position > target + 300ms, playWaitMs);
    server.clearRequests();
    model.dispose();
    QTRY_VERIFY(!server.requestsTo("POST", "/api/student/progress").isEmpty());
    const Json report = server.requestsTo("POST", "/api/student/progress").first().json().value();
    QVERIFY(report.value("progress_seconds", 0) >= 7);
    QVERIFY(!log.contains(token));
}

void MultimediaPlayerViewModelTest::playsTheDemoAcademysLessons()
{
    LogCapture log;
    DemoAcademy academy;
    QVERIFY2(academy.start({}, sampleMediaPath({})), qPrintable(academy.output()));
    await(ApiConstants::setRuntimeOverride(academy.baseUrl()));
    // The second student is enrolled in course 3: lesson 3001 is HLS, 3002 a progressive file.
    const DemoAcademy::Session session = academy.signIn("second student");
    QVERIFY(!session.token.isEmpty());
    const auto student = std::make_shared<const UserModel>(UserModel::fromJson(session.user).copyWith(session.token));
    ApiService api(student);
    const CourseModel enrolled = await(api.getCourseDetails("3"));
    std::optional<LessonModel> progressive, playlist;
    for (const LessonModel &entry : enrolled.lessons()) {
        if (entry.id() == "3002")
            progressive = entry;
        if (entry.id() == "3001")
            playlist = entry;
    }
    QVERIFY(progressive && playlist);

    LearningPlayerViewModel model(enrolled, progressive, student);
    QTRY_VERIFY_WITH_TIMEOUT(
        model.errorMessage() || (model.controller() && model.controller()->state().position > 0ms), playWaitMs);
    QVERIFY2(!model.errorMessage(), qPrintable(model.errorMessage().value_or(QString())));
    QCOMPARE(model.controller()->source().url().host(), QStringLiteral("127.0.0.1")); // the proxy

    model.selectPreviousLesson(); // 3001, the HLS lesson
    QCOMPARE(model.currentLesson()->id(), QStringLiteral("3001"));
    QTRY_VERIFY_WITH_TIMEOUT(model.errorMessage() ||
            (model.controller() && model.controller()->state().position > 0ms &&
                model.controller()->source().url().path().endsWith("playlist.m3u8")),
        playWaitMs);
    QVERIFY2(!model.errorMessage(), qPrintable(model.errorMessage().value_or(QString())));
    model.dispose();
    QVERIFY(!log.contains(session.token));
}

ORVANA_TEST(MultimediaPlayerViewModelTest)
#include "tst_multimedia_player_view_model.moc"
