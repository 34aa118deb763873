/*
 * Lays out the top bar of the narrow window and switches its parts on and off to suit the facts it
 * is given. The constructor makes every widget once; setFacts() stores the wanted state and
 * _apply() compares it with the state last shown, so repeated calls with equal facts cost little.
 * Presses are passed on as signals, and the bar does not change its own state on them: an open
 * search, for instance, appears when setFacts() is called with searchOpen set.
 */
#include "presentation/widgets/narrow_app_bar.h"

#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/navigation/workspace_mode_rules.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/brand_logo.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/global_search_field.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/wallet_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

NarrowAppBar::NarrowAppBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"mobile_app_bar"_s);
    setFixedHeight(60);
    // The object name keeps this style off the child labels, which are QFrames as well and would
    // each draw the bottom border.
    setStyleSheet(u"QFrame#mobile_app_bar { background: %1; border-bottom: 1px solid %2; }"_s.arg(
        AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(8);

    m_drawerButton = new QToolButton(this);
    m_drawerButton->setObjectName(u"mobile_drawer_open_btn"_s);
    m_drawerButton->setIcon(MaterialIcons::icon(u"menu", AppColors::white));
    m_drawerButton->setIconSize(QSize(24, 24));
    m_drawerButton->setFocusPolicy(Qt::StrongFocus);
    m_drawerButton->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_drawerButton);

    // Title: the brand, or the search field.
    m_brand = new QWidget(this);
    auto *brand = new QHBoxLayout(m_brand);
    brand->setContentsMargins(0, 0, 0, 0);
    brand->setSpacing(8);
    m_logo = new BrandLogo(30, m_brand);
    brand->addWidget(m_logo);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    m_title = new QLabel(m_brand);
    m_title->setTextFormat(Qt::PlainText);
    m_tagline = new QLabel(m_brand);
    m_tagline->setTextFormat(Qt::PlainText);
    names->addWidget(m_title);
    names->addWidget(m_tagline);
    brand->addLayout(names, 1);
    // With the width hint ignored, a long title or tagline cannot force the bar wider; the brand
    // takes whatever the buttons leave over.
    m_brand->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_brand, 1);
    m_search = new GlobalSearchField(
        GlobalSearchField::Look::Narrow, u"mobile_search_text_field"_s, u"mobile_search_close_btn"_s, this);
    m_search->setFixedHeight(38);
    // The field and the brand have the same stretch and are not shown together. A hidden widget
    // takes no room in the layout, so whichever is visible fills the middle of the bar.
    row->addWidget(m_search, 1);

    // Actions.
    m_searchButton = new QToolButton(this);
    m_searchButton->setObjectName(u"mobile_search_toggle_btn"_s);
    m_searchButton->setIcon(MaterialIcons::icon(u"search", hexColor::hex00D2FF));
    m_searchButton->setIconSize(QSize(22, 22));
    m_searchButton->setFocusPolicy(Qt::StrongFocus);
    m_searchButton->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_searchButton);
    m_signIn = new QPushButton(this);
    m_signIn->setObjectName(u"mobile_appbar_sign_in_btn"_s);
    m_signIn->setAutoDefault(false);
    m_signIn->setIcon(MaterialIcons::icon(u"login", AppColors::white));
    m_signIn->setIconSize(QSize(16, 16));
    m_signIn->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_signIn);
    m_wallet = new WalletPill(u"mobile_appbar_wallet_pill"_s, this);
    row->addWidget(m_wallet);
    m_badge = new TagLabel(this);
    m_badge->setObjectName(u"mobile_appbar_mode_badge"_s);
    row->addWidget(m_badge);

    connect(m_drawerButton, &QToolButton::clicked, this, &NarrowAppBar::openDrawer);
    connect(m_searchButton, &QToolButton::clicked, this, &NarrowAppBar::openSearch);
    connect(m_signIn, &QPushButton::clicked, this, &NarrowAppBar::signIn);
    // The destination is read from m_next at the moment of the click, so it follows the latest
    // facts without connecting again.
    connect(
        m_wallet, &QPushButton::clicked, this, [this] { emit destinationSelected(m_next.facts.walletDestination()); });
}

void NarrowAppBar::setFacts(const ScaffoldFacts &facts, bool searchOpen)
{
    // Both values are replaced together, so a caller has to pass the full state each time, not
    // just the part that changed.
    m_next = Applied{facts, searchOpen};
    _apply();
}

void NarrowAppBar::_apply()
{
    if (m_applied == m_next)
        return;
    // This must be worked out before m_applied is overwritten below, or the old and new language
    // would always be equal. It is also true on the first run, when nothing has been applied and
    // the texts are still empty.
    const bool language = !m_applied || m_applied->facts.languageCode != m_next.facts.languageCode;
    m_applied = m_next;
    const ScaffoldFacts &f = m_next.facts;
    const AppTheme &theme = AppTheme::current();
    const AppLocalizations texts = AppLocalizations::current();

    // Texts and the fonts chosen with them are set only here. A change of wallet amount or search
    // state skips this block and so avoids parsing the style sheet again.
    if (language) {
        const QString drawerLabel = lang::pick(f.isAr, u"Open navigation menu"_s, u"فتح قائمة التنقل"_s);
        m_drawerButton->setToolTip(drawerLabel);
        m_drawerButton->setAccessibleName(drawerLabel);
        m_title->setText(texts.translate(u"app_title"));
        m_title->setFont(theme.headingFont(15, 800));
        m_tagline->setText(texts.translate(u"app_tagline"));
        m_tagline->setFont(theme.labelFont(9.5, 500));
        m_tagline->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
        m_search->setTexts(texts.translate(u"mobile_search_tooltip"), texts.translate(u"clear_search"));
        m_searchButton->setToolTip(texts.translate(u"mobile_search_tooltip"));
        m_searchButton->setAccessibleName(texts.translate(u"mobile_search_tooltip"));
        m_signIn->setText(buttonText(texts.translate(u"sign_in_register")));
        // The focus style swaps padding for border so that the button keeps its size: 5 + 2 equals
        // the usual 7 vertically, and 10 + 2 equals the usual 12 horizontally.
        m_signIn->setStyleSheet(
            u"QPushButton { %1 background: %2; color: white; border: none; border-radius: 8px; padding: 7px 12px; }"
            "QPushButton:hover { background: %3; }"
            "QPushButton:focus { border: 2px solid %4; padding: 5px 10px; }"_s.arg(
                cssFont(theme.headingFont(12.5, 700)), AppColors::css(AppColors::primary),
                AppColors::css(AppColors::primary.lighter(112)), AppColors::css(AppColors::highlight)));
    }

    // An open search replaces the brand only when the facts also show search; otherwise the brand
    // stays, so the middle of the bar is not left empty.
    const bool searching = m_next.searchOpen && f.showsSearch;
    m_brand->setVisible(!searching);
    m_search->setVisible(searching);
    m_searchButton->setVisible(!m_next.searchOpen && f.showsSearch);
    // The sign-in button and the mode badge below test signedIn() in opposite ways, so they never
    // appear together, and an open search hides both to give the field room.
    m_signIn->setVisible(!m_next.searchOpen && !f.signedIn());
    const bool wallet = !m_next.searchOpen && f.showsWallet();
    m_wallet->setVisible(wallet);
    // The amount can change without the language, so the pill is filled outside the language
    // block, and only while it is shown. An amount of 12 gives "$12" on the pill, and the second
    // text puts the translated word for wallet before it.
    if (wallet) {
        const QString amount = f.walletAmount();
        m_wallet->setPill(u"$"_s + amount, texts.translate(u"wallet") + u": $"_s + amount);
    }
    m_badge->setVisible(!m_next.searchOpen && f.signedIn());
    // The mode has a badge only for a signed-in user. Colour and label are set on each applied
    // change, since the mode can switch while the language stays the same.
    if (f.signedIn()) {
        const QColor color = modeRules::modeColor(f.mode);
        m_badge->setTag(modeRules::modeBadgeLabel(f.mode, texts), TagLabel::Look{color, 0.18, 0.40, 10, 800, true});
    }
}
