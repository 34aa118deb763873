/*
 * Runs the part of a video component that does not depend on the decoder: its state, the change
 * notifications, the latest frame and the callers waiting in initialize. Commands check the flags,
 * update the state where the result is known and call the subclass's virtual method; the subclass
 * reports back through _setState, _fail and _setFrame. A state that becomes initialised or failed
 * ends the registered waits, each of which resumes its coroutine through the event loop. Once
 * m_disposed is set, commands and reports are dropped.
 */
#include "core/platform/video_component.h"

#include "core/utils/player_log.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <coroutine>

using namespace Qt::StringLiterals;

namespace {

QString closedText()
{
    return u"The video player was closed."_s;
}

QString timedOutText(std::chrono::milliseconds limit)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(limit).count();
    // Three significant digits: 20000 ms reads "20" and 1500 ms reads "1.5".
    return u"The video did not start within %1 seconds."_s.arg(seconds, 0, 'g', 3);
}

} // namespace

VideoComponentError::VideoComponentError(Reason reason, const QString &message)
    : std::runtime_error(message.toStdString()), m_reason(reason), m_message(message)
{
}

// One caller waiting in initialize(). It lives in that caller's coroutine frame; the component
// ends it (ready, failed, disposed) or its own timer does (timed out). The caller is resumed from
// the event loop, never from inside the component's own call that ended the wait.
class VideoComponent::InitialisationWait {
public:
    enum class Outcome { Pending, Ready, Failed, TimedOut, Disposed };

    InitialisationWait(VideoComponent *component, std::chrono::milliseconds limit) : m_component(component)
    {
        component->m_waits.push_back(this);
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_context, [this] { finish(Outcome::TimedOut, QString()); });
        m_timer.start(limit);
    }

    ~InitialisationWait() { _detach(); }

    InitialisationWait(const InitialisationWait &) = delete;
    InitialisationWait &operator=(const InitialisationWait &) = delete;

    void finish(Outcome outcome, const QString &message)
    {
        // The first outcome wins; a time-out that fires after the wait has ended changes nothing.
        if (m_outcome != Outcome::Pending)
            return;
        m_outcome = outcome;
        m_message = message;
        m_timer.stop();
        // Leaves the component's list before the caller resumes, as the component may be deleted
        // in between.
        _detach();
        if (m_handle) {
            // Queued on m_context, so if the coroutine frame is destroyed first, the pending
            // resumption is dropped with it.
            QMetaObject::invokeMethod(
                &m_context, [handle = m_handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    }

    Outcome outcome() const { return m_outcome; }
    QString message() const { return m_message; }

    // What initialize co_awaits (a copyable handle on the wait, which itself stays put).
    struct Awaiter {
        InitialisationWait *wait;
        bool await_ready() const noexcept { return wait->m_outcome != Outcome::Pending; }
        void await_suspend(std::coroutine_handle<> handle) const noexcept { wait->m_handle = handle; }
        void await_resume() const noexcept { }
    };
    Awaiter ended() { return Awaiter{this}; }

private:
    void _detach()
    {
        // Null once finish has detached, so the destructor does not touch a component that may be
        // gone.
        if (!m_component)
            return;
        auto &waits = m_component->m_waits;
        waits.erase(std::remove(waits.begin(), waits.end(), this), waits.end());
        m_component = nullptr;
    }

    VideoComponent *m_component;
    QObject m_context; // receiver of the timer and of the queued resumption; dies with the wait
    QTimer m_timer;
    Outcome m_outcome = Outcome::Pending;
    QString m_message;
    std::coroutine_handle<> m_handle;
};

VideoComponent::VideoComponent(VideoSource source, QObject *parent) : QObject(parent), m_source(std::move(source))
{
}

VideoComponent::~VideoComponent()
{
    // The subclass has released its decoder in its own destructor (dispose); what is left is to
    // end the waits, whose callers learn that the component is gone.
    m_disposed = true;
    // Must run while m_waits still exists, because each wait erases itself from it.
    _finishWaits();
}

QCoro::Task<void> VideoComponent::initialize(std::chrono::milliseconds limit)
{
    if (m_disposed)
        throw VideoComponentError(VideoComponentError::Reason::Disposed, closedText());
    if (!m_opened && !m_state.error) {
        // Set before _open, so a nested initialize call does not open the source twice.
        m_opened = true;
        _open();
    }
    // _open may have settled the state already; then no timer or wait is needed.
    if (m_state.isInitialized)
        co_return;
    if (m_state.error)
        throw VideoComponentError(VideoComponentError::Reason::Failed, *m_state.error);

    InitialisationWait wait(this, limit);
    const InitialisationWait::Awaiter ended = wait.ended();
    co_await ended;
    // The component may be gone now: only the wait is read from here on.
    switch (wait.outcome()) {
    case InitialisationWait::Outcome::Ready:
        co_return;
    case InitialisationWait::Outcome::Failed:
        throw VideoComponentError(VideoComponentError::Reason::Failed, wait.message());
    case InitialisationWait::Outcome::TimedOut:
        throw VideoComponentError(VideoComponentError::Reason::TimedOut, timedOutText(limit));
    case InitialisationWait::Outcome::Pending:
    case InitialisationWait::Outcome::Disposed:
        break;
    }
    throw VideoComponentError(VideoComponentError::Reason::Disposed, closedText());
}

void VideoComponent::play()
{
    if (!m_disposed && m_opened)
        _play();
}

void VideoComponent::pause()
{
    if (!m_disposed && m_opened)
        _pause();
}

void VideoComponent::seekTo(std::chrono::milliseconds position)
{
    if (m_disposed || !m_opened)
        return;
    VideoState next = m_state;
    next.position = std::max(position, std::chrono::milliseconds(0));
    // With a duration of 60000 ms, a seek to 70000 lands on 60000; while the duration is unknown
    // (0), only the lower limit applies.
    if (next.duration.count() > 0)
        next.position = std::min(next.position, next.duration);
    // A seek to the very end keeps the completed flag as it was; an earlier target clears it.
    if (next.duration.count() <= 0 || next.position < next.duration)
        next.isCompleted = false;
    _setState(next);
    // The subclass gets the clamped position, not the one asked for.
    _seekTo(next.position);
}

void VideoComponent::setVolume(double volume)
{
    if (m_disposed)
        return;
    VideoState next = m_state;
    // NaN would pass through clamp unchanged, so it is turned into silence; 1.7 becomes 1.0.
    next.volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    _setState(next);
    _applyVolume(next.volume);
}

void VideoComponent::setPlaybackSpeed(double speed)
{
    // The negated comparison also catches NaN, which a plain "speed <= 0.0" would let through.
    if (m_disposed || !(speed > 0.0) || !std::isfinite(speed))
        return;
    VideoState next = m_state;
    next.playbackSpeed = speed;
    _setState(next);
    _applyPlaybackSpeed(speed);
}

void VideoComponent::setLooping(bool looping)
{
    if (m_disposed)
        return;
    VideoState next = m_state;
    next.isLooping = looping;
    _setState(next);
    _applyLooping(looping);
}

void VideoComponent::dispose()
{
    if (m_disposed)
        return;
    // Set before _release, so states and frames reported while the subclass shuts down are ignored
    // and a nested dispose returns at once.
    m_disposed = true;
    _release();
    if (m_frame.isValid()) {
        m_frame = VideoFrame();
        // Emitted directly, since _setFrame does nothing once disposed.
        emit frameChanged(m_frame); // a surface showing this component goes black
    }
    _finishWaits();
}

void VideoComponent::_setState(const VideoState &state)
{
    if (m_disposed || state == m_state)
        return;
    m_state = state;
    // Three changes in one loop turn queue one notification; its listeners read the latest state.
    if (!m_notifyPending) {
        m_notifyPending = true;
        QMetaObject::invokeMethod(this, &VideoComponent::_emitChanged, Qt::QueuedConnection);
    }
    if (m_state.isInitialized || m_state.error)
        _finishWaits();
}

void VideoComponent::_fail(const QString &reason)
{
    if (m_disposed || m_state.error)
        return;
    // Redacted before it is logged or stored, so the state and the waiting callers get the same
    // cleaned text.
    const QString text = PlayerLog::redact(reason.trimmed().isEmpty() ? u"The video could not be played."_s : reason);
    // A failure before the video is ready is the initialising caller's to report.
    if (m_state.isInitialized)
        PlayerLog::error(u"Video playback failed: "_s + text);
    VideoState next = m_state;
    next.error = text;
    next.isPlaying = false;
    next.isBuffering = false;
    _setState(next);
}

void VideoComponent::_setFrame(const VideoFrame &frame)
{
    if (m_disposed)
        return;
    m_frame = frame;
    emit frameChanged(m_frame);
}

void VideoComponent::_finishWaits()
{
    using Outcome = InitialisationWait::Outcome;
    // Iterates over a copy, because finish removes the wait from m_waits.
    const std::vector<InitialisationWait *> waits = m_waits;
    for (InitialisationWait *wait : waits) {
        // Disposal outranks the state: a wait still open at that point ends as Disposed. When no
        // case applies, the wait stays open.
        if (m_disposed)
            wait->finish(Outcome::Disposed, QString());
        else if (m_state.isInitialized)
            wait->finish(Outcome::Ready, QString());
        else if (m_state.error)
            wait->finish(Outcome::Failed, *m_state.error);
    }
}

void VideoComponent::_emitChanged()
{
    // Cleared before emitting, so a change made by a listener queues another notification.
    m_notifyPending = false;
    // dispose may have run after this call was queued.
    if (!m_disposed)
        emit changed();
}
