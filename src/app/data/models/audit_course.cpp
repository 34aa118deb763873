/*
 * Reads a course under review into typed fields and also keeps the whole source object, which
 * json() hands out. Local helpers settle how a missing key reads: as a given fallback or as none.
 */
#include "data/models/audit_course.h"

#include "data/models/json_read.h"

using namespace jsonread;

namespace {

// A value's plain text form as received (a real 50.0 stays "50.0"); `fallback` when absent or null.
QString textOr(const Json &object, const char *key, const QString &fallback)
{
    const Json *value = pick(object, key);
    return value ? textForm(*value) : fallback;
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const Json *value = pick(object, key);
    return value ? std::optional<QString>(textForm(*value)) : std::nullopt;
}

const Json &emptyObject()
{
    // One static object lives for the whole run, so json() can return a reference to it.
    static const Json empty = Json::object();
    return empty;
}

} // namespace

// Matches the status fromJson gives when the key is missing.
AuditCourse::AuditCourse() : f_{.status = QStringLiteral("draft")} { }

AuditCourse AuditCourse::fromJson(const Json &object)
{
    AuditCourse course;
    if (!object.is_object())
        return course;
    Fields &f = course.f_;
    // Both steps can fail: no readable number keeps the initial id, and a number that does not
    // convert gives 0.
    if (const std::optional<double> id = numberValue(pick(object, "id")))
        f.id = truncateToInt(*id).value_or(0);
    f.status = textOr(object, "status", QStringLiteral("draft"));
    f.title = optionalText(object, "title");
    f.thumbnail = textOr(object, "thumbnail", {});
    f.instructorName = optionalText(object, "instructor_name");
    f.instructorEmail = textOr(object, "instructor_email", {});
    f.categoryName = optionalText(object, "category_name");
    f.lessonsCount = textOr(object, "lessons_count", QStringLiteral("0"));
    f.resourcesCount = textOr(object, "resources_count", QStringLiteral("0"));
    f.price = textOr(object, "price", QStringLiteral("0"));
    f.reviewedByName = textOr(object, "reviewed_by_name", {});
    f.reviewedByRole = textOr(object, "reviewed_by_role", {});
    f.reviewedAtFormatted = textOr(object, "reviewed_at_formatted", {});
    f.reviewNotes = textOr(object, "review_notes", {});
    // The copy is const and shared, so copying a course does not duplicate its JSON.
    course.m_json = std::make_shared<const Json>(object);
    return course;
}

const Json &AuditCourse::json() const
{
    return m_json ? *m_json : emptyObject();
}

bool AuditCourse::operator==(const AuditCourse &other) const
{
    // Compares JSON contents through json(), since two courses read separately hold different
    // pointers even when their data is equal.
    return f_ == other.f_ && json() == other.json();
}
