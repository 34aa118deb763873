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
    if (!window || !window->Create(u"Orvana", geometry)) {
        // COM stays initialised and the lock is left for the system to release with the process.
        window.reset();
        return exitWindowFailed;
    }
    window->SetQuitOnClose(true);
    platform.runMessageLoop();

    platform.uninitializeCom();
    if (instance == SingleInstanceState::Acquired)
        platform.releaseSingleInstance();
    window.reset();
    return exitNormal;
}

} // namespace host
