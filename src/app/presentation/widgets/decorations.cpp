#include "presentation/widgets/decorations.h"

#include "core/constants/app_colors.h"
#include "presentation/widgets/accessibility.h"

#include <QFrame>
#include <QLabel>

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
