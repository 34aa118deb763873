#pragma once

#include "presentation/widgets/scaffold_facts.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <optional>

class AvatarBadge;
class ElidingLabel;
class FlowLayout;
class ModeNavigationList;
class QLabel;
class QPushButton;
class QVariantAnimation;
class QVBoxLayout;

// The drawer of the narrow frame: a dark panel that slides in from the start edge over a scrim,
// with the user's identity and mode switches (or the guest header), the language row, the
// navigation list of the mode and, with a user, the sign-out row.
//
// Choosing an item, a switch, sign-in or sign-out closes the drawer first and then reports the
// choice; the language button reports without closing. Escape or a click on the scrim closes it.
// The drawer keeps the focus while it is open (Tab cycles inside the panel).
class NavigationDrawer : public QWidget {
    Q_OBJECT
public:
    explicit NavigationDrawer(QWidget *parent = nullptr);

    void setFacts(const ScaffoldFacts &facts);

    void open();
    // Closes the drawer (animated); isOpen() is false at once.
    void close();
    // Closes it at once, without animation (the frame changed).
    void dismiss();
    bool isOpen() const { return m_open; }

    QFrame *panel() const { return m_panel; }
    ModeNavigationList *navigationList() const { return m_list; }
    // The panel's width for the drawer's width.
    static int panelWidthFor(int width);

signals:
    void destinationSelected(int navigationIndex);
    void switchRole(const QString &mode);
    void signIn();
    void signOut();
    void toggleLocale();
    void openedChanged(bool open);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _rebuildHeader();
    void _applyTexts();
    void _place();
    // Closes, then runs `report` (which may replace the drawer's contents).
    void _closeThen(const std::function<void()> &report);

    ScaffoldFacts m_facts;
    std::optional<ScaffoldFacts> m_applied;

    QFrame *m_panel = nullptr;
    QWidget *m_header = nullptr;
    QVBoxLayout *m_headerColumn = nullptr;
    QFrame *m_languageRow = nullptr;
    QLabel *m_languageText = nullptr;
    QPushButton *m_languageButton = nullptr;
    ModeNavigationList *m_list = nullptr;
    QFrame *m_signOutRow = nullptr;
    QPushButton *m_signOut = nullptr;

    bool m_open = false;
    qreal m_progress = 0.0; // 0 closed, 1 open
    QVariantAnimation *m_animation = nullptr;
    QPointer<QWidget> m_focusBefore;
};
