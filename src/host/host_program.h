#pragma once
// The host program's run, written once over a small platform interface (Windows API on Windows,
// Qt elsewhere). Plain C++.
//
//   1. take the single-instance lock; when another instance runs, raise its window and end (0)
//   2. attach to the parent's console; initialise COM
//   3. the engine project: the app's folder "data" and the arguments in UTF-8
//   4. the window's geometry from the primary work area and its DPI
//   5. create the main window titled "Orvana" (hidden until the app's first frame); failure ends (1)
//   6. run the message loop until the window is closed, or until the app's start-up failed (the
//      window told the user why and ended the loop with exitStartupFailed)
//   7. uninitialise COM, release the lock; end (0, or 2 after a failed start-up)

#include "engine_project.h"
#include "host_geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum ExitCode : int {
    exitNormal = 0,       // a normal end, or another instance is already running
    exitWindowFailed = 1, // the main window (or the app's view) could not be created
    exitStartupFailed = 2, // the app's start-up failed (the user was told why)
};

// The message box of a failed start-up (English, as the host's other fallback message boxes).
inline constexpr std::u16string_view startupFailureCaption = u"Orvana";
// "Orvana could not start." and, on the next lines, the reason (UTF-8 in, UTF-16 out).
std::u16string startupFailureText(const std::string &reasonUtf8);

enum class SingleInstanceState {
    Acquired,       // this is the first instance
    AlreadyRunning, // another instance holds the lock
    Unavailable,    // no lock could be made: run on without the guard
};

class HostMainWindow {
public:
    virtual ~HostMainWindow() = default;
    // Creates the window at a logical origin and size; false when the window or the app's view
    // cannot be made.
    virtual bool Create(const std::u16string &title, const WindowGeometry &geometry) = 0;
    // Whether closing the window ends the message loop.
    virtual void SetQuitOnClose(bool quitOnClose) = 0;
};

class HostPlatform {
public:
    virtual ~HostPlatform() = default;

    virtual SingleInstanceState acquireSingleInstance() = 0;
    // Brings the running instance's window to the front; nothing else of this start reaches it.
    virtual void raiseRunningInstance() = 0;
    // Gives the lock up (and closes it), whoever owns it.
    virtual void releaseSingleInstance() = 0;

    virtual void attachConsole() = 0;
    virtual void initializeCom() = 0;
    virtual void uninitializeCom() = 0;

    // The command line split into arguments, the program path first; none when it cannot be split.
    virtual std::optional<std::vector<std::u16string>> commandLine() = 0;
    virtual WorkArea primaryWorkArea() = 0;
    virtual unsigned primaryMonitorDpi() = 0;

    virtual std::unique_ptr<HostMainWindow> createMainWindow(engine::EngineProject project) = 0;
    // Runs until the loop is ended; gives the code it was ended with (0 when the window closed).
    virtual int runMessageLoop() = 0;
};

int runHost(HostPlatform &platform);

} // namespace host
