#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

TextLabel::TextLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText); // outside text is never read as markup
}

TextLabel::TextLabel(TextRole role, QWidget *parent) : TextLabel(parent)
{
    setRole(role);
}

void TextLabel::setRole(TextRole role)
{
    setRole(AppTheme::textRoleName(role));
}

void TextLabel::setRole(const QString &role)
{
    AppTheme::setTextRole(this, role);
    updateGeometry();
    update();
}

void TextLabel::setLineHeight(qreal multiple)
{
    m_lineHeight = std::max<qreal>(0.0, multiple);
    updateGeometry();
    update();
}

qreal TextLabel::lineHeight() const
{
    if (m_lineHeight > 0)
        return m_lineHeight;
    return AppTheme::current().lineHeight(property("textRole").toString());
}

qreal TextLabel::_fontPixels() const
{
    const QFont f = font();
    if (f.pixelSize() > 0)
        return f.pixelSize();
    return f.pointSizeF() / 0.75;
}

qreal TextLabel::lineBoxHeight() const
{
    const qreal multiple = lineHeight();
    if (multiple <= 0)
        return QFontMetricsF(font()).height();
    return multiple * _fontPixels();
}

qreal TextLabel::_layout(QTextLayout &layout, qreal width) const
{
    QString shown = text();
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // The text's own direction (an English server message stays left-to-right in an Arabic
    // screen), placed by the screen's direction, as QLabel does.
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setAlignment(QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask));
    layout.setTextOption(option);

    const QFontMetricsF metrics(font());
    const qreal ascent = metrics.ascent();
    const qreal glyphs = ascent + metrics.descent();
    const qreal box = lineBoxHeight();
    // The baseline sits where the extra space splits in proportion to ascent and descent.
    const qreal baseline = glyphs > 0 ? box * ascent / glyphs : ascent;
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(1.0, width));
        line.setPosition(QPointF(0, top + baseline - line.ascent()));
        top += box;
    }
    layout.endLayout();
    return top;
}

int TextLabel::heightForWidth(int width) const
{
    if (lineHeight() <= 0)
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    QTextLayout layout;
    const qreal height = _layout(layout, width - margins.left() - margins.right() - 2 * margin());
    return int(std::ceil(height)) + margins.top() + margins.bottom() + 2 * margin();
}

QSize TextLabel::sizeHint() const
{
    const QSize base = QLabel::sizeHint();
    if (lineHeight() <= 0)
        return base;
    return {base.width(), heightForWidth(base.width())};
}

QSize TextLabel::minimumSizeHint() const
{
    const QSize base = QLabel::minimumSizeHint();
    if (lineHeight() <= 0)
        return base;
    if (wordWrap())
        return {base.width(), std::max(base.height(), int(std::ceil(lineBoxHeight())))};
    return sizeHint();
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    if (lineHeight() <= 0 || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextLayout layout;
    const qreal height = _layout(layout, area.width());
    qreal top = area.top();
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    if (vertical & Qt::AlignBottom)
        top = area.bottom() + 1 - height;
    else if (!(vertical & Qt::AlignTop))
        top = area.top() + (area.height() - height) / 2;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), top));
}

void TextLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
    case QEvent::LayoutDirectionChange:
        updateGeometry(); // the theme's line height and face follow the language
        update();
        break;
    default:
        break;
    }
}
