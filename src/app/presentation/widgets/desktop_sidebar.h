#pragma once

#include "presentation/widgets/scaffold_facts.h"

#include <QFrame>
#include <optional>

class BrandLogo;
class GuestCard;
class ModeNavigationList;
class PersonaCard;
class QLabel;
class QScrollArea;
class QToolButton;

// The desktop sidebar, 270 wide: the brand header, the guest card or the persona card, the
// navigation list of the mode (scrolling, taking the remaining height) and, with a user, the
// footer with the sign-out button and the student number.
class DesktopSidebar : public QFrame {
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 270;

    explicit DesktopSidebar(QWidget *parent = nullptr);

    void setFacts(const ScaffoldFacts &facts);

    ModeNavigationList *navigationList() const { return m_list; }
    PersonaCard *personaCard() const { return m_persona; }
    GuestCard *guestCard() const { return m_guest; }
    QScrollArea *scrollArea() const { return m_scroll; }

signals:
    void destinationSelected(int navigationIndex);
    void switchRole(const QString &mode);
    void signIn();
    void signOut();

private:
    void _apply(bool force);

    ScaffoldFacts m_facts;
    std::optional<ScaffoldFacts> m_applied;

    BrandLogo *m_logo = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    GuestCard *m_guest = nullptr;
    PersonaCard *m_persona = nullptr;
    QScrollArea *m_scroll = nullptr;
    ModeNavigationList *m_list = nullptr;
    QFrame *m_footer = nullptr;
    QToolButton *m_signOut = nullptr;
    QLabel *m_studentNumber = nullptr;
};
