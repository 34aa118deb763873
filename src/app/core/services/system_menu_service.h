#pragma once
// SystemMenuService: the app's end of the host's menu channel "com.vqgroup.player/system_menu".
// A static service, never instantiated.
//
//   method            argument                               effect
//   "setLanguage"     {"code": c} (or {"language": c} when   onLanguageSelected(c): the root's
//                     "code" is missing or null) or a text   language change (neither trimmed
//                                                            nor checked)
//   "showAbout"       none                                   showAboutDialog(context)
//   "checkForUpdates" none                                   showUpdateDialog(context)
//   "openSettings",
//   "showSettings"    none                                   showSettingsDialog(context)
//
// The context is navigatorKey.currentContext(); before the application frame exists the dialog
// commands do nothing, and before the root has filled the hook "setLanguage" does nothing. Nothing
// is queued for later. Other methods and malformed arguments are ignored.

#include "core/services/navigator_key.h"
#include "engine_codec.h"

#include <QString>

#include <functional>

class QWidget;

class SystemMenuService {
public:
    SystemMenuService() = delete;

    static const QString channelName; // "com.vqgroup.player/system_menu"

    // The application frame's handle; the app root attaches its frame.
    static NavigatorKey navigatorKey;
    // The language hook: takes a language code. Filled by the app root, never cleared.
    static std::function<void(const QString &)> onLanguageSelected;

    // Installs the channel's receiver, once per process.
    static void initialize();
    static bool isInitialized();

    // The three dialogs of the menu commands, opened above `context` without waiting for them.
    // Defined beside the dialogs, in presentation/views/about/system_menu_dialogs.cpp.
    static void showAboutDialog(QWidget *context);
    static void showUpdateDialog(QWidget *context);
    static void showSettingsDialog(QWidget *context);

    // The receiver: what one incoming call does.
    static void handleMethodCall(const engine::MethodCall &call);
};
