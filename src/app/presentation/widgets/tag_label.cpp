/*
 * Shows a short text as a coloured tag by turning a Look into a style sheet, and paints an
 * optional icon into padding reserved for it. setTag() is the entry point: it updates text and
 * font, then rebuilds the style sheet through _applyLook() if the look or icon changed.
 * _iconSize() serves both the padding and the painting, so the two agree.
 */
#include "presentation/widgets/tag_label.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QPainter>

namespace {
constexpr int tagIconGap = 4;
}

TagLabel::TagLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TagLabel::setTag(const QString &text, const Look &look)
{
    setTag(text, look, QString());
}

void TagLabel::setTag(const QString &text, const Look &look, const QString &icon)
{
    // Compared before m_icon is overwritten.
    const bool otherIcon = icon != m_icon; // the padding changes with the icon
    m_icon = icon;
    if (text != QLabel::text())
        setText(text);
    // The face follows the theme of the language, so it is set again on every call.
    const AppTheme &theme = AppTheme::current();
    setFont(look.monospace ? theme.labelFont(look.fontSize, look.weight) : theme.bodyFont(look.fontSize, look.weight));
    // The empty style sheet marks the first call: a default Look equals the initial m_look, yet it
    // still has to be applied once.
    if (look == m_look && !otherIcon && !styleSheet().isEmpty())
        return;
    m_look = look;
    _applyLook();
}

int TagLabel::_iconSize() const
{
    return m_icon.isEmpty() ? 0 : qRound(m_look.fontSize * 1.3);
}

void TagLabel::_applyLook()
{
    const QString border = m_look.borderOpacity > 0
        ? QStringLiteral("1px solid %1").arg(AppColors::css(AppColors::withOpacity(m_look.color, m_look.borderOpacity)))
        : QStringLiteral("none");
    // Room for the icon at the start edge: the style sheet's left padding, which Qt mirrors to the
    // right in a right-to-left layout.
    const int start = m_look.padAcross + (m_icon.isEmpty() ? 0 : _iconSize() + tagIconGap);
    // With padAcross 8 and an icon of 13 pixels (font size 10), the start padding is 8 + 13 + 4 =
    // 25.
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: %3; border-radius: %4px; "
                                 "padding: %5px %6px %5px %7px; }")
                      .arg(AppColors::css(m_look.color),
                          AppColors::css(AppColors::withOpacity(m_look.color, m_look.fillOpacity)), border,
                          QString::number(m_look.radius), QString::number(m_look.padDown),
                          QString::number(m_look.padAcross), QString::number(start)));
}

void TagLabel::paintEvent(QPaintEvent *event)
{
    // The base paints the background and text first, so the icon lands on top of them.
    QLabel::paintEvent(event);
    if (m_icon.isEmpty())
        return;
    const int size = _iconSize();
    // Right to left, the icon is measured from the right edge: a width of 80, padding 8 and size
    // 13 give x = 59.
    const int x = layoutDirection() == Qt::RightToLeft ? width() - m_look.padAcross - size : m_look.padAcross;
    QPainter painter(this);
    painter.drawPixmap(QRect(x, (height() - size) / 2, size, size), MaterialIcons::pixmap(m_icon, size, m_look.color));
}
