/*
 * Builds every part of the sidebar once in the constructor and afterwards only updates it.
 * setFacts stores the new facts and _apply hands them to the child widgets, with the signed-in
 * state choosing between the guest card and the persona card with the footer. The facts last shown
 * are kept, so equal facts cause no work and texts and fonts are renewed only with the language.
 * Input travels the other way: signals of the children are passed on as the sidebar's own, and the
 * display changes only when new facts arrive.
 */
#include "presentation/widgets/desktop_sidebar.h"

#include "core/localization/app_localizations.h"
#include "core/navigation/workspace_mode_rules.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/brand_logo.h"
#include "presentation/widgets/guest_card.h"
#include "presentation/widgets/mode_navigation_list.h"
#include "presentation/widgets/persona_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DesktopSidebar::DesktopSidebar(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"desktop_sidebar"_s);
    setFixedWidth(sidebarWidth);
    // The selector names this object because a plain QFrame rule would also match the labels, the
    // scroll area and the footer inside, which are QFrames too.
    setStyleSheet(u"QFrame#desktop_sidebar { background: %1; }"_s.arg(AppColors::css(AppColors::dialogSurface)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 18, 16, 14);
    column->setSpacing(14);

    // 1. Brand header.
    auto *brand = new QHBoxLayout;
    brand->setSpacing(10);
    m_logo = new BrandLogo(38, this);
    brand->addWidget(m_logo);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle = new QLabel(this);
    m_subtitle->setTextFormat(Qt::PlainText);
    names->addWidget(m_title);
    names->addWidget(m_subtitle);
    brand->addLayout(names, 1);
    column->addLayout(brand);

    // 2. Guest card or persona card.
    m_guest = new GuestCard(this);
    column->addWidget(m_guest);
    m_persona = new PersonaCard(this);
    column->addWidget(m_persona);

    // 3. The navigation list.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"sidebar_nav_scroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself out of the Tab order, so that keyboard focus does not stop on
    // an empty frame around the list.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The holder follows the viewport's width. With the horizontal bar off, content wider than
    // that could not be reached by a scroll bar.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new ModeNavigationList(NavItemButton::Look::Sidebar, u"sidebar_nav_"_s);
    m_list->setObjectName(u"sidebar_nav_list"_s);
    auto *listHolder = new QWidget;
    auto *holderColumn = new QVBoxLayout(listHolder);
    holderColumn->setContentsMargins(0, 0, 4, 0);
    holderColumn->addWidget(m_list);
    // The stretch takes the spare height, so a short list stays at the top instead of being spread
    // over the viewport.
    holderColumn->addStretch(1);
    m_scroll->setWidget(listHolder);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which turns this flag on for the widget it receives. Left on, the
    // holder would paint its own background over the sidebar's.
    listHolder->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    // 4. Footer.
    m_footer = new QFrame(this);
    m_footer->setObjectName(u"sidebar_footer"_s);
    AppTheme::setVariant(m_footer, u"card"_s);
    auto *footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(10, 8, 10, 8);
    footer->setSpacing(2);
    m_signOut = new QToolButton(m_footer);
    m_signOut->setObjectName(u"sidebar_sign_out_btn"_s);
    m_signOut->setIcon(MaterialIcons::icon(u"logout", hexColor::hexFF4D6D));
    m_signOut->setIconSize(QSize(20, 20));
    m_signOut->setMinimumSize(36, 36);
    m_signOut->setCursor(Qt::PointingHandCursor);
    m_signOut->setFocusPolicy(Qt::StrongFocus);
    footer->addWidget(m_signOut, 0, Qt::AlignHCenter);
    m_studentNumber = new QLabel(m_footer);
    m_studentNumber->setTextFormat(Qt::PlainText);
    m_studentNumber->setAlignment(Qt::AlignCenter);
    footer->addWidget(m_studentNumber);
    column->addWidget(m_footer);

    connect(m_guest, &GuestCard::signIn, this, &DesktopSidebar::signIn);
    connect(m_persona, &PersonaCard::switchRole, this, &DesktopSidebar::switchRole);
    connect(m_list, &ModeNavigationList::destinationChosen, this, &DesktopSidebar::destinationSelected);
    connect(m_signOut, &QToolButton::clicked, this, &DesktopSidebar::signOut);
}

void DesktopSidebar::setFacts(const ScaffoldFacts &facts)
{
    m_facts = facts;
    _apply(false);
}

// Brings the widgets in line with m_facts. With `force` it skips the comparison and renews the
// language-dependent parts as well.
void DesktopSidebar::_apply(bool force)
{
    const ScaffoldFacts &f = m_facts;
    // m_applied is empty until the first run, and an empty optional never equals a value, so the
    // first facts always get through.
    if (!force && m_applied == f)
        return;
    // Has to be worked out before m_applied is overwritten on the next line, or the two codes
    // would always match. A change of the selected index alone leaves this false, and the texts
    // and fonts below are then skipped.
    const bool language = force || !m_applied || m_applied->languageCode != f.languageCode;
    m_applied = f;
    const AppTheme &theme = AppTheme::current();
    const AppLocalizations texts = AppLocalizations::current();

    if (language) {
        m_title->setText(texts.translate(u"app_title"));
        m_title->setFont(theme.headingFont(16, 800));
        m_subtitle->setText(texts.translate(u"native_client"));
        m_subtitle->setFont(theme.labelFont(10, 500));
        m_subtitle->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
        m_guest->applyTexts();
        m_signOut->setToolTip(texts.translate(u"sign_out_account"));
        m_signOut->setAccessibleName(texts.translate(u"sign_out_account"));
        m_studentNumber->setFont(theme.labelFont(10.5, 500));
        m_studentNumber->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    }

    m_guest->setVisible(!f.signedIn());
    m_persona->setVisible(f.signedIn());
    // Signed out, the persona card is only hidden and keeps its last values; the next signed-in
    // facts replace them.
    if (f.signedIn())
        m_persona->setPersona(f.name, f.mode, modeRules::sidebarPersonaModes(f.roles), f.languageCode);
    // Runs for any change of the facts, not just a new mode, since the language and the selected
    // index travel in the same call.
    m_list->setList(modeRules::navigationGroupsForMode(f.mode), f.languageCode, f.selectedIndex);
    m_footer->setVisible(f.signedIn());
    m_studentNumber->setText(f.studentNumber);
}
