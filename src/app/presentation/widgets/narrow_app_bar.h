#pragma once

#include "presentation/widgets/scaffold_facts.h"

#include <QFrame>
#include <optional>

class BrandLogo;
class GlobalSearchField;
class QLabel;
class QPushButton;
class QToolButton;
class TagLabel;
class WalletPill;

// The app bar of the narrow frame: the drawer button, then the brand (logo, app title, tagline) or,
// while the narrow search is open, the search field; then the actions: the search button (guests
// and students), the sign-in button (guests), the wallet pill (students and instructors) and the
// mode badge (signed-in users). While the search is open there are no actions.
class NarrowAppBar : public QFrame {
    Q_OBJECT
public:
    explicit NarrowAppBar(QWidget *parent = nullptr);

    void setFacts(const ScaffoldFacts &facts, bool searchOpen);

    GlobalSearchField *searchField() const { return m_search; }
    QToolButton *drawerButton() const { return m_drawerButton; }

signals:
    void openDrawer();
    void openSearch();
    void signIn();
    void destinationSelected(int navigationIndex);

private:
    void _apply();

    struct Applied {
        ScaffoldFacts facts;
        bool searchOpen = false;
        bool operator==(const Applied &) const = default;
    };
    Applied m_next;
    std::optional<Applied> m_applied;

    QToolButton *m_drawerButton = nullptr;
    QWidget *m_brand = nullptr;
    BrandLogo *m_logo = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_tagline = nullptr;
    GlobalSearchField *m_search = nullptr;
    QToolButton *m_searchButton = nullptr;
    QPushButton *m_signIn = nullptr;
    WalletPill *m_wallet = nullptr;
    TagLabel *m_badge = nullptr;
};
