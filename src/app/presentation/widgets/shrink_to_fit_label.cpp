/*
 * Draws one line of text and reduces its font size when the line is wider than the label. The size
 * hints and scale() measure with the unreduced font, so a shrunken drawing never feeds back into
 * the layout. Painting works the factor out afresh each time, so a resize needs no stored state.
 */
#include "presentation/widgets/shrink_to_fit_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>

ShrinkToFitLabel::ShrinkToFitLabel(QWidget *parent) : QWidget(parent)
{
    // Ignored lets a layout make the label narrower than its text, which is when scaling sets in.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ShrinkToFitLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

qreal ShrinkToFitLabel::scale() const
{
    const qreal needed = QFontMetricsF(font()).horizontalAdvance(m_text);
    const qreal room = contentsRect().width();
    // Text 200 wide in 150 of room gives 0.75. Empty text gives 1, which also avoids dividing by
    // zero.
    return needed <= room || needed <= 0 ? 1.0 : std::max<qreal>(room, 0.0) / needed;
}

QSize ShrinkToFitLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins m = contentsMargins();
    return QSizeF(metrics.horizontalAdvance(m_text) + m.left() + m.right(), metrics.height() + m.top() + m.bottom())
        .toSize();
}

QSize ShrinkToFitLabel::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ShrinkToFitLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    QFont face = font();
    const qreal factor = scale();
    if (factor < 1.0) {
        // A font holds its size in pixels or in points, and the unit not in use reads -1, so the
        // one in use is scaled. Sizes stay at 1 or more because Qt rejects zero.
        if (face.pixelSize() > 0)
            face.setPixelSize(std::max(1, int(face.pixelSize() * factor)));
        else
            face.setPointSizeF(std::max<qreal>(1.0, face.pointSizeF() * factor));
    }
    painter.setFont(face);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter);
    painter.drawText(contentsRect(), int(align) | Qt::TextSingleLine, m_text);
}

void ShrinkToFitLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
}
