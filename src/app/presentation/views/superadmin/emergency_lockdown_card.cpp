/*
 * Shows whether the lockdown is on and passes on the wish to switch it. The constructor builds the
 * widgets once, and _apply then derives their texts, colours and icons from m_active, the language
 * and the theme. It runs at construction, on a change of state and on retranslation, while
 * setCompact alters only the arrangement. A click just emits toggleRequested, so the card keeps
 * showing the old state until its owner calls setActive.
 */
#include "presentation/views/superadmin/emergency_lockdown_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor lockdownRed = AppColors::argb(0xFFFF2A4B);
constexpr QColor lockdownRose = AppColors::argb(0xFFFF4D6D);
constexpr QColor lockdownGreen = AppColors::argb(0xFF10B981);
constexpr QColor restoreGreen = AppColors::argb(0xFF047857);
constexpr QColor executeRed = AppColors::argb(0xFFD41838);

} // namespace

EmergencyLockdownCard::EmergencyLockdownCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"sa_emergency_lockdown_card"_s);
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(20, 18, 20, 18);
    m_layout->setSpacing(16);

    auto *texts = new QWidget(this);
    auto *textRow = new QHBoxLayout(texts);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(14);
    m_icon = new QLabel(texts);
    m_icon->setObjectName(u"sa_lockdown_icon"_s);
    m_icon->setFixedSize(48, 48);
    m_icon->setAlignment(Qt::AlignCenter);
    // The heading says the same in words, so the icon would only be noise to a screen reader.
    accessibility::hideFromScreenReaders(m_icon);
    textRow->addWidget(m_icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    m_heading = new TextLabel(texts);
    m_heading->setObjectName(u"sa_lockdown_heading"_s);
    m_heading->setWordWrap(true);
    accessibility::markAsHeading(m_heading);
    m_explanation = new TextLabel(texts);
    m_explanation->setObjectName(u"sa_lockdown_explanation"_s);
    m_explanation->setWordWrap(true);
    column->addWidget(m_heading);
    column->addWidget(m_explanation);
    textRow->addLayout(column, 1);
    m_layout->addWidget(texts, 1);

    m_button = new QPushButton(this);
    m_button->setObjectName(u"sa_emergency_lockdown_btn"_s);
    m_button->setAutoDefault(false);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setMinimumHeight(44);
    connect(m_button, &QPushButton::clicked, this, &EmergencyLockdownCard::toggleRequested);
    m_layout->addWidget(m_button, 0, Qt::AlignVCenter);
    // The first look has to be drawn here: m_active starts as false, so a first setActive(false)
    // returns early and would leave the card without texts.
    _apply();
}

void EmergencyLockdownCard::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    _apply();
}

void EmergencyLockdownCard::setCompact(bool compact)
{
    // The constructor's arrangement is already the one for false, so a first call with false has
    // nothing to do.
    if (compact == m_compact)
        return;
    m_compact = compact;
    m_layout->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Below the texts, an empty alignment lets the button fill the card's width; beside them,
    // centring keeps it at its own height instead of the row's.
    m_layout->setAlignment(m_button, compact ? Qt::Alignment() : Qt::AlignVCenter);
    m_button->setSizePolicy(compact ? QSizePolicy::Expanding : QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void EmergencyLockdownCard::retranslate()
{
    // Applied directly, since setActive does nothing while the state is unchanged.
    _apply();
}

void EmergencyLockdownCard::_apply()
{
    const AppTheme &theme = AppTheme::current();
    // While active, two reds are in use: the rose for the icon and heading, the stronger red for
    // the tile behind the icon and the border. In the normal state one green serves as both accent
    // and tint.
    const QColor accent = m_active ? lockdownRose : lockdownGreen;
    const QColor tint = m_active ? lockdownRed : lockdownGreen;
    // The selector needs the object name as well as the class: QLabel is a QFrame too, so a bare
    // QFrame rule would draw this box round the labels inside. Each chained arg fills the lowest
    // place still open, so the calls must stay in the order background, width, border colour.
    setStyleSheet(u"QFrame#sa_emergency_lockdown_card { background: %1; border: %2px solid %3; border-radius: 16px; }"_s
                      .arg(AppColors::css(AppColors::argb(0xFF090B10)))
                      .arg(m_active ? 2 : 1)
                      .arg(AppColors::css(m_active ? lockdownRed : AppColors::withOpacity(AppColors::white, 0.12))));
    setIconTile(m_icon, m_active ? u"lock" : u"lock_open", 26, 48, accent, AppColors::withOpacity(tint, 0.15), 24);
    m_heading->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(accent), cssFont(theme.headingFont(15, 800))));
    m_heading->setText(m_active ? lang::pick(u"EMERGENCY LOCKDOWN ACTIVE — ALL STAFF SEVERED"_s,
                                      u"الإغلاق الطارئ مفعل — تم قطع وصول جميع الموظفين"_s)
                                : lang::pick(u"NORMAL OPERATIONS — ADMINS & STAFF ACTIVE"_s,
                                      u"التشغيل الطبيعي — المديرون والموظفون نشطون"_s));
    m_explanation->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(13))));
    m_explanation->setText(m_active
            ? lang::pick(u"All Admin, Auditor, and Accountant sessions are severed. Only your SuperAdmin account holds access."_s,
                  u"تم إنهاء جميع جلسات المديرين والمدققين والمحاسبين. يحتفظ حساب المدير العام الخاص بك فقط بصلاحية الوصول."_s)
            : lang::pick(u"Admins, Auditors, and Accountants have normal access to their assigned department workspaces."_s,
                  u"يتمتع المديرون والمدققون والمحاسبون بوصول طبيعي إلى مساحات عمل أقسامهم المخصصة."_s));
    // The button's colour and icon show where a click leads, not the present state, so they run
    // opposite to the tile and heading: active gives a green button with an open lock, normal a
    // red one with a closed lock.
    const QColor fill = m_active ? restoreGreen : executeRed;
    m_button->setIcon(MaterialIcons::icon(m_active ? u"lock_open" : u"lock", AppColors::white));
    m_button->setIconSize(QSize(18, 18));
    m_button->setText(buttonText(m_active ? lang::pick(u"Deactivate Lockdown"_s, u"إلغاء الإغلاق الطارئ"_s)
                                          : lang::pick(u"ACTIVATE EMERGENCY LOCKDOWN"_s, u"تفعيل الإغلاق الطارئ"_s)));
    // The hover colour is computed from the fill, 15 percent brighter, so it follows the fill in
    // both states without a constant of its own.
    m_button->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
                            u" padding: 10px 18px; %2 }"
                            u"QPushButton:hover { background: %3; }"
                            u"QPushButton:focus { border: 2px solid white; }"_s.arg(AppColors::css(fill),
                                cssFont(theme.bodyFont(13, 800)), AppColors::css(fill.lighter(115))));
}
