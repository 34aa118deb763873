/*
 * Paints a rounded pagination button that shows either a glyph or a text label. Selection, hover,
 * focus and the enabled flag are read at each paint; the glyph is the only state kept here.
 */
#include "presentation/views/catalog/catalog_pager_button.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QFontMetrics>
#include <QPainter>

CatalogPagerButton::CatalogPagerButton(QWidget *parent) : PaintedButton(parent)
{
    setSelectable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CatalogPagerButton::setGlyph(const QString &glyph)
{
    m_glyph = glyph;
    // A repaint is enough, because sizeHint() does not depend on the glyph.
    update();
}

QSize CatalogPagerButton::sizeHint() const
{
    // Wide page numbers (1000 and above) widen the square.
    const QFontMetrics metrics(AppTheme::current().labelFont(13, 700));
    // Leaves 8 pixels on each side of the label: a width of 20 gives 36 and stays at 38, while 30
    // widens the button to 46.
    return {std::max(side, metrics.horizontalAdvance(label()) + 16), side};
}

void CatalogPagerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    const bool enabled = isEnabled();
    // The opacity applies to everything painted after it, so fill, border and content dim
    // together.
    painter.setOpacity(enabled ? 1.0 : 0.35);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = selected ? AppColors::accent : AppColors::withOpacity(AppColors::white, 0.04);
    if (!selected && enabled && underMouse())
        fill = AppColors::hoverSurface;
    QColor border = selected ? AppColors::accent : AppColors::hairline;
    if (hasFocus())
        border = AppColors::highlight;
    painter.setPen(QPen(border, hasFocus() ? 2 : 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 9, 9);
    const QColor ink = selected ? AppColors::white : AppColors::textSecondary;
    painter.setPen(ink);
    // A glyph takes precedence: the label is not drawn while one is set.
    if (!m_glyph.isEmpty()) {
        painter.setFont(MaterialIcons::font(22));
        painter.drawText(rect(), Qt::AlignCenter, MaterialIcons::glyph(m_glyph));
        return;
    }
    painter.setFont(AppTheme::current().labelFont(13, 700));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, label());
}
