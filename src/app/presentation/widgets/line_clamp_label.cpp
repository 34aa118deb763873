/*
 * Wraps plain text onto a limited number of lines, cuts the last with an ellipsis and paints the
 * result. Sizing, painting and shownText() take their lines from _lines(), which keeps them for
 * one width at a time. Anything that changes the text, the line limit, the font or the direction
 * has to call _forget() before new sizes are asked for, or an unchanged width would bring back the
 * old lines.
 */
#include "presentation/widgets/line_clamp_label.h"

#include "presentation/widgets/text_line_breaks.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

// A limit below 1 becomes 1, so _lines() always has a last line to cut.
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
    // Must come before _fitHeight(), which reads the lines at the current width.
    _forget();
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
    _forget();
    updateGeometry();
    update();
}

void LineClampLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void LineClampLabel::_forget()
{
    m_linesWidth = -1;
    m_linesCache.clear();
}

const QStringList &LineClampLabel::_lines(int width) const
{
    if (width == m_linesWidth)
        return m_linesCache;
    m_linesWidth = width;
    QStringList &lines = m_linesCache;
    lines.clear();
    // The width is already recorded, so this empty result is kept like any other.
    if (m_text.isEmpty() || width <= 0)
        return lines;
    // No character is narrower than a pixel that shows: the lines never hold more characters
    // than their pixels (the margin covers the ellipsis and a word carried to the next line).
    const QString shown = textbreaks::prefix(m_text, qsizetype(m_maxLines) * (width + 16) + 64);
    // For 2 lines at 200 pixels the limit is 2 * (200 + 16) + 64 = 496. A shorter prefix means
    // text remains even if all that was laid out fits.
    const bool cut = shown.size() < m_text.size();
    const QFontMetrics metrics(font());
    const QChar ellipsis(0x2026);
    // The last line: the rest of the shown text, cut; with a ellipsis also when the text goes on
    // past what was laid out.
    const auto lastLine = [&](const QString &rest) {
        QString line = metrics.elidedText(rest, Qt::ElideRight, width);
        // Eliding leaves a text that fits as it is, so the mark is added by hand and the line is
        // fitted to the width again.
        if (cut && !line.endsWith(ellipsis))
            line = metrics.elidedText(rest + ellipsis, Qt::ElideRight, width);
        return line;
    };
    if (m_maxLines == 1) {
        lines << lastLine(shown);
        return lines;
    }
    QTextLayout layout(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The line takes its text only when it gets a width; textStart() and textLength() are read
        // after this.
        line.setLineWidth(width);
        if (lines.size() == m_maxLines - 1) {
            // The last line takes the rest of the text, cut.
            lines << lastLine(shown.mid(line.textStart()).simplified());
            break;
        }
        lines << shown.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // The prefix can run out before the line limit is reached; the last line made then carries the
    // ellipsis.
    if (cut && lines.size() < m_maxLines && !lines.isEmpty() && !lines.last().endsWith(ellipsis))
        lines.last() = lastLine(lines.last());
    return lines;
}

QString LineClampLabel::shownText() const
{
    return _lines(contentsRect().width()).join(QLatin1Char('\n'));
}

QSize LineClampLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The whole text on one line, as far as any screen is wide.
    const int width = metrics.horizontalAdvance(textbreaks::prefix(m_text, 1024)) + 1;
    // This refills the cache for the hint's width, so a paint at another width lays the text out
    // again.
    return {width, heightForWidth(width)};
}

QSize LineClampLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).height()};
}

int LineClampLabel::heightForWidth(int width) const
{
    // An empty text still counts as one line, and a limit of one needs no layout at all.
    const int lines = m_maxLines == 1 ? 1 : std::max<int>(1, int(_lines(width).size()));
    return lines * QFontMetrics(font()).lineSpacing();
}

void LineClampLabel::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect();
    // A copy, since the returned reference points at the cache, which a call with another width
    // refills.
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
    // Leading alignment becomes right in a right-to-left layout.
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
    // Setting the minimum can resize the label and come back here; the comparison ends that loop.
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}

void LineClampLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        // The width may stay the same while the lines differ, so the cache goes before the height
        // is worked out.
        _forget();
        updateGeometry();
        _fitHeight();
        update();
    }
    QWidget::changeEvent(event);
}
