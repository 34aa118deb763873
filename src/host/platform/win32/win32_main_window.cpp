/*
 * Builds the host window's menu and app view, and turns menu commands and dropped files into
 * channel messages. OnCreate makes the menu, the view and the channels in that order, then
 * registers its callbacks and starts the engine; the window stays hidden until a frame has been
 * drawn. HandleMessage routes commands and drops to their handlers and leaves the rest to the base
 * window. The channels send through the engine, so teardown closes them before it.
 */
#include "win32_main_window.h"

#include "host_program.h"

#include "host_menu.h"
#include "host_text.h"

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace host {

namespace {

// The wide-character interface uses 16-bit units, as char16_t does.
std::wstring wide(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

// Builds one popup and calls itself for submenus. languageMenu is an output: it receives the
// submenu's handle, which is needed later to move the radio mark, and stays unchanged when the
// items have no submenu.
HMENU buildMenu(const std::vector<MenuItemDefinition> &items, HMENU &languageMenu)
{
    HMENU menu = CreatePopupMenu();
    for (const MenuItemDefinition &item : items) {
        switch (item.kind) {
        case MenuItemDefinition::Kind::Separator:
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            break;
        case MenuItemDefinition::Kind::Submenu: {
            HMENU submenu = buildMenu(item.submenu, languageMenu);
            languageMenu = submenu; // the only submenu is the language menu
            // With MF_POPUP the id argument carries the submenu's handle. AppendMenuW copies the
            // label, so the temporary string may end with the statement.
            AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), wide(item.label).c_str());
            break;
        }
        case MenuItemDefinition::Kind::Command:
            AppendMenuW(
                menu, MF_STRING | (item.checked ? MF_CHECKED : 0), UINT_PTR(item.commandId), wide(item.label).c_str());
            break;
        }
    }
    return menu;
}

} // namespace

MainWindow::MainWindow(engine::EngineProject project, EngineFactory engineFactory)
    : project_(std::move(project)), engineFactory_(std::move(engineFactory))
{
}

MainWindow::~MainWindow()
{
    // Same order as in OnDestroy; after that has run, these resets do nothing.
    systemMenuChannel_.reset();
    fileDropChannel_.reset();
    viewController_.reset();
}

void MainWindow::_buildMenu()
{
    menuBar_ = CreateMenu();
    for (const MenuDefinition &definition : nativeMenuBar()) {
        HMENU menu = buildMenu(definition.items, languageMenu_);
        AppendMenuW(menuBar_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(menu), wide(definition.title).c_str());
    }
    // The language items carry a radio mark, the first one at the start.
    CheckMenuRadioItem(languageMenu_, UINT(LanguageMenuItems.front().commandId),
        UINT(LanguageMenuItems.back().commandId), UINT(LanguageMenuItems.front().commandId), MF_BYCOMMAND);
    SetMenu(GetHandle(), menuBar_);
    DrawMenuBar(GetHandle());
}

bool MainWindow::OnCreate()
{
    if (!Win32Window::OnCreate())
        return false;
    // The menu bar takes height from the client area, so it is attached before that area is
    // measured for the view.
    _buildMenu();

    const RECT frame = GetClientArea();
    // A missing factory, a null engine and a null view all end in the same failure below.
    viewController_ = engineFactory_ ? engineFactory_(project_) : nullptr;
    HWND view = viewController_ ? static_cast<HWND>(viewController_->createView(
                                      GetHandle(), frame.right - frame.left, frame.bottom - frame.top))
                                : nullptr;
    if (!view) {
        std::fputs("Failed to create view controller.\n", stderr);
        viewController_.reset();
        return false;
    }
    // The video component registers itself inside the app during its start-up.
    SetContent(view);

    HostEngine *controller = viewController_.get();
    // The engine is looked up at each send rather than captured, so a message sent when it is gone
    // is dropped.
    const HostChannel::Sender sender = [this](const std::string &channel, engine::Bytes message) {
        if (viewController_)
            viewController_->sendMessage(channel, std::move(message));
    };
    systemMenuChannel_.emplace(systemMenuChannelName, sender);
    fileDropChannel_.emplace(fileDropChannelName, sender);
    DragAcceptFiles(GetHandle(), TRUE);

    // Registered before run so that the first frame cannot be missed. The frame requested after
    // run gives this callback something to follow even though the window is still hidden.
    controller->runAfterNextFrame([this] { Show(SW_SHOWMAXIMIZED); });
    // A failed start-up leaves the window hidden: the user is told why, and the program ends
    // (giving up its single-instance lock) instead of running on unseen.
    controller->setStartupFailureHandler([this](const std::string &reason) {
        // The box has no owner because the main window is still hidden.
        MessageBoxW(nullptr, wide(startupFailureText(reason)).c_str(), wide(startupFailureCaption).c_str(),
            MB_OK | MB_ICONERROR);
        Quit(exitStartupFailed);
    });
    controller->run();
    controller->scheduleFrame();
    return true;
}

void MainWindow::OnDestroy()
{
    // The handle may already be gone when this runs again; the resets below can be repeated too.
    if (GetHandle())
        DragAcceptFiles(GetHandle(), FALSE);
    fileDropChannel_.reset();
    systemMenuChannel_.reset();
    viewController_.reset();
    Win32Window::OnDestroy();
}

bool MainWindow::_handleMenuCommand(int commandId)
{
    using Action = MenuCommandOutcome::Action;
    // The dispatcher is told whether the channel is open and only describes the outcome; the
    // effects happen here. A checkLanguageCommand of 0 leaves the radio mark alone, otherwise the
    // mark moves to that id and the rest of the language range is cleared.
    const MenuCommandOutcome outcome = dispatchMenuCommand(commandId, systemMenuChannel_.has_value());
    if (outcome.checkLanguageCommand != 0 && languageMenu_) {
        CheckMenuRadioItem(languageMenu_, UINT(LanguageMenuItems.front().commandId),
            UINT(LanguageMenuItems.back().commandId), UINT(outcome.checkLanguageCommand), MF_BYCOMMAND);
    }
    switch (outcome.action) {
    case Action::NotAMenuCommand:
        // False lets HandleMessage pass the command on to the base window.
        return false;
    case Action::Exit:
        Destroy();
        // Ends the message loop with code 0, whatever the quit-on-close setting is.
        PostQuitMessage(0);
        return true;
    case Action::SendSystemMenu:
        if (systemMenuChannel_)
            systemMenuChannel_->invokeMethod(outcome.method, outcome.argument);
        return true;
    case Action::ShowUpdateMessageBox:
    case Action::ShowAboutMessageBox: {
        const MessageBoxText text =
            outcome.action == Action::ShowUpdateMessageBox ? updateMessageBox() : aboutMessageBox();
        MessageBoxW(GetHandle(), wide(text.text).c_str(), wide(text.caption).c_str(), MB_OK | MB_ICONINFORMATION);
        return true;
    }
    case Action::Nothing:
        return true;
    }
    return true;
}

void MainWindow::_handleDroppedFiles(HDROP drop)
{
    std::vector<std::u16string> items;
    // The index 0xFFFFFFFF asks for the number of dropped items instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0)
            continue;
        // The reported length leaves out the terminating null, which the call still writes:
        // C:\a.txt has 8 units, so the buffer gets 9 and is cut back to 8 afterwards. An item
        // whose name cannot be read is skipped and the others go on.
        std::wstring buffer(std::size_t(length) + 1, L'\0');
        if (DragQueryFileW(drop, i, buffer.data(), length + 1) == 0)
            continue;
        buffer.resize(length);
        items.emplace_back(buffer.begin(), buffer.end());
    }
    // Frees the drop's memory, so it comes after the last query; the items are copies and remain
    // usable.
    DragFinish(drop);
    const std::vector<std::string> paths = collectDroppedPaths(items);
    // If no path is left after collecting, no message is sent.
    if (fileDropChannel_ && !paths.empty())
        fileDropChannel_->sendDroppedPaths(paths);
}

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DROPFILES:
        _handleDroppedFiles(reinterpret_cast<HDROP>(wparam));
        return 0;
    case WM_COMMAND:
        // The low word of wparam is the command id; the high word tells where the command came
        // from and is not needed here.
        if (_handleMenuCommand(int(LOWORD(wparam))))
            return 0;
        break;
    default:
        break;
    }
    // The view is a window of its own and receives its messages directly; the top-level ones that
    // remain are the base window's.
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

} // namespace host
