#pragma once
// The current value of a video component: everything the player reads of it. A component
// replaces its state as playback goes on and tells its listeners through VideoComponent::changed.

#include <QSize>
#include <QString>

#include <chrono>
#include <optional>

struct VideoState {
    // The source is open and its first picture decoded (or, without a picture, the media loaded).
    // Stays true once set, also after a later playback error.
    bool isInitialized = false;
    // Playing (not paused, not ended, not failed). Buffering while playing counts as playing.
    bool isPlaying = false;
    // Waiting for data before it can go on.
    bool isBuffering = false;
    // Playback reached the end (never while looping). A seek before the end or play clears it.
    bool isCompleted = false;
    bool isLooping = false;
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0}; // 0 while unknown
    QSize size;                            // of the decoded picture; empty until the first frame
    double volume = 1.0;                   // 0..1
    double playbackSpeed = 1.0;
    // Why the media cannot be played, readable and free of address queries; empty while fine.
    std::optional<QString> error;

    // Width / height of the picture; 0 while no picture size is known.
    double aspectRatio() const
    {
        return size.isValid() && !size.isEmpty() ? double(size.width()) / double(size.height()) : 0.0;
    }

    bool operator==(const VideoState &other) const = default;
};
