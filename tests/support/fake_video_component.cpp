/*
 * Stands in for a video player by changing state instead of decoding. Each change copies state(),
 * edits the copy and hands it to _setState, so fields not mentioned keep their values. The
 * overridden hooks log commands, and _open schedules the outcome chosen at construction; the test
 * moves playback along through the public drivers.
 */
#include "support/fake_video_component.h"

#include <QTimer>

namespace testsupport {

FakeVideoComponent::FakeVideoComponent(VideoSource source, Behaviour behaviour, QString failure, QObject *parent)
    : VideoComponent(std::move(source), parent), m_behaviour(behaviour), m_failure(std::move(failure))
{
}

FakeVideoComponent::~FakeVideoComponent()
{
    // Done here because virtual calls made from the base destructor would no longer reach this
    // class's overrides.
    dispose();
}

VideoComponentFactory FakeVideoComponent::factory(Behaviour behaviour, FakeVideoComponent **lastMade)
{
    return [behaviour, lastMade](const VideoSource &source) -> std::unique_ptr<VideoComponent> {
        auto made = std::make_unique<FakeVideoComponent>(source, behaviour);
        // A borrowed pointer: the caller of the factory owns the component, and the pointer
        // dangles once that is destroyed.
        if (lastMade)
            *lastMade = made.get();
        return made;
    };
}

void FakeVideoComponent::setReadyValues(std::chrono::milliseconds duration, QSize size)
{
    m_readyDuration = duration;
    m_readySize = size;
}

void FakeVideoComponent::setPosition(std::chrono::milliseconds position)
{
    VideoState next = state();
    next.position = position;
    _setState(next);
}

void FakeVideoComponent::setDuration(std::chrono::milliseconds duration)
{
    VideoState next = state();
    next.duration = duration;
    _setState(next);
}

void FakeVideoComponent::setBuffering(bool buffering)
{
    VideoState next = state();
    next.isBuffering = buffering;
    _setState(next);
}

void FakeVideoComponent::reachEnd()
{
    VideoState next = state();
    next.position = next.duration;
    // A looping video never completes: at 60 s of 60 s it keeps its playing flag, while a video
    // that does not loop becomes completed and stops.
    next.isCompleted = !next.isLooping;
    next.isPlaying = next.isLooping && next.isPlaying;
    _setState(next);
}

void FakeVideoComponent::failPlayback(QString reason)
{
    _fail(reason);
}

void FakeVideoComponent::pushFrame(const QImage &image)
{
    _setFrame(VideoFrame::fromImage(image));
    VideoState next = state();
    next.size = image.size();
    _setState(next);
}

void FakeVideoComponent::_open()
{
    ++m_openCount;
    if (m_behaviour == NeverReady)
        return;
    // Even a delay of 0 reports after _open has returned. Having this as context drops the timer
    // if the component is destroyed; the check inside covers one disposed but still alive.
    QTimer::singleShot(m_outcomeDelay, this, [this] {
        if (isDisposed())
            return;
        if (m_behaviour == Fails) {
            _fail(m_failure);
            return;
        }
        VideoState next = state();
        next.isInitialized = true;
        next.duration = m_readyDuration;
        next.size = m_readySize;
        _setState(next);
    });
}

void FakeVideoComponent::_play()
{
    m_commands << QStringLiteral("play");
    // After a failure the command is logged but the state stays as it is.
    if (state().error)
        return;
    VideoState next = state();
    if (next.isCompleted)
        next.position = std::chrono::milliseconds(0); // playing from the end starts over
    next.isPlaying = true;
    next.isCompleted = false;
    _setState(next);
}

void FakeVideoComponent::_pause()
{
    m_commands << QStringLiteral("pause");
    VideoState next = state();
    next.isPlaying = false;
    _setState(next);
}

void FakeVideoComponent::_seekTo(std::chrono::milliseconds position)
{
    // Only logged: this hook leaves the position alone, so a test that wants it moved calls
    // setPosition().
    m_commands << QStringLiteral("seek %1").arg(position.count());
}

void FakeVideoComponent::_applyVolume(double volume)
{
    m_commands << QStringLiteral("volume %1").arg(volume);
}

void FakeVideoComponent::_applyPlaybackSpeed(double speed)
{
    m_commands << QStringLiteral("speed %1").arg(speed);
}

void FakeVideoComponent::_applyLooping(bool looping)
{
    m_commands << QStringLiteral("looping %1").arg(looping ? 1 : 0);
}

void FakeVideoComponent::_release()
{
    ++m_releaseCount;
}

} // namespace testsupport
