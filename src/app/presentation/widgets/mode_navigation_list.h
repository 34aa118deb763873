#pragma once

#include "core/navigation/workspace_mode_rules.h"
#include "presentation/widgets/nav_item_button.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

// The navigation list of a workspace mode, as the sidebar (Look::Sidebar) and the drawer
// (Look::Drawer) show it: one or two groups, each a category header followed by its items; a gap
// of 14 between the groups. Items are keyed "<keyPrefix><navigation index>".
//
// setList() rebuilds the items only when the groups or the language changed; a new selection only
// re-marks the items, so the focus and the scroll position stay where they are.
class ModeNavigationList : public QWidget {
    Q_OBJECT
public:
    ModeNavigationList(NavItemButton::Look look, QString keyPrefix, QWidget *parent = nullptr);

    void setList(const QList<NavigationGroup> &groups, const QString &languageCode, int selectedIndex);

    QList<NavItemButton *> items() const;
    // How many times the items were made (tests read it to see that nothing was rebuilt).
    int buildCount() const { return m_buildCount; }

signals:
    void destinationChosen(int navigationIndex);

private:
    void _rebuild();
    void _markSelection();

    NavItemButton::Look m_look;
    QString m_keyPrefix;
    QVBoxLayout *m_column = nullptr;
    QList<QPointer<NavItemButton>> m_items;
    QList<NavigationGroup> m_groups;
    QString m_languageCode;
    int m_selectedIndex = -1;
    int m_buildCount = 0;
};
