/*
 * Builds three menus whose items start without text, then labels them in a separate pass that can
 * be repeated for another language. Dialog items look up where to open when they are triggered,
 * while language items hand their code to the callback given at construction. Choosing a language
 * does not relabel anything here by itself: retranslate() has to be called for that.
 */
#include "main/app_menu_bar.h"

#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/services/system_menu_service.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// The context is read at the moment of the click, so an item made before a navigator exists works
// once there is one.
void openAbove(void (*open)(QWidget *))
{
    if (QWidget *context = SystemMenuService::navigatorKey.currentContext())
        open(context);
}

// The key becomes the object name, which stays the same in every language; the text comes from
// retranslate(). The menu is the connection's context, so the handler ends with it.
QAction *addDialogItem(QMenu *menu, const QString &key, void (*open)(QWidget *))
{
    QAction *action = menu->addAction(QString());
    action->setObjectName(key);
    QObject::connect(action, &QAction::triggered, menu, [open] { openAbove(open); });
    return action;
}

} // namespace

AppMenuBar::AppMenuBar(QWidget *owner, std::function<void(const QString &)> selectLanguage) : QObject(owner)
{
    m_appMenu = new QMenu(owner);
    m_appMenu->setObjectName(u"app_menu_orvana"_s);
    m_appAbout = addDialogItem(m_appMenu, u"app_menu_orvana_about"_s, &SystemMenuService::showAboutDialog);
    m_appUpdates = addDialogItem(m_appMenu, u"app_menu_orvana_updates"_s, &SystemMenuService::showUpdateDialog);

    m_settingsMenu = new QMenu(owner);
    m_settingsMenu->setObjectName(u"app_menu_settings"_s);
    m_languageMenu = m_settingsMenu->addMenu(QString());
    m_languageMenu->setObjectName(u"app_menu_language"_s);
    for (const AppLanguage &language : AppLocalizations::languages()) {
        QAction *item = m_languageMenu->addAction(QString());
        item->setObjectName(u"app_menu_language_"_s + language.code);
        // A copy, because the handler runs long after the loop's reference is gone.
        const QString code = language.code;
        connect(item, &QAction::triggered, this, [selectLanguage, code] {
            if (selectLanguage)
                selectLanguage(code);
        });
        // Appended in the order of languages(), since retranslate() matches items to languages by
        // index.
        m_languageItems.append(item);
    }
    m_preferences = addDialogItem(m_settingsMenu, u"app_menu_preferences"_s, &SystemMenuService::showSettingsDialog);

    m_helpMenu = new QMenu(owner);
    m_helpMenu->setObjectName(u"app_menu_help"_s);
    m_helpUpdates = addDialogItem(m_helpMenu, u"app_menu_help_updates"_s, &SystemMenuService::showUpdateDialog);
    m_helpAbout = addDialogItem(m_helpMenu, u"app_menu_help_about"_s, &SystemMenuService::showAboutDialog);

    m_menus = {m_appMenu, m_settingsMenu, m_helpMenu};
    // Gives the items their first texts; the owner calls again with the language in force.
    retranslate(u"en"_s);
}

void AppMenuBar::retranslate(const QString &code)
{
    const bool arabic = AppLocalizations(QStringView(code)).isAr();
    // There are two sets of texts: any language that is not Arabic gets the English one.
    const auto pick = [arabic](
                          const QString &english, const QString &arabicText) { return arabic ? arabicText : english; };
    const QString about = pick(u"About Orvana"_s, u"حول Orvana"_s);
    const QString updates = pick(u"Check for Updates..."_s, u"التحقق من التحديثات..."_s);

    m_appMenu->setTitle(u"Orvana"_s);
    m_appAbout->setText(about);
    m_appUpdates->setText(updates);
    m_settingsMenu->setTitle(pick(u"Settings"_s, u"الإعدادات"_s));
    m_languageMenu->setTitle(pick(u"Language"_s, u"اللغة"_s));
    m_preferences->setText(pick(u"Preferences..."_s, u"التفضيلات..."_s));
    m_helpMenu->setTitle(pick(u"Help"_s, u"مساعدة"_s));
    m_helpUpdates->setText(updates);
    m_helpAbout->setText(about);

    const QList<AppLanguage> &languages = AppLocalizations::languages();
    for (qsizetype i = 0; i < languages.size() && i < m_languageItems.size(); ++i) {
        const AppLanguage &language = languages.at(i);
        // The tick depends on an exact match of codes: with "ar" as the code, only the item whose
        // language code is "ar" gets it, and the other labels are rewritten without one. A code
        // that is not in the list leaves no item ticked.
        m_languageItems.at(i)->setText(language.menuLabel() + (language.code == code ? u" ✓"_s : QString()));
    }
}
