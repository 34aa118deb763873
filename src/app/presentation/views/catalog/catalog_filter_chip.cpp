/*
 * Paints a pill-shaped filter button and computes the fixed size it asks for. The selected,
 * hovered and focused states are read from the base button at each paint, so the chip itself
 * stores only its glyph and accent.
 */
#include "presentation/views/catalog/catalog_filter_chip.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr int glyphSize = 17;
constexpr int glyphGap = 7;
constexpr int padding = 14;
} // namespace

CatalogFilterChip::CatalogFilterChip(const QString &glyph, const QColor &accent, QWidget *parent)
    : PaintedButton(parent), m_glyph(glyph), m_accent(accent)
{
    setSelectable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont CatalogFilterChip::_labelFont() const
{
    return AppTheme::current().bodyFont(13, isSelected() ? 700 : 500);
}

QSize CatalogFilterChip::sizeHint() const
{
    // Measured bold, so a chip keeps its width when it becomes selected.
    // Rounded up with a pixel to spare: the painter elides a label whose fractional width exceeds
    // the whole pixels it is given.
    const QFontMetricsF metrics(AppTheme::current().bodyFont(13, 700));
    // A label 40.3 wide gives 28 + 41 + 1 = 70, and a glyph adds 17 + 7 for a total of 94.
    int width = 2 * padding + int(std::ceil(metrics.horizontalAdvance(label()))) + 1;
    if (!m_glyph.isEmpty())
        width += glyphSize + glyphGap;
    return {width, chipHeight};
}

void CatalogFilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    // The half-pixel inset puts the centre of a 1-pixel outline on pixel centres, so it stays
    // sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = selected ? AppColors::withOpacity(m_accent, 0.35) : AppColors::withOpacity(AppColors::white, 0.04);
    if (!selected && underMouse())
        fill = AppColors::withOpacity(m_accent, 0.12);
    QColor border = selected ? m_accent : AppColors::hairline;
    // Focus overrides the accent border, so keyboard focus remains visible on a selected chip too.
    if (hasFocus())
        border = AppColors::highlight;
    painter.setPen(QPen(border, hasFocus() ? 2 : 1));
    painter.setBrush(fill);
    const qreal radius = box.height() / 2;
    painter.drawRoundedRect(box, radius, radius);

    const QRect area = rect().adjusted(padding, 0, -padding, 0);
    const QColor labelColor = selected ? AppColors::white : AppColors::textSecondary;
    // Without a glyph the label is centred on its own, and elided if a layout gives the chip less
    // room than sizeHint() asked for.
    if (m_glyph.isEmpty()) {
        painter.setFont(_labelFont());
        painter.setPen(labelColor);
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine,
            QFontMetrics(_labelFont()).elidedText(label(), Qt::ElideRight, area.width()));
        return;
    }
    paintGlyphRow(painter, area, MaterialGlyph{m_glyph}, glyphSize, selected ? AppColors::white : m_accent, glyphGap,
        _labelFont(), labelColor);
}
