#include "presentation/widgets/line_clamp_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

LineClampLabel::LineClampLabel(int maxLines, QWidget *parent) : QWidget(parent), m_maxLines(std::max(1, maxLines))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineClampLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    _fitHeight();
    update();
}

void LineClampLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void LineClampLabel::setMaxLines(int lines)
{
    m_maxLines = std::max(1, lines);
    updateGeometry();
    update();
}

void LineClampLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QStringList LineClampLabel::_lines(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font());
    if (m_maxLines == 1) {
        lines << metrics.elidedText(m_text, Qt::ElideRight, width);
        return lines;
    }
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == m_maxLines - 1) {
            // The last line takes the rest of the text, cut.
            lines << metrics.elidedText(m_text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QString LineClampLabel::shownText() const
{
    return _lines(contentsRect().width()).join(QLatin1Char('\n'));
}

QSize LineClampLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(m_text) + 1;
    return {width, heightForWidth(width)};
}

QSize LineClampLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).height()};
}

int LineClampLabel::heightForWidth(int width) const
{
    const int lines = m_maxLines == 1 ? 1 : std::max<int>(1, int(_lines(width).size()));
    return lines * QFontMetrics(font()).lineSpacing();
}

void LineClampLabel::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect();
    const QStringList lines = _lines(area.width());
    if (lines.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int total = int(lines.size()) * metrics.lineSpacing();
    int y = area.top();
    if (m_alignment & Qt::AlignVCenter)
        y += (area.height() - total) / 2;
    else if (m_alignment & Qt::AlignBottom)
        y += area.height() - total;
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), m_alignment & Qt::AlignHorizontal_Mask);
    for (const QString &line : lines) {
        painter.drawText(
            QRect(area.left(), y, area.width(), metrics.lineSpacing()), int(horizontal | Qt::AlignVCenter), line);
        y += metrics.lineSpacing();
    }
}

void LineClampLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _fitHeight();
}

void LineClampLabel::_fitHeight()
{
    // Layouts that do not ask for the height at a width still get the lines the text needs.
    if (m_maxLines == 1)
        return;
    const int needed = heightForWidth(contentsRect().width());
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}

void LineClampLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        _fitHeight();
        update();
    }
    QWidget::changeEvent(event);
}
