#pragma once
// MainWindow: the host's one top-level window on Windows. When its window is created it starts
// the app engine with the project and embeds the engine's view as its content, builds the native
// menu bar, opens the two channels to the app and accepts dropped files; it shows itself maximised
// once the app has drawn its first frame. Menu commands and drops become channel messages.

#include "engine_project.h"
#include "host_channel.h"
#include "host_engine.h"
#include "win32_window.h"

#include <shellapi.h>

#include <functional>
#include <memory>
#include <optional>

namespace host {

class MainWindow : public Win32Window {
public:
    using EngineFactory = std::function<std::unique_ptr<HostEngine>(const engine::EngineProject &)>;

    MainWindow(engine::EngineProject project, EngineFactory engineFactory);
    ~MainWindow() override;

protected:
    bool OnCreate() override;
    void OnDestroy() override;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;

private:
    void _buildMenu();
    void _handleDroppedFiles(HDROP drop);
    // True when the command was one of the menu's.
    bool _handleMenuCommand(int commandId);

    engine::EngineProject project_;
    EngineFactory engineFactory_;
    std::unique_ptr<HostEngine> viewController_;
    std::optional<HostChannel> systemMenuChannel_;
    std::optional<HostChannel> fileDropChannel_;
    HMENU menuBar_ = nullptr;
    HMENU languageMenu_ = nullptr;
};

} // namespace host
