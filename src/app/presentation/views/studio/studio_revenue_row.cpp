/*
 * Turns one course record of a list model into the texts of a ledger row. bind() can be called
 * again with another index, and it replaces both key and content.
 */
#include "presentation/views/studio/studio_revenue_row.h"

#include "core/localization/language.h"
#include "data/models/studio_course_row.h"
#include "presentation/views/studio/studio_texts.h"
#include "presentation/widgets/record_list_model.h"

using namespace Qt::StringLiterals;

// Five weights: the title, then the four entries of `values` in bind(). Adding or moving a column
// means changing both.
const std::vector<qreal> &StudioRevenueRow::columnWeights()
{
    static const std::vector<qreal> weights = {3.0, 1.1, 1.1, 1.2, 1.2};
    return weights;
}

StudioRevenueRow::StudioRevenueRow(QWidget *parent) : TableRow(columnWeights(), TableRow::Actions::none, parent) { }

void StudioRevenueRow::bind(const QModelIndex &index)
{
    const StudioCourseRow &course = recordAt<StudioCourseRow>(index);
    const bool ar = lang::isArabic();
    setKey(u"studio_revenue_row_"_s + QString::number(index.row()));
    // The order of `values` must follow columnWeights().
    setContent({.title = studiotext::courseTitle(course, ar),
        .values = {studiotext::priceLabel(course.price(), ar), studiotext::studentsLabel(course),
            studiotext::grossSalesLabel(course), studiotext::shareLabel(course)},
        .certified = course.hasCertificate(),
        .editable = false});
}
