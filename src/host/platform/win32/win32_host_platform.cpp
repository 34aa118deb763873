/*
 * Supplies the program's run with its Windows services: the single-instance mutex, console, COM,
 * arguments, monitor data, main window and message loop. The mutex handle and the ownership flag
 * are the state shared by acquiring, releasing and destruction. The engine factory and quit
 * function given at construction are handed on to each main window, and a given run loop takes the
 * place of the built-in one.
 */
#include "win32_host_platform.h"

#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>

namespace host {

namespace {

constexpr const wchar_t singleInstanceMutexName[] = L"Local\\Orvana_Desktop_SingleInstance_Mutex";
constexpr const wchar_t windowClassName[] = L"DESKTOP_RUNNER_WIN32_WINDOW";
constexpr const wchar_t windowTitle[] = L"Orvana";

// The main window of the Windows host, seen by the program's run as a HostMainWindow.
class HostWindow : public HostMainWindow {
public:
    HostWindow(engine::EngineProject project, MainWindow::EngineFactory engineFactory, std::function<void(int)> quit)
        : window_(std::move(project), std::move(engineFactory))
    {
        // Set before Create, because creating the window already starts the engine, whose start-up
        // can fail and ask to quit.
        window_.SetQuitHandler(std::move(quit));
    }

    bool Create(const std::u16string &title, const WindowGeometry &geometry) override
    {
        return window_.Create(
            std::wstring(title.begin(), title.end()), {geometry.x, geometry.y}, {geometry.width, geometry.height});
    }
    void SetQuitOnClose(bool quitOnClose) override { window_.SetQuitOnClose(quitOnClose); }

private:
    MainWindow window_;
};

} // namespace

void OpenDebugConsole()
{
    // Fails when the process already has a console; the streams then stay as they are.
    if (!AllocConsole())
        return;
    FILE *stream = nullptr;
    if (freopen_s(&stream, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&stream, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

Win32HostPlatform::Win32HostPlatform(
    MainWindow::EngineFactory engineFactory, std::function<int()> runLoop, std::function<void(int)> quit)
    : engineFactory_(std::move(engineFactory)), runLoop_(std::move(runLoop)), quit_(std::move(quit))
{
}

Win32HostPlatform::~Win32HostPlatform()
{
    // Covers the case where releaseSingleInstance was not called; that method clears the handle,
    // so it is not closed twice.
    if (mutex_)
        CloseHandle(mutex_);
}

SingleInstanceState Win32HostPlatform::acquireSingleInstance()
{
    mutex_ = CreateMutexW(nullptr, TRUE, singleInstanceMutexName);
    if (!mutex_)
        return SingleInstanceState::Unavailable;
    // CreateMutexW also returns a valid handle when the name exists, and only the last error tells
    // the two cases apart, so it is read before any other call can change it. In that case this
    // process does not own the mutex, but keeps the handle until the release.
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return SingleInstanceState::AlreadyRunning;
    ownsMutex_ = true;
    return SingleInstanceState::Acquired;
}

void Win32HostPlatform::raiseRunningInstance()
{
    // Class and title must both match, so a main window created with another title is not found
    // and nothing is raised.
    HWND running = FindWindowW(windowClassName, windowTitle);
    if (!running)
        return;
    // SW_RESTORE is kept for a minimised window, since it would take a maximised one back to its
    // normal size.
    ShowWindow(running, IsIconic(running) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(running);
    BringWindowToTop(running);
}

void Win32HostPlatform::releaseSingleInstance()
{
    if (!mutex_)
        return;
    // Only the owning thread may release a mutex, so this has to run on the thread that acquired
    // it. The named object itself disappears when its last handle is closed.
    if (ownsMutex_)
        ReleaseMutex(mutex_);
    ownsMutex_ = false;
    CloseHandle(mutex_);
    mutex_ = nullptr;
}

void Win32HostPlatform::attachConsole()
{
    // Attaching fails when the parent has no console, as for a start from the desktop. A new
    // console is opened only under a debugger, so that an ordinary start shows none.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();
}

void Win32HostPlatform::initializeCom()
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)result; // a failure changes nothing for the host
}

void Win32HostPlatform::uninitializeCom()
{
    CoUninitialize();
}

std::optional<std::vector<std::u16string>> Win32HostPlatform::commandLine()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return std::nullopt;
    std::vector<std::u16string> result;
    for (int i = 0; i < count; ++i) {
        const std::wstring_view argument(arguments[i]);
        result.emplace_back(argument.begin(), argument.end());
    }
    // The array and its strings are one block, freed once the arguments have been copied.
    LocalFree(arguments);
    return result;
}

WorkArea Win32HostPlatform::primaryWorkArea()
{
    // The origin of the virtual screen lies on the primary monitor.
    const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info))
        return {0, 0, 1280, 720};
    // The work area leaves out the taskbar, and edges become a size: left 0, top 40, right 1920,
    // bottom 1080 gives {0, 40, 1920, 1040}.
    const RECT &area = info.rcWork;
    return {int(area.left), int(area.top), int(area.right - area.left), int(area.bottom - area.top)};
}

unsigned Win32HostPlatform::primaryMonitorDpi()
{
    return MonitorDpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

std::unique_ptr<HostMainWindow> Win32HostPlatform::createMainWindow(engine::EngineProject project)
{
    return std::make_unique<HostWindow>(std::move(project), engineFactory_, quit_);
}

int Win32HostPlatform::runMessageLoop()
{
    if (runLoop_)
        return runLoop_();
    MSG message;
    // GetMessageW returns 0 for WM_QUIT, whose wParam holds the code given to PostQuitMessage.
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam); // the code of the quit
}

} // namespace host
