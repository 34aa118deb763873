#pragma once
// VideoComponent: the video playback component the lesson player and the course page's teaser
// drive. One component plays one source and is not reused; its owner creates a new one for the
// next source. MultimediaVideoComponent is the real one (Qt Multimedia); tests use a fake.
//
//   auto video = MultimediaVideoComponent::create(VideoSource::network(playlistUrl));
//   connect(video.get(), &VideoComponent::changed, this, [this] { ... video->state() ... });
//   co_await video->initialize(20s);     // throws VideoComponentError on failure or time-out
//   video->play();
//   surface->setComponent(video.get());  // VideoSurfaceWidget draws its pictures
//
// Notifications: `changed` is emitted from the event loop, at most once per loop turn however
// many fields changed, and never from inside a call to the component. `frameChanged` is emitted
// as each decoded picture arrives (on the component's thread), and once more with an invalid
// frame from inside dispose(). Commands (play, pause,
// seekTo, setVolume, setPlaybackSpeed, setLooping) return at once and never throw; what they
// change shows in state() at once where the component knows it (volume, speed, looping, a seek's
// target position, playing after play/pause) and later otherwise. Volume, speed and looping set
// before initialize apply when the source opens; play, pause and seekTo do nothing before
// initialize is called. After dispose() commands do nothing and nothing is emitted any more;
// deleting the component disposes it.

#include "core/platform/video_frame.h"
#include "core/platform/video_source.h"
#include "core/platform/video_state.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class VideoComponent;

// The failure of VideoComponent::initialize. Its text is readable and free of address queries.
class VideoComponentError : public std::runtime_error {
public:
    enum class Reason { Failed, TimedOut, Disposed };
    VideoComponentError(Reason reason, const QString &message);
    Reason reason() const { return m_reason; }
    QString message() const { return m_message; }

private:
    Reason m_reason;
    QString m_message;
};

// Creates the component for a source (the real one in the app, a fake in tests).
using VideoComponentFactory = std::function<std::unique_ptr<VideoComponent>(const VideoSource &)>;

class VideoComponent : public QObject {
    Q_OBJECT
public:
    ~VideoComponent() override;

    const VideoSource &source() const { return m_source; }
    const VideoState &state() const { return m_state; }
    // The latest decoded picture; invalid before the first one and after dispose.
    const VideoFrame &frame() const { return m_frame; }

    // Opens the source and completes when the first picture is decoded (for media without a
    // picture: when it is loaded), leaving the video paused on that picture. Throws
    // VideoComponentError: Failed with the reason when the media cannot be played, TimedOut when
    // `limit` passes first, Disposed when the component is disposed or deleted meanwhile. Called
    // again it completes at once when initialised, fails at once after a failure, and otherwise
    // waits for the same outcome. Resumes its caller from the event loop only.
    QCoro::Task<void> initialize(std::chrono::milliseconds limit);

    void play();
    void pause();
    // Moves to `position` (clamped to 0 and, when known, the duration).
    void seekTo(std::chrono::milliseconds position);
    // 0..1 (clamped).
    void setVolume(double volume);
    // Rate of playback; 1.0 is normal. Values not above 0 are ignored.
    void setPlaybackSpeed(double speed);
    void setLooping(bool looping);

    // Stops playback and releases the decoder and its connections. Final and idempotent; safe to
    // call from a slot connected to `changed`.
    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    // state() changed.
    void changed();
    // A new picture (invalid: no picture any more, after dispose).
    void frameChanged(const VideoFrame &frame);

protected:
    explicit VideoComponent(VideoSource source, QObject *parent = nullptr);

    // Called once by the first initialize: start opening the source.
    virtual void _open() = 0;
    virtual void _play() = 0;
    virtual void _pause() = 0;
    virtual void _seekTo(std::chrono::milliseconds position) = 0;
    virtual void _applyVolume(double volume) = 0;
    virtual void _applyPlaybackSpeed(double speed) = 0;
    virtual void _applyLooping(bool looping) = 0;
    // Called once by dispose: stop and release everything. The destructor of every subclass
    // calls dispose() first (a base destructor can no longer reach the subclass).
    virtual void _release() = 0;

    // Replaces the state (listeners are told on the next loop turn when it differs). Marking it
    // initialised or failed ends the waits of initialize.
    void _setState(const VideoState &state);
    // Records a failure (redacted) and stops playing; keeps the first failure.
    void _fail(const QString &reason);
    // Shows a newly decoded picture (ignored after dispose).
    void _setFrame(const VideoFrame &frame);

private:
    class InitialisationWait;
    void _finishWaits();
    void _emitChanged();

    VideoSource m_source;
    VideoState m_state;
    VideoFrame m_frame;
    bool m_opened = false;
    bool m_disposed = false;
    bool m_notifyPending = false;
    std::vector<InitialisationWait *> m_waits;
};
