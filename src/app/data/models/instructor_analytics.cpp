/*
 * Reads the studio's analytics figures and records a wrong kind as data instead of failing the
 * whole read. A bad container sets shapeError, while each figure carries its own state in its
 * StrictField. When shapeError is set the figures are still default-built, so it has to be looked
 * at before them.
 */
#include "data/models/instructor_analytics.h"

#include "data/models/json_read.h"
#include "data/models/studio_json_kinds.h"

InstructorAnalytics InstructorAnalytics::fromJson(const Json &answer)
{
    using namespace studiojson;
    Fields f;
    const Json *analytics = jsonread::pick(answer, "analytics");
    // Leaves shapeError unset, so an answer without analytics differs from one where it has the
    // wrong kind.
    if (!analytics)
        return InstructorAnalytics(std::move(f));
    if (!analytics->is_object()) {
        f.shapeError = wrongKindText("analytics", "an object");
        return InstructorAnalytics(std::move(f));
    }
    const Json &a = *analytics;
    f.totalStudents = integer(a, "total_students");
    f.completionRatePercentage = real(a, "completion_rate_percentage");
    f.averageRating = real(a, "average_rating");
    f.reviewsCount = integer(a, "reviews_count");
    f.grossRevenue = real(a, "gross_revenue");
    f.instructorNetEarnings = real(a, "instructor_net_earnings");
    f.monthlyGrowthPercentage = real(a, "monthly_growth_percentage");
    f.conversionRatePercentage = real(a, "conversion_rate_percentage");
    f.unansweredQuestionsCount = integer(a, "unanswered_questions_count");
    return InstructorAnalytics(std::move(f));
}
