/*
 * Builds the drawer's fixed parts once, then refreshes them from the facts and slides the panel in
 * and out. setFacts compares the new facts with those last applied, and rebuilds the header or the
 * texts only when something they show has changed. Two states run side by side: m_open flips at
 * once, while m_progress follows the animation and drives both the panel's position and the
 * darkness of the scrim. The widget therefore stays visible for a while after closing, until the
 * animation ends and hides it. Choices that leave the drawer pass through _closeThen, which closes
 * before it emits.
 */
#include "presentation/widgets/navigation_drawer.h"

#include "core/localization/app_localizations.h"
#include "core/navigation/workspace_mode_rules.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/avatar_badge.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/focus_regions.h"
#include "presentation/widgets/mode_navigation_list.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

constexpr int drawerWidth = 304;

// Style of the mode switch buttons. On focus the border grows from 1 to 2 and the padding shrinks
// by 1 on each side (1 + 6 = 2 + 5 and 1 + 10 = 2 + 9), so the button keeps its size and the
// layout does not jump.
QString outlinedButtonCss(const QColor &color, qreal borderOpacity, const QFont &font)
{
    return u"QPushButton { %1 color: %2; background: transparent; border: 1px solid %3; border-radius: 8px;"
           " padding: 6px 10px; text-align: left; }"
           "QPushButton:hover { background: %4; }"
           "QPushButton:focus { border: 2px solid %5; padding: 5px 9px; }"_s.arg(cssFont(font), AppColors::css(color),
               AppColors::css(AppColors::withOpacity(color, borderOpacity)),
               AppColors::css(AppColors::withOpacity(color, 0.10)), AppColors::css(AppColors::highlight));
}

} // namespace

NavigationDrawer::NavigationDrawer(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"mobile_drawer"_s);
    setFocusPolicy(Qt::NoFocus);
    hide();

    // The panel is in no layout of the drawer: _place sets its geometry, which lets it slide past
    // the edge.
    m_panel = new QFrame(this);
    m_panel->setObjectName(u"mobile_drawer_panel"_s);
    m_panel->setStyleSheet(u"QFrame#mobile_drawer_panel { background: %1; border: none; }"_s.arg(
        AppColors::css(AppColors::dialogSurface)));
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 1. Header.
    m_header = new QWidget(m_panel);
    m_headerColumn = new QVBoxLayout(m_header);
    m_headerColumn->setContentsMargins(16, 20, 16, 16);
    m_headerColumn->setSpacing(10);
    column->addWidget(m_header);
    column->addWidget(hairlineDivider(m_panel));

    // 2. Language row.
    m_languageRow = new QFrame(m_panel);
    m_languageRow->setObjectName(u"mobile_drawer_language_row"_s);
    m_languageRow->setStyleSheet(
        u"QFrame#mobile_drawer_language_row { background: %1; }"_s.arg(AppColors::css(AppColors::background)));
    auto *language = new QHBoxLayout(m_languageRow);
    language->setContentsMargins(16, 10, 16, 10);
    language->setSpacing(10);
    language->addWidget(decorativeGlyph(m_languageRow, u"translate", 20, hexColor::hex00D2FF));
    m_languageText = new QLabel(m_languageRow);
    m_languageText->setTextFormat(Qt::PlainText);
    language->addWidget(m_languageText, 1);
    m_languageButton = new QPushButton(m_languageRow);
    m_languageButton->setObjectName(u"mobile_drawer_lang_toggle_btn"_s);
    m_languageButton->setAutoDefault(false);
    m_languageButton->setCursor(Qt::PointingHandCursor);
    language->addWidget(m_languageButton);
    column->addWidget(m_languageRow);
    column->addWidget(hairlineDivider(m_panel));

    // 3. Navigation list.
    auto *scroll = new QScrollArea(m_panel);
    scroll->setObjectName(u"mobile_drawer_nav_scroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area itself is no focus stop; the keyboard goes straight to the controls.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(10, 12, 10, 12);
    m_list = new ModeNavigationList(NavItemButton::Look::Drawer, u"mobile_drawer_nav_"_s, holder);
    m_list->setObjectName(u"mobile_drawer_nav_list"_s);
    holderColumn->addWidget(m_list);
    holderColumn->addStretch(1);
    scroll->setWidget(holder);
    // The only part with a stretch: it takes the height left over, so the sign-out row stays at
    // the bottom and a long list scrolls instead of pushing it out.
    column->addWidget(scroll, 1);

    // 4. Sign-out row.
    m_signOutRow = new QFrame(m_panel);
    auto *signOutColumn = new QVBoxLayout(m_signOutRow);
    signOutColumn->setContentsMargins(0, 0, 0, 0);
    signOutColumn->setSpacing(0);
    // The divider belongs to the row, so hiding the row for a guest removes the line too.
    signOutColumn->addWidget(hairlineDivider(m_signOutRow));
    m_signOut = new QPushButton(m_signOutRow);
    m_signOut->setObjectName(u"mobile_drawer_sign_out_btn"_s);
    m_signOut->setAutoDefault(false);
    m_signOut->setCursor(Qt::PointingHandCursor);
    m_signOut->setIcon(MaterialIcons::icon(u"logout", hexColor::hexFF2A4B));
    m_signOut->setIconSize(QSize(20, 20));
    signOutColumn->addWidget(m_signOut);
    column->addWidget(m_signOutRow);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(220);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each step stores the progress, moves the panel and repaints the scrim, whose opacity depends
    // on the same value.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        _place();
        update();
    });
    // Also runs at the end of an opening, hence the check: the widget is hidden only when the
    // finished run was a closing one.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_open)
            hide();
    });

    connect(m_list, &ModeNavigationList::destinationChosen, this,
        [this](int index) { _closeThen([this, index] { emit destinationSelected(index); }); });
    // Connected signal to signal, without _closeThen, so the drawer stays open and shows its new
    // texts in place.
    connect(m_languageButton, &QPushButton::clicked, this, &NavigationDrawer::toggleLocale);
    connect(m_signOut, &QPushButton::clicked, this, [this] { _closeThen([this] { emit signOut(); }); });
}

int NavigationDrawer::panelWidthFor(int width)
{
    // Keeps at least 56 of the scrim free to click, as long as the drawer is that wide. A width of
    // 360 or more gives the full 304, 320 gives 264, and anything up to 56 gives 0, never a
    // negative width.
    return std::max(0, std::min(drawerWidth, width - 56));
}

void NavigationDrawer::setFacts(const ScaffoldFacts &facts)
{
    // Stored first because _rebuildHeader and _applyTexts read m_facts, not the parameter.
    m_facts = facts;
    if (m_applied == facts)
        return;
    const ScaffoldFacts &f = facts;
    // Both flags must be worked out before m_applied is overwritten below, or nothing would ever
    // differ. The first call has no applied facts and so builds everything. A change of
    // selectedIndex alone leaves the header as it is and only reaches the list.
    const bool header = !m_applied || m_applied->languageCode != f.languageCode || m_applied->roles != f.roles ||
        m_applied->name != f.name || m_applied->email != f.email || m_applied->mode != f.mode;
    const bool language = !m_applied || m_applied->languageCode != f.languageCode;
    m_applied = f;
    if (header)
        _rebuildHeader();
    if (language)
        _applyTexts();
    m_signOutRow->setVisible(f.signedIn());
    m_list->setList(modeRules::navigationGroupsForMode(f.mode), f.languageCode, f.selectedIndex);
}

void NavigationDrawer::_applyTexts()
{
    const AppTheme &theme = AppTheme::current();
    const AppLocalizations texts = AppLocalizations::current();
    m_languageText->setText(texts.translate(u"language"));
    m_languageText->setFont(theme.bodyFont(14, 500));
    // Names the language the button switches to, not the current one.
    m_languageButton->setText(m_facts.isAr ? u"EN"_s : u"عربي"_s);
    m_languageButton->setAccessibleName(texts.translate(u"switch_language"));
    // The focus border takes its extra pixel from the padding (1 + 5 = 2 + 4, 1 + 12 = 2 + 11), so
    // the row does not shift.
    m_languageButton->setStyleSheet(
        u"QPushButton { %1 color: %2; background: transparent; border: 1px solid %2; border-radius: 8px; padding: 5px "
        u"12px; }"
        "QPushButton:hover { background: %3; }"
        "QPushButton:focus { border: 2px solid %4; padding: 4px 11px; }"_s.arg(cssFont(theme.labelFont(12, 700)),
            AppColors::css(hexColor::hex00D2FF), AppColors::css(AppColors::withOpacity(hexColor::hex00D2FF, 0.12)),
            AppColors::css(AppColors::white)));
    m_signOut->setText(buttonText(texts.translate(u"sign_out_account")));
    // There is no border when idle, so the 2 of the focus border come off the padding: 14 becomes
    // 12 and 18 becomes 16.
    m_signOut->setStyleSheet(
        u"QPushButton { %1 color: %2; background: transparent; border: none; border-radius: 0;"
        " padding: 14px 18px; text-align: left; }"
        "QPushButton:hover { background: %3; }"
        "QPushButton:focus { border: 2px solid %4; padding: 12px 16px; }"_s.arg(cssFont(theme.bodyFont(14, 700)),
            AppColors::css(hexColor::hexFF4D6D), AppColors::css(AppColors::withOpacity(AppColors::hoverSurface, 0.65)),
            AppColors::css(AppColors::highlight)));
}

// Empties the header and builds it anew for a guest or a user. The widgets made here are not kept
// in members, so a change of facts is shown by another rebuild, never by an update in place.
void NavigationDrawer::_rebuildHeader()
{
    // takeAt hands the item over to the caller, so each one is deleted here; the layout item does
    // not own its widget, which is discarded separately.
    while (QLayoutItem *item = m_headerColumn->takeAt(0)) {
        if (QLayout *inner = item->layout()) {
            while (QLayoutItem *child = inner->takeAt(0)) {
                discardWidget(child->widget());
                delete child;
            }
        }
        discardWidget(item->widget());
        delete item;
    }
    const ScaffoldFacts &f = m_facts;
    const AppTheme &theme = AppTheme::current();
    const AppLocalizations texts = AppLocalizations::current();

    if (!f.signedIn()) {
        auto *row = new QWidget(m_header);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        QLabel *person = decorativeGlyph(row, u"person_outline", 22, AppColors::textSecondary);
        person->setFixedSize(40, 40);
        person->setStyleSheet(u"color: %1; background: %2; border-radius: 10px;"_s.arg(
            AppColors::css(AppColors::textSecondary), AppColors::css(AppColors::surface)));
        rowLayout->addWidget(person, 0, Qt::AlignTop);
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        auto *title = new QLabel(texts.translate(u"guest_explorer"), row);
        title->setTextFormat(Qt::PlainText);
        title->setFont(theme.headingFont(15, 700));
        auto *description = new QLabel(texts.translate(u"guest_explorer_desc"), row);
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        description->setFont(theme.bodyFont(12));
        description->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
        names->addWidget(title);
        names->addWidget(description);
        rowLayout->addLayout(names, 1);
        m_headerColumn->addWidget(row);

        auto *signInButton = new QPushButton(m_header);
        signInButton->setObjectName(u"mobile_drawer_sign_in_btn"_s);
        signInButton->setAutoDefault(false);
        signInButton->setIcon(MaterialIcons::icon(u"login", AppColors::white));
        signInButton->setIconSize(QSize(18, 18));
        signInButton->setText(buttonText(texts.translate(u"sign_in_register")));
        AppTheme::setVariant(signInButton, u"primary"_s);
        connect(signInButton, &QPushButton::clicked, this, [this] { _closeThen([this] { emit signIn(); }); });
        m_headerColumn->addWidget(signInButton);
        return;
    }

    auto *row = new QWidget(m_header);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    auto *avatar = new AvatarBadge(40, row);
    avatar->setObjectName(u"mobile_drawer_avatar"_s);
    avatar->setAvatar(modeRules::modeColor(f.mode), f.avatarLetter());
    rowLayout->addWidget(avatar);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    auto *name = new ElidingLabel(row);
    name->setText(f.name);
    name->setFont(theme.headingFont(15, 700));
    auto *email = new ElidingLabel(row);
    email->setText(f.email);
    email->setFont(theme.bodyFont(12));
    email->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    names->addWidget(name);
    names->addWidget(email);
    rowLayout->addLayout(names, 1);
    m_headerColumn->addWidget(row);

    // No target leaves the header at name and email. One target gets a single button with the full
    // switch label; several get smaller buttons with the shorter badge label, which wrap over
    // lines.
    const QStringList targets = modeRules::availableSwitchTargets(f.roles, f.mode);
    if (targets.size() == 1) {
        const QString target = targets.constFirst();
        const QColor color = modeRules::switchTargetColor(target);
        const MaterialGlyph glyph = modeRules::switchTargetIcon(target);
        auto *button = new QPushButton(m_header);
        button->setObjectName(u"mobile_drawer_switch_mode_btn"_s);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(MaterialIcons::icon(
            glyph.name, color, glyph.outlined ? MaterialIcons::Style::Outlined : MaterialIcons::Style::Filled));
        button->setIconSize(QSize(18, 18));
        button->setText(buttonText(modeRules::switchTargetLabel(target, texts)));
        button->setStyleSheet(outlinedButtonCss(color, 0.50, theme.bodyFont(13, 600)));
        // The target is captured by value because the local variable is gone when the click comes.
        // The inner lambda holds its own copy, so the string stays valid while switchRole is
        // handled, even if that rebuilds the header and removes this button.
        connect(button, &QPushButton::clicked, this,
            [this, target] { _closeThen([this, target] { emit switchRole(target); }); });
        m_headerColumn->addWidget(button);
    } else if (targets.size() > 1) {
        auto *box = new QWidget(m_header);
        auto *flow = new FlowLayout(box, 6, 6);
        for (const QString &target : targets) {
            const QColor color = modeRules::switchTargetColor(target);
            const MaterialGlyph glyph = modeRules::switchTargetIcon(target);
            auto *button = new QPushButton(box);
            button->setObjectName(u"mobile_drawer_switch_mode_"_s + target);
            button->setAutoDefault(false);
            button->setCursor(Qt::PointingHandCursor);
            button->setIcon(MaterialIcons::icon(
                glyph.name, color, glyph.outlined ? MaterialIcons::Style::Outlined : MaterialIcons::Style::Filled));
            button->setIconSize(QSize(16, 16));
            button->setText(buttonText(modeRules::modeBadgeLabel(target, texts)));
            button->setStyleSheet(outlinedButtonCss(color, 0.45, theme.labelFont(11, 700)));
            connect(button, &QPushButton::clicked, this,
                [this, target] { _closeThen([this, target] { emit switchRole(target); }); });
            flow->addWidget(button);
        }
        m_headerColumn->addWidget(box);
    }
}

// close() only starts the animation, so the report runs while the panel is still sliding out. By
// then the focus has been given back and openedChanged(false) emitted, so a receiver that moves
// the focus has the last word.
void NavigationDrawer::_closeThen(const std::function<void()> &report)
{
    close();
    report();
}

void NavigationDrawer::open()
{
    if (m_open)
        return;
    m_open = true;
    // Must be remembered before the panel's first control takes the focus below.
    m_focusBefore = QApplication::focusWidget();
    // Covers the whole parent, so the scrim catches clicks anywhere beside the panel; raise() then
    // puts it above its siblings.
    if (auto *owner = parentWidget())
        setGeometry(owner->rect());
    show();
    raise();
    m_animation->stop();
    // Starts from the current progress, not from 0: a drawer reopened while closing, say at 0.4,
    // goes on from 0.4 without a jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(1.0);
    m_animation->start();
    // Places the panel directly as well, since a drawer whose size has not changed gets no resize
    // event.
    _place();
    const QList<QWidget *> stops = focusregions::stops({m_panel});
    if (!stops.isEmpty())
        stops.constFirst()->setFocus(Qt::PopupFocusReason);
    emit openedChanged(true);
}

void NavigationDrawer::close()
{
    if (!m_open)
        return;
    // Cleared before the animation starts, because the finished handler hides the widget only when
    // m_open is false. A second call during the slide returns above and emits nothing more.
    m_open = false;
    m_animation->stop();
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(0.0);
    m_animation->start();
    // The focus goes back to where it was before the drawer opened.
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::PopupFocusReason);
    else if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    emit openedChanged(false);
}

// Unlike close(), it does not give the focus back to m_focusBefore. Called during a closing slide,
// it ends the slide without a second openedChanged(false), because m_open was already false.
void NavigationDrawer::dismiss()
{
    const bool wasOpen = m_open;
    m_open = false;
    m_animation->stop();
    // stop() does not emit finished, so the end state is set by hand: progress 0 makes the next
    // open() start from the edge, and hide() does what the handler would have done.
    m_progress = 0.0;
    hide();
    if (wasOpen)
        emit openedChanged(false);
}

void NavigationDrawer::_place()
{
    const int panelWidth = panelWidthFor(width());
    // The part of the panel still outside the edge. With a width of 400, a panel of 304 and a
    // progress of 0.25 it is 228: x is -228 from left to right, and 400 - 304 + 228 = 324 from
    // right to left. Either way 76 of the panel shows.
    const int offset = int(std::round((1.0 - m_progress) * panelWidth));
    const int x = isRightToLeft() ? width() - panelWidth + offset : -offset;
    m_panel->setGeometry(x, 0, panelWidth, height());
}

void NavigationDrawer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the panel, so its width and height must follow the drawer here.
    _place();
}

void NavigationDrawer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        _place(); // the panel moves to the other edge
}

void NavigationDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The scrim darkens with the slide: alpha 0 when closed, 69 halfway and 138 of 255 when open.
    // The panel is a child and paints over it.
    painter.fillRect(rect(), QColor(0, 0, 0, int(std::round(138 * m_progress))));
}

void NavigationDrawer::mousePressEvent(QMouseEvent *event)
{
    // Presses that the panel's own widgets leave unhandled also arrive here; they lie inside its
    // geometry and do not close the drawer.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
    // Accepted in both cases, so that a press never goes on to the parent under the scrim.
    event->accept();
}

void NavigationDrawer::keyPressEvent(QKeyEvent *event)
{
    // Reached when the focused control leaves Escape unhandled. Once the drawer is closing, the
    // key goes to the base class like any other.
    if (event->key() == Qt::Key_Escape && m_open) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
