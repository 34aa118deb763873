#pragma once
// The catalogue's grid of course cards: the shared course grid with cards 18 apart. With W the
// width it is given, 4 columns above 1580, 3 above 1120, 2 above 650, else 1; a card is W wide in
// one column, else (W − 18 × (columns − 1)) / columns clamped to 220..680; compact with 3 or more
// columns.

#include "presentation/widgets/course_card_grid.h"

class CatalogCourseGrid : public CourseCardGrid {
    Q_OBJECT
public:
    static constexpr int spacing = 18;

    explicit CatalogCourseGrid(CardFactory factory, QWidget *parent = nullptr);

    static int columnsFor(qreal width);
    static qreal cardWidthFor(qreal width) { return CourseCardGrid::cardWidthFor(width, spacing); }
};
