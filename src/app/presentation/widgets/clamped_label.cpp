/*
 * Wraps plain text to a limited number of lines and paints them. _linesFor does the wrapping for
 * painting, for the height and for the queries about shown lines, and caches the result for one
 * width. Whatever alters the wrapping at a given width (text, line limit, font, direction)
 * therefore has to pass through _invalidate.
 */
#include "presentation/widgets/clamped_label.h"

#include "core/constants/app_colors.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

ClampedLabel::ClampedLabel(int maxLines, QWidget *parent)
    : QWidget(parent), m_maxLines(qMax(1, maxLines)), m_color(AppColors::textPrimary)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::NoFocus);
}

void ClampedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    _invalidate();
}

void ClampedLabel::setMaxLines(int lines)
{
    m_maxLines = qMax(1, lines);
    _invalidate();
}

void ClampedLabel::setColor(const QColor &color)
{
    // Colour has no effect on the wrapping, so the cache stays and a repaint is enough.
    m_color = color;
    update();
}

void ClampedLabel::setStrikeOut(bool on)
{
    QFont f = font();
    f.setStrikeOut(on);
    // setFont raises a FontChange event, and changeEvent then drops the cached lines.
    setFont(f);
}

QStringList ClampedLabel::shownLines() const
{
    return _linesFor(contentsRect().width()).lines;
}

bool ClampedLabel::isElided() const
{
    return _linesFor(contentsRect().width()).elided;
}

int ClampedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // Empty text still takes the height of one line. Three lines at a spacing of 17.2 give 51.6,
    // rounded up to 52, plus the margins.
    const int lines = qMax<int>(1, int(_linesFor(width - m.left() - m.right()).lines.size()));
    return qCeil(lines * QFontMetricsF(font()).lineSpacing()) + m.top() + m.bottom();
}

QSize ClampedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins m = contentsMargins();
    const int natural = qCeil(metrics.horizontalAdvance(m_text)) + m.left() + m.right();
    return {natural, heightForWidth(natural)};
}

QSize ClampedLabel::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins m = contentsMargins();
    return {qCeil(metrics.horizontalAdvance(QStringLiteral("…"))) + m.left() + m.right(),
        qCeil(metrics.lineSpacing()) + m.top() + m.bottom()};
}

void ClampedLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        _invalidate();
}

void ClampedLabel::_invalidate()
{
    // A fresh Lines has width -1, so the next request for a real width wraps again.
    m_cache = Lines();
    updateGeometry();
    update();
}

// The returned reference points into the cache: a call with another width overwrites it.
const ClampedLabel::Lines &ClampedLabel::_linesFor(int width) const
{
    if (m_cache.width == width)
        return m_cache;
    m_cache = Lines();
    m_cache.width = width;
    QString text = m_text;
    // QTextLayout breaks at the line separator character, not at a newline. The swap is one for
    // one, so positions stay the same.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (text.isEmpty() || width <= 0) {
        m_cache.lines << m_text.simplified();
        return m_cache;
    }
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    while (m_cache.lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const bool last = m_cache.lines.size() + 1 == m_maxLines;
        const int end = line.textStart() + line.textLength();
        // With two lines allowed and 40 characters, where the second line runs from 18 to 36, end
        // is 36 and text remains. The ellipsis is then worked out from everything after position
        // 18, not just the wrapped part, so the cut may fall inside a word.
        if (last && end < text.size()) {
            // The rest does not fit: this line takes what it can and ends with an ellipsis.
            QString rest = text.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            m_cache.lines << QFontMetricsF(font()).elidedText(rest.simplified(), Qt::ElideRight, width);
            m_cache.elided = true;
            break;
        }
        QString shown = text.mid(line.textStart(), line.textLength());
        shown.remove(QChar::LineSeparator);
        m_cache.lines << shown.trimmed();
    }
    layout.endLayout();
    if (m_cache.lines.isEmpty())
        m_cache.lines << QString();
    return m_cache;
}

void ClampedLabel::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect();
    const Lines &shown = _linesFor(area.width());
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_color);
    const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    // visualAlignment turns leading into left or right and marks it absolute, which stops the
    // painter from mirroring it again.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter);
    qreal y = area.top();
    for (const QString &line : shown.lines) {
        painter.drawText(QRectF(area.left(), y, area.width(), lineHeight), int(align) | Qt::TextSingleLine, line);
        y += lineHeight;
    }
}
