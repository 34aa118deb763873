/*
 * Turns a course record into the cells of one table row, leaving their display and the Edit button
 * to TableRow.
 */
#include "presentation/views/studio/studio_performance_row.h"

#include "core/localization/language.h"
#include "data/models/studio_course_row.h"
#include "presentation/views/studio/studio_texts.h"
#include "presentation/widgets/record_list_model.h"

using namespace Qt::StringLiterals;

const std::vector<qreal> &StudioPerformanceRow::columnWeights()
{
    // Title, four values and Edit, as parts of a sum of 8.5: the title has 2.8 of them.
    static const std::vector<qreal> weights = {2.8, 1.0, 1.0, 1.0, 1.1, 1.6};
    return weights;
}

StudioPerformanceRow::StudioPerformanceRow(QWidget *parent)
    : TableRow(columnWeights(), TableRow::Actions::editColumn, parent)
{
}

void StudioPerformanceRow::bind(const QModelIndex &index)
{
    const StudioCourseRow &course = recordAt<StudioCourseRow>(index);
    const bool ar = lang::isArabic();
    setKey(u"studio_performance_row_"_s + QString::number(index.row()));
    // The four values must keep the order of the header's titles and of the second to fifth
    // weights.
    setContent({.title = studiotext::courseTitle(course, ar),
        .values = {studiotext::studentsLabel(course), studiotext::completionLabel(course),
            studiotext::conversionLabel(course), studiotext::shareLabel(course)},
        .certified = course.hasCertificate(),
        .editable = !course.id().isEmpty()});
}
