#pragma once
// PlayerControlsActions: where the player controls (CustomVideoControls) send the user's commands.
// The player page connects them once: the first group to the view model's operations of the same
// names, the second to the page itself. An empty function is a command nobody takes.
//
// A command may change the view model, which notifies, and the page may hand the controls a new
// state from inside the call: the controls are ready for that. The back command may close the
// page and so delete the controls; the controls touch nothing after calling it.

#include <chrono>
#include <functional>

struct PlayerControlsActions {
    // The view model.
    std::function<void()> togglePlayPause;
    std::function<void()> stop;
    std::function<void()> toggleMute;
    std::function<void()> seekForward;  // ten seconds on
    std::function<void()> seekBackward; // ten seconds back
    std::function<void(std::chrono::milliseconds position)> seekTo;
    std::function<void(double volume)> setVolume;
    std::function<void(double speed)> setPlaybackSpeed;
    std::function<void()> selectNextLesson;
    std::function<void()> selectPreviousLesson;
    std::function<void()> replayCurrentLesson;
    std::function<void()> retryCurrentLesson;

    // The page.
    std::function<void()> back; // closes the player page when the navigation stack lets it
    std::function<void()> toggleFullscreen;
    std::function<void()> openCreatorChat;      // shows the Chat tab as the current layout allows
    std::function<void()> toggleDesktopSidebar; // offered while the state's offersDesktopSidebarToggle
};
