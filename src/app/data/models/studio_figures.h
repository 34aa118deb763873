#pragma once
// StudioFigures: what the creator studio shows of the instructor's statistics and analytics: the
// course rows, the payout requests and the key figures (zeros and empty lists before the first
// load).
//
// updatedWith() applies both answers in this order, each figure from the analytics answer with the
// statistics answer as its fallback where one exists:
//   courses, total storage, payout requests, students (total_students, else students_count),
//   completion rate, average rating, reviews, gross revenue (gross_revenue, else gross_sales),
//   net earnings (instructor_net_earnings, else instructor_share_total), wallet balance
//   (net_earnings), monthly growth, conversion rate, unanswered questions.
// A missing figure counts as 0. A value of the wrong kind (or an answer whose "data" or
// "analytics" is not an object) stops there: the figures taken before it keep their new values,
// the others their old ones, and the update carries the text of the failure.

#include "data/models/instructor_analytics.h"
#include "data/models/instructor_stats.h"
#include "data/models/studio_course_row.h"
#include "data/models/studio_payout_request.h"

#include <QString>

#include <optional>
#include <vector>

class StudioFigures {
public:
    struct Fields {
        std::vector<StudioCourseRow> courses;
        QString totalStorageFormatted;
        std::vector<StudioPayoutRequest> payoutRequests;
        qint64 studentsCount = 0;
        double avgCompletionRate = 0.0; // percent
        double avgRating = 0.0;         // out of 5
        qint64 reviewsCount = 0;
        double grossRevenue = 0.0;          // USD
        double instructorNetEarnings = 0.0; // USD, lifetime
        double walletBalance = 0.0;         // USD, now
        double monthlyGrowthPercent = 0.0;
        double conversionRate = 0.0; // percent
        qint64 unansweredQuestionsCount = 0;
        bool operator==(const Fields &) const = default;
    };

    // The figures after a load, and the text of its failure when it stopped part-way.
    struct Update;

    StudioFigures() = default;
    explicit StudioFigures(Fields fields) : f_(std::move(fields)) { }

    Update updatedWith(const InstructorStats &stats, const InstructorAnalytics &analytics) const;

    const Fields &fields() const { return f_; }
    const std::vector<StudioCourseRow> &courses() const { return f_.courses; }
    const QString &totalStorageFormatted() const { return f_.totalStorageFormatted; }
    const std::vector<StudioPayoutRequest> &payoutRequests() const { return f_.payoutRequests; }
    qint64 studentsCount() const { return f_.studentsCount; }
    double avgCompletionRate() const { return f_.avgCompletionRate; }
    double avgRating() const { return f_.avgRating; }
    qint64 reviewsCount() const { return f_.reviewsCount; }
    double grossRevenue() const { return f_.grossRevenue; }
    double instructorNetEarnings() const { return f_.instructorNetEarnings; }
    double walletBalance() const { return f_.walletBalance; }
    double monthlyGrowthPercent() const { return f_.monthlyGrowthPercent; }
    double conversionRate() const { return f_.conversionRate; }
    qint64 unansweredQuestionsCount() const { return f_.unansweredQuestionsCount; }

    bool operator==(const StudioFigures &) const = default;

private:
    Fields f_;
};

struct StudioFigures::Update {
    StudioFigures figures;
    std::optional<QString> error;
};
