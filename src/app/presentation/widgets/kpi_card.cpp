#include "presentation/widgets/kpi_card.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/shrink_to_fit_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KpiCard::KpiCard(const QString &key, QWidget *parent) : QFrame(parent)
{
    setObjectName(key);
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                      .arg(key, AppColors::css(AppColors::argb(0xFF0F131A)),
                          AppColors::css(AppColors::withOpacity(AppColors::white, 0.12))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_label = new ElidingLabel(this);
    m_label->setObjectName(key + QStringLiteral("_label"));
    m_icon = new QLabel(this);
    accessibility::hideFromScreenReaders(m_icon);
    top->addWidget(m_label, 1);
    top->addWidget(m_icon, 0, Qt::AlignVCenter);

    m_value = new ShrinkToFitLabel(this);
    m_value->setObjectName(key + QStringLiteral("_value"));
    m_caption = new ElidingLabel(this);
    m_caption->setObjectName(key + QStringLiteral("_caption"));

    column->addLayout(top);
    column->addStretch(1);
    column->addWidget(m_value);
    column->addStretch(1);
    column->addWidget(m_caption);
    _applyLook();
}

void KpiCard::setFigure(const Figure &figure)
{
    const bool newAccent = figure.accent != m_figure.accent || figure.icon != m_figure.icon;
    m_figure = figure;
    m_label->setText(figure.label);
    m_value->setText(figure.value);
    m_caption->setText(figure.caption);
    setAccessibleName(figure.label + QStringLiteral(": ") + figure.value + QStringLiteral(", ") + figure.caption);
    if (newAccent || !m_styled)
        _applyLook();
}

void KpiCard::_applyLook()
{
    // The faces follow the language's theme; the accent colours the icon and the caption.
    const AppTheme &theme = AppTheme::current();
    m_styled = true;
    m_label->setFont(theme.labelFont(10, 700));
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textSubtle)));
    m_value->setFont(theme.headingFont(22, 900));
    m_value->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::white)));
    m_caption->setFont(theme.bodyFont(11, 500));
    m_caption->setStyleSheet(
        QStringLiteral("color: %1;").arg(AppColors::css(AppColors::withOpacity(m_figure.accent, 0.9))));
    if (!m_figure.icon.isEmpty())
        MaterialIcons::setOn(m_icon, m_figure.icon, 18, m_figure.accent);
    m_icon->setVisible(!m_figure.icon.isEmpty());
}

void KpiCard::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _applyLook();
}
