#pragma once
// The host's native menu: its table, its command ids and what each command does. Plain C++; the
// platform windows build their menu from nativeMenuBar() and hand every command id to
// dispatchMenuCommand, then carry out the outcome.
//
//   "&File"      "E&xit\tAlt+F4"               1001  the window is destroyed, the program ends
//   "&Settings"  "&Language" ▸ LanguageMenuItems 1100, 1101  radio mark; "setLanguage" {"code": c}
//                ---
//                "&Preferences...\tCtrl+,"     1004  "openSettings"
//   "&Help"      "Check for &Updates..."       1002  "checkForUpdates"
//                ---
//                "&About VE Darovudo"          1003  "showAbout"
//
// The hints after "\t" are text only: there is no accelerator table. Without the menu channel the
// update and about commands show a message box instead, the others send nothing; the language
// radio mark moves either way.

#include "engine_codec.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum MenuCommand : int {
    exitCommand = 1001,
    checkForUpdatesCommand = 1002,
    aboutCommand = 1003,
    preferencesCommand = 1004,
};

struct LanguageMenuItem {
    int commandId;
    std::u16string_view label;
    std::string_view code;
};

// One item per interface language, in menu order.
inline constexpr std::array<LanguageMenuItem, 2> LanguageMenuItems{{
    {1100, u"&English\t(ENG)", "en"},
    {1101, u"العربية\t(AR)", "ar"},
}};

struct MenuItemDefinition {
    enum class Kind { Command, Separator, Submenu };
    Kind kind = Kind::Command;
    std::u16string label;
    int commandId = 0;                       // Command
    bool checked = false;                    // Command: carries the radio mark at creation
    std::vector<MenuItemDefinition> submenu; // Submenu
};

struct MenuDefinition {
    std::u16string title;
    std::vector<MenuItemDefinition> items;
};

// The menus of the bar, in order: "&File", "&Settings", "&Help".
std::vector<MenuDefinition> nativeMenuBar();

struct MenuCommandOutcome {
    enum class Action {
        NotAMenuCommand,      // not one of ours: the message goes on to the engine, then the base window
        Exit,                 // destroy the window and end the program
        SendSystemMenu,       // send `method` with `argument` on the menu channel
        ShowUpdateMessageBox, // the menu channel is missing
        ShowAboutMessageBox,  // the menu channel is missing
        Nothing,              // handled, nothing to do
    };
    Action action = Action::NotAMenuCommand;
    std::string method;
    engine::ChannelValue argument;
    int checkLanguageCommand = 0; // not 0: move the language radio mark to this item
};

MenuCommandOutcome dispatchMenuCommand(int commandId, bool systemMenuChannelOpen);

// The two message boxes of a missing menu channel.
struct MessageBoxText {
    std::u16string caption;
    std::u16string text;
};
MessageBoxText updateMessageBox();
MessageBoxText aboutMessageBox();

} // namespace host
