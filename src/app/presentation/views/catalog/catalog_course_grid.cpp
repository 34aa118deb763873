/*
 * Binds the shared course grid to the catalogue's card spacing and takes its column count from the
 * shared breakpoints.
 */
#include "presentation/views/catalog/catalog_course_grid.h"

#include "presentation/widgets/course_grid_columns.h"

CatalogCourseGrid::CatalogCourseGrid(CardFactory factory, QWidget *parent)
    : CourseCardGrid(spacing, std::move(factory), parent)
{
    setObjectName(QStringLiteral("catalog_course_grid"));
}

int CatalogCourseGrid::columnsFor(qreal width)
{
    return courseGridColumns(width);
}
