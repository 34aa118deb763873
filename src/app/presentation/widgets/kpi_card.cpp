/*
 * Builds one tile out of a caption row, a value and a sub-label, and refreshes it from a stored
 * Content. The constructor creates the child labels once; after that setContent replaces the
 * stored copy and _applyContent pushes it into them. Fonts take a separate path, _applyFonts,
 * which runs at construction and again when the language changes.
 */
#include "presentation/widgets/kpi_card.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/fit_text_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

namespace {

constexpr QColor kpiCardFill = AppColors::argb(0xFF0F131A);
constexpr QColor kpiCaptionGrey = AppColors::argb(0xFF8292A8);
constexpr int kpiIconSize = 18;

} // namespace

KpiCard::KpiCard(const QString &key, QWidget *parent) : QFrame(parent)
{
    setObjectName(key);
    setAttribute(Qt::WA_StyledBackground);
    // The type selector keeps the fill, border and radius on the card itself, so the labels inside
    // do not get a border each.
    setStyleSheet(QStringLiteral("KpiCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(AppColors::css(kpiCardFill), AppColors::css(AppColors::withOpacity(AppColors::white, 0.12))));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_caption = new ElidingLabel(this);
    m_caption->setObjectName(key + QStringLiteral("_caption"));
    m_icon = new QLabel(this);
    m_icon->setObjectName(key + QStringLiteral("_icon"));
    // The card's accessible name and description already carry its texts, so the icon would only
    // add noise.
    accessibility::hideFromScreenReaders(m_icon);
    top->addWidget(m_caption, 1);
    top->addWidget(m_icon, 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addStretch(1);

    m_value = new FitTextLabel(this);
    m_value->setObjectName(key + QStringLiteral("_value"));
    m_value->setColor(AppColors::white);
    column->addWidget(m_value);
    // This stretch equals the one above the value, so spare height is split evenly and the value
    // floats between caption and sub-label.
    column->addStretch(1);

    m_subLabel = new ElidingLabel(this);
    m_subLabel->setObjectName(key + QStringLiteral("_sub_label"));
    column->addWidget(m_subLabel);

    // Both calls use the labels through their pointers, so they must stay after the last label is
    // created.
    _applyFonts();
    _applyContent();
}

void KpiCard::setContent(const Content &content)
{
    // Default content passed first is skipped too, which is harmless because the constructor has
    // already applied it.
    if (content == m_content)
        return;
    m_content = content;
    _applyContent();
}

void KpiCard::_applyFonts()
{
    const AppTheme &theme = AppTheme::current();
    m_caption->setFont(theme.labelFont(10, 700));
    m_value->setFont(theme.headingFont(22, 900));
    m_subLabel->setFont(theme.bodyFont(11, 500));
}

void KpiCard::_applyContent()
{
    m_caption->setText(m_content.caption);
    m_caption->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(kpiCaptionGrey)));
    m_value->setText(m_content.value);
    m_subLabel->setText(m_content.subLabel);
    m_subLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(AppColors::css(AppColors::withOpacity(m_content.accent, 0.9))));
    // Without a glyph name the label is hidden, so an earlier glyph left on it does not show.
    m_icon->setVisible(!m_content.icon.isEmpty());
    if (!m_content.icon.isEmpty())
        MaterialIcons::setOn(m_icon, m_content.icon, kpiIconSize, m_content.accent);
    // The tile is announced as one phrase, for example "STUDENTS: 42".
    setAccessibleName(m_content.caption + QStringLiteral(": ") + m_content.value);
    setAccessibleDescription(m_content.subLabel);
}

void KpiCard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyFonts(); // the faces follow the language's theme
    QFrame::changeEvent(event);
}
