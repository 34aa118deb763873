/*
 * Paints one navigation row and measures it for layouts. The size hints, the label font and the
 * painting share one set of widths: a padding of 12 on both sides, a glyph of 20 and a gap of 12,
 * so a change to one constant moves them all together. Painting goes from back to front:
 * background, focus ring, then glyph and label. It ends by bringing the tooltip in line with
 * whether the label fitted.
 */
#include "presentation/widgets/nav_item_button.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/plain_tool_tip.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int glyphSize = 20;
constexpr int sidePadding = 12;
constexpr int glyphGap = 12;
constexpr qreal smallestLabelSize = 12;

QColor idleGlyphColor()
{
    return QColor::fromRgb(0xCBD5E1);
}

} // namespace

NavItemButton::NavItemButton(Look look, const NavigationItem &item, QWidget *parent)
    : PaintedButton(parent), m_look(look), m_item(item)
{
    setSelectable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QFont NavItemButton::_labelFont() const
{
    // A long label (a mailbox address, a long Arabic name) first gives up a little of its size,
    // down to 12, before it is cut with an ellipsis.
    const int weight = isSelected() ? (m_look == Look::Sidebar ? 600 : 700) : 400;
    // What is left for the label: a row 200 wide leaves 200 - 24 - 20 - 12 = 144.
    const int room = width() - sidePadding * 2 - glyphSize - glyphGap;
    QFont font = AppTheme::current().bodyFont(14, weight);
    // Tries 13.5, 13, 12.5 and 12 in turn and stops at the first size that fits. The label may
    // still be too wide at 12, which paintEvent checks again.
    for (qreal size = 13.5; size >= smallestLabelSize && QFontMetrics(font).horizontalAdvance(label()) > room;
        size -= 0.5)
        font = AppTheme::current().bodyFont(size, weight);
    return font;
}

QSize NavItemButton::sizeHint() const
{
    const int height = m_look == Look::Sidebar ? 40 : 44;
    // Measured at weight 700, the heaviest that _labelFont uses, so the hint does not change when
    // the row is selected.
    const int textWidth = QFontMetrics(AppTheme::current().bodyFont(14, 700)).horizontalAdvance(label());
    return {sidePadding * 2 + glyphSize + glyphGap + textWidth, height};
}

QSize NavItemButton::minimumSizeHint() const
{
    // Leaves 24 for the label, 80 in all, so a long label cannot force its list to be wide.
    return {sidePadding * 2 + glyphSize + glyphGap + 24, sizeHint().height()};
}

void NavItemButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    const qreal radius = m_look == Look::Sidebar ? 10 : 8;

    QPainterPath shape;
    // The half-pixel inset centres the 1-wide border on whole pixels and keeps it inside the
    // widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (selected) {
        const QColor fill = m_item.badgeColor.value_or(hexColor::hexFF2A4B);
        painter.fillPath(shape, AppColors::withOpacity(fill, m_look == Look::Sidebar ? 0.16 : 0.15));
        if (m_look == Look::Sidebar) {
            painter.setPen(QPen(AppColors::withOpacity(fill, 0.45), 1));
            painter.drawPath(shape);
        }
    } else if (underMouse()) {
        painter.fillPath(shape, AppColors::withOpacity(AppColors::hoverSurface, 0.65));
    }
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::highlight, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }

    // The drawer shows no selected glyph.
    const MaterialGlyph &glyph = selected && m_look == Look::Sidebar ? m_item.selectedGlyph : m_item.idleGlyph;
    QColor glyphColor = idleGlyphColor();
    if (selected)
        glyphColor = m_item.badgeColor.value_or(m_look == Look::Sidebar ? hexColor::hexFF4D6D : hexColor::hexFF2A4B);
    const QFont font = _labelFont();
    paintGlyphRow(painter, rect().adjusted(sidePadding, 0, -sidePadding, 0), glyph, glyphSize, glyphColor, glyphGap,
        font, selected ? AppColors::white : AppColors::textSecondary);
    // A label still cut shows whole in the tooltip.
    const bool cut = QFontMetrics(font).horizontalAdvance(label()) > width() - sidePadding * 2 - glyphSize - glyphGap;
    // Set only when it differs, because this runs on each paint and setToolTip sends a change
    // event.
    if (const QString tip = cut ? plainToolTip(label()) : QString(); tip != toolTip())
        setToolTip(tip);
}
