/*
 * Drives a course video player: it turns a lesson into a media source, plays it through a video
 * component, and keeps chat, notes and discussions beside it. loadLesson is the centre: it reports
 * and releases the lesson being left, resolves the media, and hands the finished video and proxy
 * to the members. Loads overlap, so each takes a number from _loadRequestId, and an older one
 * gives up when it resumes. Player updates arrive in _onControllerUpdate and leave as the single
 * signal changed. Requests run as coroutines whose results are dropped once dispose() has run.
 */
#include "presentation/viewmodels/learning_player_view_model.h"

#include "core/constants/api_constants.h"
#include "core/platform/local_drive_path.h"
#include "core/platform/multimedia_video_component.h"
#include "core/security/watermark_controller.h"
#include "core/utils/format_duration.h"
#include "core/utils/player_log.h"
#include "data/models/json_read.h"
#include "data/services/api_errors.h"
#include "data/services/api_timeouts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>

// Every awaited task is made in a local first and then awaited: GCC 12 mishandles temporaries
// (lambdas, copied arguments) inside a co_await expression. After every co_await the coroutine
// checks `self` (the view model may have been deleted) before it touches a member.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A plain int shared by all view models of the process, so the reports and whoever reads the count
// must stay on one thread.
int g_reportsUnderWay = 0;

// Runs a request whose answer nobody waits for; its failure is dropped here (an unawaited task
// would drop it silently anyway). The count lets the app (and tests) wait for the last reports.
QCoro::Task<void> runQuietly(QCoro::Task<void> task)
{
    // QCoro tasks start running when called, so the count is already raised when runQuietly
    // returns to its caller. For the same reason the tasks dropped with Q_UNUSED in this class
    // still run to their end.
    ++g_reportsUnderWay;
    try {
        co_await std::move(task);
    } catch (...) {
    }
    // Stands after the catch, so a failed report lowers the count just as a successful one does.
    --g_reportsUnderWay;
}

// The failure's text as the player shows it: without its leading "Exception: " and without any
// address query (which may carry the viewer's token).
QString reasonText(const std::exception_ptr &failure)
{
    // Redaction comes last, on the finished text, because the result goes both to the screen and
    // to the log.
    return PlayerLog::redact(apiErrorDisplayText(failure));
}

// Example: "a/b c" becomes "a%2Fb%20c", so a value holding & or = cannot break into a second query
// parameter.
QString percentEncodedComponent(const QString &value)
{
    // Letters, digits and - _ . ! ~ * ' ( ) stay; everything else is encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("!*'()")));
}

// A lesson id as one path segment of a media address.
QString lessonSegment(const QString &lessonId)
{
    ApiService::requireId(lessonId, "lesson id");
    // Percent encoding leaves dots alone, and "." or ".." as a whole segment would be resolved as
    // a step in the path, making the address name a different resource.
    if (lessonId == u"."_s || lessonId == u".."_s)
        throw ApiException(u"Invalid identifier in the request address."_s);
    return ApiService::pathSegment(lessonId);
}

// Gives addresses without an explicit port a comparable one, so that "https" with no port equals
// "https" with port 443. Other schemes get -1, which is also what QUrl reports for a missing port.
int defaultPort(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    if (scheme == u"https"_s)
        return 443;
    if (scheme == u"http"_s)
        return 80;
    return -1;
}

const QString noLessonsText = u"No video lessons are available for this course yet."_s;
const QString curriculumFailurePrefix = u"Unable to load course curriculum: "_s;

} // namespace

// ===== Construction and disposal ==================================================================

LearningPlayerViewModel::LearningPlayerViewModel(CourseModel course, std::optional<LessonModel> initialLesson,
    std::shared_ptr<const UserModel> user, QObject *parent)
    : LearningPlayerViewModel(std::move(course), std::move(initialLesson), std::move(user), Options(), parent)
{
}

// A null user is replaced by an empty UserModel, so the rest of the class reads m_user without a
// check. _api is built from m_user and not from the moved-out parameter, so m_user has to be
// declared before _api in the class.
LearningPlayerViewModel::LearningPlayerViewModel(CourseModel course, std::optional<LessonModel> initialLesson,
    std::shared_ptr<const UserModel> user, Options options, QObject *parent)
    : QObject(parent), m_course(std::move(course)),
      m_user(user ? std::move(user) : std::make_shared<const UserModel>()), _api(m_user), m_options(std::move(options))
{
    if (!m_options.videoFactory)
        m_options.videoFactory = &MultimediaVideoComponent::create;

    // An explicit lesson wins over the first lesson of the course. With neither, m_currentLesson
    // stays empty and the course details are fetched below.
    if (initialLesson)
        m_currentLesson = std::move(initialLesson);
    else if (!m_course.lessons().empty())
        m_currentLesson = m_course.lessons().front();

    // The watermark shows a placeholder address from the start; _refreshForensicWatermark puts in
    // the real one when the server supplies it. As a child object the controller lives as long as
    // the view model.
    m_watermarkController = new WatermarkController(
        WatermarkData(m_user->name(), m_user->studentNumber(), m_user->email(), WatermarkData::placeholderAddress),
        this);

    // Periods and delays of the player run on precise timers: a coarse one fires up to 5 % early.
    _progressTimer.setTimerType(Qt::PreciseTimer);
    // Only wired here; loadLesson starts the timer once a video is really playing.
    connect(&_progressTimer, &QTimer::timeout, this, [this] { _syncPlaybackProgress(); });

    m_workspaceTimer.setSingleShot(true);
    m_workspaceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_workspaceTimer, &QTimer::timeout, this, [this] {
        if (_isDisposed)
            return;
        auto loading = _loadLiveWorkspaceData();
        Q_UNUSED(loading);
    });

    // The coroutine runs up to its first wait inside this constructor, so its first changed signal
    // comes before a caller could have connected. Callers have to read the state once after
    // construction.
    if (m_currentLesson) {
        auto loading = loadLesson(*m_currentLesson);
        Q_UNUSED(loading);
    } else {
        auto fetching = _hydrateCourseLessonsAndPlay();
        Q_UNUSED(fetching);
    }
    // The side panels are fetched after a delay, so their requests do not start together with
    // those of the first lesson.
    m_workspaceTimer.start(m_options.workspaceDelay);
}

LearningPlayerViewModel::~LearningPlayerViewModel()
{
    // Harmless after an explicit dispose(), which returns at once on its second call.
    dispose();
}

int LearningPlayerViewModel::reportsUnderWay()
{
    return g_reportsUnderWay;
}

// Ends the view model while the object itself may live on. It can be called repeatedly, and
// coroutines still waiting see _isDisposed when they resume.
void LearningPlayerViewModel::dispose()
{
    if (_isDisposed)
        return;
    // Set before anything is torn down, so signals raised by the steps below are ignored.
    // _syncPlaybackProgress does not look at this flag, which is why the last report still goes
    // out.
    _isDisposed = true;
    _progressTimer.stop();
    m_workspaceTimer.stop();
    // The last report reads the position before the video goes.
    _syncPlaybackProgress();

    if (m_controller)
        disconnect(m_controller.get(), nullptr, this, nullptr);
    // The proxy, then the video, then the watermark; also what loads under way were preparing.
    _streamProxy.reset();
    // Pending proxies and videos belong to the frames of suspended loadLesson calls. They are only
    // told to stop here, not deleted; each frame releases its own when it ends. The QPointer check
    // skips those already gone.
    for (const QPointer<VideoStreamBufferProxy> &proxy : std::as_const(m_pendingProxies)) {
        if (proxy)
            proxy->dispose();
    }
    m_controller.reset();
    for (const QPointer<VideoComponent> &component : std::as_const(m_pendingComponents)) {
        if (component)
            component->dispose();
    }
    m_pendingProxies.clear();
    m_pendingComponents.clear();
    m_watermarkController->dispose();
    // No listener hears anything any more.
    disconnect(this, &LearningPlayerViewModel::changed, nullptr, nullptr);
}

// ===== Derived state ================================================================================

int LearningPlayerViewModel::activeLessonIndex() const
{
    if (!m_currentLesson)
        return -1;
    // Lessons are matched by id, not by object, because the list may have been replaced by a
    // fetched copy. A current lesson that is not in the list gives -1, and the first of two equal
    // ids wins.
    const auto &lessons = m_course.lessons();
    for (size_t i = 0; i < lessons.size(); ++i) {
        if (lessons[i].id() == m_currentLesson->id())
            return int(i);
    }
    return -1;
}

std::optional<LessonModel> LearningPlayerViewModel::nextLesson() const
{
    const int i = activeLessonIndex();
    // The size is made an int so that n - 1 is -1 for an empty list instead of wrapping round.
    // With three lessons, index 1 yields the lesson at index 2, and index 2 yields nothing.
    const int n = int(m_course.lessons().size());
    if (i >= 0 && i < n - 1)
        return m_course.lessons()[size_t(i + 1)];
    return std::nullopt;
}

std::optional<LessonModel> LearningPlayerViewModel::previousLesson() const
{
    const int i = activeLessonIndex();
    // One test covers both the first lesson (0) and a lesson that was not found (-1).
    if (i >= 1)
        return m_course.lessons()[size_t(i - 1)];
    return std::nullopt;
}

bool LearningPlayerViewModel::isBuffering() const
{
    // The order matters: an ended video shows no spinner even if the player still says it is
    // buffering. Without a controller the answer rests on m_isLoading, which covers the time
    // before a video exists.
    if (m_isEnded)
        return false;
    if (m_controller && m_controller->state().isBuffering)
        return true;
    return m_isLoading;
}

// ===== The media rules =============================================================================

bool LearningPlayerViewModel::isPlaylistAddress(const QString &videoUrl)
{
    const QString lower = videoUrl.toLower();
    // Matches the ending or the ending followed by a query: "a.M3U8?x=1" is a playlist,
    // "a.m3u8.mp4" is not.
    return lower.endsWith(u".m3u8"_s) || lower.contains(u".m3u8?"_s);
}

// Builds the query with its leading "?", for example "?token=ab&workspace_mode=demo". With neither
// value the result is empty, so a caller can append it without leaving a bare "?".
QString LearningPlayerViewModel::mediaQuery(const QString &token)
{
    QStringList parts;
    if (!token.isEmpty())
        parts << u"token="_s + percentEncodedComponent(token);
    const std::optional<QString> mode = ApiService::activeWorkspaceMode();
    if (mode && !mode->isEmpty())
        parts << u"workspace_mode="_s + percentEncodedComponent(*mode);
    return parts.isEmpty() ? QString() : u"?"_s + parts.join(u'&');
}

bool LearningPlayerViewModel::isServerOrigin(const QUrl &address)
{
    const QUrl base(ApiConstants::defaultBaseUrl());
    // Two addresses without a host would otherwise compare as equal, so a missing host on either
    // side counts as foreign.
    if (!base.isValid() || !address.isValid() || base.host().isEmpty() || address.host().isEmpty())
        return false;
    return address.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
        address.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
        address.port(defaultPort(address)) == base.port(defaultPort(base));
}

// Chooses where a lesson's video comes from; the first rule that fits wins: a local file, a
// packaged asset, a full web address, then the server's own routes by lesson id. It throws for a
// missing "file:" target or an unusable id, and loadLesson turns that into the error text.
LearningPlayerViewModel::LessonMedia LearningPlayerViewModel::mediaForLesson(
    const LessonModel &lesson, const QString &token)
{
    using Kind = LessonMedia::Kind;
    const QString &videoUrl = lesson.videoUrl();
    const bool playlist = isPlaylistAddress(videoUrl);
    VideoStreamBufferProxy::RequestHeaders bearer;
    if (!token.isEmpty())
        bearer.insert(u"Authorization"_s, u"Bearer "_s + token);

    // A path on another machine is never looked at (the existence check alone would contact it);
    // a "file:" address names a regular file on a local drive or nothing.
    if (localdrive::regularFileOf(videoUrl))
        return {Kind::LocalFile, videoUrl, {}};
    // Reached only when the check above found no regular file, so a "file:" address is never
    // passed on to the later rules.
    if (videoUrl.startsWith(u"file:"_s, Qt::CaseInsensitive))
        throw ApiException(u"The lesson video file was not found on this computer."_s);
    if (videoUrl.startsWith(u"assets/"_s))
        return {Kind::Asset, videoUrl, {}};
    if (videoUrl.startsWith(u"http://"_s) || videoUrl.startsWith(u"https://"_s)) {
        // A full address is used as resolved, without a query; the bearer token goes with it only
        // to the academy server itself.
        const QString resolved = ApiConstants::resolveMediaUrl(videoUrl);
        // A playlist goes straight to the player without headers, since only the Progressive kind
        // passes through the proxy that sends them.
        if (playlist)
            return {Kind::Playlist, resolved, {}};
        return {Kind::Progressive, resolved, isServerOrigin(QUrl(resolved)) ? bearer : decltype(bearer)()};
    }
    // Here videoUrl no longer supplies the address; it only decides between the playlist route and
    // the stream route, and the lesson id names the video.
    const QString base = ApiConstants::defaultBaseUrl();
    const QString segment = lessonSegment(lesson.id());
    if (playlist)
        return {Kind::Playlist, base + u"/api/video/hls/"_s + segment + u"/playlist.m3u8"_s + mediaQuery(token), {}};
    // The token travels twice, in the query and in the headers. The playlist route above has only
    // the query to carry it.
    return {Kind::Progressive, base + u"/api/video/stream/"_s + segment + mediaQuery(token), bearer};
}

bool LearningPlayerViewModel::reachesCompletion(qint64 seconds, qint64 durationSeconds)
{
    // Without this check an unknown duration would give a threshold of 5 / 10 = 0, and every
    // lesson would be complete at second 0.
    if (durationSeconds <= 0)
        return false;
    // 0.9 x D rounded half away from zero, in whole numbers: (9 D + 5) div 10 for D > 0.
    const qint64 threshold = (9 * durationSeconds + 5) / 10;
    // Example: for 125 s the threshold is 1130 / 10 = 113, so 112 s is not yet complete and 113 s
    // is.
    return seconds >= threshold;
}

QString LearningPlayerViewModel::loadFailureMessage(const LessonModel &lesson, const QString &reason)
{
    return u"Could not load \""_s + lesson.titleEn() + u"\". "_s + reason;
}

// ===== Loading ======================================================================================

QCoro::Task<void> LearningPlayerViewModel::loadLesson(LessonModel lesson)
{
    // The lesson comes in by value because the frame outlives the caller's object, and because
    // callers pass *m_currentLesson, which is overwritten below.
    if (_isDisposed)
        co_return;
    QPointer<LearningPlayerViewModel> self(this);
    // Every load takes a new number. After a wait, a number that no longer matches _loadRequestId
    // means a newer load owns the members, and this one must leave them alone.
    const quint64 loadId = ++_loadRequestId;

    // The lesson being left: its last report (position as it is now), its timer, and whatever an
    // older load is still preparing.
    _syncPlaybackProgress();
    _progressTimer.stop();
    _disposePendingMedia();

    // Must follow the report above, which takes the lesson id from m_currentLesson and the
    // position from the old controller. Swapped, the old position would be booked on the new
    // lesson.
    m_currentLesson = lesson;
    m_isLoading = true;
    m_isEnded = false;
    // Lets the new lesson send its forced completion report once; see _markEnded.
    _completionReported = false;
    m_errorMessage.reset();
    m_bufferProgress = 0.0;
    // Comes after the report, since without a controller there is no position left to send.
    _releaseCurrentMedia();
    _safeNotify();

    {
        // Runs beside the load and is not awaited, so a slow or failed watermark answer does not
        // hold up the video.
        auto refreshing = _refreshForensicWatermark(lesson);
        Q_UNUSED(refreshing);
    }

    // Owns the video until it is moved into m_controller, so each early co_return or exception
    // below releases it through its deleter.
    ComponentHandle video{nullptr, &MediaHandles::releaseComponent};
    try {
        // Inside the try block, so a lesson without a usable address ends as an error message and
        // not as a lost exception of an unawaited task.
        const LessonMedia media = mediaForLesson(lesson, m_user->token());
        std::optional<VideoSource> source;
        switch (media.kind) {
        case LessonMedia::Kind::LocalFile:
            // Nothing is downloaded for a file or an asset, so the buffer bar is full from the
            // start.
            m_bufferProgress = 1.0;
            source = VideoSource::file(media.location);
            break;
        case LessonMedia::Kind::Asset:
            m_bufferProgress = 1.0;
            source = VideoSource::asset(media.location);
            break;
        case LessonMedia::Kind::Playlist:
            // No proxy reports progress for a playlist, so m_bufferProgress stays at the 0.0 set
            // above.
            source = VideoSource::network(QUrl(media.location));
            break;
        case LessonMedia::Kind::Progressive: {
            // The callback may come late, so it holds a guarded pointer and the load's number;
            // _onBufferProgress drops calls from older loads.
            VideoStreamBufferProxy::BufferProgress onProgress = [self, loadId](double fraction, qint64, qint64) {
                if (self)
                    self->_onBufferProgress(loadId, fraction);
            };
            ProxyHandle proxy{new VideoStreamBufferProxy(media.headers, QUrl(media.location), std::move(onProgress)),
                &MediaHandles::releaseProxy};
            // Listed while start() is awaited, so that a newer load or dispose() can stop this
            // proxy although only this frame owns it.
            m_pendingProxies.append(proxy.get());
            auto starting = proxy->start();
            const QUrl local = co_await std::move(starting);
            // The view model is gone, so not even the pending list may be touched; the frame still
            // releases the proxy.
            if (!self)
                co_return;
            m_pendingProxies.removeAll(proxy.get());
            if (!_isCurrentLoad(loadId))
                co_return; // superseded or closed: the proxy goes with this frame
            // Kept as a member because the player reads from the proxy's local address for as long
            // as the video plays.
            _streamProxy = std::move(proxy);
            source = VideoSource::network(local);
            break;
        }
        }

        // The factory's result is wrapped again so that it is released by
        // MediaHandles::releaseComponent and not by a plain delete.
        video = ComponentHandle(m_options.videoFactory(*source).release(), &MediaHandles::releaseComponent);
        if (!video)
            throw ApiException(u"The video player is not available."_s);
        // As with the proxy, listing the video lets others stop it during its initialisation.
        m_pendingComponents.append(video.get());
        const std::chrono::milliseconds limit =
            m_options.initialisationLimit.value_or(ApiTimeouts::scaled(ApiTimeouts::videoInitialisation));
        // The failure is stored instead of handled in the catch block, so that the self check and
        // the removal from the pending list run on both paths.
        std::exception_ptr initialisationFailure;
        try {
            auto initialising = video->initialize(limit);
            co_await std::move(initialising);
        } catch (...) {
            initialisationFailure = std::current_exception();
        }
        if (!self)
            co_return;
        m_pendingComponents.removeAll(video.get());

        if (initialisationFailure) {
            video.reset();
            // A newer load is already showing its own state; an error text from this one would
            // cover it.
            if (_loadRequestId != loadId)
                co_return;
            if (!_isDisposed) {
                // The numbers match, so this proxy was started by this very load and has no player
                // left to serve.
                _streamProxy.reset();
                m_errorMessage = loadFailureMessage(lesson, reasonText(initialisationFailure));
                PlayerLog::error(*m_errorMessage);
            }
            m_isLoading = false;
            _safeNotify();
            co_return;
        }
        if (!_isCurrentLoad(loadId))
            co_return; // the video goes with this frame

        m_controller = std::move(video);
        // Connected before the settings and play(), so that changes they cause already reach
        // _onControllerUpdate.
        connect(m_controller.get(), &VideoComponent::changed, this, &LearningPlayerViewModel::_onControllerUpdate);
        // Speed, volume and mute belong to the view model and carry over from lesson to lesson, so
        // each new video has to be given them.
        m_controller->setPlaybackSpeed(m_playbackSpeed);
        m_controller->setLooping(false);
        _applyVolumeToController();
        m_controller->play();
        // Set at once so that the notification below already shows a playing video; later
        // controller updates overwrite it with the real state.
        m_isPlaying = true;
        // The timer runs on through pauses until the next load or dispose() stops it.
        _progressTimer.start(m_options.progressInterval);
    } catch (...) {
        // The video is local to this frame, so it can be released before the self check.
        video.reset();
        if (!self)
            co_return;
        // A superseded load drops its failure silently.
        if (_isCurrentLoad(loadId)) {
            const std::exception_ptr failure = std::current_exception();
            m_errorMessage = loadFailureMessage(lesson, reasonText(failure));
            PlayerLog::notice(u"Video stream initial load notice: "_s + apiErrorText(failure));
        }
    }
    // Reached after success and after a failure caught above. Only the newest load may end the
    // loading state, or the spinner would vanish while a later lesson is still being prepared.
    if (self && _loadRequestId == loadId) {
        m_isLoading = false;
        _safeNotify();
    }
}

QCoro::Task<void> LearningPlayerViewModel::retryCurrentLesson()
{
    // Without a current lesson the course details never gave one, so the retry repeats that fetch
    // instead.
    if (m_currentLesson) {
        auto loading = loadLesson(*m_currentLesson);
        co_await std::move(loading);
    } else {
        auto fetching = _hydrateCourseLessonsAndPlay();
        co_await std::move(fetching);
    }
}

QCoro::Task<void> LearningPlayerViewModel::_hydrateCourseLessonsAndPlay()
{
    if (_isDisposed)
        co_return;
    QPointer<LearningPlayerViewModel> self(this);
    // Remembers how many loads had begun, so that a lesson picked by the viewer during the fetch
    // can be told apart from none.
    const quint64 loadsBefore = _loadRequestId;
    m_isLoading = true;
    m_errorMessage.reset();
    _safeNotify();
    try {
        auto fetching = _api.getCourseDetails(m_course.id());
        const CourseModel fetched = co_await std::move(fetching);
        if (!self || _isDisposed)
            co_return;
        // Enrolment known on either side is kept: if the passed course says enrolled and the
        // fetched one does not, the result is still enrolled.
        const bool enrolled = m_course.isEnrolled() || fetched.isEnrolled();
        m_course = fetched.copyWith({.isEnrolled = enrolled});
        // The new course data is already in place; only the automatic start of the first lesson is
        // skipped.
        if (_loadRequestId != loadsBefore)
            co_return; // a lesson was chosen meanwhile; it goes on playing
        if (!m_course.lessons().empty()) {
            auto loading = loadLesson(m_course.lessons().front());
            co_await std::move(loading);
            co_return;
        }
        m_isLoading = false;
        m_errorMessage = noLessonsText;
        _safeNotify();
    } catch (...) {
        if (!self || _isDisposed)
            co_return;
        m_isLoading = false;
        m_errorMessage = curriculumFailurePrefix + reasonText(std::current_exception());
        _safeNotify();
    }
}

void LearningPlayerViewModel::_releaseCurrentMedia()
{
    if (m_controller) {
        // Signals are cut before the release, so the departing video cannot call
        // _onControllerUpdate while the next lesson's state is being set up.
        disconnect(m_controller.get(), nullptr, this, nullptr);
        m_controller.reset();
    }
    _streamProxy.reset();
}

void LearningPlayerViewModel::_disposePendingMedia()
{
    // Stops what older loads are preparing without deleting it, because the waiting coroutines
    // still own these objects.
    for (const QPointer<VideoStreamBufferProxy> &proxy : std::as_const(m_pendingProxies)) {
        if (proxy)
            proxy->dispose();
    }
    for (const QPointer<VideoComponent> &component : std::as_const(m_pendingComponents)) {
        if (component)
            component->dispose();
    }
    // The loads that own them take them off the lists when they resume.
    m_pendingProxies.removeAll(nullptr);
    // Sweeps entries whose object is already deleted, such as a proxy whose start() threw before
    // its load could take it off the list.
    m_pendingComponents.removeAll(nullptr);
}

void LearningPlayerViewModel::_onBufferProgress(quint64 loadId, double fraction)
{
    if (!_isCurrentLoad(loadId))
        return;
    // Limits notifications to steps of one percent: after 0.50, a report of 0.505 is dropped and
    // 0.52 goes through. The end passes regardless, or a step from 0.995 to 1.0 would be lost.
    if (std::abs(fraction - m_bufferProgress) >= 0.01 || fraction >= 1.0) {
        m_bufferProgress = fraction;
        _safeNotify();
    }
}

// ===== Playback state ===============================================================================

void LearningPlayerViewModel::_onControllerUpdate()
{
    if (_isDisposed)
        return;
    if (m_controller && m_controller->state().isInitialized) {
        const VideoState &state = m_controller->state();
        const auto duration = state.duration;
        const auto position = state.position;
        m_isPlaying = state.isPlaying;
        // The duration must be known: with 0 the end limit would be -500 ms, and any paused video
        // would count as ended.
        if (duration > 0ms && !m_isEnded) {
            const bool completed = state.isCompleted;
            // A video that stops just short of its end without reporting completion also counts:
            // for 60 s, a pause at 59.5 s or later ends it, a pause at 59.4 s does not.
            const bool pausedAtTheEnd = !completed && !state.isPlaying && position >= duration - 500ms;
            if (completed || pausedAtTheEnd) {
                _markEnded();
                return;
            }
        }
        // The ended state is left only when playback resumes or the position lies more than a
        // second before the end. For 60 s, a paused 59.2 s stays ended and 58.9 s does not, so
        // small position changes near the end do not flip the flag.
        if (m_isEnded && duration > 0ms && (state.isPlaying || position < duration - 1s))
            m_isEnded = false;
    }
    if (_hasListeners())
        _safeNotify();
}

void LearningPlayerViewModel::_markEnded()
{
    m_isEnded = true;
    m_isPlaying = false;
    // Forces the completed report once per load. A replay does not clear the flag, so reaching the
    // end again sends no second one.
    if (!_completionReported) {
        _completionReported = true;
        _syncPlaybackProgress(true);
    }
    if (_hasListeners())
        _safeNotify();
}

void LearningPlayerViewModel::_syncPlaybackProgress(bool forceCompleted)
{
    // Nothing is reported before the video is initialised, so a lesson that failed to load does
    // not send position 0 over earlier progress.
    if (!m_currentLesson || !m_controller || !m_controller->state().isInitialized)
        return;
    const VideoState &state = m_controller->state();
    // Milliseconds are cut to whole seconds, 59999 ms to 59, and a negative position counts as 0.
    const qint64 seconds = std::max<qint64>(0, qint64(state.position.count() / 1000));
    const qint64 durationSeconds = std::max<qint64>(0, qint64(state.duration.count() / 1000));
    const bool completed = forceCompleted || reachesCompletion(seconds, durationSeconds);
    auto sending = _api.updateLessonProgress({.courseId = m_course.id(),
        .lessonId = m_currentLesson->id(),
        .progressSeconds = double(seconds),
        .isCompleted = completed});
    // Nobody waits for the answer, so callers such as dispose() and the timer are not delayed;
    // reportsUnderWay() tells when the reports are done.
    auto running = runQuietly(std::move(sending));
    Q_UNUSED(running);
}

void LearningPlayerViewModel::_applyVolumeToController()
{
    // Muting sends 0 to the player but keeps m_volume, so unmuting brings the old level back.
    if (m_controller)
        m_controller->setVolume(m_isMuted ? 0.0 : m_volume);
}

// ===== Transport ====================================================================================

void LearningPlayerViewModel::togglePlayPause()
{
    if (_isDisposed || !m_controller)
        return;
    // After the end, the play button starts again from 0 rather than resuming at the last frame.
    if (m_isEnded) {
        replayCurrentLesson();
        return;
    }
    if (m_controller->state().isPlaying) {
        m_controller->pause();
        m_isPlaying = false;
        // A pause is reported at once instead of waiting for the next timer tick.
        _syncPlaybackProgress();
    } else {
        m_controller->play();
        m_isPlaying = true;
    }
    _safeNotify();
}

void LearningPlayerViewModel::replayCurrentLesson()
{
    if (_isDisposed || !m_controller)
        return;
    m_isEnded = false;
    m_controller->seekTo(0ms);
    m_controller->play();
    m_isPlaying = true;
    _safeNotify();
}

void LearningPlayerViewModel::stop()
{
    if (_isDisposed)
        return;
    // Must precede the seek to 0, or the viewer's position would be reported as the start.
    _syncPlaybackProgress();
    m_isPlaying = false;
    m_isEnded = false;
    if (m_controller && m_controller->state().isInitialized) {
        m_controller->pause();
        m_controller->seekTo(0ms);
    }
    _safeNotify();
}

void LearningPlayerViewModel::seekTo(std::chrono::milliseconds position)
{
    if (_isDisposed || !m_controller)
        return;
    const auto duration = m_controller->state().duration;
    // Clears the ended state at once, with the same one-second limit as _onControllerUpdate. For
    // 60 s, seeking to 30 s clears it and seeking to 59.5 s does not.
    if (m_isEnded && duration > 0ms && position < duration - 1s) {
        m_isEnded = false;
        _safeNotify();
    }
    m_controller->seekTo(position);
}

void LearningPlayerViewModel::seekToSeconds(qint64 seconds)
{
    // The upper bound of 2^40 s is about 1.1e15 ms, which fits into 64 bits; an unbounded value
    // could overflow when seconds are converted to milliseconds.
    seekTo(std::chrono::seconds(std::clamp<qint64>(seconds, 0, qint64(1) << 40)));
}

void LearningPlayerViewModel::seekForward()
{
    if (_isDisposed || !m_controller || !m_controller->state().isInitialized)
        return;
    const auto position = m_controller->state().position;
    const auto duration = m_controller->state().duration;
    // An unknown duration (0) does not send the viewer back to the start.
    seekTo(duration <= 0ms || position + seekStep < duration ? position + seekStep : duration);
}

void LearningPlayerViewModel::seekBackward()
{
    if (_isDisposed || !m_controller || !m_controller->state().isInitialized)
        return;
    const auto position = m_controller->state().position;
    // Stops at the start instead of asking the player for a negative position.
    seekTo(position - seekStep > 0ms ? position - seekStep : 0ms);
}

void LearningPlayerViewModel::toggleMute()
{
    if (_isDisposed)
        return;
    m_isMuted = !m_isMuted;
    _applyVolumeToController();
    _safeNotify();
}

void LearningPlayerViewModel::setVolume(double volume)
{
    if (_isDisposed)
        return;
    // NaN is handled apart because std::clamp would hand it through unchanged. Other values are
    // limited, 1.7 to 1.0 for example.
    m_volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    // The mute flag follows the slider: 0 mutes, and any other level unmutes.
    m_isMuted = m_volume == 0.0;
    _applyVolumeToController();
    _safeNotify();
}

void LearningPlayerViewModel::setPlaybackSpeed(double speed)
{
    // Zero, negative, infinite and NaN speeds are ignored, and the previous speed stays in force.
    if (_isDisposed || !std::isfinite(speed) || speed <= 0.0)
        return;
    // Stored even without a video, so a speed chosen while loading is applied when loadLesson
    // finishes.
    m_playbackSpeed = speed;
    if (m_controller)
        m_controller->setPlaybackSpeed(speed);
    _safeNotify();
}

void LearningPlayerViewModel::selectNextLesson()
{
    if (_isDisposed || !m_currentLesson)
        return;
    // Does nothing on the last lesson; the list does not wrap round.
    if (const std::optional<LessonModel> next = nextLesson()) {
        auto loading = loadLesson(*next);
        Q_UNUSED(loading);
    }
}

void LearningPlayerViewModel::selectPreviousLesson()
{
    if (_isDisposed)
        return;
    if (const std::optional<LessonModel> previous = previousLesson()) {
        auto loading = loadLesson(*previous);
        Q_UNUSED(loading);
    }
}

// ===== Watermark and side panels ===================================================================

QCoro::Task<void> LearningPlayerViewModel::_refreshForensicWatermark(LessonModel lesson)
{
    QPointer<LearningPlayerViewModel> self(this);
    // A copy in the frame, so the details shown in the watermark are those of the viewer at the
    // time of the request.
    const UserModel viewer = *m_user;
    try {
        auto asking = _api.getStreamToken({.courseId = m_course.id(), .lessonId = lesson.id()});
        const Json answer = co_await std::move(asking);
        if (!self || _isDisposed)
            co_return;
        // An answer that is not an object gives an empty text, which matches nothing and leaves
        // the watermark as it is.
        const QString text =
            answer.is_object() ? jsonread::textForm(jsonread::pick(answer, "watermark_text")) : QString();
        // The characters after "IP:" up to the first white space or bullet.
        static const QRegularExpression address(
            u"IP:([^\\s\u2022]+)"_s, QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch match = address.match(text);
        const QString ip = match.hasMatch() ? match.captured(1) : QString();
        if (ip.isEmpty())
            co_return;
        m_watermarkController->updateData(WatermarkData(viewer.name(), viewer.studentNumber(), viewer.email(), ip));
    } catch (...) {
        // The watermark keeps its data.
    }
}

QCoro::Task<void> LearningPlayerViewModel::_loadLiveWorkspaceData()
{
    QPointer<LearningPlayerViewModel> self(this);
    // Copied because m_course may be replaced by _hydrateCourseLessonsAndPlay during the waits.
    const QString courseId = m_course.id();
    // Each step waits for its request; a failed request skips only its own step.
    try {
        auto chatting = _api.getCreatorChat(courseId);
        ApiService::CreatorChat chat = co_await std::move(chatting);
        // An empty chat from the server leaves the list as it is.
        if (self && !_isDisposed && !chat.messages.empty()) {
            // The server's chat replaces the list; messages sent from here that did not get
            // through stay after it (the server does not have them).
            std::vector<CreatorChatEntry> entries;
            entries.reserve(chat.messages.size());
            for (ChatMessageModel &message : chat.messages)
                entries.push_back({std::move(message), Delivery::Delivered, 0});
            for (const CreatorChatEntry &entry : std::as_const(_creatorChatMessages)) {
                // Keeps pending and failed entries; delivered ones are dropped, as the server's
                // list stands in for them.
                if (entry.delivery != Delivery::Delivered)
                    entries.push_back(entry);
            }
            _creatorChatMessages = std::move(entries);
            _safeNotify();
        }
    } catch (...) {
    }
    // Reached after a failure too, so it must be checked again before the next request uses the
    // members.
    if (!self || _isDisposed)
        co_return;
    try {
        auto reading = _api.getCourseNotes(courseId);
        std::vector<LectureNoteModel> notes = co_await std::move(reading);
        if (self && !_isDisposed && !notes.empty()) {
            // The server's notes replace the list; notes made here that it does not hold yet
            // (unsaved, or saved after it read its list) stay first.
            QSet<QString> fetched;
            for (const LectureNoteModel &note : notes)
                fetched.insert(note.id());
            std::vector<LectureNoteModel> kept;
            for (const LectureNoteModel &note : std::as_const(_notes)) {
                // Only notes from this session that are missing from the answer are kept. A saved
                // note the server already lists is taken from the server, so it does not appear
                // twice.
                if (m_notesMadeHere.contains(note.id()) && !fetched.contains(note.id()))
                    kept.push_back(note);
            }
            notes.insert(notes.begin(), kept.begin(), kept.end());
            _notes = std::move(notes);
            _safeNotify();
        }
    } catch (...) {
    }
    if (!self || _isDisposed)
        co_return;
    // This flag covers only the discussions; chat and notes arrive without a loading state.
    m_isWorkspaceLoading = true;
    _safeNotify();
    try {
        auto asking = _api.getLectureDiscussions(courseId);
        std::vector<QaDiscussionModel> discussions = co_await std::move(asking);
        // Unlike chat and notes, an empty answer does replace the list here.
        if (self && !_isDisposed)
            _discussions = std::move(discussions);
    } catch (...) {
    }
    if (!self || _isDisposed)
        co_return;
    // Outside the try block, so a failed request also ends the loading state.
    m_isWorkspaceLoading = false;
    _safeNotify();
}

// ===== Side-panel operations =======================================================================

QString LearningPlayerViewModel::formatTimecode(qint64 seconds)
{
    return formatDuration(std::chrono::seconds(std::clamp<qint64>(seconds, 0, qint64(1) << 40)));
}

std::vector<ChatMessageModel> LearningPlayerViewModel::creatorChatMessages() const
{
    std::vector<ChatMessageModel> messages;
    messages.reserve(_creatorChatMessages.size());
    for (const CreatorChatEntry &entry : _creatorChatMessages)
        messages.push_back(entry.message);
    return messages;
}

LearningPlayerViewModel::Delivery LearningPlayerViewModel::noteDelivery(const QString &noteId) const
{
    const auto found = m_unsavedNotes.constFind(noteId);
    // An id without an unsaved entry counts as delivered, which covers the notes fetched from the
    // server.
    return found == m_unsavedNotes.constEnd() ? Delivery::Delivered : found->delivery;
}

std::optional<qint64> LearningPlayerViewModel::_positionSeconds() const
{
    // No value differs from 0 here: a chat message then goes without a timestamp, while a note
    // falls back to 0.
    if (!m_controller || !m_controller->state().isInitialized)
        return std::nullopt;
    return std::max<qint64>(0, qint64(m_controller->state().position.count() / 1000));
}

QString LearningPlayerViewModel::_uniqueNoteId() const
{
    // Two notes within one millisecond would share an id, and the first answer would replace the
    // wrong note: the next free millisecond is taken instead.
    qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // Ids are looked for in both places, because the visible list can be replaced while a save is
    // still under way.
    const auto taken = [this](const QString &id) {
        return m_unsavedNotes.contains(id) ||
            std::any_of(_notes.begin(), _notes.end(), [&id](const LectureNoteModel &note) { return note.id() == id; });
    };
    QString id = u"note_"_s + QString::number(ms);
    // Example: with note_1000 and note_1001 taken at millisecond 1000, the result is note_1002.
    while (taken(id))
        id = u"note_"_s + QString::number(++ms);
    return id;
}

void LearningPlayerViewModel::addNoteAtCurrentPosition(QString text)
{
    const QString trimmed = text.trimmed();
    if (_isDisposed || trimmed.isEmpty())
        return;
    const qint64 seconds = _positionSeconds().value_or(0);
    const QString id = _uniqueNoteId();
    // The note appears before the server has it, under a local id that _saveNote later exchanges
    // for the server's.
    _notes.insert(_notes.begin(),
        LectureNoteModel({.id = id, .timeCode = formatTimecode(seconds), .seconds = seconds, .noteText = trimmed}));
    ApiService::NoteDraft draft{.courseId = m_course.id(),
        .lessonId = m_currentLesson ? m_currentLesson->id() : u"0"_s,
        .timestampSeconds = double(seconds),
        .noteText = trimmed};
    // The draft is kept for a retry. Both records are made before the notification, so a listener
    // asking noteDelivery() gets Pending and not Delivered.
    m_unsavedNotes.insert(id, {draft, Delivery::Pending});
    m_notesMadeHere.insert(id);
    _safeNotify();
    auto saving = _saveNote(id, std::move(draft));
    Q_UNUSED(saving);
}

void LearningPlayerViewModel::retryNoteSave(QString noteId)
{
    const auto found = m_unsavedNotes.find(noteId);
    // Only a failed note may be retried; a pending one already has a request running, and a second
    // would store it twice.
    if (_isDisposed || found == m_unsavedNotes.end() || found->delivery != Delivery::Failed)
        return;
    found->delivery = Delivery::Pending;
    // Copied before the notification, since a listener may change m_unsavedNotes and leave the
    // iterator invalid.
    ApiService::NoteDraft draft = found->draft;
    _safeNotify();
    auto saving = _saveNote(std::move(noteId), std::move(draft));
    Q_UNUSED(saving);
}

QCoro::Task<void> LearningPlayerViewModel::_saveNote(QString localId, ApiService::NoteDraft draft)
{
    QPointer<LearningPlayerViewModel> self(this);
    // Stays empty when the request fails, which separates the two outcomes after the common self
    // check.
    std::optional<LectureNoteModel> saved;
    try {
        auto saving = _api.saveCourseNote(std::move(draft));
        saved = co_await std::move(saving);
    } catch (...) {
    }
    if (!self || _isDisposed)
        co_return;
    if (!saved) {
        // Looked up afresh, because the hash may have changed during the wait.
        const auto found = m_unsavedNotes.find(localId);
        if (found != m_unsavedNotes.end())
            found->delivery = Delivery::Failed;
        _safeNotify();
        co_return;
    }
    m_unsavedNotes.remove(localId);
    m_notesMadeHere.remove(localId);
    // The server's id replaces the local one, so a notes list read before this save does not drop
    // the note in _loadLiveWorkspaceData.
    m_notesMadeHere.insert(saved->id());
    const auto local = std::find_if(
        _notes.begin(), _notes.end(), [&localId](const LectureNoteModel &note) { return note.id() == localId; });
    // Overwritten in place, so the note keeps its position in the list.
    if (local != _notes.end())
        *local = *saved;
    _safeNotify();
}

QCoro::Task<bool> LearningPlayerViewModel::postLectureQuestion(QString title, QString body)
{
    const QString trimmedTitle = title.trimmed();
    const QString trimmedBody = body.trimmed();
    // Blank input returns false without a request, the same answer as a failed one.
    if (_isDisposed || trimmedTitle.isEmpty() || trimmedBody.isEmpty())
        co_return false;
    QPointer<LearningPlayerViewModel> self(this);
    ApiService::LectureQuestion question{.courseId = m_course.id(),
        .title = trimmedTitle,
        .body = trimmedBody,
        .lessonId = m_currentLesson ? std::optional<QString>(m_currentLesson->id()) : std::nullopt};
    try {
        auto posting = _api.postLectureQuestion(std::move(question));
        QaDiscussionModel posted = co_await std::move(posting);
        if (self && !_isDisposed) {
            _discussions.insert(_discussions.begin(), std::move(posted));
            _safeNotify();
        }
        // True means the server took the question, even if the view model was closed meanwhile and
        // the list was not updated.
        co_return true;
    } catch (...) {
        co_return false;
    }
}

void LearningPlayerViewModel::upvoteDiscussion(QString discussionId)
{
    if (_isDisposed)
        return;
    auto voting = _upvote(std::move(discussionId));
    Q_UNUSED(voting);
}

QCoro::Task<void> LearningPlayerViewModel::_upvote(QString discussionId)
{
    QPointer<LearningPlayerViewModel> self(this);
    try {
        auto voting = _api.upvoteLectureQuestion(discussionId);
        const qint64 upvotes = co_await std::move(voting);
        if (!self || _isDisposed)
            co_return;
        // Searched only after the wait, as the list may have been replaced or have grown since the
        // click.
        const auto found = std::find_if(_discussions.begin(), _discussions.end(),
            [&discussionId](const QaDiscussionModel &discussion) { return discussion.id() == discussionId; });
        if (found == _discussions.end())
            co_return;
        // The entry is rebuilt with the server's count, so the shown number does not move until
        // the vote is confirmed.
        QaDiscussionModel::Fields fields = found->fields();
        fields.upvotes = upvotes;
        *found = QaDiscussionModel(std::move(fields));
        _safeNotify();
    } catch (...) {
        // The count stays as it was.
    }
}

void LearningPlayerViewModel::sendQuestionToCreator(QString text)
{
    const QString trimmed = text.trimmed();
    if (_isDisposed || trimmed.isEmpty())
        return;
    ApiService::CreatorChatMessage message{.courseId = m_course.id(), .message = trimmed};
    // Without an initialised video the message goes out with no timestamp rather than with a false
    // 0.
    if (const std::optional<qint64> seconds = _positionSeconds())
        message.timestampSeconds = double(*seconds);
    // The id 0 marks a first attempt: no list entry exists yet, and one is added when the answer
    // or the failure arrives.
    auto sending = _sendCreatorMessage(0, std::move(message));
    Q_UNUSED(sending);
}

void LearningPlayerViewModel::retryCreatorMessage(quint64 localId)
{
    const auto entry = std::find_if(_creatorChatMessages.begin(), _creatorChatMessages.end(),
        [localId](const CreatorChatEntry &candidate) { return candidate.localId == localId; });
    // Delivered entries carry the id 0, so 0 would match one of them and is refused. The entry
    // must also have failed and still have its stored request.
    if (_isDisposed || localId == 0 || entry == _creatorChatMessages.end() || entry->delivery != Delivery::Failed ||
        !m_unsentMessages.contains(localId))
        return;
    entry->delivery = Delivery::Pending;
    // Copied before the notification, whose listeners may alter the list and the stored requests.
    ApiService::CreatorChatMessage message = m_unsentMessages.value(localId);
    _safeNotify();
    auto sending = _sendCreatorMessage(localId, std::move(message));
    Q_UNUSED(sending);
}

QCoro::Task<void> LearningPlayerViewModel::_sendCreatorMessage(quint64 localId, ApiService::CreatorChatMessage message)
{
    QPointer<LearningPlayerViewModel> self(this);
    std::vector<ChatMessageModel> sent;
    bool failed = false;
    try {
        auto sending = _api.sendCreatorChatMessage(message);
        sent = co_await std::move(sending);
    } catch (...) {
        failed = true;
    }
    if (!self || _isDisposed)
        co_return;

    // Searched after the wait, because earlier iterators may be invalid by now. For a first
    // attempt nothing matches, and the message counts as new.
    auto entry = std::find_if(_creatorChatMessages.begin(), _creatorChatMessages.end(),
        [localId](const CreatorChatEntry &candidate) { return localId != 0 && candidate.localId == localId; });
    const bool retried = entry != _creatorChatMessages.end();
    if (!failed && !sent.empty()) {
        // The server's copies; a retried message gives them its place.
        std::vector<CreatorChatEntry> copies;
        for (ChatMessageModel &copy : sent)
            copies.push_back({std::move(copy), Delivery::Delivered, 0});
        if (retried) {
            // erase() returns the place after the removed entry, so the copies land where the
            // message stood: in A, X, B a retried X becomes A, X', B.
            const auto at = _creatorChatMessages.erase(entry);
            _creatorChatMessages.insert(at, copies.begin(), copies.end());
        } else {
            _creatorChatMessages.insert(_creatorChatMessages.end(), copies.begin(), copies.end());
        }
        m_unsentMessages.remove(localId);
        _safeNotify();
        co_return;
    }
    if (retried) {
        // A retry that succeeded without returning copies marks the existing entry as delivered.
        entry->delivery = failed ? Delivery::Failed : Delivery::Delivered;
        if (!failed) {
            // With the id back at 0 and the stored request gone, the message can no longer be
            // retried.
            entry->localId = 0;
            m_unsentMessages.remove(localId);
        }
        _safeNotify();
        co_return;
    }
    // No copy from the server: a local one ("Just now"), marked when it did not get through.
    ChatMessageModel::Fields fields;
    fields.senderName = m_user->name().isEmpty() ? u"You"_s : m_user->name();
    fields.message = message.message;
    fields.time = u"Just now"_s;
    fields.isFromInstructor = false;
    if (message.timestampSeconds) {
        const qint64 seconds = qint64(*message.timestampSeconds);
        fields.videoTimestampSeconds = seconds;
        fields.videoTimestampLabel = formatTimecode(seconds);
    }
    CreatorChatEntry local{ChatMessageModel(std::move(fields)), Delivery::Delivered, 0};
    if (failed) {
        local.delivery = Delivery::Failed;
        // The new id ties the list entry to its stored request, which is how retryCreatorMessage
        // finds both again.
        local.localId = ++m_lastLocalMessageId;
        m_unsentMessages.insert(local.localId, message);
    }
    _creatorChatMessages.push_back(std::move(local));
    _safeNotify();
}

// ===== Notifications ================================================================================

bool LearningPlayerViewModel::_hasListeners() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&LearningPlayerViewModel::changed));
}

void LearningPlayerViewModel::_safeNotify()
{
    // Every change goes out through here, so nothing is emitted once dispose() has begun.
    if (!_isDisposed)
        emit changed();
}
