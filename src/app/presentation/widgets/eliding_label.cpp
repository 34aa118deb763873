#include "presentation/widgets/eliding_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString ElidingLabel::shownText() const
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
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
