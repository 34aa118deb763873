#pragma once
// ScaffoldInput: what the navigation gate hands the adaptive scaffold on every change. The scaffold
// keeps no navigation state of its own: it shows these values and reports every user action
// through the callbacks. Handing it equal values again changes nothing on screen.

#include "data/models/user_model.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class SearchController;

struct ScaffoldInput {
    // The current navigation index (an AppDestination's navigation index).
    int selectedIndex = 0;
    // The signed-in user; null for a guest.
    std::shared_ptr<const UserModel> user;
    // The workspace mode the gate resolved ("guest", "student", "instructor", ...).
    QString workspaceMode;

    // Asks the gate to go to a navigation index (the gate applies its guest rule and role gates).
    std::function<void(int index)> onDestinationSelected;
    // Asks the gate to switch to a workspace mode.
    std::function<void(const QString &mode)> onSwitchRole;
    std::function<void()> onSignOut;
    std::function<void()> onSignInClick;
    std::function<void()> onToggleLocale;
    // Reports the search text the user typed (the gate hands it to the catalogue pages).
    std::function<void(const QString &text)> onSearchChanged;
    // Opens the Preferences dialog above `context` (the account menu's "Preferences" item). Empty:
    // the scaffold opens it through SystemMenuService::showSettingsDialog, as the menu commands do.
    std::function<void(QWidget *context)> onOpenPreferences;

    // The gate's search text holder; lives as long as the gate.
    SearchController *searchController = nullptr;
};
