/*
 * Reads the profile's figures in two ways: sums of money become numbers, while counts stay texts
 * for display.
 */
#include "data/models/profile_summary.h"

#include "data/models/profile_fields.h"

ProfileSummary ProfileSummary::fromJson(const Json &json)
{
    using namespace profilefields;
    Fields f;
    f.walletBalance = money(json, "wallet_balance");
    f.totalSpent = money(json, "total_spent");
    f.grossCourseSales = money(json, "gross_course_sales");
    f.instructorNetEarnings = money(json, "instructor_net_earnings");
    f.totalPayoutsPaid = money(json, "total_payouts_paid");
    // The field's own "0" is the fallback; a count sent as 12 or "12" is accepted, and text that
    // is not a number is not rejected here.
    f.enrolledCoursesCount = text(json, "enrolled_courses_count", f.enrolledCoursesCount);
    f.authoredCoursesCount = text(json, "authored_courses_count", f.authoredCoursesCount);
    f.certificatesCount = text(json, "certificates_count", f.certificatesCount);
    return ProfileSummary(std::move(f));
}
