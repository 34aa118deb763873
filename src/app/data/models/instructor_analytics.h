#pragma once
// InstructorAnalytics: the academy's analytics answer for the studio (GET
// /api/instructor/analytics), the object under "analytics". Every figure keeps its strict kind
// (strict_field.h); "analytics" missing or null counts as an empty object, anything else but an
// object is a shape error.

#include "data/models/json_fwd.h"
#include "data/models/strict_field.h"

#include <QString>

#include <optional>

class InstructorAnalytics {
public:
    struct Fields {
        std::optional<QString> shapeError; // "analytics" is not an object
        StrictField<qint64> totalStudents;
        StrictField<double> completionRatePercentage;
        StrictField<double> averageRating;
        StrictField<qint64> reviewsCount;
        StrictField<double> grossRevenue;
        StrictField<double> instructorNetEarnings;
        StrictField<double> monthlyGrowthPercentage;
        StrictField<double> conversionRatePercentage;
        StrictField<qint64> unansweredQuestionsCount;
        bool operator==(const Fields &) const = default;
    };

    InstructorAnalytics() = default;
    explicit InstructorAnalytics(Fields fields) : f_(std::move(fields)) { }

    static InstructorAnalytics fromJson(const Json &answer);

    const Fields &fields() const { return f_; }
    bool operator==(const InstructorAnalytics &) const = default;

private:
    Fields f_;
};
