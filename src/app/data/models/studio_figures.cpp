/*
 * Merges the statistics and analytics answers into a copy of the current figures. Each figure
 * passes through takeFigure, which writes its target or records an error, and updatedWith returns
 * at the first error. The order of the steps is therefore part of the result: it decides which
 * figures are new and which stay old after a failure.
 */
#include "data/models/studio_figures.h"

namespace {

// Takes one figure: its value, 0 when missing; false (and the failure noted) for a wrong kind.
template <typename T>
bool takeFigure(const StrictField<T> &field, T &target, std::optional<QString> &error)
{
    if (field.isWrongKind()) {
        error = field.error();
        return false;
    }
    // Missing overwrites the old value with zero or an empty list; only a wrong kind leaves the
    // target untouched.
    target = field.valueOr(T{});
    return true;
}

// The first field when it is there (present or of the wrong kind), else the fallback.
template <typename T>
const StrictField<T> &firstGiven(const StrictField<T> &first, const StrictField<T> &fallback)
{
    // A first field of the wrong kind is returned as it is, so its error is reported and not
    // hidden by a usable fallback.
    return first.isMissing() ? fallback : first;
}

} // namespace

StudioFigures::Update StudioFigures::updatedWith(
    const InstructorStats &statsAnswer, const InstructorAnalytics &analyticsAnswer) const
{
    // Work happens on a copy, so this object keeps its figures whatever the outcome.
    Update update{*this, std::nullopt};
    Fields &f = update.figures.f_;
    const InstructorStats::Fields &d = statsAnswer.fields();
    const InstructorAnalytics::Fields &a = analyticsAnswer.fields();
    std::optional<QString> &error = update.error;

    // Checked before any figure is taken: a misshapen answer returns the old figures unchanged,
    // and the statistics error wins when both have one.
    if (d.shapeError || a.shapeError) {
        error = d.shapeError ? d.shapeError : a.shapeError;
        return update;
    }
    if (!takeFigure(d.courses, f.courses, error))
        return update;
    f.totalStorageFormatted = d.totalStorageFormatted;
    if (!takeFigure(d.payoutRequests, f.payoutRequests, error))
        return update;
    // The || chain runs left to right and stops at the first failure. With a wrong kind in
    // averageRating, students and completion rate are already new, while the rating and everything
    // after it keep their old values.
    if (!takeFigure(firstGiven(a.totalStudents, d.studentsCount), f.studentsCount, error) ||
        !takeFigure(a.completionRatePercentage, f.avgCompletionRate, error) ||
        !takeFigure(a.averageRating, f.avgRating, error) || !takeFigure(a.reviewsCount, f.reviewsCount, error) ||
        !takeFigure(firstGiven(a.grossRevenue, d.grossSales), f.grossRevenue, error) ||
        !takeFigure(firstGiven(a.instructorNetEarnings, d.instructorShareTotal), f.instructorNetEarnings, error) ||
        !takeFigure(d.netEarnings, f.walletBalance, error) ||
        !takeFigure(a.monthlyGrowthPercentage, f.monthlyGrowthPercent, error) ||
        !takeFigure(a.conversionRatePercentage, f.conversionRate, error) ||
        !takeFigure(a.unansweredQuestionsCount, f.unansweredQuestionsCount, error))
        return update;
    return update;
}
