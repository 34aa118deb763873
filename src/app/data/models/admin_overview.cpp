/*
 * Reads the overview answer in two independent parts, the figures and the drive, so either can be
 * present without the other. Whatever is not read keeps the default set in Fields.
 */
#include "data/models/admin_overview.h"

#include "data/models/json_read.h"

using namespace jsonread;

AdminOverview AdminOverview::fromJson(const Json &answer)
{
    Fields f;
    if (const Json *stats = objectValue(answer, "stats")) {
        f.grossRevenue = numberValue(pick(*stats, "gross_revenue")).value_or(0.0);
        // Left unset when absent, so that the page can tell a missing count from a sent "0".
        if (const Json *published = pick(*stats, "published_courses"))
            f.publishedCourses = textForm(*published);
        f.totalUsers = wholeNumberValue(pick(*stats, "total_users")).value_or(0);
        f.studentCount = wholeNumberValue(pick(*stats, "student_count")).value_or(0);
        f.instructorCount = wholeNumberValue(pick(*stats, "instructor_count")).value_or(0);
        f.pendingPayoutsCount = wholeNumberValue(pick(*stats, "pending_payouts_count")).value_or(0);
        f.pendingPayoutsAmount = numberValue(pick(*stats, "pending_payouts_amount")).value_or(0.0);
    }
    if (const Json *drive = objectValue(answer, "server_drive"))
        f.drive = StorageDrive::fromJson(*drive);
    return AdminOverview(std::move(f));
}
