/*
 * Paints weighted segments as one rounded strip that scales with the widget's width. setSegments()
 * stores the list, publishes its labels as the accessible name and asks for a repaint;
 * paintEvent() then derives each piece from running sums of the weights.
 */
#include "presentation/views/admin/revenue_split_bar.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

RevenueSplitBar::RevenueSplitBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"admin_money_dividing_bar"_s);
    setFixedHeight(22);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RevenueSplitBar::setSegments(std::vector<economyrules::SplitSegment> segments)
{
    // An equal list changes nothing, so repeated updates with the same data cause no repaint.
    if (segments == m_segments)
        return;
    m_segments = std::move(segments);
    QStringList parts;
    for (const economyrules::SplitSegment &segment : m_segments)
        parts << segment.label;
    setAccessibleName(parts.join(u" · "_s));
    update();
}

void RevenueSplitBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, 8, 8);
    // The clip rounds the outer ends only; the borders between segments stay straight.
    painter.setClipPath(clip);
    painter.fillRect(area, AppColors::withOpacity(AppColors::white, 0.06));
    qint64 total = 0;
    for (const economyrules::SplitSegment &segment : m_segments)
        total += segment.weight;
    // Without any weight only the faint background remains, and the divisions by `total` below are
    // never reached.
    if (total <= 0)
        return;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const AppTheme &theme = AppTheme::current();
    // Edges come from the sum so far, so neighbours share an edge without gaps: weights 70, 20 and
    // 10 on a width of 200 give edges 0, 140, 180 and 200.
    qint64 before = 0;
    for (const economyrules::SplitSegment &segment : m_segments) {
        const qreal from = area.width() * qreal(before) / qreal(total);
        before += segment.weight;
        const qreal to = area.width() * qreal(before) / qreal(total);
        QRectF piece(from, 0, to - from, area.height());
        // Mirrors the piece: on a width of 200, the one from 0 to 140 moves to 60..200.
        if (rightToLeft)
            piece.moveLeft(area.width() - to);
        painter.fillRect(piece, segment.color);
        const bool level = segment.kind == economyrules::SplitSegment::Kind::level;
        const QFont font = level ? theme.bodyFont(9.5, 900) : theme.bodyFont(10, 700);
        const QFontMetricsF metrics(font);
        // A label needs 4 pixels to spare, else only its colour shows; the accessible name still
        // contains it.
        if (metrics.horizontalAdvance(segment.label) + 4 > piece.width())
            continue;
        painter.setFont(font);
        painter.setPen(segment.labelColor);
        painter.drawText(piece, Qt::AlignCenter, segment.label);
    }
}
