/*
 * Shows one figure from a Content value that the owner hands over complete. setContent stores it
 * and _apply writes it to the labels, colours and accessibility texts; a language change runs
 * _apply again on the same stored value. The card translates nothing, so the owner must pass new
 * texts when the language changes.
 */
#include "presentation/views/superadmin/super_admin_kpi_card.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/eliding_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

// The stretches above and below the three lines keep them centred vertically when the grid makes
// the card taller. The closing _apply runs on empty content, so the card is already styled before
// the first setContent.
SuperAdminKpiCard::SuperAdminKpiCard(const QString &key, QWidget *parent) : QFrame(parent)
{
    setObjectName(key);
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setObjectName(key + u"_icon"_s);
    m_icon->setFixedSize(40, 40);
    m_icon->setAlignment(Qt::AlignCenter);
    accessibility::hideFromScreenReaders(m_icon);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    m_caption = new ElidingLabel(this);
    m_caption->setObjectName(key + u"_caption"_s);
    m_value = new ElidingLabel(this);
    m_value->setObjectName(key + u"_value"_s);
    m_subLabel = new ElidingLabel(this);
    m_subLabel->setObjectName(key + u"_sub_label"_s);
    column->addStretch(1);
    column->addWidget(m_caption);
    column->addWidget(m_value);
    column->addWidget(m_subLabel);
    column->addStretch(1);
    row->addLayout(column, 1);
    _apply();
}

// Equal content returns early, so an owner can pass the figures after every load without restyling
// cards that did not change.
void SuperAdminKpiCard::setContent(const Content &content)
{
    if (content == m_content)
        return;
    m_content = content;
    _apply();
}

// A default-constructed QColor is invalid, so content without an accent falls back to the
// highlight colour for the border, icon and caption alike.
void SuperAdminKpiCard::_apply()
{
    const AppTheme &theme = AppTheme::current();
    const QColor accent = m_content.accent.isValid() ? m_content.accent : AppColors::highlight;
    setStyleSheet(u"SuperAdminKpiCard { background: %1; border: 1px solid %2; border-radius: 14px; }"_s.arg(
        AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(accent, 0.25))));
    setIconTile(m_icon, m_content.icon, 20, 40, accent, AppColors::withOpacity(accent, 0.14), 10);
    m_caption->setFont(theme.labelFont(10, 700));
    m_caption->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(accent)));
    m_caption->setText(m_content.caption);
    m_value->setFont(theme.headingFont(19, 900));
    m_value->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::white)));
    m_value->setText(m_content.value);
    m_subLabel->setFont(theme.bodyFont(10.5));
    m_subLabel->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    m_subLabel->setText(m_content.subLabel);
    // Gives screen readers the figure as one phrase: caption "Admins" and value "7" become
    // "Admins: 7".
    setAccessibleName(m_content.caption + u": "_s + m_content.value);
    setAccessibleDescription(m_content.subLabel);
}

void SuperAdminKpiCard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _apply(); // the faces follow the language's theme
    QFrame::changeEvent(event);
}
