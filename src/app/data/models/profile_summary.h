/*
 * Holds the figures of a profile as a value that is fixed once built: fromJson fills a Fields and
 * moves it into the record, and the accessors only read it. A default-built summary equals one
 * parsed from an object with none of the keys, since both end up with the initial values in
 * Fields.
 */
#pragma once
// The figures of a user profile (its "summary" object).
//
//   "wallet_balance", "total_spent", "gross_course_sales", "instructor_net_earnings",
//   "total_payouts_paid"        money: a finite number; anything else: 0
//   "enrolled_courses_count", "authored_courses_count", "certificates_count"
//                               the value's text form as sent; absent: "0"

#include "data/models/json_fwd.h"

#include <QString>

class ProfileSummary {
public:
    struct Fields {
        double walletBalance = 0;
        double totalSpent = 0;
        double grossCourseSales = 0;
        double instructorNetEarnings = 0;
        double totalPayoutsPaid = 0;
        // Counts are texts, so compare or add them only after parsing; this initial value is also
        // the fallback fromJson uses.
        QString enrolledCoursesCount = QStringLiteral("0");
        QString authoredCoursesCount = QStringLiteral("0");
        QString certificatesCount = QStringLiteral("0");
        // Compares the sums as exact doubles and the counts as texts, so "5" and "5.0" differ.
        bool operator==(const Fields &) const = default;
    };

    ProfileSummary() = default;
    explicit ProfileSummary(Fields fields) : f_(std::move(fields)) { }
    static ProfileSummary fromJson(const Json &json);

    double walletBalance() const { return f_.walletBalance; }
    double totalSpent() const { return f_.totalSpent; }
    double grossCourseSales() const { return f_.grossCourseSales; }
    double instructorNetEarnings() const { return f_.instructorNetEarnings; }
    double totalPayoutsPaid() const { return f_.totalPayoutsPaid; }
    // The reference points into this record, so it must not outlive it.
    const QString &enrolledCoursesCount() const { return f_.enrolledCoursesCount; }
    const QString &authoredCoursesCount() const { return f_.authoredCoursesCount; }
    const QString &certificatesCount() const { return f_.certificatesCount; }
    bool operator==(const ProfileSummary &) const = default;

private:
    Fields f_;
};
