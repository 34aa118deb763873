#include "presentation/widgets/eliding_label.h"

#include "presentation/widgets/text_line_breaks.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {

// From this many characters only the start of the text is measured: more than any line shows.
constexpr qsizetype kLongFrom = 1024;

} // namespace

ElidingLabel::ElidingLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString ElidingLabel::shownText() const
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString whole = text();
    if (whole.size() <= kLongFrom)
        return fontMetrics().elidedText(whole, Qt::ElideRight, area.width());
    // A long text: only as much as the line can hold is measured, and it always ends cut.
    const QString start = textbreaks::prefix(whole, std::max(0, area.width()) + 64);
    const QChar ellipsis(0x2026);
    QString shown = fontMetrics().elidedText(start, Qt::ElideRight, area.width());
    if (!shown.endsWith(ellipsis))
        shown = fontMetrics().elidedText(start + ellipsis, Qt::ElideRight, area.width());
    return shown;
}

QSize ElidingLabel::sizeHint() const
{
    if (text().size() <= kLongFrom)
        return QLabel::sizeHint();
    const QMargins m = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(textbreaks::prefix(text(), kLongFrom));
    return {width + m.left() + m.right() + 2 * margin(), metrics.height() + m.top() + m.bottom() + 2 * margin()};
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QSize full = text().size() <= kLongFrom ? QLabel::minimumSizeHint() : sizeHint();
    const QMargins m = contentsMargins();
    // Room for the ellipsis alone.
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right() + 2 * margin();
    return {std::min(full.width(), least), full.height()};
}

void ElidingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A painter starts in the application's direction; the label's own (a code kept left to right
    // in an Arabic screen) decides where the ellipsis goes.
    painter.setLayoutDirection(layoutDirection());
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.setFont(font());
    painter.drawText(area, int(align) | Qt::TextSingleLine, shownText());
}
