#pragma once
// Win32HostPlatform: the host's platform layer on the Windows API: the named mutex
// "Local\Orvana_Desktop_SingleInstance_Mutex" (one instance per logon session) with the raise of the
// running window, the parent's console, COM, the command line and the primary monitor.

#include "host_program.h"
#include "win32_main_window.h"

#include <windows.h>

#include <functional>

namespace host {

class Win32HostPlatform : public HostPlatform {
public:
    // `runLoop` turns the message loop until the quit; `quit` ends it with a code.
    Win32HostPlatform(
        MainWindow::EngineFactory engineFactory, std::function<int()> runLoop, std::function<void(int)> quit);
    ~Win32HostPlatform() override;

    SingleInstanceState acquireSingleInstance() override;
    void raiseRunningInstance() override;
    void releaseSingleInstance() override;

    void attachConsole() override;
    void initializeCom() override;
    void uninitializeCom() override;

    std::optional<std::vector<std::u16string>> commandLine() override;
    WorkArea primaryWorkArea() override;
    unsigned primaryMonitorDpi() override;

    std::unique_ptr<HostMainWindow> createMainWindow(engine::EngineProject project) override;
    int runMessageLoop() override;

private:
    MainWindow::EngineFactory engineFactory_;
    std::function<int()> runLoop_;
    std::function<void(int)> quit_;
    HANDLE mutex_ = nullptr;
    bool ownsMutex_ = false;
};

// Opens a console of the process's own and points the standard streams at it.
void OpenDebugConsole();

} // namespace host
