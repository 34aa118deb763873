#pragma once
// How many columns a grid of course cards has at a width: the course grids and their loading
// placeholders break at the same widths.

#include <QtGlobal>

inline int courseGridColumns(qreal width)
{
    if (width > 1580)
        return 4;
    if (width > 1120)
        return 3;
    if (width > 650)
        return 2;
    return 1;
}
