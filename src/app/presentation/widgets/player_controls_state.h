#pragma once
// PlayerControlsState: everything the player controls (CustomVideoControls) show, handed to them
// by the player page after every notification of the player's view model and every change of its
// own layout flags. The controls keep no playback state of their own.
//
//   PlayerControlsState state;
//   state.readVideo(viewModel.controller());        // ready flag, position, duration, completion
//   state.errorMessage = viewModel.errorMessage;
//   state.isPlaying = viewModel.isPlaying;  ...     // the other view-model values, one to one
//   state.isFullscreen = m_isFullscreen;  ...       // the page's flags
//   controls->setState(state);
//
// The derived values below (ended, played and buffered fractions, percentages) are what the
// controls show; the seek bar and the lesson-completed card are driven by them.

#include "data/models/lesson_model.h"

#include <QString>

#include <chrono>
#include <optional>

class VideoComponent;

struct PlayerControlsState {
    // The view model's video controller: present and initialised. While false the controls show
    // the loading view (or the failure panel when errorMessage is set).
    bool videoReady = false;
    // The controller's current value (zero without one).
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};
    // The video component reports that playback reached the end.
    bool videoCompleted = false;

    // The view model's values.
    std::optional<QString> errorMessage; // reason of the last failed load, shown as it is
    double bufferProgress = 0.0;         // 0..1, the fraction of the lesson held by the stream proxy
    bool isPlaying = false;
    bool isEnded = false;
    bool isBuffering = false;
    bool isMuted = false;
    double volume = 1.0; // 0..1, kept while muted
    double playbackSpeed = 1.0;
    std::optional<LessonModel> currentLesson;
    std::optional<LessonModel> previousLesson; // none: there is no previous lesson
    std::optional<LessonModel> nextLesson;     // none: there is no next lesson

    // The page's values.
    bool isFullscreen = false;
    bool isDesktopSidebarVisible = false;
    // The page offers the course panel toggle (its wide layout only).
    bool offersDesktopSidebarToggle = false;

    // Fills videoReady, position, duration and videoCompleted from a controller (null: none).
    void readVideo(const VideoComponent *controller);

    bool hasPreviousLesson() const { return previousLesson.has_value(); }
    bool hasNextLesson() const { return nextLesson.has_value(); }

    // The lesson counts as ended: the view model says so, or (with a known duration) the component
    // reports completion, or playback stopped within half a second of the end.
    bool ended() const;
    // position / duration in whole milliseconds, within 0..1; 0 below a duration of 1 ms.
    double playedFraction() const;
    // The buffered fraction as shown: never behind the played part.
    double bufferedFraction() const;
    // bufferedFraction × 100, rounded: the "% loaded" of the buffering pill.
    int bufferedPercent() const;
    // bufferProgress × 100, rounded: the "Loading video... N%" of the loading view.
    int loadingPercent() const;
    // The fraction when it is above 0, else 0 (also for NaN).
    static double resolveBufferedFraction(double fraction);

    bool operator==(const PlayerControlsState &) const = default;
};
