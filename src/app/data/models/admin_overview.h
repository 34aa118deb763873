#pragma once
// The platform's figures as the administration console's overview shows them: the "stats" object
// of the overview answer and, when the answer holds one, its "server_drive" object.
//
// Figures are JSON numbers; a figure that is absent, null or of another kind (a text, a list)
// reads as 0. Counts are cut toward zero (12.9 users are 12). "published_courses" is shown as
// received, so it is kept as its text form; when it is absent the page shows the size of its
// own course list instead.

#include "data/models/json_fwd.h"
#include "data/models/storage_drive.h"

#include <QString>

#include <optional>

class AdminOverview {
public:
    struct Fields {
        double grossRevenue = 0.0;               // "gross_revenue"
        std::optional<QString> publishedCourses; // "published_courses", as its text
        qint64 totalUsers = 0;                   // "total_users"
        qint64 studentCount = 0;                 // "student_count"
        qint64 instructorCount = 0;              // "instructor_count"
        qint64 pendingPayoutsCount = 0;          // "pending_payouts_count"
        double pendingPayoutsAmount = 0.0;       // "pending_payouts_amount"
        std::optional<StorageDrive> drive;       // "server_drive", when it is an object

        bool operator==(const Fields &) const = default;
    };

    AdminOverview() = default;
    explicit AdminOverview(Fields fields) : f_(std::move(fields)) { }

    // Reads the whole answer: its "stats" object (none, null or not an object: every figure at
    // its default) and its "server_drive".
    static AdminOverview fromJson(const Json &answer);

    double grossRevenue() const { return f_.grossRevenue; }
    const std::optional<QString> &publishedCourses() const { return f_.publishedCourses; }
    qint64 totalUsers() const { return f_.totalUsers; }
    qint64 studentCount() const { return f_.studentCount; }
    qint64 instructorCount() const { return f_.instructorCount; }
    qint64 pendingPayoutsCount() const { return f_.pendingPayoutsCount; }
    double pendingPayoutsAmount() const { return f_.pendingPayoutsAmount; }
    const std::optional<StorageDrive> &drive() const { return f_.drive; }

    bool operator==(const AdminOverview &) const = default;

private:
    Fields f_;
};
