/*
 * Wraps the Fusion style and paints the two extension-button icons in code, leaving other icons to
 * the base style. standardIcon settles direction and colour, then has extensionArrows draw the
 * picture once for each pixel ratio.
 */
#include "qt_host_style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QWidget>

namespace {

// Two chevrons pointing along the bar (right, or left in a right-to-left layout; down for a
// vertical bar), in the text colour of buttons.
QPixmap extensionArrows(int side, qreal ratio, Qt::ArrowType direction, const QColor &color)
{
    QPixmap picture(QSize(side, side) * ratio);
    // Lets the painter work in logical units: side 16 at ratio 2 is a 32 x 32 bitmap still drawn
    // as 16 x 16.
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, one right-pointing shape can be rotated in place for the
    // other directions.
    painter.translate(side / 2.0, side / 2.0);
    painter.rotate(direction == Qt::LeftArrow ? 180 : direction == Qt::DownArrow ? 90 : 0);
    // The coordinates below assume a 16-unit square, whatever the side.
    painter.scale(side / 16.0, side / 16.0);
    QPainterPath arrows;
    for (qreal x : {-4.5, 0.5}) {
        arrows.moveTo(x, -3.5);
        arrows.lineTo(x + 3.5, 0);
        arrows.lineTo(x, 3.5);
    }
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(arrows);
    return picture;
}

} // namespace

QtHostStyle::QtHostStyle() : QProxyStyle(QStringLiteral("Fusion"))
{
}

QIcon QtHostStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    // The option takes precedence, then the widget, then the application, as both pointers may be
    // null.
    const Qt::LayoutDirection layout = option ? option->direction
        : widget                              ? widget->layoutDirection()
                                              : QGuiApplication::layoutDirection();
    // The layout direction matters only for the horizontal button.
    const Qt::ArrowType direction = which == SP_ToolBarVerticalExtensionButton ? Qt::DownArrow
        : layout == Qt::RightToLeft                                            ? Qt::LeftArrow
                                                                               : Qt::RightArrow;
    const QColor color = (option ? option->palette
            : widget             ? widget->palette()
                                 : QApplication::palette())
                             .color(QPalette::ButtonText);
    QIcon icon;
    for (qreal ratio : {1.0, 2.0})
        icon.addPixmap(extensionArrows(16, ratio, direction, color));
    return icon;
}
