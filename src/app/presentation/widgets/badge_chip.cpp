/*
 * Sizes and paints a one-line chip from an icon name, a text and a Look. The setters store the new
 * value, then ask for a new layout as well as a repaint, because each value can change the size.
 * sizeHint, minimumSizeHint and paintEvent each add up padding, icon, gap and text on their own,
 * so a change to the arrangement must be made in all three.
 */
#include "presentation/widgets/badge_chip.h"

#include "core/theme/material_icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

BadgeChip::BadgeChip(const QString &icon, const QString &text, const Look &look, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_text(text), m_look(look)
{
    setFocusPolicy(Qt::NoFocus);
    // Maximum lets a layout shrink the chip below its hint, down to minimumSizeHint, but not
    // stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void BadgeChip::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void BadgeChip::setIcon(const QString &icon)
{
    m_icon = icon;
    updateGeometry();
    update();
}

void BadgeChip::setLook(const Look &look)
{
    m_look = look;
    updateGeometry();
    update();
}

QSize BadgeChip::sizeHint() const
{
    const QFontMetricsF metrics(m_look.font);
    const bool hasIcon = !m_icon.isEmpty();
    const bool hasText = !m_text.isEmpty();
    qreal width = m_look.padding.left() + m_look.padding.right();
    if (hasIcon)
        width += m_look.iconSize;
    // The gap counts only between two parts. With the default padding, icon and gap, a text 30.2
    // wide gives 16 + 14 + 4 + 30.2 = 64.2, rounded up to 65 so the text is not cut.
    if (hasIcon && hasText)
        width += m_look.gap;
    if (hasText)
        width += metrics.horizontalAdvance(m_text);
    const qreal content = std::max<qreal>(hasIcon ? m_look.iconSize : 0, metrics.height());
    return {int(std::ceil(width)), int(std::ceil(content)) + m_look.padding.top() + m_look.padding.bottom()};
}

QSize BadgeChip::minimumSizeHint() const
{
    const QFontMetricsF metrics(m_look.font);
    const QSize full = sizeHint();
    // Room for the icon and an ellipsis. A text narrower than the ellipsis would make this larger
    // than the full width, hence the min below.
    const qreal least = m_look.padding.left() + m_look.padding.right() + (m_icon.isEmpty() ? 0 : m_look.iconSize) +
        (m_icon.isEmpty() || m_text.isEmpty() ? 0 : m_look.gap) +
        (m_text.isEmpty() ? 0 : metrics.horizontalAdvance(QStringLiteral("…")));
    return {std::min(full.width(), int(std::ceil(least))), full.height()};
}

void BadgeChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on pixel centres, which keeps it sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_look.fill.alpha() > 0 || m_look.border.alpha() > 0) {
        painter.setPen(m_look.border.alpha() > 0 ? QPen(m_look.border, 1) : Qt::NoPen);
        painter.setBrush(m_look.fill);
        painter.drawRoundedRect(box, m_look.radius, m_look.radius);
    }
    const QRectF content = QRectF(rect()).marginsRemoved(QMarginsF(m_look.padding));
    const bool rtl = isRightToLeft();
    qreal leading = 0; // distance from the leading edge of the content
    if (!m_icon.isEmpty()) {
        const qreal x = rtl ? content.right() - m_look.iconSize : content.left();
        painter.setFont(MaterialIcons::font(m_look.iconSize));
        painter.setPen(m_look.icon.isValid() ? m_look.icon : m_look.text);
        painter.drawText(
            QRectF(x, content.top(), m_look.iconSize, content.height()), Qt::AlignCenter, MaterialIcons::glyph(m_icon));
        leading = m_look.iconSize + (m_text.isEmpty() ? 0 : m_look.gap);
    }
    if (m_text.isEmpty())
        return;
    const qreal width = std::max<qreal>(0, content.width() - leading);
    const QRectF area = rtl ? QRectF(content.left(), content.top(), width, content.height())
                            : QRectF(content.left() + leading, content.top(), width, content.height());
    painter.setFont(m_look.font);
    painter.setPen(m_look.text);
    // The extra half pixel absorbs rounding, so a text that just fits is not shortened.
    const QString shown = QFontMetricsF(m_look.font).elidedText(m_text, Qt::ElideRight, width + 0.5);
    painter.drawText(area, int(rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
