#include "presentation/widgets/tag_label.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"

TagLabel::TagLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TagLabel::setTag(const QString &text, const Look &look)
{
    if (text != QLabel::text())
        setText(text);
    // The face follows the theme of the language, so it is set again on every call.
    const AppTheme &theme = AppTheme::current();
    setFont(look.monospace ? theme.labelFont(look.fontSize, look.weight) : theme.bodyFont(look.fontSize, look.weight));
    if (look == m_look && !styleSheet().isEmpty())
        return;
    m_look = look;
    _applyLook();
}

void TagLabel::_applyLook()
{
    const QString border = m_look.borderOpacity > 0
        ? QStringLiteral("1px solid %1").arg(AppColors::css(AppColors::withOpacity(m_look.color, m_look.borderOpacity)))
        : QStringLiteral("none");
    setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: %3; border-radius: %4px; padding: %5px %6px; }")
            .arg(AppColors::css(m_look.color), AppColors::css(AppColors::withOpacity(m_look.color, m_look.fillOpacity)),
                border, QString::number(m_look.radius), QString::number(m_look.padDown),
                QString::number(m_look.padAcross)));
}
