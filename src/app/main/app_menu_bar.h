#pragma once
// AppMenuBar: the app's own menu bar, in the root's language, declared to the engine so that a
// host with a menu bar can show it beside its own menus:
//
//   "Orvana"    About Orvana · Check for Updates...
//   "Settings"  Language ▸ (one item per interface language) · Preferences...
//   "Help"      Check for Updates... · About Orvana
//
// A language item reads "<native name> (<CODE>)", with " ✓" on the current language; choosing it
// selects that language, also when it is current. The dialog items open their dialog above the
// navigator's current context, or do nothing while there is none.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

class AppMenuBar : public QObject {
    Q_OBJECT
public:
    // The menus belong to `owner`. `selectLanguage` receives the code of a chosen language item.
    AppMenuBar(QWidget *owner, std::function<void(const QString &)> selectLanguage);

    // The three menus, in bar order.
    QList<QMenu *> menus() const { return m_menus; }
    // Relabels every menu and item for the language `code` and marks it as the current one.
    void retranslate(const QString &code);

private:
    QMenu *m_appMenu = nullptr;
    QMenu *m_settingsMenu = nullptr;
    QMenu *m_languageMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QList<QMenu *> m_menus;
    QAction *m_appAbout = nullptr;
    QAction *m_appUpdates = nullptr;
    QAction *m_preferences = nullptr;
    QAction *m_helpUpdates = nullptr;
    QAction *m_helpAbout = nullptr;
    QList<QAction *> m_languageItems; // in the order of the interface languages
};
