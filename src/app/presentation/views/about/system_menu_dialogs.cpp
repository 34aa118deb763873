// The dialogs behind the menu commands: the bodies of SystemMenuService's three openers. They live
// here, beside the dialogs, because the service sits below the presentation layer; each opens its
// dialog above `context` and returns at once.

#include "core/services/system_menu_service.h"
#include "presentation/views/about/about_dialog.h"
#include "presentation/views/about/settings_preferences_dialog.h"
#include "presentation/views/about/update_checker_dialog.h"

void SystemMenuService::showAboutDialog(QWidget *context)
{
    AboutDialog::openAbove(context);
}

void SystemMenuService::showUpdateDialog(QWidget *context)
{
    UpdateCheckerDialog::openAbove(context);
}

void SystemMenuService::showSettingsDialog(QWidget *context)
{
    // The language hook is read when a chip is tapped: the root may fill it after the dialog opened.
    SettingsPreferencesDialog::openAbove(context, [](const QString &code) {
        if (const auto hook = SystemMenuService::onLanguageSelected)
            hook(code);
    });
}
