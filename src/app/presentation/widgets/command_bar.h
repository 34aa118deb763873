#pragma once

#include "presentation/widgets/account_menu.h"
#include "presentation/widgets/scaffold_facts.h"

#include <QFrame>
#include <QPointer>

class ElidingLabel;
class GlobalSearchField;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class WalletPill;

// The desktop command bar above the page: the title block (app title, "/" and the section title),
// the global search field (guests and students) or a spacer, the wallet pill (students and
// instructors), the language toggle and the account menu (signed-in users).
//
// The bar reads its own width: below 1180 it is short (no app title and no "/", the pill shows only
// the amount); below 1020 also compact (no name on the account button, smaller paddings and gaps).
class CommandBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int shortBelow = 1180;
    static constexpr int compactBelow = 1020;

    explicit CommandBar(QWidget *parent = nullptr);

    void setFacts(const ScaffoldFacts &facts);
    bool isShort() const { return m_short; }
    bool isCompact() const { return m_compact; }

    GlobalSearchField *searchField() const { return m_search; }
    // The open account menu, or null.
    AccountMenu *openMenu() const { return m_menu; }
    // The section title of a navigation index: the destination's title, or the app's title for an
    // index that names no destination.
    static QString sectionTitle(int selectedIndex);

signals:
    void destinationSelected(int navigationIndex);
    void switchRole(const QString &mode);
    void toggleLocale();
    void signOut();
    void openPreferences();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    void _apply(bool force = false);
    void _openAccountMenu();
    void _onMenuChoice(const QString &value);

    ScaffoldFacts m_facts;
    bool m_short = false;
    bool m_compact = false;
    // What was applied last: the facts and the two width flags.
    struct Applied {
        ScaffoldFacts facts;
        bool isShort = false;
        bool compact = false;
        bool operator==(const Applied &) const = default;
    };
    std::optional<Applied> m_applied;
    QString m_styledLanguage;

    QHBoxLayout *m_row = nullptr;
    QWidget *m_titleBlock = nullptr;
    QLabel *m_appTitle = nullptr;
    QLabel *m_separator = nullptr;
    ElidingLabel *m_sectionTitle = nullptr;
    QSpacerItem *m_gapAfterTitle = nullptr;
    GlobalSearchField *m_search = nullptr;
    QWidget *m_spacer = nullptr;
    QSpacerItem *m_gapAfterSearch = nullptr;
    WalletPill *m_wallet = nullptr;
    QSpacerItem *m_gapAfterWallet = nullptr;
    QPushButton *m_language = nullptr;
    QSpacerItem *m_gapAfterLanguage = nullptr;
    AccountMenuButton *m_account = nullptr;
    QPointer<AccountMenu> m_menu;
};
