// The lesson player's view model against the fake academy server (stream token, progress, course,
// the progressive lesson file behind the real stream proxy) and the fake video component: the
// media source rules and the token's origin, superseded and closed loads, the initialisation
// limit, progress reports and the completion report, transport and lesson navigation.

#include "core/platform/media_library.h"
#include "core/security/watermark_controller.h"
#include "core/utils/player_log.h"
#include "presentation/viewmodels/learning_player_view_model.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_video_component.h"
#include "support/log_capture.h"
#include "support/test_main.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <chrono>
#include <memory>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// Upper bound in milliseconds for the longer waits. The QTRY macros and qWaitFor poll and go on as
// soon as the condition holds, so a generous value costs time only when a test is about to fail.
constexpr int waitMs = 10000;
// The viewer's token. It is made only of characters that URL encoding leaves alone, so one plain
// contains() check finds it in an address, a message or a log line alike.
const QString token = QStringLiteral("tok-s3cret");

// The title follows the id, so the failure messages below can be written out in full: id "42"
// gives "Lesson 42". The course id matches the one course() uses. An empty videoUrl leaves the
// player to build the stream address from the lesson id.
LessonModel lesson(const QString &id, const QString &videoUrl = {})
{
    LessonModel::Fields fields;
    fields.id = id;
    fields.courseId = QStringLiteral("5");
    fields.titleEn = QStringLiteral("Lesson ") + id;
    fields.videoUrl = videoUrl;
    return LessonModel(std::move(fields));
}

// The id "5" is the one in the /api/courses/5 routes the tests set up. The lesson list is taken by
// value and moved on, so a caller can pass a braced list directly.
CourseModel course(std::vector<LessonModel> lessons, bool enrolled = true)
{
    CourseModel::Fields fields;
    fields.id = QStringLiteral("5");
    fields.titleEn = QStringLiteral("Compositing");
    fields.lessons = std::move(lessons);
    fields.isEnrolled = enrolled;
    return CourseModel(std::move(fields));
}

// Builds the user through UserModel::fromJson, the way an answer from the server would be read.
// The watermark test checks the name and the student number given here, so a change to either must
// be made there too.
std::shared_ptr<const UserModel> viewer(const QString &userToken = token)
{
    Json json = Json::object();
    json["id"] = 9;
    json["name"] = "Ada Lovelace";
    json["email"] = "ada@example.com";
    json["studentNumber"] = "S-1024";
    json["token"] = userToken.toStdString();
    return std::make_shared<const UserModel>(UserModel::fromJson(json));
}

// The address of `path` on `host` under a name that is not one of the academy server's loopback
// names (0.0.0.0 reaches this machine's loopback listener on Linux): another host, for the player.
QString elsewhere(const FakeAcademyServer &host, const QString &path)
{
    // The path is appended directly after the port, so it has to begin with a slash.
    return QStringLiteral("http://0.0.0.0:%1").arg(host.port()) + path;
}

// Whether nothing answers at `address` any more (a disposed proxy's loopback address).
bool answersNoMore(const QUrl &address)
{
    // The manager is declared before the reply, so the reply is destroyed first and never outlives
    // the manager that made it. A request still unfinished after waitMs gives false, which means a
    // hanging address does not pass for a closed one.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(address)));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, waitMs))
        return false;
    return reply->error() != QNetworkReply::NoError;
}

// Fake video components made on demand: each takes the next chosen behaviour (ready when none is
// left) and is remembered with the source it was given.
struct FakeVideos {
    // A queue, used up from the front. With one NeverReady in it, the first load gets a video that
    // never starts and the retry after it gets one that becomes ready, which several tests use to
    // hold the first load open.
    QList<FakeVideoComponent::Behaviour> behaviours;
    QString failure = QStringLiteral("The fake video failed.");
    // Read when a component is made, not later, so a test that needs another length sets it before
    // it opens the player.
    std::chrono::milliseconds duration = 60s;
    // Guarded pointers: an entry turns null when its component is deleted but stays in the list.
    // So the size counts the components ever made, and a null entry proves a deletion.
    QList<QPointer<FakeVideoComponent>> made;
    // Runs parallel to made, but holds copies, so the address a component was given can still be
    // checked after the component is gone.
    QList<VideoSource> sources;

    VideoComponentFactory factory()
    {
        // The function captures this object, so the object must outlive each model that holds the
        // function. Models are locals of the test functions and are gone before cleanup() resets
        // m_videos.
        return [this](const VideoSource &source) -> std::unique_ptr<VideoComponent> {
            const auto behaviour = behaviours.isEmpty() ? FakeVideoComponent::BecomesReady : behaviours.takeFirst();
            auto video = std::make_unique<FakeVideoComponent>(source, behaviour, failure);
            video->setReadyValues(duration, QSize(640, 360));
            // Only a guarded pointer is kept here. Ownership goes to the caller with the returned
            // unique_ptr, so the view model decides when the component dies.
            made << video.get();
            sources << source;
            return video;
        };
    }
    // Null when no component was made yet and also when the newest one has been deleted. Tests
    // wait on this to learn that a load has reached the point of creating its video.
    FakeVideoComponent *last() const { return made.isEmpty() ? nullptr : made.last().data(); }
};

// The progress reports the server received: (lesson id, seconds, completed).
struct Report {
    qint64 lesson = 0;
    qint64 seconds = 0;
    bool completed = false;
    // Needed by QCOMPARE and by the contains() and count() calls on report lists. A report matches
    // only when lesson, second and completion flag all agree.
    bool operator==(const Report &) const = default;
};

// Rebuilds the list from the server's record at each call, so it can be polled inside QTRY macros,
// and it is empty again after clearRequests().
QList<Report> reports(const FakeAcademyServer &server)
{
    QList<Report> list;
    for (const RecordedRequest &request : server.requestsTo("POST", "/api/student/progress")) {
        // A body that cannot be parsed becomes an empty object and so a report of lesson 0 at 0.
        // No test expects that one, so a malformed request shows up as a mismatch instead of being
        // dropped.
        const Json body = request.json().value_or(Json::object());
        list << Report{body.value("lesson_id", qint64(0)), body.value("progress_seconds", qint64(0)),
            body.value("is_completed", false)};
    }
    return list;
}

} // namespace

namespace QTest {
// Lets a failed QCOMPARE print a report in words, such as "lesson 42 at 95 completed". Qt Test
// takes ownership of the returned text and frees it with delete[], hence qstrdup instead of a
// pointer into the temporary byte array.
template <>
char *toString(const Report &report)
{
    return qstrdup(QByteArray("lesson " + QByteArray::number(report.lesson) + " at " +
        QByteArray::number(report.seconds) + (report.completed ? " completed" : ""))
                       .constData());
}
} // namespace QTest

// Each test, and each row of a data-driven one, runs between init() and cleanup() with its own
// server and its own set of fake videos. A test sets up routes and video behaviours first, then
// opens a model, which starts loading at once. It then judges the model from three sides: its
// public state, the commands the fake component received and the requests the server recorded.
class LearningPlayerViewModelTest : public QObject {
    Q_OBJECT

private:
    ApiTestFixture m_api;
    // Replaced before each test, so no queued behaviour or remembered component carries over. It
    // sits behind a pointer because the factories capture the object's address, which must stay
    // put while a model lives.
    std::unique_ptr<FakeVideos> m_videos;

    FakeAcademyServer &server() { return *m_api.server; }

    // Defaults that keep timers out of the way: with one-hour intervals, neither a progress tick
    // nor a side panel request can slip into the server's record during a test that counts
    // requests. The result depends on m_videos, so it can be called only once init() has run.
    LearningPlayerViewModel::Options options()
    {
        LearningPlayerViewModel::Options options;
        options.videoFactory = m_videos->factory();
        options.initialisationLimit = 20s;
        options.progressInterval = 1h; // tests that look at the cadence choose their own
        options.workspaceDelay = 1h;   // the side panels' load only where a test asks for it
        return options;
    }

    // Returns at once, with the load already begun but not finished. Passing nullopt as the first
    // lesson makes the model start without one; with an empty course, it then fetches the course
    // before it picks a lesson.
    std::unique_ptr<LearningPlayerViewModel> open(const CourseModel &played, std::optional<LessonModel> first,
        LearningPlayerViewModel::Options chosen, std::shared_ptr<const UserModel> user = viewer())
    {
        return std::make_unique<LearningPlayerViewModel>(played, std::move(first), std::move(user), std::move(chosen));
    }

    // Opens the player on a lesson whose video the fake component plays, and waits until it plays.
    std::unique_ptr<LearningPlayerViewModel> openPlaying(
        const CourseModel &played, const LessonModel &first, LearningPlayerViewModel::Options chosen)
    {
        // The controller and the end of loading are both required, since a failed load also ends
        // loading but leaves no controller. A timeout only prints a warning and the model is
        // returned all the same, which is why callers check controller() before they use it.
        auto model = open(played, first, std::move(chosen));
        if (!QTest::qWaitFor([&] { return model->controller() && !model->isLoading(); }, waitMs))
            qWarning() << "the lesson did not load:" << model->errorMessage().value_or(QString());
        return model;
    }

private slots:
    void init();
    void cleanup();

    void mediaSourceRules_data();
    void mediaSourceRules();
    void fileAddressesOfNoLocalFileAreRefused_data();
    void fileAddressesOfNoLocalFileAreRefused();
    void tokenGoesOnlyToTheServer_data();
    void tokenGoesOnlyToTheServer();
    void playlistGoesStraightToTheComponent();
    void progressiveLessonPlaysThroughTheProxy();
    void proxyFailuresShowWithoutToken_data();
    void proxyFailuresShowWithoutToken();
    void lessonWithoutIdFetchesNothing();
    void initialisationFailures_data();
    void initialisationFailures();
    void supersededLoadHasNoEffect_data();
    void supersededLoadHasNoEffect();
    void closingDuringALoad_data();
    void closingDuringALoad();
    void closingWhilePlaying();
    void progressCadence();
    void progressReportsNeverComeEarly();
    void ninetyPercentRule_data();
    void ninetyPercentRule();
    void oneCompletionReportPerLoad();
    void endedAndBuffering();
    void transport();
    void lessonNavigation();
    void courseFetchedFirst_data();
    void courseFetchedFirst();
    void watermarkNamesTheViewersAddress();
    void sidePanelsLoadOnce();
    void sidePanelsLoadInOrderAfterTheDelay();
    void closingDuringTheSidePanelsLoad();
    void notes_data();
    void notes();
    void unsavedNoteKeptWhenTheListArrives();
    void chatSend_data();
    void chatSend();
    void questionsAndUpvotes();
    void timecodes_data();
    void timecodes();
};

void LearningPlayerViewModelTest::init()
{
    // The server comes first, because its address and port exist only once it has started and the
    // steps after this one add routes to it.
    m_api.start();
    m_videos = std::make_unique<FakeVideos>();
    // Reports go out in nearly every test that plays a video, also when the model is destroyed. A
    // standing answer spares each test from setting one up; a test that sets the same route again
    // replaces this one.
    server().on("POST", "/api/student/progress").reply(200, Json{{"success", true}});
    // The mode is state of the whole process, and mediaSourceRules() changes or clears it. Setting
    // it before each test keeps the expected workspace_mode parameter independent of the order in
    // which tests run.
    ApiService::setActiveWorkspaceMode(QStringLiteral("student"));
}

void LearningPlayerViewModelTest::cleanup()
{
    // Components and proxies are deleted from the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Comes after the deferred deletions have been carried out, so the components these guarded
    // pointers watch are already gone.
    m_videos.reset();
    // The last progress reports of disposed models end (answered, or refused once their server
    // is gone) before the next test.
    QTRY_COMPARE_WITH_TIMEOUT(LearningPlayerViewModel::reportsUnderWay(), 0, 20000);
    // Last, so that reports still travelling when a test ends find the server answering while the
    // wait above runs them down to zero.
    m_api.stop();
}

// ===== Media sources ================================================================================

void LearningPlayerViewModelTest::mediaSourceRules_data()
{
    using Kind = LearningPlayerViewModel::LessonMedia::Kind;
    // Each row pairs the stored video address, the token and the workspace mode with the kind, the
    // location and the header that must come out. The placeholders in braces are filled in by the
    // test itself, because this function runs before init() has started the server of the row.
    QTest::addColumn<QString>("videoUrl");
    QTest::addColumn<QString>("userToken");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("location"); // "{base}" stands for the server's address
    QTest::addColumn<bool>("bearer");

    QTest::newRow("existing local file") << "{file}" << token << "student" << int(Kind::LocalFile) << "{file}" << false;
    QTest::newRow("file address of a local file") << "file://{file}" << token << "student" << int(Kind::LocalFile)
                                                  << "file://{file}" << false;
    QTest::newRow("packaged asset") << "assets/intro.mp4" << token << "student" << int(Kind::Asset)
                                    << "assets/intro.mp4" << false;
    // The file ending is compared without regard to case. A playlist on another host keeps its
    // address as it stands, with no token added in the query or in a header.
    QTest::newRow("full address, playlist in capitals")
        << "https://cdn.example.com/v/INDEX.M3U8" << token << "student" << int(Kind::Playlist)
        << "https://cdn.example.com/v/INDEX.M3U8" << false;
    // Parameters after the question mark do not count when the ending is judged: index.m3u8?sig=1
    // is still a playlist, and its parameters are kept.
    QTest::newRow("full address, playlist with parameters")
        << "https://cdn.example.com/v/index.m3u8?sig=1" << token << "student" << int(Kind::Playlist)
        << "https://cdn.example.com/v/index.m3u8?sig=1" << false;
    // A full address on the server's own origin is used unchanged. The token travels in the header
    // alone and is not appended to the query, unlike for the stored paths below.
    QTest::newRow("full address, progressive on the server")
        << "{base}/uploads/l.mp4" << token << "student" << int(Kind::Progressive) << "{base}/uploads/l.mp4" << true;
    // A loopback name counts as the academy server even when its port differs. Host and port are
    // both replaced by the server's base address and only the path survives, and since the result
    // lies on the server, the header goes along.
    QTest::newRow("full address, loopback alias of the server")
        << "http://localhost:1/uploads/l.mp4" << token << "student" << int(Kind::Progressive) << "{base}/uploads/l.mp4"
        << true;
    QTest::newRow("full address, progressive elsewhere")
        << "https://cdn.example.com/v/l.mp4" << token << "student" << int(Kind::Progressive)
        << "https://cdn.example.com/v/l.mp4" << false;
    // The stored path is not part of the resulting address. It only settles the kind by its
    // ending, and the address itself is built from the lesson id, here 42.
    QTest::newRow("stored path, progressive")
        << "uploads/videos/l.mp4" << token << "student" << int(Kind::Progressive)
        << "{base}/api/video/stream/42?token=tok-s3cret&workspace_mode=student" << true;
    // The lesson's own parameters are dropped with the rest of the stored path, so quality=hd does
    // not reappear. For a playlist the token goes into the query only and no header is set.
    QTest::newRow("stored path, playlist with parameters")
        << "videos/42/index.m3u8?quality=hd" << token << "student" << int(Kind::Playlist)
        << "{base}/api/video/hls/42/playlist.m3u8?token=tok-s3cret&workspace_mode=student" << false;
    // With no mode set, the parameter is left out altogether instead of being sent empty.
    QTest::newRow("no address") << "" << token << "" << int(Kind::Progressive)
                                << "{base}/api/video/stream/42?token=tok-s3cret" << true;
    // An empty token leaves no trace: neither an empty token parameter nor a header reading
    // "Bearer " with nothing behind it. The mode then becomes the first parameter.
    QTest::newRow("empty token, mode only")
        << "l.mp4"
        << ""
        << "student" << int(Kind::Progressive) << "{base}/api/video/stream/42?workspace_mode=student" << false;
    QTest::newRow("empty token, no mode") << "l.mp4"
                                          << ""
                                          << "" << int(Kind::Progressive) << "{base}/api/video/stream/42" << false;
    // The plus sign must become %2B, because many servers read a bare plus in a query as a space.
    // A space becomes %20, and !*'()~ stay as they are. The mode is passed on exactly as set: its
    // leading space and its capitals survive.
    QTest::newRow("values encoded as URI components")
        << "index.m3u8"
        << "a+b/c=d&e f!*'()~"
        << " Student Mode" << int(Kind::Playlist)
        << "{base}/api/video/hls/42/playlist.m3u8?token=a%2Bb%2Fc%3Dd%26e%20f!*'()~&workspace_mode=%20Student%20Mode"
        << false;
}

void LearningPlayerViewModelTest::mediaSourceRules()
{
    QFETCH(QString, videoUrl);
    QFETCH(QString, userToken);
    QFETCH(QString, mode);
    QFETCH(int, kind);
    QFETCH(QString, location);
    QFETCH(bool, bearer);

    // The file is created and named only by open(), and it must exist while mediaForLesson() looks
    // for it, so it lives until the end of the test.
    QTemporaryFile file;
    QVERIFY(file.open());
    // The same replacement runs over the input and the expected result, so both speak of the same
    // file name and the same server port. Rows without placeholders pass through unchanged.
    for (QString *text : {&videoUrl, &location}) {
        text->replace("{file}", file.fileName());
        text->replace("{base}", server().baseUrl());
    }
    // An empty cell means that no mode is set, which is a different state from a mode that is an
    // empty text.
    ApiService::setActiveWorkspaceMode(mode.isEmpty() ? std::nullopt : std::optional<QString>(mode));

    const auto media = LearningPlayerViewModel::mediaForLesson(lesson("42", videoUrl), userToken);
    QCOMPARE(int(media.kind), kind);
    QCOMPARE(media.location, location);
    // The first check fixes the value of the one header that matters, the second that no other
    // header comes with it. An absent header reads as an empty string, which is why the expected
    // value is empty without a bearer.
    QCOMPARE(media.headers.value("Authorization"), bearer ? "Bearer " + userToken : QString());
    QCOMPARE(media.headers.size(), bearer ? 1 : 0);
}

void LearningPlayerViewModelTest::fileAddressesOfNoLocalFileAreRefused_data()
{
    QTest::addColumn<QString>("videoUrl");
    QTest::newRow("missing file") << "file:///srv/missing.mp4";
    // The part after the two slashes is a host name here, so the address names another computer
    // although it begins like a local one.
    QTest::newRow("another machine's share") << "file://fileserver/share/lesson.mp4";
    // The folder exists, so a test for existence alone would let it through; it is refused because
    // it is not a regular file.
    QTest::newRow("a folder") << "file://{folder}";
    // This one exists too and can be read, but a read from it never comes to an end, so a decoder
    // given it would never reach the end of its input.
    QTest::newRow("a device") << "file:///dev/zero";
}

// A "file:" address from the server is handed to the decoder only for a regular file on a local
// drive: never a share on another machine (opening it would contact that machine), a folder or a
// device.
void LearningPlayerViewModelTest::fileAddressesOfNoLocalFileAreRefused()
{
    QFETCH(QString, videoUrl);
    QTemporaryDir folder;
    videoUrl.replace("{folder}", folder.path());
    // Set only by an ApiException with the expected wording. A call that returns normally, or one
    // that fails for a different reason, leaves it false and fails the test.
    bool refused = false;
    try {
        LearningPlayerViewModel::mediaForLesson(lesson("42", videoUrl), token);
    } catch (const ApiException &error) {
        refused = error.message().contains("not found on this computer");
    }
    QVERIFY(refused);
}

void LearningPlayerViewModelTest::tokenGoesOnlyToTheServer_data()
{
    QTest::addColumn<bool>("otherHost");
    QTest::newRow("the server's own origin") << false;
    QTest::newRow("another host") << true;
}

void LearningPlayerViewModelTest::tokenGoesOnlyToTheServer()
{
    QFETCH(bool, otherHost);
    FakeAcademyServer other;
    FakeAcademyServer &host = otherHost ? other : server();
    const QByteArray bytes(3 * 1024 * 1024 + 17, 'v');
    // The route has to be in place before the player opens, since the load begins inside the
    // model's constructor.
    host.serveFile("/cdn/l.mp4", bytes, "video/mp4");
    const QString address = otherHost ? elsewhere(other, "/cdn/l.mp4") : server().baseUrl() + "/cdn/l.mp4";

    auto model = openPlaying(course({lesson("42", address)}), lesson("42", address), options());
    QVERIFY(model->controller());
    // HEAD and GET requests are both gathered, because the header rule must hold for whichever of
    // them the proxy uses to probe and to fetch the file.
    const QList<RecordedRequest> upstream =
        host.requestsTo("GET", "/cdn/l.mp4") + host.requestsTo("HEAD", "/cdn/l.mp4");
    QVERIFY(!upstream.isEmpty());
    for (const RecordedRequest &request : upstream) {
        QCOMPARE(request.header("Authorization"), otherHost ? QByteArray() : QByteArray("Bearer tok-s3cret"));
        // Looks at the request target as well, as a token in the query would reach the other host
        // just as surely as one in a header.
        QVERIFY(!request.target.contains("tok-s3cret"));
    }
    // The component reads the loopback proxy, never the upstream address.
    QCOMPARE(m_videos->sources.last().url().host(), QStringLiteral("127.0.0.1"));
    // The server in this test listens on loopback too, so the host name alone proves nothing. A
    // different port shows that the component was given the proxy and not the server itself.
    QVERIFY(m_videos->sources.last().url().port() != host.port());
}

void LearningPlayerViewModelTest::playlistGoesStraightToTheComponent()
{
    auto model = openPlaying(course({lesson("42", "videos/index.m3u8")}), lesson("42", "videos/index.m3u8"), options());
    QVERIFY(model->controller());
    QCOMPARE(m_videos->sources.size(), 1);
    // Compared in fully encoded form, so that the text is what would go over the wire and not a
    // version decoded for display.
    QCOMPARE(m_videos->sources.last().url().toString(QUrl::FullyEncoded),
        server().baseUrl() + "/api/video/hls/42/playlist.m3u8?token=tok-s3cret&workspace_mode=student");
    // The buffer figure comes from the proxy's cache, and a playlist has no proxy, so it stays at
    // zero.
    QCOMPARE(model->bufferProgress(), 0.0);
    QVERIFY(server().requestsTo("HEAD", "/api/video/hls/42/playlist.m3u8").isEmpty()); // no proxy
}

void LearningPlayerViewModelTest::progressiveLessonPlaysThroughTheProxy()
{
    const QByteArray bytes(5 * 1024 * 1024 + 3, 'm');
    server().serveFile("/api/video/stream/42", bytes, "video/mp4");
    QList<double> progressSeen;

    auto model = open(course({lesson("42")}), lesson("42"), options());
    // Connected before the event loop runs again, so the values are noted from the first
    // asynchronous step on. The signal also fires for changes that have nothing to do with
    // buffering, hence the repeated values the loop below skips.
    connect(model.get(), &LearningPlayerViewModel::changed, this, [&] { progressSeen << model->bufferProgress(); });
    QTRY_VERIFY_WITH_TIMEOUT(model->controller() && !model->isLoading(), waitMs);
    QVERIFY(!model->errorMessage());
    QVERIFY(model->isPlaying());
    // The order matters: speed, looping and volume are set before play, so the first moments of
    // the lesson already run with the chosen values.
    QCOMPARE(m_videos->last()->commands(), QStringList({"speed 1", "looping 0", "volume 1", "play"}));

    const QList<RecordedRequest> upstream = server().requestsTo("GET", "/api/video/stream/42");
    QVERIFY(!upstream.isEmpty());
    // On the server's own stream route the token is sent twice, in the header and in the query,
    // and both are checked on each request, not only on the first.
    for (const RecordedRequest &request : upstream) {
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-s3cret"));
        QCOMPARE(request.query.queryItemValue("token"), token);
        QCOMPARE(request.query.queryItemValue("workspace_mode"), QStringLiteral("student"));
    }
    // The proxy fills its cache in the background; the model follows in steps of at least 1 %.
    QTRY_COMPARE_WITH_TIMEOUT(model->bufferProgress(), 1.0, waitMs);
    // Compares each value with the one before it. A step from 0.40 to 0.405 would fail, while one
    // from 0.995 to 1.0 is allowed, because the last step has to reach the full value however
    // small it is.
    for (qsizetype i = 1; i < progressSeen.size(); ++i) {
        if (progressSeen[i] != progressSeen[i - 1])
            QVERIFY(progressSeen[i] - progressSeen[i - 1] >= 0.01 || progressSeen[i] >= 1.0);
    }
}

void LearningPlayerViewModelTest::proxyFailuresShowWithoutToken_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("shown");  // after 'Could not load "Lesson 42". '
    QTest::addColumn<QString>("logged"); // after "[Player Notice] Video stream initial load notice: "
    QTest::newRow("not found") << "404"
                               << "Video unavailable (HTTP 404)."
                               << "Exception: Video unavailable (HTTP 404).";
    // The two texts stay empty because the wording then comes from the network layer. For this row
    // the test checks only the fixed beginning of the message and the number of notices.
    QTest::newRow("server gone") << "closed"
                                 << ""
                                 << "";
}

void LearningPlayerViewModelTest::proxyFailuresShowWithoutToken()
{
    QFETCH(QString, failure);
    QFETCH(QString, shown);
    QFETCH(QString, logged);

    // Created before the model, so that it also catches lines written while the model is being
    // built.
    LogCapture log;
    if (failure == "404")
        server().on("*", "/api/video/stream/42").reply(404, Json{{"message", "gone"}});
    else
        server().close();
    auto model = open(course({lesson("42")}), lesson("42"), options());
    QTRY_VERIFY_WITH_TIMEOUT(model->errorMessage().has_value(), waitMs);
    QVERIFY(!model->isLoading());
    QVERIFY(!model->controller());
    // The proxy is started before the video is created, so when it fails, the factory is never
    // called.
    QVERIFY(m_videos->made.isEmpty());
    const QString message = *model->errorMessage();
    QVERIFY2(message.startsWith("Could not load \"Lesson 42\". "), qPrintable(message));
    if (!shown.isEmpty())
        QCOMPARE(message, "Could not load \"Lesson 42\". " + shown);
    const QStringList notices = log.linesStartingWith(PlayerLog::noticeTag + "Video stream initial load notice: ");
    // Exactly one notice per failed load; a second one would mean that the same failure is
    // reported at two levels of the load.
    QCOMPARE(notices.size(), 1);
    if (!logged.isEmpty())
        QCOMPARE(notices.first(), PlayerLog::noticeTag + "Video stream initial load notice: " + logged);
    QVERIFY(!message.contains("tok-s3cret"));
    QVERIFY(!log.contains("tok-s3cret"));
    // A failure to fetch the stream is logged as a notice only. Failures of the video itself are
    // logged as errors, as initialisationFailures() expects.
    QVERIFY(log.linesStartingWith(PlayerLog::errorTag).isEmpty());
}

void LearningPlayerViewModelTest::lessonWithoutIdFetchesNothing()
{
    // Without an id the built address would end in "/api/video/stream/" and name no lesson. The
    // load has to stop before any address is used, and the title in the message is just "Lesson "
    // because lesson() appends the empty id.
    auto model = open(course({lesson("")}), lesson(""), options());
    QTRY_VERIFY(model->errorMessage().has_value());
    QCOMPARE(*model->errorMessage(), QStringLiteral("Could not load \"Lesson \". Missing lesson id."));
    QVERIFY(!model->isLoading());
    QVERIFY(server().requestsTo("HEAD", "/api/video/stream/").isEmpty());
    QVERIFY(m_videos->made.isEmpty());
}

// ===== Initialisation ==============================================================================

void LearningPlayerViewModelTest::initialisationFailures_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QString>("videoUrl");
    QTest::addColumn<QString>("reason");
    // The limit of 200 ms that the test sets appears in the message as 0.2 seconds, so this text
    // has to change along with chosen.initialisationLimit.
    QTest::newRow("over the limit, playlist") << int(FakeVideoComponent::NeverReady) << "index.m3u8"
                                              << "The video did not start within 0.2 seconds.";
    // An empty address takes the way through the proxy, which starts normally here. Only the video
    // behind it hangs, so this row also covers the clean-up of a running proxy.
    QTest::newRow("over the limit, through the proxy") << int(FakeVideoComponent::NeverReady) << ""
                                                       << "The video did not start within 0.2 seconds.";
    // The component's own text carries an address with a query. The message shown keeps the
    // address up to the question mark and drops the rest, which is where the token stood, while
    // the error code after it survives.
    QTest::newRow("failure naming the address") << int(FakeVideoComponent::Fails) << "index.m3u8"
                                                << "Network error at http://h/v.m3u8 (code 5).";
    // The real component's media library cannot be found (-1: the real factory over a missing library).
    QTest::newRow("media library missing")
        << -1 << "index.m3u8"
        << "Video playback is not available: its library /nonexistent/libapp_media.so is missing.";
}

void LearningPlayerViewModelTest::initialisationFailures()
{
    QFETCH(int, behaviour);
    QFETCH(QString, videoUrl);
    QFETCH(QString, reason);

    LogCapture log;
    // Used only by the row that goes through the proxy; the playlist rows never ask for it.
    server().serveFile("/api/video/stream/42", QByteArray(2000, 'x'), "video/mp4");
    m_videos->failure = "Network error at http://h/v.m3u8?token=tok-s3cret (code 5).";
    auto chosen = options();
    chosen.initialisationLimit = 200ms;
    if (behaviour >= 0) {
        m_videos->behaviours << FakeVideoComponent::Behaviour(behaviour);
    } else {
        auto missing = std::make_shared<MediaLibrary>("/nonexistent/libapp_media.so");
        // The function holds a shared pointer to the library, so the library lives as long as any
        // copy of the factory does, including the one inside the model.
        chosen.videoFactory = [missing](const VideoSource &source) { return missing->create(source); };
    }
    auto model = open(course({lesson("42", videoUrl)}), lesson("42", videoUrl), chosen);

    QTRY_VERIFY_WITH_TIMEOUT(model->errorMessage().has_value(), waitMs);
    QCOMPARE(*model->errorMessage(), "Could not load \"Lesson 42\". " + reason);
    // The log must hold a single error line with the very text shown to the viewer, so the log
    // cannot reveal more than the screen does.
    QCOMPARE(log.linesStartingWith(PlayerLog::errorTag), QStringList{PlayerLog::errorTag + *model->errorMessage()});
    QVERIFY(!model->isLoading());
    QVERIFY(!model->controller());
    // A model counts as buffering while it loads, so a failure has to end that state too, or the
    // player would keep showing that it waits.
    QVERIFY(!model->isBuffering());
    if (behaviour >= 0)
        QTRY_VERIFY(m_videos->made.first().isNull()); // disposed and deleted
    QVERIFY(!log.contains("tok-s3cret"));
    // The proxy of the failed load is gone: its loopback address no longer answers.
    if (videoUrl.isEmpty())
        QVERIFY(answersNoMore(m_videos->sources.first().url()));
}

// ===== Superseded and closed loads =================================================================

void LearningPlayerViewModelTest::supersededLoadHasNoEffect_data()
{
    QTest::addColumn<QString>("firstWaits"); // what the first load is waiting for when the second starts
    QTest::newRow("video initialising") << "video";
    QTest::newRow("proxy starting") << "proxy";
}

void LearningPlayerViewModelTest::supersededLoadHasNoEffect()
{
    QFETCH(QString, firstWaits);

    LogCapture log;
    FakeAcademyServer media; // the first lesson's file, when it goes through a proxy
    // The request is taken but never answered, which holds the first lesson's proxy in its
    // starting phase for as long as the test needs.
    media.on("*", "/cdn/41.mp4").stall();
    // Only the first load gets this behaviour. The queue is then empty, so the second load's video
    // becomes ready.
    if (firstWaits == "video")
        m_videos->behaviours << FakeVideoComponent::NeverReady;
    const LessonModel first = lesson("41", firstWaits == "proxy" ? elsewhere(media, "/cdn/41.mp4") : "index.m3u8");
    const LessonModel second = lesson("42", "index.m3u8");
    auto model = open(course({first, second}), first, options());
    // The second load may start only when the first has really reached the point named by the row.
    // Without this wait it would supersede a load that had barely begun, and both rows would test
    // the same thing.
    if (firstWaits == "proxy")
        QVERIFY(media.waitForRequests(1));
    else
        QTRY_VERIFY(m_videos->last());
    // Stays null in the proxy row, because the first load never got as far as creating a video.
    // The checks on it further down are skipped then.
    QPointer<FakeVideoComponent> firstVideo = m_videos->last();

    auto switching = model->loadLesson(second);
    await(std::move(switching));
    QVERIFY(model->controller());
    QCOMPARE(model->controller()->source().url().path(), QStringLiteral("/api/video/hls/42/playlist.m3u8"));
    QCOMPARE(model->currentLesson()->id(), QStringLiteral("42"));
    QVERIFY(!model->errorMessage());
    QVERIFY(!model->isLoading());
    QVERIFY(model->isPlaying());
    if (firstVideo) {
        QVERIFY(firstVideo->isDisposed());
        QTRY_VERIFY(firstVideo.isNull());
    }
    // The first load's proxy gave up its upstream request at once.
    QTRY_COMPARE_WITH_TIMEOUT(media.openConnections(), 0, waitMs);
    // Gives a late effect of the first load the time to appear, so that the checks after it mean
    // more than that nothing had happened yet.
    QTest::qWait(100);
    QVERIFY(!model->errorMessage());
    QCOMPARE(model->currentLesson()->id(), QStringLiteral("42"));
    // The proxy row makes a video only for the second lesson. The other row makes one for each
    // lesson, the first of which was disposed.
    QCOMPARE(m_videos->made.size(), firstWaits == "proxy" ? 1 : 2);
    // Giving up a load for a newer one is not a failure, so it leaves neither an error nor a
    // notice in the log.
    QVERIFY(log.linesStartingWith(PlayerLog::errorTag).isEmpty());
    QVERIFY(log.linesStartingWith(PlayerLog::noticeTag).isEmpty());
}

void LearningPlayerViewModelTest::closingDuringALoad_data()
{
    QTest::addColumn<QString>("waitingFor");
    QTest::addColumn<bool>("deleted"); // deleted instead of disposed
    QTest::newRow("video initialising, disposed") << "video" << false;
    QTest::newRow("video initialising, deleted") << "video" << true;
    QTest::newRow("proxy starting, disposed") << "proxy" << false;
    QTest::newRow("proxy starting, deleted") << "proxy" << true;
    QTest::newRow("stream token answer, disposed") << "token" << false;
}

void LearningPlayerViewModelTest::closingDuringALoad()
{
    QFETCH(QString, waitingFor);
    QFETCH(bool, deleted);

    LogCapture log;
    FakeAcademyServer media; // the lesson's file, when it goes through a proxy
    media.on("*", "/cdn/42.mp4").stall();
    if (waitingFor != "proxy")
        m_videos->behaviours << FakeVideoComponent::NeverReady;
    // The answer is held back for 300 ms so that it arrives after the player has been closed. The
    // wait of 400 ms further down is chosen to outlast it; the two values belong together.
    server()
        .on("POST", "/api/video/stream-token")
        .reply(200, Json{{"watermark_text", "Ada • IP:203.0.113.7"}})
        .delay(300);
    const QString address = waitingFor == "proxy" ? elsewhere(media, "/cdn/42.mp4") : QStringLiteral("index.m3u8");
    auto model = open(course({lesson("42", address)}), lesson("42", address), options());
    QPointer<WatermarkController> watermark = model->watermarkController();
    int notifications = 0;
    connect(model.get(), &LearningPlayerViewModel::changed, this, [&] { ++notifications; });
    // Each row waits for its own stage. The token row waits for the video as well: the load does
    // not hold for the token's answer, so by then that answer is still outstanding.
    if (waitingFor == "proxy")
        QVERIFY(media.waitForRequests(1));
    else
        QTRY_VERIFY(m_videos->last());
    QPointer<FakeVideoComponent> video = m_videos->last();
    QPointer<LearningPlayerViewModel> guard(model.get());

    if (deleted) {
        // Deletion without a preceding dispose() has to clean up just as completely, so the checks
        // that follow are the same for both ways of closing.
        model.reset();
        QVERIFY(guard.isNull());
    } else {
        model->dispose();
        QVERIFY(model->isDisposed());
        QVERIFY(watermark->isDisposed());
    }
    if (video)
        QVERIFY(video->isDisposed()); // at once, not when its 20 s are up
    // Taken after the close, so the comparison below concerns only what comes later: a closed
    // model must not announce anything more, whichever answers still arrive.
    const int notificationsAtClose = notifications;

    QTRY_VERIFY(video.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(media.openConnections(), 0, waitMs); // the proxy's probe is abandoned
    QTest::qWait(400);                                             // a late stream-token answer would arrive now
    QCOMPARE(notifications, notificationsAtClose);
    // Only a disposed model can still be questioned. The placeholder address shows that the late
    // answer was not applied, and the missing error message shows that closing is not treated as a
    // failed load.
    if (model) {
        QVERIFY(!model->controller());
        QCOMPARE(model->watermarkController()->data().ipAddress(), WatermarkData::placeholderAddress);
        QVERIFY(!model->errorMessage());
    }
    QVERIFY(log.linesStartingWith(PlayerLog::errorTag).isEmpty());
    QVERIFY(log.linesStartingWith(PlayerLog::noticeTag).isEmpty());
}

void LearningPlayerViewModelTest::closingWhilePlaying()
{
    server().serveFile("/api/video/stream/42", QByteArray(2 * 1024 * 1024, 'p'), "video/mp4");
    auto model = openPlaying(course({lesson("42")}), lesson("42"), options());
    QVERIFY(model->controller());
    QPointer<FakeVideoComponent> video = m_videos->last();
    // Copied now, because the component and its source are deleted before the address is tried
    // again.
    const QUrl local = video->source().url();
    video->setPosition(33500ms);
    // The position reaches the controller through the event loop. Closing before it has arrived
    // would report an older second.
    QTRY_COMPARE(model->controller()->state().position, 33500ms);
    // Removes what was sent while loading, so that the closing report is the only one left to
    // compare. Its 33 is the 33.5 seconds cut to whole seconds.
    server().clearRequests();
    int notifications = 0;
    connect(model.get(), &LearningPlayerViewModel::changed, this, [&] { ++notifications; });

    model->dispose();
    QVERIFY(video->isDisposed());
    QVERIFY(model->watermarkController()->isDisposed());
    QVERIFY(!model->controller());
    // The last report carries the position the video had.
    QTRY_COMPARE(reports(server()), (QList<Report>{Report{42, 33, false}}));
    // The proxy is gone: its loopback address answers no more.
    QVERIFY(answersNoMore(local));
    // Operations after the close do nothing.
    model->togglePlayPause();
    model->setVolume(0.2);
    model->selectNextLesson();
    // A retry after the close still returns something that can be awaited and that completes. It
    // just makes no new video, as the count below shows.
    auto again = model->retryCurrentLesson();
    await(std::move(again));
    QCOMPARE(notifications, 0);
    QCOMPARE(m_videos->made.size(), 1);
    QTRY_VERIFY(video.isNull());
}

// ===== Progress reports ==============================================================================

void LearningPlayerViewModelTest::progressReportsNeverComeEarly()
{
    // The k-th report goes out no sooner than k intervals after the lesson loaded. A coarse timer
    // fires up to 5 % early (the first report of the 15 s cadence came after 14.6 s).
    auto chosen = options();
    // The same interval is written twice, here for the model and below in nanoseconds for the
    // comparison: 400 ms are 400,000,000 ns. Change both together.
    chosen.progressInterval = 400ms;
    const qint64 intervalNs = 400'000'000;
    QElapsedTimer sinceLoad;
    QList<qint64> arrivals; // nanoseconds after the load
    // The handler refers to locals of this function, while the server lives on after it. The route
    // is therefore replaced at the end, before those locals go out of scope. Arrivals before the
    // load has finished are not recorded, as the clock is not running yet.
    server().on("POST", "/api/student/progress").handle([&sinceLoad, &arrivals](const RecordedRequest &) {
        if (sinceLoad.isValid())
            arrivals << sinceLoad.nsecsElapsed();
        return FakeReply::json(200, Json{{"success", true}});
    });
    const LessonModel first = lesson("41", "index.m3u8");
    auto model = open(course({first}), first, chosen);
    // The timer starts in the same call that tells of the finished load, just before it.
    connect(model.get(), &LearningPlayerViewModel::changed, this, [&sinceLoad, &model] {
        if (!sinceLoad.isValid() && model->controller() && !model->isLoading())
            sinceLoad.start();
    });
    QTRY_VERIFY_WITH_TIMEOUT(arrivals.size() >= 5, waitMs);
    // Report k+1 has to wait for k+1 full intervals: the first for 400 ms, the fifth for 2000 ms.
    // A timer running 5 % early would send the first after 380 ms and fail. Lateness is not
    // checked, since a busy machine can always delay a report.
    for (int k = 0; k < 5; ++k)
        QVERIFY2(arrivals.at(k) >= (k + 1) * intervalNs,
            qPrintable(QStringLiteral("report %1 after %2 ms").arg(k + 1).arg(double(arrivals.at(k)) / 1e6)));
    // The model goes first, so that it sends its closing report before the route is replaced and
    // no further tick can reach the handler.
    model.reset();
    server().on("POST", "/api/student/progress").reply(200, Json{{"success", true}});
}

void LearningPlayerViewModelTest::progressCadence()
{
    auto chosen = options();
    chosen.progressInterval = 150ms;
    const LessonModel first = lesson("41", "index.m3u8");
    const LessonModel second = lesson("42", "index.m3u8");
    auto model = openPlaying(course({first, second}), first, chosen);
    QVERIFY(model->controller());
    // Valid only until the first lesson is left, because the model then disposes of this
    // component. The later steps ask for last() again.
    FakeVideoComponent *video = m_videos->last();

    // Every interval while a lesson is loaded, with the position as it is, also while paused.
    video->setPosition(5400ms);
    // Two equal reports are asked for, since a single one could be a one-off and would not show
    // that the timer repeats. 5.4 seconds are reported as 5.
    QTRY_VERIFY_WITH_TIMEOUT(reports(server()).count(Report{41, 5, false}) >= 2, waitMs);
    model->togglePlayPause(); // pausing reports at once
    QVERIFY(!model->isPlaying());
    video->setPosition(7000ms);
    QTRY_VERIFY_WITH_TIMEOUT(reports(server()).count(Report{41, 7, false}) >= 2, waitMs);

    // Changing lessons reports the lesson being left, then the new lesson's timer takes over.
    // (Each time the test waits for a tick at the new position first, so that no report of an
    // older position is still on its way when it clears the record.)
    video->setPosition(9000ms);
    QTRY_VERIFY_WITH_TIMEOUT(reports(server()).contains(Report{41, 9, false}), waitMs);
    server().clearRequests();
    model->selectNextLesson();
    QTRY_VERIFY_WITH_TIMEOUT(!reports(server()).isEmpty(), waitMs);
    // The first report after the change must name the old lesson with its last position. A report
    // for lesson 42 ahead of it would mean that the progress just made was lost or sent too late.
    QCOMPARE(reports(server()).first(), (Report{41, 9, false}));
    QTRY_VERIFY_WITH_TIMEOUT(model->controller() && model->currentLesson()->id() == "42", waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(reports(server()).count(Report{42, 0, false}) >= 2, waitMs);
    // Rules out mixtures such as lesson 42 at 9 seconds or lesson 41 at 0, which would appear if
    // the lesson and the position were taken at different moments of the change.
    for (const Report &report : reports(server()))
        QVERIFY(report == (Report{41, 9, false}) || report == (Report{42, 0, false}));

    // Closing sends the last one; nothing follows.
    m_videos->last()->setPosition(3000ms);
    QTRY_VERIFY_WITH_TIMEOUT(reports(server()).contains(Report{42, 3, false}), waitMs);
    server().clearRequests();
    model->dispose();
    QTRY_VERIFY(!reports(server()).isEmpty());
    QTest::qWait(500); // three intervals
    const QList<Report> afterClose = reports(server());
    QVERIFY(afterClose.size() <= 2); // a tick already on its way may land after the last report
    for (const Report &report : afterClose)
        QCOMPARE(report, (Report{42, 3, false}));
}

void LearningPlayerViewModelTest::ninetyPercentRule_data()
{
    QTest::addColumn<qint64>("positionMs");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<bool>("completed");
    // The threshold is 90 % of the length rounded to a whole second, and the position is compared
    // in whole seconds. For 95 s that is 85.5, rounded to 86; at 85.9 s the whole second is 85, so
    // the lesson is not complete yet.
    QTest::newRow("95 s at 85.9 s (85.5 rounds to 86)") << qint64(85900) << qint64(95000) << false;
    QTest::newRow("95 s at 86 s") << qint64(86000) << qint64(95000) << true;
    // For 5 s the threshold of 4.5 rounds up to 5, so such a short lesson counts only at its very
    // end. For the 10 s in a later row it is exactly 9.
    QTest::newRow("5 s at 4 s (4.5 rounds to 5)") << qint64(4000) << qint64(5000) << false;
    QTest::newRow("5 s at 5 s") << qint64(5000) << qint64(5000) << true;
    QTest::newRow("10 s at 9 s") << qint64(9000) << qint64(10000) << true;
    // A video under one second does not complete even at its end. Its length in whole seconds is
    // 0, and without this rule the position 0 would satisfy the threshold from the start.
    QTest::newRow("below one second, at its end") << qint64(900) << qint64(900) << false;
    // For an hour the threshold is 3240 s, so this row and the next lie one second apart on either
    // side of it.
    QTest::newRow("long lesson just short") << qint64(3239000) << qint64(3600000) << false;
    QTest::newRow("long lesson at 90 %") << qint64(3240000) << qint64(3600000) << true;
}

void LearningPlayerViewModelTest::ninetyPercentRule()
{
    QFETCH(qint64, positionMs);
    QFETCH(qint64, durationMs);
    QFETCH(bool, completed);

    m_videos->duration = std::chrono::milliseconds(durationMs);
    auto model = openPlaying(course({lesson("42", "index.m3u8")}), lesson("42", "index.m3u8"), options());
    QVERIFY(model->controller());
    m_videos->last()->setPosition(std::chrono::milliseconds(positionMs));
    QTRY_COMPARE(model->controller()->state().position, std::chrono::milliseconds(positionMs));
    server().clearRequests();
    model->stop(); // reports, then goes back to the start
    // The integer division cuts the position just as the report does: 85900 ms are expected as 85,
    // not 86. Comparing the whole list also proves that stop() sends one report only.
    QTRY_COMPARE(reports(server()), (QList<Report>{Report{42, positionMs / 1000, completed}}));
}

void LearningPlayerViewModelTest::oneCompletionReportPerLoad()
{
    m_videos->duration = 95s;
    auto model = openPlaying(course({lesson("42", "index.m3u8")}), lesson("42", "index.m3u8"), options());
    QVERIFY(model->controller());
    FakeVideoComponent *video = m_videos->last();
    // Drops anything sent during the load, so the counts of one, two and three reports below start
    // from zero.
    server().clearRequests();

    video->reachEnd();
    QTRY_VERIFY(model->isEnded());
    QVERIFY(!model->isPlaying());
    QTRY_COMPARE(reports(server()), (QList<Report>{Report{42, 95, true}}));

    // The component telling the end again, and a replay to the end, send nothing more.
    video->setPosition(94900ms);
    video->reachEnd();
    model->replayCurrentLesson();
    QVERIFY(!model->isEnded());
    QVERIFY(model->isPlaying());
    // The seek comes before play, so that the replay does not begin with a moment from the end of
    // the lesson.
    QCOMPARE(video->commands().mid(video->commands().size() - 2), QStringList({"seek 0", "play"}));
    video->reachEnd();
    QTRY_VERIFY(model->isEnded());
    // Long enough for a second completion report to arrive if one had been sent, so the count of
    // one below is not just read too early.
    QTest::qWait(200);
    QCOMPARE(reports(server()).size(), 1);

    // A new load of the lesson may complete it once more.
    auto reloading = model->retryCurrentLesson();
    // The mark that a lesson has been reported complete belongs to one load. The retry leaves the
    // old load, which sends the second report, and starts with a fresh mark, so reaching the end
    // adds the third.
    await(std::move(reloading));
    QVERIFY(model->controller());
    QTRY_COMPARE(reports(server()).size(), 2); // the lesson being left, at its end
    m_videos->last()->reachEnd();
    QTRY_COMPARE(reports(server()).size(), 3);
    QCOMPARE(reports(server()).last(), (Report{42, 95, true}));
}

void LearningPlayerViewModelTest::endedAndBuffering()
{
    m_videos->duration = 95s;
    // Keeps the first load open for as long as the test looks at it, so the loading state can be
    // read without a race. The retry then gets a component that becomes ready.
    m_videos->behaviours << FakeVideoComponent::NeverReady;
    auto model = open(course({lesson("42", "index.m3u8")}), lesson("42", "index.m3u8"), options());
    QVERIFY(model->isLoading());
    QVERIFY(model->isBuffering()); // while loading
    auto loading = model->retryCurrentLesson();
    await(std::move(loading));
    FakeVideoComponent *video = m_videos->last();

    video->setBuffering(true);
    QTRY_VERIFY(model->isBuffering());
    // Paused 0.6 s before the end: not ended; 0.4 s before: ended.
    model->togglePlayPause();
    video->setPosition(94400ms);
    // The model judges the end from the controller's state, so the position has to arrive there
    // before the negative check that follows means anything.
    QTRY_COMPARE(model->controller()->state().position, 94400ms);
    QVERIFY(!model->isEnded());
    video->setPosition(94600ms);
    QTRY_VERIFY(model->isEnded());
    QVERIFY(!model->isBuffering()); // the component still says buffering

    // A seek to more than 1 s before the end leaves the ended state; one closer does not.
    model->seekTo(94100ms);
    // With a length of 95 s, 94.1 s lies 0.9 s before the end and keeps the ended state, while
    // 93.9 s lies 1.1 s before it and clears it. The state changes within the call, without
    // waiting for the component to answer.
    QVERIFY(model->isEnded());
    model->seekTo(93900ms);
    QVERIFY(!model->isEnded());
}

// ===== Transport and navigation =====================================================================

void LearningPlayerViewModelTest::transport()
{
    m_videos->duration = 60s;
    m_videos->behaviours << FakeVideoComponent::NeverReady;
    auto model = open(course({lesson("42", "index.m3u8")}), lesson("42", "index.m3u8"), options());
    QTRY_VERIFY(m_videos->last());
    // Before the video is ready nothing reaches it, but the choices are kept for it.
    model->seekForward();
    model->seekBackward();
    model->togglePlayPause();
    model->setPlaybackSpeed(1.25);
    // A speed of zero would stop the lesson without pausing it. The earlier 1.25 stays in force,
    // as the command list after the retry confirms.
    model->setPlaybackSpeed(0.0); // ignored
    // Volumes are limited to 1.0, so 1.5 is stored as full volume.
    model->setVolume(1.5);
    QCOMPARE(model->volume(), 1.0);
    model->toggleMute();
    QVERIFY(model->isMuted());
    QVERIFY(m_videos->last()->commands().isEmpty());

    auto loading = model->retryCurrentLesson();
    await(std::move(loading));
    FakeVideoComponent *video = m_videos->last();
    // The choices made while nothing was ready arrive here together. The volume is 0 because the
    // player is muted, although the stored volume is still 1, and play follows even though the
    // play button was pressed too early.
    QCOMPARE(video->commands(), QStringList({"speed 1.25", "looping 0", "volume 0", "play"}));
    QCOMPARE(model->playbackSpeed(), 1.25);

    model->toggleMute();
    QVERIFY(!model->isMuted());
    QCOMPARE(video->commands().last(), "volume 1");
    model->setVolume(0.4);
    // Muting and unmuting has to bring back 0.4, not full volume, so the muted state is kept apart
    // from the chosen volume.
    model->toggleMute();
    model->toggleMute();
    QCOMPARE(model->volume(), 0.4);
    QCOMPARE(video->commands().last(), "volume 0.4");
    // A volume of zero reads as muted, even though the mute button was not used.
    model->setVolume(0.0);
    QVERIFY(model->isMuted());

    video->setPosition(55s);
    QTRY_COMPARE(video->state().position, 55s);
    // One step is 10 seconds and is kept within the lesson: 55 + 10 would be 65, which becomes 60,
    // and 4 - 10 would be -6, which becomes 0. From 20 the step fits and gives 30.
    model->seekForward(); // 5 s before the end: to the end
    QCOMPARE(video->commands().last(), "seek 60000");
    video->setPosition(4s);
    model->seekBackward(); // at 4 s: to the start
    QCOMPARE(video->commands().last(), "seek 0");
    video->setPosition(20s);
    model->seekForward();
    QCOMPARE(video->commands().last(), "seek 30000");
    model->seekToSeconds(12);
    QCOMPARE(video->commands().last(), "seek 12000");

    model->stop();
    // Pausing before the seek keeps the video from playing on for a moment from the start.
    QCOMPARE(video->commands().mid(video->commands().size() - 2), QStringList({"pause", "seek 0"}));
    QVERIFY(!model->isPlaying());
    model->togglePlayPause();
    QVERIFY(model->isPlaying());
    QCOMPARE(video->commands().last(), "play");
}

void LearningPlayerViewModelTest::lessonNavigation()
{
    const LessonModel a = lesson("1", "index.m3u8");
    const LessonModel b = lesson("2", "index.m3u8");
    const LessonModel c = lesson("3", "index.m3u8");
    auto model = openPlaying(course({a, b, c}), a, options());
    QCOMPARE(model->activeLessonIndex(), 0);
    QVERIFY(!model->hasPreviousLesson());
    QCOMPARE(model->nextLesson()->id(), QStringLiteral("2"));
    model->selectPreviousLesson(); // on the first: nothing
    QCOMPARE(m_videos->made.size(), 1);

    auto toLast = model->loadLesson(c);
    await(std::move(toLast));
    QCOMPARE(model->activeLessonIndex(), 2);
    QVERIFY(!model->hasNextLesson());
    QCOMPARE(model->previousLesson()->id(), QStringLiteral("2"));
    model->selectNextLesson(); // on the last: nothing
    QCOMPARE(m_videos->made.size(), 2);
    // The current lesson changes within the call, so it can be read on the next line, while the
    // video of that lesson still needs the wait that follows.
    model->selectPreviousLesson();
    QCOMPARE(model->currentLesson()->id(), QStringLiteral("2"));
    QTRY_VERIFY(model->controller() && !model->isLoading());

    // A lesson that is not in the course's list has no neighbours.
    auto elsewhere = model->loadLesson(lesson("99", "index.m3u8"));
    await(std::move(elsewhere));
    QCOMPARE(model->activeLessonIndex(), -1);
    QVERIFY(!model->hasNextLesson());
    QVERIFY(!model->hasPreviousLesson());
    // An index of -1 must not be used for counting on: -1 + 1 is 0, which would wrongly open the
    // first lesson. The number of videos staying the same shows that neither call started a load.
    const qsizetype made = m_videos->made.size();
    model->selectNextLesson();
    model->selectPreviousLesson();
    QCOMPARE(m_videos->made.size(), made);
}

void LearningPlayerViewModelTest::courseFetchedFirst_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lessons");
    QTest::addColumn<QString>("message");
    QTest::newRow("with lessons") << 200 << 2 << "";
    QTest::newRow("without lessons") << 200 << 0 << "No video lessons are available for this course yet.";
    QTest::newRow("refused") << 500 << 0
                             << "Unable to load course curriculum: Failed to load course details for course 5";
}

void LearningPlayerViewModelTest::courseFetchedFirst()
{
    QFETCH(int, status);
    QFETCH(int, lessons);
    QFETCH(QString, message);

    // The answer says not enrolled, while the course given to the player says enrolled. The
    // success branch relies on this difference to see which of the two wins.
    Json answer = AcademyScenario::courseJson("5", lessons); // not enrolled
    // Playlist addresses spare the test a file to serve and a proxy to start.
    for (Json &entry : answer["lessons"])
        entry["video_url"] = "index.m3u8";
    server().on("GET", "/api/courses/5").reply(status, answer);
    auto model = open(course({}, true), std::nullopt, options());
    QVERIFY(model->isLoading());
    QVERIFY(!model->currentLesson());

    if (message.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(model->controller() && !model->isLoading(), waitMs);
        QCOMPARE(int(model->course().lessons().size()), lessons);
        QCOMPARE(model->currentLesson()->id(), model->course().lessons().front().id());
        QVERIFY(model->course().isEnrolled()); // the course held so far said enrolled
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!model->isLoading(), waitMs);
        QCOMPARE(model->errorMessage().value_or("<none>"), message);
        QVERIFY(!model->controller());
        QVERIFY(m_videos->made.isEmpty());
    }
}

// ===== Watermark and side panels ===================================================================

void LearningPlayerViewModelTest::watermarkNamesTheViewersAddress()
{
    // The dot that ends the address follows it without a space, so cutting the text at spaces
    // would not be enough to find the address.
    server().on("POST", "/api/video/stream-token").reply(200, Json{{"watermark_text", "Ada • IP:203.0.113.7• S-1024"}});
    auto model = openPlaying(course({lesson("42", "index.m3u8")}), lesson("42", "index.m3u8"), options());
    const WatermarkData placeholder = model->watermarkController()->data();
    QCOMPARE(placeholder.displayName(), QStringLiteral("Ada Lovelace"));
    // Playback does not wait for this answer, so the name from the user model is shown first and
    // the address is filled in when it arrives.
    QTRY_COMPARE(model->watermarkController()->data().ipAddress(), QStringLiteral("203.0.113.7"));
    QCOMPARE(model->watermarkController()->data().studentNumber(), QStringLiteral("S-1024"));
    const Json body = server().requestsTo("POST", "/api/video/stream-token").first().json().value();
    QCOMPARE(body.value("lesson_id", 0), 42);
    QCOMPARE(server().requestsTo("POST", "/api/video/stream-token").first().header("Authorization"),
        QByteArray("Bearer tok-s3cret"));

    // An answer without an address keeps the one shown.
    server().on("POST", "/api/video/stream-token").reply(200, Json{{"watermark_text", "IP: nothing"}});
    auto reloading = model->retryCurrentLesson();
    await(std::move(reloading));
    QTRY_COMPARE(server().requestsTo("POST", "/api/video/stream-token").size(), 2);
    // The server records a request before its answer has been dealt with, so the count above alone
    // would not show that the second answer left the address alone.
    QTest::qWait(100);
    QCOMPARE(model->watermarkController()->data().ipAddress(), QStringLiteral("203.0.113.7"));
}

void LearningPlayerViewModelTest::sidePanelsLoadOnce()
{
    Json chat = Json::object();
    chat["messages"] = Json::array({Json{{"sender_name", "Mentor"}, {"message", "Welcome"}}});
    server().on("GET", "/api/courses/5/creator-chat").reply(200, chat);
    server().on("GET", "/api/courses/5/notes").reply(200, Json{{"notes", Json::array()}});
    server()
        .on("GET", "/api/courses/5/questions")
        .reply(200, Json{{"questions", Json::array({Json{{"id", 7}, {"title", "Why?"}}})}});
    auto chosen = options();
    chosen.workspaceDelay = 50ms;
    auto model = openPlaying(course({lesson("42", "index.m3u8")}), lesson("42", "index.m3u8"), chosen);
    // The questions are asked for last, so their arrival means that the two other lists have had
    // their turn.
    QTRY_COMPARE_WITH_TIMEOUT(model->discussions().size(), size_t(1), waitMs);
    QTRY_VERIFY(!model->isWorkspaceLoading());
    QCOMPARE(model->creatorChatMessages().size(), size_t(1));
    QCOMPARE(model->creatorChatMessages().front().message(), QStringLiteral("Welcome"));
    QVERIFY(model->notes().empty());
    // A pause of four times the delay, in which a second round of loading would show up as another
    // request.
    QTest::qWait(200);
    QCOMPARE(server().requestsTo("GET", "/api/courses/5/questions").size(), 1);
}

void LearningPlayerViewModelTest::sidePanelsLoadInOrderAfterTheDelay()
{
    server().on("GET", "/api/courses/5/creator-chat").reply(200, Json{{"messages", Json::array()}});
    server().on("GET", "/api/courses/5/notes").reply(200, Json{{"notes", Json::array()}});
    server().on("GET", "/api/courses/5/questions").reply(200, Json{{"questions", Json::array()}});
    auto chosen = options();
    // The player's real delay instead of a short one, so that the check right after opening tests
    // the value used in practice.
    chosen.workspaceDelay = LearningPlayerViewModel::workspaceLoadDelay;
    auto model = open(course({lesson("42", "index.m3u8")}), std::nullopt, chosen);
    // Nothing of the side panels is asked for at once.
    QCoreApplication::processEvents();
    QVERIFY(server().requestsTo("GET", "/api/courses/5/creator-chat").isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo("GET", "/api/courses/5/questions").isEmpty(), waitMs);
    QStringList order;
    for (const RecordedRequest &request : server().requests()) {
        // The prefix ends in a slash, so a request for the course itself is not counted. It is 15
        // characters long, and cutting it off leaves just the name of the panel.
        if (request.path.startsWith("/api/courses/5/"))
            order << request.path.mid(15);
    }
    QCOMPARE(order, QStringList({"creator-chat", "notes", "questions"}));
}

void LearningPlayerViewModelTest::closingDuringTheSidePanelsLoad()
{
    // The first of the three requests never gets an answer, so the load is certain to be under way
    // when the player is closed. The notes would be answered, which makes their absence in the
    // record meaningful.
    server().on("GET", "/api/courses/5/creator-chat").stall();
    server().on("GET", "/api/courses/5/notes").reply(200, Json{{"notes", Json::array()}});
    auto chosen = options();
    chosen.workspaceDelay = 10ms;
    auto model = open(course({lesson("42", "index.m3u8")}), std::nullopt, chosen);
    QSignalSpy changes(model.get(), &LearningPlayerViewModel::changed);
    QTRY_COMPARE_WITH_TIMEOUT(server().requestsTo("GET", "/api/courses/5/creator-chat").size(), 1, waitMs);
    model->dispose();
    // Whatever the close itself announces is not under test here; only changes after it count.
    changes.clear();
    QTest::qWait(200);
    QCOMPARE(changes.size(), 0);
    QVERIFY(server().requestsTo("GET", "/api/courses/5/notes").isEmpty());
}

void LearningPlayerViewModelTest::notes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("saved");
    QTest::newRow("the server's copy replaces the local note") << 201 << true;
    QTest::newRow("a refused save leaves the note marked") << 500 << false;
}

void LearningPlayerViewModelTest::notes()
{
    QFETCH(int, status);
    QFETCH(bool, saved);
    // The server's copy has its own id, which is how the test tells it from the local note with
    // the same text. Both rows send the same body, and only the status decides how it is taken.
    Json note{{"id", 77}, {"time_code", "00:00"}, {"seconds", 0}, {"note_text", "Mind the gap"}};
    server().on("POST", "/api/courses/5/notes").reply(status, Json{{"note", note}, {"message", "Disk full"}});
    auto model = openPlaying(course({lesson("42", "index.m3u8")}), lesson("42", "index.m3u8"), options());
    // A text of spaces alone adds nothing to the list, and so nothing has to be sent. The next
    // call shows that spaces around a real text are trimmed.
    model->addNoteAtCurrentPosition("   ");
    QVERIFY(model->notes().empty());
    model->addNoteAtCurrentPosition("  Mind the gap ");
    QCOMPARE(model->notes().size(), size_t(1));
    // Until the server has given an id, the note goes by a local one. The delivery state is looked
    // up with it, and the retry needs it too, so it is remembered before the answer can replace
    // it.
    const QString localId = model->notes().front().id();
    QVERIFY(localId.startsWith("note_"));
    QCOMPARE(model->noteDelivery(localId), LearningPlayerViewModel::Delivery::Pending);
    QTRY_VERIFY_WITH_TIMEOUT(model->noteDelivery(localId) != LearningPlayerViewModel::Delivery::Pending, waitMs);
    const Json sent = server().requestsTo("POST", "/api/courses/5/notes").front().json().value();
    QCOMPARE(sent.value("note_text", std::string()), std::string("Mind the gap"));
    // Comparing the dumped text shows that the id goes out as a number: a string would be dumped
    // with quotation marks around it.
    QCOMPARE(sent.value("lesson_id", Json()).dump(), std::string("42"));
    QCOMPARE(model->notes().size(), size_t(1));
    if (saved) {
        QCOMPARE(model->notes().front().id(), QString("77"));
        return;
    }
    QCOMPARE(model->notes().front().id(), localId);
    QCOMPARE(model->noteDelivery(localId), LearningPlayerViewModel::Delivery::Failed);
    // A retry that gets through replaces the note.
    server().on("POST", "/api/courses/5/notes").reply(201, Json{{"note", note}});
    model->retryNoteSave(localId);
    // The local id is gone once the server's copy is in place, and the size of one shows that the
    // copy replaced the note instead of joining it.
    QTRY_COMPARE_WITH_TIMEOUT(model->notes().front().id(), QString("77"), waitMs);
    QCOMPARE(model->notes().size(), size_t(1));
    QCOMPARE(server().requestsTo("POST", "/api/courses/5/notes").size(), 2);
}

void LearningPlayerViewModelTest::unsavedNoteKeptWhenTheListArrives()
{
    server().on("POST", "/api/courses/5/notes").reply(500, Json{{"message", "No"}});
    server().on("GET", "/api/courses/5/creator-chat").reply(200, Json{{"messages", Json::array()}});
    server().on("GET", "/api/courses/5/questions").reply(200, Json{{"questions", Json::array()}});
    // The delay leaves time to add a note and have its save refused while the list is still on its
    // way. The list that then arrives does not know this note.
    server()
        .on("GET", "/api/courses/5/notes")
        .reply(200, Json{{"notes", Json::array({Json{{"id", 1}, {"note_text", "Older"}}})}})
        .delay(300);
    auto chosen = options();
    chosen.workspaceDelay = 10ms;
    auto model = open(course({lesson("42", "index.m3u8")}), std::nullopt, chosen);
    model->addNoteAtCurrentPosition("Mine");
    QTRY_COMPARE_WITH_TIMEOUT(model->notes().size(), size_t(2), waitMs);
    // The unsaved note stands before those from the server. Replacing the list outright would have
    // lost the viewer's text without a word.
    QCOMPARE(model->notes().front().noteText(), QString("Mine"));
    QCOMPARE(model->notes().back().noteText(), QString("Older"));
}

void LearningPlayerViewModelTest::chatSend_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("failed");
    const Json mine{{"sender_name", "Ada"}, {"message", "How?"}, {"time", "10:02"}};
    const Json reply{{"sender_name", "Mentor"}, {"message", "Like so."}, {"is_from_instructor", true}};
    QTest::newRow("the server's copies") << 200
                                         << QByteArray::fromStdString(Json{{"success", true}, {"student_message", mine},
                                                {"instructor_reply",
                                                    reply}}.dump())
                                         << QStringList({"How?", "Like so."}) << false;
    // The server may accept a message without sending a copy back. The local entry then stays as
    // it is and simply counts as delivered.
    QTest::newRow("taken without copies")
        << 200 << QByteArray(R"({"success": true})") << QStringList({"How?"}) << false;
    QTest::newRow("refused") << 500 << QByteArray(R"({"message": "Down"})") << QStringList({"How?"}) << true;
}

void LearningPlayerViewModelTest::chatSend()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, shown);
    QFETCH(bool, failed);
    server().on("POST", "/api/courses/5/creator-chat").reply(status, Json::parse(answer.toStdString()));
    // Long enough for the position of 75 seconds used below, which the default length of 60 would
    // not allow.
    m_videos->duration = 120s;
    auto model = openPlaying(course({lesson("42", "index.m3u8")}), lesson("42", "index.m3u8"), options());
    model->seekToSeconds(75);
    QTRY_VERIFY(model->controller()->state().position >= 75s);
    // The blank text is sent first and must not reach the server: the count of one request further
    // down covers both calls.
    model->sendQuestionToCreator("  ");
    model->sendQuestionToCreator(" How? ");
    QTRY_COMPARE_WITH_TIMEOUT(int(model->creatorChatEntries().size()), int(shown.size()), waitMs);
    QCOMPARE(server().requestsTo("POST", "/api/courses/5/creator-chat").size(), 1);
    const Json sent = server().requestsTo("POST", "/api/courses/5/creator-chat").front().json().value();
    QCOMPARE(sent.value("message", std::string()), std::string("How?"));
    QCOMPARE(sent.value("timestamp_seconds", 0), 75);
    QStringList texts;
    for (const ChatMessageModel &message : model->creatorChatMessages())
        texts << message.message();
    QCOMPARE(texts, shown);
    const auto &first = model->creatorChatEntries().front();
    QCOMPARE(first.delivery == LearningPlayerViewModel::Delivery::Failed, failed);
    // A single entry is the one made on this computer, since neither of these answers carries a
    // copy. Its time is therefore a fixed wording, and its label comes from the position at
    // sending: 75 seconds give 01:15.
    if (shown.size() == 1) {
        QCOMPARE(first.message.time(), QString("Just now"));
        QCOMPARE(first.message.videoTimestampLabel().value_or(QString()), QString("01:15"));
    }
    if (!failed)
        return;
    // The retry sends the same message again; the server's copy takes the marked one's place.
    server()
        .on("POST", "/api/courses/5/creator-chat")
        .reply(200, Json{{"success", true}, {"student_message", Json{{"sender_name", "Ada"}, {"message", "How?"}}}});
    model->retryCreatorMessage(first.localId);
    QTRY_VERIFY_WITH_TIMEOUT(
        model->creatorChatEntries().front().delivery == LearningPlayerViewModel::Delivery::Delivered, waitMs);
    QCOMPARE(model->creatorChatEntries().size(), size_t(1));
    QCOMPARE(server().requestsTo("POST", "/api/courses/5/creator-chat").size(), 2);
}

void LearningPlayerViewModelTest::questionsAndUpvotes()
{
    server()
        .on("POST", "/api/courses/5/questions")
        .reply(201, Json{{"success", true}, {"question", Json{{"id", 31}, {"title", "Why?"}, {"upvotes", 0}}}});
    server().on("POST", "/api/questions/31/upvote").reply(200, Json{{"success", true}, {"upvotes", 4}});
    server().on("POST", "/api/questions/99/upvote").reply(500, Json{{"message", "No"}});
    auto model = openPlaying(course({lesson("42", "index.m3u8")}), lesson("42", "index.m3u8"), options());
    // A title of spaces is turned down before anything is sent, and the caller learns of it from
    // the result.
    QVERIFY(!await(model->postLectureQuestion("  ", "body")));
    QVERIFY(server().requestsTo("POST", "/api/courses/5/questions").isEmpty());
    QVERIFY(await(model->postLectureQuestion(" Why? ", " Because ")));
    const Json sent = server().requestsTo("POST", "/api/courses/5/questions").front().json().value();
    QCOMPARE(sent.value("title", std::string()), std::string("Why?"));
    QCOMPARE(sent.value("body", std::string()), std::string("Because"));
    QCOMPARE(model->discussions().size(), size_t(1));
    model->upvoteDiscussion("31");
    // The count is taken from the answer, not added up locally: the question had 0 votes, so
    // counting one up would give 1 instead of 4.
    QTRY_COMPARE_WITH_TIMEOUT(model->discussions().front().upvotes(), qint64(4), waitMs);
    QCOMPARE(model->discussions().front().title(), QString("Why?"));
    model->upvoteDiscussion("99");
    // Waits until the refused request has really gone out; the vote of the other question must
    // stay as it was.
    QTRY_COMPARE(server().requestsTo("POST", "/api/questions/99/upvote").size(), 1);
    QCOMPARE(model->discussions().front().upvotes(), qint64(4));
    server().on("POST", "/api/courses/5/questions").reply(500, Json{{"message", "No"}});
    // After a refusal the result is false and the list keeps its one entry, so the text is not
    // shown as posted.
    QVERIFY(!await(model->postLectureQuestion("Again", "Body")));
    QCOMPARE(model->discussions().size(), size_t(1));
}

void LearningPlayerViewModelTest::timecodes_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Minutes and seconds are padded to two digits. Hours appear only from 3600 seconds on and are
    // not padded, so 3725 seconds, being 3600 + 2 * 60 + 5, read 1:02:05. A negative value is
    // shown as zero.
    QTest::newRow("59") << qint64(59) << "00:59";
    QTest::newRow("75") << qint64(75) << "01:15";
    QTest::newRow("3600") << qint64(3600) << "1:00:00";
    QTest::newRow("3725") << qint64(3725) << "1:02:05";
    QTest::newRow("negative") << qint64(-5) << "00:00";
}

void LearningPlayerViewModelTest::timecodes()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(LearningPlayerViewModel::formatTimecode(seconds), text);
}

// The moc output has to be included at the end of the file, because the class with Q_OBJECT is
// defined in this source file and not in a header.
ORVANA_TEST(LearningPlayerViewModelTest)
#include "tst_learning_player_view_model.moc"
