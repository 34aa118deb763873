#include "presentation/widgets/fit_text_label.h"

#include "core/constants/app_colors.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

FitTextLabel::FitTextLabel(QWidget *parent) : QWidget(parent), m_color(AppColors::textPrimary)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(QString());
}

void FitTextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void FitTextLabel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

qreal FitTextLabel::scale() const
{
    const qreal natural = QFontMetricsF(font()).horizontalAdvance(m_text);
    if (natural <= 0 || natural <= width())
        return 1.0;
    return std::max<qreal>(0.0, width()) / natural;
}

QSize FitTextLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height()))};
}

QSize FitTextLabel::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void FitTextLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The text's own order: from its first letter of a strong direction, so that Arabic words run
    // right to left while a figure alone ("4.8 / 5.0") keeps its order in a right-to-left page.
    painter.setLayoutDirection(Qt::LayoutDirectionAuto);
    painter.setFont(font());
    painter.setPen(m_color);
    const QFontMetricsF metrics(font());
    const qreal natural = metrics.horizontalAdvance(m_text);
    const qreal factor = scale();
    const qreal shownWidth = natural * factor;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The scaled line's box, at the start of the label and centred in its height.
    const qreal x = rightToLeft ? width() - shownWidth : 0.0;
    const qreal y = (height() - metrics.height() * factor) / 2.0;
    painter.translate(x, y);
    painter.scale(factor, factor);
    painter.drawText(QRectF(0, 0, natural + 1, metrics.height()), Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        m_text);
}

void FitTextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
