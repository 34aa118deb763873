/*
 * Copies the video component's values into the state and derives from them what the seek bar and
 * the loading texts show. The derived values are computed anew at each call, so they follow a
 * changed field without any refresh.
 */
#include "presentation/widgets/player_controls_state.h"

#include "core/platform/video_component.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

void PlayerControlsState::readVideo(const VideoComponent *controller)
{
    const VideoState none;
    const VideoState &video = controller ? controller->state() : none;
    videoReady = controller && video.isInitialized;
    position = video.position;
    duration = video.duration;
    videoCompleted = video.isCompleted;
}

bool PlayerControlsState::ended() const
{
    if (isEnded)
        return true;
    if (duration <= 0ms)
        return false;
    // With a duration of 60000 ms, stopping at 59500 ms counts as ended and at 59499 ms does not;
    // while playing, the position alone never decides it.
    return videoCompleted || (!isPlaying && position >= duration - 500ms);
}

double PlayerControlsState::playedFraction() const
{
    if (duration < 1ms)
        return 0.0;
    return std::clamp(double(position.count()) / double(duration.count()), 0.0, 1.0);
}

double PlayerControlsState::bufferedFraction() const
{
    // A bufferProgress of 0.25 with 0.4 already played gives 0.4.
    return std::clamp(resolveBufferedFraction(bufferProgress), playedFraction(), 1.0);
}

int PlayerControlsState::bufferedPercent() const
{
    return int(std::lround(bufferedFraction() * 100.0));
}

int PlayerControlsState::loadingPercent() const
{
    return int(std::lround(std::min(resolveBufferedFraction(bufferProgress), 1.0) * 100.0));
}

double PlayerControlsState::resolveBufferedFraction(double fraction)
{
    return fraction > 0.0 ? fraction : 0.0;
}
