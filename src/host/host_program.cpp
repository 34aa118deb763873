/*
 * Drives a platform object from the single-instance lock to the process exit code, and words the
 * message for a failed start-up. The lock is settled before anything else is set up, so a second
 * start leaves without creating a window.
 */
#include "host_program.h"

#include "host_text.h"

namespace host {

int runHost(HostPlatform &platform)
{
    const SingleInstanceState instance = platform.acquireSingleInstance();
    if (instance == SingleInstanceState::AlreadyRunning) {
        platform.raiseRunningInstance();
        platform.releaseSingleInstance();
        return exitNormal;
    }

    platform.attachConsole();
    platform.initializeCom();

    engine::EngineProject project;
    project.dataFolder = "data";
    project.entrypointArguments = CommandLineArgumentsUtf8(platform.commandLine());

    const WindowGeometry geometry = initialWindowGeometry(platform.primaryWorkArea(), platform.primaryMonitorDpi());
    std::unique_ptr<HostMainWindow> window = platform.createMainWindow(std::move(project));
    // The null test comes first, so Create is called only on a window that exists.
    if (!window || !window->Create(u"Orvana", geometry)) {
        // COM stays initialised and the lock is left for the system to release with the process.
        window.reset();
        return exitWindowFailed;
    }
    window->SetQuitOnClose(true);
    const int loopCode = platform.runMessageLoop();

    platform.uninitializeCom();
    // In the Unavailable state no lock was taken, so there is none to give up.
    if (instance == SingleInstanceState::Acquired)
        platform.releaseSingleInstance();
    window.reset();
    // Loop codes other than exitStartupFailed are reported as a normal end.
    return loopCode == exitStartupFailed ? exitStartupFailed : exitNormal;
}

std::u16string startupFailureText(const std::string &reasonUtf8)
{
    std::u16string text = u"Orvana could not start.";
    const std::u16string reason = fromUtf8(reasonUtf8);
    if (!reason.empty())
        text += u"\n\n" + reason;
    return text;
}

} // namespace host
