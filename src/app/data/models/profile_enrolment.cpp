/*
 * Reads one enrolment, each text falling back to the value its field already holds from Fields.
 */
#include "data/models/profile_enrolment.h"

#include "data/models/profile_fields.h"

ProfileEnrolment ProfileEnrolment::fromJson(const Json &json)
{
    using namespace profilefields;
    Fields f;
    f.courseTitle = text(json, "course_title", f.courseTitle);
    f.status = text(json, "status", f.status);
    f.amountPaid = money(json, "amount_paid");
    // money() serves here as a plain reader of finite numbers; no bounds are applied, so a
    // consumer must not assume 0 to 100.
    f.progressPercent = money(json, "progress_percent");
    f.paymentProvider = text(json, "payment_provider", f.paymentProvider);
    f.purchasedAt = text(json, "purchased_at", f.purchasedAt);
    f.completedLessons = text(json, "completed_lessons", f.completedLessons);
    f.totalLessons = text(json, "total_lessons", f.totalLessons);
    return ProfileEnrolment(std::move(f));
}
