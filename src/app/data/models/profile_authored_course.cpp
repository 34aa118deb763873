/*
 * Reads one authored course, passing each text field's initial value as its own fallback, so those
 * defaults are written only in Fields.
 */
#include "data/models/profile_authored_course.h"

#include "data/models/profile_fields.h"

ProfileAuthoredCourse ProfileAuthoredCourse::fromJson(const Json &json)
{
    using namespace profilefields;
    Fields f;
    f.title = text(json, "title", f.title);
    f.status = text(json, "status", f.status);
    // money() takes no fallback: its 0 matches the initialiser in Fields.
    f.price = money(json, "price");
    f.studentsCount = text(json, "students_count", f.studentsCount);
    f.grossSales = money(json, "gross_sales");
    f.instructorNetShare = money(json, "instructor_net_share");
    return ProfileAuthoredCourse(std::move(f));
}
