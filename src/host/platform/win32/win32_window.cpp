/*
 * Creates a top-level window and turns its messages into calls on a C++ object. Create passes the
 * object's own pointer to CreateWindowExW, WindowProcedure stores it with the window at
 * WM_NCCREATE, and later messages reach the virtual HandleMessage through it. Closing comes in
 * from two sides, from Destroy or from Windows as WM_DESTROY, and both end in Destroy. A count of
 * living objects decides when the shared window class is unregistered.
 */
#include "win32_window.h"

#include <dwmapi.h>

namespace host {

namespace {

constexpr const wchar_t windowClassName[] = L"DESKTOP_RUNNER_WIN32_WINDOW";
constexpr int iconResource = 101;
constexpr DWORD immersiveDarkModeAttribute = 20;
constexpr const wchar_t personalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t lightThemeValue[] = L"AppsUseLightTheme";

// Counts Win32Window objects, not open windows: the constructor raises it and the destructor
// lowers it, whether or not Create ever ran.
int g_activeWindowCount = 0;

// Gives null when the module has no such export, so callers test the result before calling it. The
// step through a plain function pointer avoids compiler warnings about casting between unlike
// function types.
template <typename Function>
Function loadFunction(HMODULE module, const char *name)
{
    FARPROC address = GetProcAddress(module, name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// Registers the window class at its first use and unregisters it on request; lives as long as the
// process.
class WindowClassRegistrar {
public:
    static WindowClassRegistrar &instance()
    {
        static WindowClassRegistrar registrar;
        return registrar;
    }

    const wchar_t *windowClass()
    {
        if (!registered_) {
            WNDCLASSW windowClass{};
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpfnWndProc = Win32Window::WindowProcedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(iconResource));
            windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            windowClass.lpszClassName = windowClassName;
            RegisterClassW(&windowClass);
            registered_ = true;
        }
        return windowClassName;
    }

    // Clearing the flag makes the next windowClass() call register the class again, so a window
    // can still be created after the last one went.
    void unregisterWindowClass()
    {
        UnregisterClassW(windowClassName, nullptr);
        registered_ = false;
    }

private:
    bool registered_ = false;
};

// Lets the caption and frame scale with the DPI, where the system offers it.
void enableNonClientDpiScaling(HWND window)
{
    // User32 is looked up at run time because older Windows versions lack this export; a direct
    // import would keep the program from starting there.
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI *)(HWND);
    if (auto enable = loadFunction<EnableNonClientDpiScalingFunction>(user32, "EnableNonClientDpiScaling"))
        enable(window);
    FreeLibrary(user32);
}

} // namespace

// Asks Shcore for the monitor's own DPI first. Where the library or its export is absent, or the
// call fails, it falls back to the DPI of the whole screen, and to 96 if that gives nothing
// usable.
unsigned MonitorDpi(HMONITOR monitor)
{
    HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    if (shcore) {
        using GetDpiForMonitorFunction = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
        const auto getDpi = loadFunction<GetDpiForMonitorFunction>(shcore, "GetDpiForMonitor");
        UINT dpiX = 0;
        UINT dpiY = 0;
        const bool known = getDpi && SUCCEEDED(getDpi(monitor, 0 /* effective DPI */, &dpiX, &dpiY));
        FreeLibrary(shcore);
        if (known)
            return dpiX;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? unsigned(dpi) : 96u;
}

void ApplyTitleBarTheme(HWND window)
{
    DWORD light = 0;
    DWORD size = sizeof light;
    // RRF_RT_REG_DWORD makes a value of another type fail like a missing one, so `light` is used
    // only after a real number was read.
    const LONG status =
        RegGetValueW(HKEY_CURRENT_USER, personalizeKey, lightThemeValue, RRF_RT_REG_DWORD, nullptr, &light, &size);
    if (status != ERROR_SUCCESS)
        return;
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &dark, sizeof dark);
}

Win32Window::Win32Window()
{
    ++g_activeWindowCount;
}

Win32Window::~Win32Window()
{
    // The count falls before Destroy, which compares it with zero; in the other order the last
    // object would leave the class registered. The derived part is already gone here, so the
    // OnDestroy that Destroy calls is the empty one of this class.
    --g_activeWindowCount;
    Destroy();
}

bool Win32Window::Create(const std::wstring &title, const Point &origin, const Size &size)
{
    // A second Create replaces the earlier window. This object is still counted, so the class
    // stays registered throughout.
    Destroy();
    const wchar_t *windowClass = WindowClassRegistrar::instance().windowClass();

    const POINT target{LONG(origin.x), LONG(origin.y)};
    const HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    // At 144 DPI the scale is 1.5, so a width of 1280 becomes 1920 pixels and an origin of 10
    // becomes 15; fractions are cut off.
    const double scale = MonitorDpi(monitor) / 96.0;

    // handle_ is set during this call, by WM_NCCREATE, so messages sent before it returns already
    // find the object.
    HWND window = CreateWindowExW(0, windowClass, title.c_str(), WS_OVERLAPPEDWINDOW, int(origin.x * scale),
        int(origin.y * scale), int(size.width * scale), int(size.height * scale), nullptr, nullptr,
        GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplyTitleBarTheme(window);
    return OnCreate();
}

bool Win32Window::Show(int showCommand)
{
    return ShowWindow(handle_, showCommand) != FALSE;
}

void Win32Window::Destroy()
{
    // DestroyWindow sends WM_DESTROY before it returns, and that handler calls Destroy again.
    // OnDestroy therefore runs twice for one window when closing starts here, and an override must
    // bear repeated calls.
    OnDestroy();
    if (handle_) {
        DestroyWindow(handle_);
        handle_ = nullptr;
    }
    if (g_activeWindowCount == 0)
        WindowClassRegistrar::instance().unregisterWindowClass();
}

void Win32Window::SetContent(HWND content)
{
    content_ = content;
    // The content has to be a child first: only then does MoveWindow read its position relative to
    // this window's client area.
    SetParent(content, handle_);
    const RECT frame = GetClientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(content_);
}

RECT Win32Window::GetClientArea() const
{
    RECT frame{};
    GetClientRect(handle_, &frame);
    return frame;
}

Win32Window *Win32Window::GetThisFromHandle(HWND window) noexcept
{
    return reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // The object pointer arrives only with this message. Messages before it find no stored pointer
    // and take the default handling at the end.
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        auto *that = static_cast<Win32Window *>(creation->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(that));
        enableNonClientDpiScaling(window);
        that->handle_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (Win32Window *that = GetThisFromHandle(window))
        return that->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Window::Quit(int code)
{
    if (quit_)
        quit_(code);
    else
        PostQuitMessage(code);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // Windows is already destroying the window, so the handle is cleared first; otherwise
        // Destroy would call DestroyWindow on it again.
        handle_ = nullptr;
        Destroy();
        if (quitOnClose_)
            Quit(0);
        return 0;
    case WM_DPICHANGED: {
        // Windows supplies a rectangle already scaled for the new DPI. Taking it over changes the
        // window's size, and the resulting WM_SIZE refits the content.
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
            suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (content_) {
            const RECT frame = GetClientArea();
            MoveWindow(content_, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (content_)
            SetFocus(content_);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(handle_, message, wparam, lparam);
    }
}

bool Win32Window::OnCreate()
{
    return true;
}

void Win32Window::OnDestroy()
{
}

} // namespace host
