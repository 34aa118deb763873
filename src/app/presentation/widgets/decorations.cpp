/*
 * Builds small labels, frames and layouts from the app's colours, theme variants and icon glyphs.
 * Apart from setIconTile, which restyles a label the caller already has, the functions create new
 * objects under the parent they are given and leave placing or filling them to the caller.
 */
#include "presentation/widgets/decorations.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/accessibility.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

QLabel *decorativeGlyph(QWidget *parent, QStringView name, int size, const QColor &color, MaterialIcons::Style style)
{
    auto *label = new QLabel(parent);
    MaterialIcons::setOn(label, name, size, color, style);
    accessibility::hideFromScreenReaders(label);
    return label;
}

QFrame *hairlineDivider(QWidget *parent, Qt::Orientation orientation)
{
    auto *line = new QFrame(parent);
    if (orientation == Qt::Vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::css(AppColors::hairline)));
    return line;
}

QFrame *cardFrame(QWidget *parent, const QString &key)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(key);
    AppTheme::setVariant(frame, QStringLiteral("card"));
    return frame;
}

void setIconTile(QLabel *label, QStringView name, int glyphSize, int tileSize, const QColor &color, const QColor &fill,
    int radius)
{
    // setOn has to come first: the setStyleSheet call below replaces the label's whole sheet, and
    // in the other order the fill and the rounding would be lost.
    MaterialIcons::setOn(label, name, glyphSize, color);
    label->setFixedSize(tileSize, tileSize);
    // setOn's style sheet holds the glyph's colour: the tile's keeps it.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; }")
                             .arg(AppColors::css(color), AppColors::css(fill))
                             .arg(radius));
}

// Needs a `page` without a layout, because Qt keeps a widget's first layout and refuses a second.
// Widgets added to the returned column become children of the scrolled content, not of `page`.
QVBoxLayout *scrollingPageColumn(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    outer->addWidget(verticalScrollArea(content, page));
    return column;
}
