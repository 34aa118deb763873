/*
 * Lays out the desktop window's top bar and turns clicks on it into signals. _build creates the
 * widgets once; texts, visibility and sizes come later from _apply, which runs when new facts
 * arrive or when a resize crosses a width threshold. _apply compares the facts and the two width
 * flags with those it last applied and returns early if nothing changed. The account menu is built
 * anew from the current facts at each opening, and its choices come back as strings that
 * _onMenuChoice maps to signals.
 */
#include "presentation/widgets/command_bar.h"

#include "core/localization/app_localizations.h"
#include "core/navigation/app_destination.h"
#include "core/navigation/workspace_mode_rules.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/account_menu.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/global_search_field.h"
#include "presentation/widgets/wallet_pill.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

using namespace Qt::StringLiterals;

namespace {

// Starts with no width; _apply sets the real one through setGap. Separate spacers are used because
// the row's own spacing is 0 and the gaps differ from one another.
QSpacerItem *gap()
{
    return new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

// changeSize does not make the layout recalculate by itself, so the row has to be invalidated
// after this; _apply does that at its end.
void setGap(QSpacerItem *item, int width)
{
    if (item->sizeHint().width() != width)
        item->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

} // namespace

CommandBar::CommandBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"desktop_command_bar"_s);
    setMinimumHeight(54);
    // With an ignored horizontal policy the contents' preferred width does not hold the
    // surrounding layout wide; the bar takes the width it is given.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The selector names the object because QLabel is a QFrame too: a plain QFrame rule would also
    // paint the labels inside the bar.
    setStyleSheet(u"QFrame#desktop_command_bar { background: %1; }"_s.arg(AppColors::css(AppColors::background)));
    _build();
}

QString CommandBar::sectionTitle(int selectedIndex)
{
    // The index is checked by converting it back. When the destination found carries a different
    // index, the number has no section of its own and the app's name is shown instead.
    const AppDestination destination = AppDestination::fromIndex(selectedIndex);
    if (destination.navigationIndex() == selectedIndex)
        return AppLocalizations::text(destination.titleKey());
    return AppLocalizations::text(u"app_title");
}

// Runs once, from the constructor, before any facts are known. Texts that depend on the language
// are left out here, and the wallet's click handler reads m_facts at the time of the click, so it
// need not be connected again when the facts change.
void CommandBar::_build()
{
    m_row = new QHBoxLayout(this);
    m_row->setSpacing(0);

    // 1. The title block: only the section title gives way when room runs short.
    m_titleBlock = new QWidget(this);
    m_titleBlock->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *title = new QHBoxLayout(m_titleBlock);
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(8);
    title->addWidget(decorativeGlyph(m_titleBlock, u"terminal", 16, AppColors::textMuted));
    m_appTitle = new QLabel(m_titleBlock);
    m_appTitle->setTextFormat(Qt::PlainText);
    title->addWidget(m_appTitle);
    m_separator = new QLabel(u"/"_s, m_titleBlock);
    m_separator->setTextFormat(Qt::PlainText);
    accessibility::hideFromScreenReaders(m_separator);
    title->addWidget(m_separator);
    m_sectionTitle = new ElidingLabel(m_titleBlock);
    m_sectionTitle->setObjectName(u"desktop_command_bar_section_title"_s);
    m_sectionTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    accessibility::markAsHeading(m_sectionTitle);
    title->addWidget(m_sectionTitle, 1);
    // The title block, the search field and the spacer have ignored widths, so the stretch factors
    // share out the free room. Search and spacer are never visible together, and a hidden one
    // takes no share: of 600 free pixels the title gets about 300 beside the search field (3 to 3)
    // or 450 beside the spacer (3 to 1).
    m_row->addWidget(m_titleBlock, 3);

    // 2. Gap, 3. search field or spacer, 4. gap.
    m_gapAfterTitle = gap();
    m_row->addItem(m_gapAfterTitle);
    m_search = new GlobalSearchField(
        GlobalSearchField::Look::Desktop, u"desktop_global_search_field"_s, u"desktop_search_clear_btn"_s, this);
    m_search->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_row->addWidget(m_search, 3);
    m_spacer = new QWidget(this);
    m_spacer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_row->addWidget(m_spacer, 1);
    m_gapAfterSearch = gap();
    m_row->addItem(m_gapAfterSearch);

    // 5. Wallet pill and its gap.
    m_wallet = new WalletPill(u"desktop_command_bar_wallet_pill"_s, this);
    m_row->addWidget(m_wallet);
    m_gapAfterWallet = gap();
    m_row->addItem(m_gapAfterWallet);

    // 6. Language toggle and its gap.
    m_language = new QPushButton(this);
    m_language->setObjectName(u"desktop_lang_toggle_btn"_s);
    m_language->setAutoDefault(false);
    m_language->setCursor(Qt::PointingHandCursor);
    m_language->setIcon(MaterialIcons::icon(u"translate", AppColors::highlight));
    m_language->setIconSize(QSize(16, 16));
    m_row->addWidget(m_language);
    m_gapAfterLanguage = gap();
    m_row->addItem(m_gapAfterLanguage);

    // 7. Account menu button.
    m_account = new AccountMenuButton(this);
    m_account->setObjectName(u"desktop_profile_menu_btn"_s);
    m_row->addWidget(m_account);

    connect(m_wallet, &QPushButton::clicked, this, [this] { emit destinationSelected(m_facts.walletDestination()); });
    connect(m_language, &QPushButton::clicked, this, &CommandBar::toggleLocale);
    connect(m_account, &QAbstractButton::clicked, this, &CommandBar::_openAccountMenu);
}

void CommandBar::setFacts(const ScaffoldFacts &facts)
{
    m_facts = facts;
    _apply();
}

void CommandBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const bool isShort = width() < shortBelow;
    const bool compact = width() < compactBelow;
    // Dragging the window edge sends many resize events; the contents are updated only when one of
    // the two flags flips.
    if (isShort != m_short || compact != m_compact) {
        m_short = isShort;
        m_compact = compact;
        _apply();
    }
}

// With `force` the contents and the styles are set even if nothing seems to have changed.
void CommandBar::_apply(bool force)
{
    // This snapshot decides whether anything is redone. A new input that affects the bar must be
    // part of the facts or of Applied, or its change goes unnoticed until something else differs.
    const Applied next{m_facts, m_short, m_compact};
    if (!force && m_applied == next)
        return;
    m_applied = next;
    const ScaffoldFacts &f = m_facts;
    const AppTheme &theme = AppTheme::current();
    const AppLocalizations texts = AppLocalizations::current();

    const int side = m_compact ? 12 : 20;
    m_row->setContentsMargins(side, 0, side, 0);
    // In the compact layout the title yields room to the search field: 600 free pixels are split
    // about 240 to 360 (2 to 3).
    m_row->setStretchFactor(m_titleBlock, m_compact ? 2 : 3);
    setGap(m_gapAfterTitle, m_compact ? 10 : 16);
    setGap(m_gapAfterSearch, m_compact ? 8 : 12);

    // Faces and colours follow the language's theme: set again only when the language changed.
    if (force || m_styledLanguage != f.languageCode) {
        m_styledLanguage = f.languageCode;
        m_appTitle->setFont(theme.labelFont(12, 500));
        m_appTitle->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
        m_separator->setFont(theme.labelFont(12, 500));
        m_separator->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::outline)));
        m_sectionTitle->setFont(theme.labelFont(13, 800));
        m_sectionTitle->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
        // The focus border is one pixel thicker and the padding one pixel smaller, so border and
        // padding still add up to 7 vertically and 13 horizontally and the button does not change
        // size when focused.
        m_language->setStyleSheet(
            u"QPushButton { %1 padding: 6px 12px; border-radius: 10px; border: 1px solid %2; }"
            "QPushButton:focus { border: 2px solid %3; padding: 5px 11px; }"_s.arg(cssFont(theme.labelFont(12, 700)),
                AppColors::css(AppColors::withOpacity(AppColors::white, 0.14)), AppColors::css(AppColors::highlight)));
    }

    // Title block.
    m_appTitle->setText(texts.translate(u"app_title"));
    m_appTitle->setVisible(!m_short);
    m_separator->setVisible(!m_short);
    m_sectionTitle->setText(sectionTitle(f.selectedIndex));

    // Search field or spacer.
    m_search->setVisible(f.showsSearch);
    m_spacer->setVisible(!f.showsSearch);
    m_search->setTexts(texts.translate(u"search_placeholder"), texts.translate(u"clear_search"));

    // Wallet pill.
    const bool wallet = f.showsWallet();
    m_wallet->setVisible(wallet);
    // A spacer item stays in the row when its neighbour is hidden, so it is set to 0 here;
    // otherwise the gap of 8 would remain beside the missing pill.
    setGap(m_gapAfterWallet, wallet ? 8 : 0);
    if (wallet) {
        const QString amount = f.walletAmount();
        // For an amount of 12 the short bar shows "$12", the wider one puts the wallet's name and
        // a dot before it. The second text carries the name at both widths.
        const QString walletName = texts.translate(u"wallet");
        m_wallet->setPill(m_short ? QString(u"$"_s + amount) : QString(walletName + u" · $"_s + amount),
            walletName + u" $"_s + amount);
    }

    // Language toggle.
    m_language->setText(f.isAr ? u"EN"_s : u"عربي"_s);
    m_language->setToolTip(texts.translate(u"switch_language"));
    m_language->setAccessibleName(texts.translate(u"switch_language"));
    setGap(m_gapAfterLanguage, 8);

    // Account menu button.
    m_account->setVisible(f.signedIn());
    m_account->setToolTip(texts.translate(u"account_menu"));
    m_account->setAccessibleName(texts.translate(u"account_menu"));
    m_account->setAccount(f.name, f.avatarLetter(), modeRules::modeColor(f.mode, true), m_compact);
    // Makes the row take up the gap widths changed above, which the spacers do not announce
    // themselves.
    m_row->invalidate();
}

void CommandBar::_openAccountMenu()
{
    if (!m_facts.signedIn())
        return;
    const AppLocalizations texts = AppLocalizations::current();
    const ScaffoldFacts &f = m_facts;
    const QColor red = hexColor::hexFF4D6D;
    QList<AccountMenuEntry> entries;
    const QStringList targets = modeRules::userMenuSwitchTargets(f.roles, f.mode);
    // The mode travels inside the entry's value after the prefix "switch:", and _onMenuChoice cuts
    // it out again. Prefix and cut length must be changed together.
    for (const QString &mode : targets) {
        const QColor color = modeRules::switchTargetColor(mode);
        entries << AccountMenuEntry{u"switch:"_s + mode, modeRules::switchTargetLabel(mode, texts),
            modeRules::switchTargetIcon(mode), color, color, 600, u"desktop_menu_switch_mode_"_s + mode};
    }
    // Added only after switch entries, so the menu does not begin with an empty entry when there
    // is no other mode to offer.
    if (!targets.isEmpty())
        entries << AccountMenuEntry{};
    const QColor plain = AppColors::textSecondary;
    const QColor label = AppColors::textPrimary;
    entries << AccountMenuEntry{u"account"_s, texts.translate(u"nav_account_security"), MaterialGlyph{u"key"_s, true},
        plain, label, 400, u"desktop_menu_account"_s};
    // The same test as for the pill, so menu and bar agree on whether there is a wallet; just the
    // label depends on the mode.
    if (f.showsWallet()) {
        entries << AccountMenuEntry{u"wallet"_s,
            texts.translate(f.mode == WorkspaceMode::instructor ? u"nav_inst_earnings" : u"nav_wallet"),
            MaterialGlyph{u"account_balance_wallet"_s, true}, plain, label, 400, u"desktop_menu_wallet"_s};
    }
    entries << AccountMenuEntry{u"language"_s, f.isAr ? u"English (EN)"_s : u"العربية (AR)"_s,
        MaterialGlyph{u"translate"_s, false}, plain, label, 400, u"desktop_menu_language"_s};
    entries << AccountMenuEntry{u"settings"_s, texts.translate(u"preferences"), MaterialGlyph{u"settings"_s, true},
        plain, label, 400, u"desktop_menu_settings"_s};
    entries << AccountMenuEntry{u"support"_s, texts.translate(u"nav_support"), MaterialGlyph{u"support_agent"_s, true},
        plain, label, 400, u"desktop_menu_support"_s};
    entries << AccountMenuEntry{};
    entries << AccountMenuEntry{u"signout"_s, texts.translate(u"logout"), MaterialGlyph{u"logout"_s, false}, red, red,
        700, u"desktop_menu_signout"_s};

    // A menu left from an earlier click is closed before m_menu is replaced, while it can still be
    // reached through that member.
    if (m_menu)
        m_menu->close();
    m_menu = new AccountMenu(entries, this);
    connect(m_menu, &AccountMenu::chosen, this, &CommandBar::_onMenuChoice);
    // The anchor lies 42 pixels below the button's top, at its leading edge. For a button 120 wide
    // at (900, 10) on screen that is (900, 52), or (1020, 52) in a right-to-left layout.
    const QPoint anchor = m_account->mapToGlobal(QPoint(isRightToLeft() ? m_account->width() : 0, 42));
    const QWidget *frame = window();
    // The window's rectangle is passed in screen coordinates, the same system as the anchor.
    m_menu->popupAt(anchor, QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()));
}

// The strings compared here must match the values given to the entries in _openAccountMenu; an
// unknown value does nothing.
void CommandBar::_onMenuChoice(const QString &value)
{
    // "switch:" is seven characters long, so "switch:abc" emits "abc".
    if (value.startsWith(u"switch:"))
        emit switchRole(value.mid(7));
    else if (value == u"account")
        emit destinationSelected(AppDestination(AppDestination::account).navigationIndex());
    else if (value == u"wallet")
        emit destinationSelected(m_facts.walletDestination());
    else if (value == u"language")
        emit toggleLocale();
    else if (value == u"settings")
        emit openPreferences();
    else if (value == u"support")
        emit destinationSelected(4);
    else if (value == u"signout")
        emit signOut();
}
