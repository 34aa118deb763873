#pragma once
// The small tag of the administration's platform panels: the text in the colour, bold 10-point
// monospace, on the colour at 14 %, with a border of it at 40 % and corners of radius 5.

#include <QColor>
#include <QString>

class QWidget;
class TagLabel;

TagLabel *adminTag(const QString &text, const QColor &color, QWidget *parent);
