#pragma once
// Win32Window: the host's top-level window on the Windows API. It registers the window class
// "DESKTOP_RUNNER_WIN32_WINDOW", creates a DPI-scaled window (hidden until Show), routes its
// messages to an overridable handler, keeps one child window (the app's view) filling its client
// area, and follows the system's light or dark setting in its title bar.

#include <windows.h>

#include <functional>
#include <string>

namespace host {

class Win32Window {
public:
    struct Point {
        int x;
        int y;
    };
    struct Size {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();

    // Creates the window; origin and size in logical units (1/96 inch), scaled by the DPI of the
    // monitor nearest the origin. True when the window exists and OnCreate agreed.
    bool Create(const std::wstring &title, const Point &origin, const Size &size);
    bool Show(int showCommand);
    // Runs OnDestroy, destroys the window, and unregisters the class when no window object is left.
    void Destroy();
    void SetContent(HWND content);
    HWND GetHandle() const { return handle_; }
    void SetQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }
    // Called with 0 when a window with quit-on-close is destroyed (default: PostQuitMessage).
    void SetQuitHandler(std::function<void(int)> quit) { quit_ = std::move(quit); }
    RECT GetClientArea() const;

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

protected:
    // Ends the message loop with `code` (through the quit handler, else PostQuitMessage).
    void Quit(int code);
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool OnCreate();
    virtual void OnDestroy();

private:
    static Win32Window *GetThisFromHandle(HWND window) noexcept;

    bool quitOnClose_ = false;
    HWND handle_ = nullptr;
    HWND content_ = nullptr;
    std::function<void(int)> quit_;
};

// Sets the title bar of `window` dark when the user's apps use the dark theme ("AppsUseLightTheme"
// is 0), light otherwise; changes nothing when the setting cannot be read.
void ApplyTitleBarTheme(HWND window);

// The DPI of a monitor (96 when the system cannot tell).
unsigned MonitorDpi(HMONITOR monitor);

} // namespace host
