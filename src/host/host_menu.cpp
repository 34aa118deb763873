/*
 * Describes the menu bar as plain data and translates a command id into an outcome, without
 * touching a window. The bar and the dispatcher both read LanguageMenuItems, so an entry added
 * there gets its menu item and its handling together. The other commands are written out in both
 * places and have to be kept in step by hand. The caller passes in whether the menu channel is
 * open, and that decides between a channel message and the fallback.
 */
#include "host_menu.h"

namespace host {

namespace {

MenuItemDefinition command(std::u16string label, int id, bool checked = false)
{
    MenuItemDefinition item;
    item.label = std::move(label);
    item.commandId = id;
    item.checked = checked;
    return item;
}

MenuItemDefinition separator()
{
    MenuItemDefinition item;
    item.kind = MenuItemDefinition::Kind::Separator;
    return item;
}

} // namespace

std::vector<MenuDefinition> nativeMenuBar()
{
    MenuItemDefinition language;
    language.kind = MenuItemDefinition::Kind::Submenu;
    language.label = u"&Language";
    // Only the first table entry starts with the mark, so the table's order also decides the
    // initial choice.
    for (std::size_t i = 0; i < LanguageMenuItems.size(); ++i)
        language.submenu.push_back(
            command(std::u16string(LanguageMenuItems[i].label), LanguageMenuItems[i].commandId, i == 0));

    return {
        {u"&File", {command(u"E&xit\tAlt+F4", exitCommand)}},
        {u"&Settings", {language, separator(), command(u"&Preferences...\tCtrl+,", preferencesCommand)}},
        {u"&Help",
            {command(u"Check for &Updates...", checkForUpdatesCommand), separator(),
                command(u"&About VE Darovudo", aboutCommand)}},
    };
}

MenuCommandOutcome dispatchMenuCommand(int commandId, bool systemMenuChannelOpen)
{
    using Action = MenuCommandOutcome::Action;
    MenuCommandOutcome outcome;
    // Sets the action and the method together, so a message outcome is not left without its method
    // name.
    const auto send = [&](std::string method) {
        outcome.action = Action::SendSystemMenu;
        outcome.method = std::move(method);
    };
    switch (commandId) {
    case exitCommand:
        outcome.action = Action::Exit;
        return outcome;
    case checkForUpdatesCommand:
        if (systemMenuChannelOpen)
            send("checkForUpdates");
        else
            outcome.action = Action::ShowUpdateMessageBox;
        return outcome;
    case aboutCommand:
        if (systemMenuChannelOpen)
            send("showAbout");
        else
            outcome.action = Action::ShowAboutMessageBox;
        return outcome;
    case preferencesCommand:
        if (systemMenuChannelOpen)
            send("openSettings");
        else
            outcome.action = Action::Nothing;
        return outcome;
    // Language ids live in a table, not in the enum, so they are looked up after the switch.
    default:
        break;
    }
    for (const LanguageMenuItem &item : LanguageMenuItems) {
        if (item.commandId != commandId)
            continue;
        // With the channel open, 1101 yields "setLanguage" with code "ar" and moves the mark to
        // 1101.
        outcome.checkLanguageCommand = commandId;
        if (systemMenuChannelOpen) {
            send("setLanguage");
            outcome.argument = engine::ChannelMap{{"code", std::string(item.code)}};
        } else {
            outcome.action = Action::Nothing;
        }
        return outcome;
    }
    // An unknown id leaves with the defaults: NotAMenuCommand and no mark to move.
    return outcome;
}

MessageBoxText updateMessageBox()
{
    return {u"Check for Updates", u"VE Darovudo is up to date.\nVersion 1.0.0 is the latest production release."};
}

MessageBoxText aboutMessageBox()
{
    return {u"About VE Darovudo",
        u"VE Darovudo Desktop\nVersion 1.0.0 (Build 2026.11)\n\nCopyright \u00A9 RO Roded. All rights reserved."};
}

} // namespace host
