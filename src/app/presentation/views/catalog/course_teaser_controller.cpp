/*
 * Runs one looping teaser at a time as a coroutine and holds the flags a view shows for it.
 * start() takes a new id, releases the previous teaser, has CourseTeaserSource pick the media,
 * opens the stream proxy for progressive media, then creates and initialises a component. Until
 * the end the proxy and component belong to the coroutine's frame and are only listed as pending;
 * success moves them into the members. stop() and the destructor raise m_startId and dispose of
 * the pending objects, so a start that resumes later finds its id stale and leaves the flags
 * alone.
 */
#include "presentation/views/catalog/course_teaser_controller.h"

#include "core/platform/multimedia_video_component.h"
#include "core/utils/player_log.h"
#include "data/services/api_errors.h"
#include "data/services/api_timeouts.h"
#include "data/services/video_stream_buffer_proxy.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/catalog/course_teaser_source.h"

#include <QUrl>

using namespace Qt::StringLiterals;

CourseTeaserController::CourseTeaserController(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    if (!m_options.videoFactory)
        m_options.videoFactory = &MultimediaVideoComponent::create;
}

CourseTeaserController::~CourseTeaserController()
{
    // A suspended start owns its proxy and component in its own frame, out of reach of the two
    // resets below, so they are disposed of through the pending lists.
    ++m_startId;
    _releasePending();
    m_proxy.reset();
    m_component.reset();
}

int CourseTeaserController::pendingCount() const
{
    // A QPointer turns null when its object is deleted, so entries left by a start that ended
    // early are not counted.
    int count = 0;
    for (const auto &proxy : m_pendingProxies)
        count += proxy ? 1 : 0;
    for (const auto &component : m_pendingComponents)
        count += component ? 1 : 0;
    return count;
}

void CourseTeaserController::_releasePending()
{
    // The starts that own them take them off the lists when they resume.
    for (const QPointer<VideoStreamBufferProxy> &proxy : std::as_const(m_pendingProxies)) {
        if (proxy)
            proxy->dispose();
    }
    for (const QPointer<VideoComponent> &component : std::as_const(m_pendingComponents)) {
        if (component)
            component->dispose();
    }
}

QCoro::Task<void> CourseTeaserController::start(
    CourseModel course, std::optional<LessonModel> previewLesson, QString token)
{
    // Tested before the id is raised: a call with nothing to play leaves a running teaser as it
    // is.
    if (!CourseTeaserSource::isPlayable(course, previewLesson))
        co_return;
    const quint64 startId = ++m_startId;
    m_loading = true;
    m_active = false;
    m_component.reset();
    m_proxy.reset();
    emit changed();

    // What this start prepares goes with this frame unless it is handed over at the end.
    ProxyHandle proxy{nullptr, &MediaHandles::releaseProxy};
    ComponentHandle video{nullptr, &MediaHandles::releaseComponent};
    const Result<CourseTeaserSource::Media> media =
        resultOfCall([&] { return CourseTeaserSource::mediaFor(course, previewLesson, token); });
    if (!media.ok()) {
        _fail(media.error());
        co_return;
    }
    std::optional<VideoSource> source;
    switch (media.value().kind) {
    case CourseTeaserSource::Media::Kind::LocalFile:
        source = VideoSource::file(media.value().location);
        break;
    case CourseTeaserSource::Media::Kind::Asset:
        source = VideoSource::asset(media.value().location);
        break;
    case CourseTeaserSource::Media::Kind::Playlist:
        source = VideoSource::network(QUrl(media.value().location));
        break;
    case CourseTeaserSource::Media::Kind::Progressive: {
        proxy = ProxyHandle(new VideoStreamBufferProxy(media.value().headers, QUrl(media.value().location)),
            &MediaHandles::releaseProxy);
        m_pendingProxies.append(proxy.get());
        auto starting = resultWhileAlive(this, proxy->start());
        // An empty optional means this controller is gone, so it has to be tested before any
        // member is touched, the pending list included.
        const std::optional<Result<QUrl>> local = co_await std::move(starting);
        if (!local)
            co_return; // the page closed: the proxy goes with this frame
        m_pendingProxies.removeAll(proxy.get());
        // The id is compared before the result is read: a start with id 1 that was stopped (id now
        // 2) leaves silently instead of reporting the failure its disposed proxy may give.
        if (startId != m_startId)
            co_return;
        if (!local->ok()) {
            proxy.reset();
            _fail(local->error());
            co_return;
        }
        source = VideoSource::network(local->value());
        break;
    }
    }

    video = ComponentHandle(m_options.videoFactory(*source).release(), &MediaHandles::releaseComponent);
    if (!video) {
        proxy.reset();
        _fail(u"The video player is not available."_s);
        co_return;
    }
    m_pendingComponents.append(video.get());
    const std::chrono::milliseconds limit =
        m_options.initialisationLimit.value_or(ApiTimeouts::scaled(ApiTimeouts::videoInitialisation));
    auto initialising = resultWhileAlive(this, video->initialize(limit));
    const std::optional<Result<void>> ready = co_await std::move(initialising);
    if (!ready)
        co_return; // the page closed: what this start made goes with this frame
    m_pendingComponents.removeAll(video.get());
    if (startId != m_startId)
        co_return; // stopped or restarted meanwhile: what this start made goes with it
    if (!ready->ok()) {
        proxy.reset();
        video.reset();
        _fail(ready->error());
        co_return;
    }
    video->setLooping(true);
    // Each start makes a new component, so the kept mute flag has to be applied again.
    video->setVolume(m_muted ? 0.0 : 1.0);
    video->play();
    m_loading = false;
    // Connected only after the calls above, so what they change reaches listeners through the one
    // signal at the end, when handles and flags are in place.
    connect(video.get(), &VideoComponent::changed, this, &CourseTeaserController::changed);
    m_proxy = std::move(proxy);
    m_component = std::move(video);
    m_active = true;
    emit changed();
}

void CourseTeaserController::_fail(const QString &text)
{
    m_loading = false;
    m_active = false;
    emit changed();
    emit failed(PlayerLog::redact(text));
}

void CourseTeaserController::stop()
{
    // Raised before the disposal, because that may resume a waiting start, which must then find
    // its id stale.
    ++m_startId; // a start under way is dropped
    _releasePending();
    if (m_component)
        m_component->pause();
    m_proxy.reset();
    m_active = false;
    m_loading = false;
    emit changed();
}

void CourseTeaserController::togglePlayPause()
{
    if (!m_component)
        return;
    if (m_component->state().isPlaying)
        m_component->pause();
    else
        m_component->play();
    emit changed();
}

void CourseTeaserController::reset()
{
    if (!m_component)
        return;
    m_component->pause();
    m_component->seekTo(std::chrono::milliseconds(0));
    emit changed();
}

void CourseTeaserController::toggleMute()
{
    // While there is no component, as during loading, the mute flag stays as it was.
    if (!m_component)
        return;
    m_muted = !m_muted;
    m_component->setVolume(m_muted ? 0.0 : 1.0);
    emit changed();
}

void CourseTeaserController::seekTo(std::chrono::milliseconds position)
{
    if (m_component)
        m_component->seekTo(position);
}
