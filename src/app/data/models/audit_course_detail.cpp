/*
 * Turns the auditor's course details answer into the values the inspector shows. The shape of the
 * answer and of its nested members is checked first, and the first mismatch throws; only then are
 * the texts, the scan summary, the attachments and the sections read. The sections are kept twice,
 * as parsed entries and as the JSON that was sent, and the raw JSON sits behind shared pointers so
 * that copies of a detail share it.
 */
#include "data/models/audit_course_detail.h"

#include "data/models/json_read.h"

using namespace jsonread;

namespace {

[[noreturn]] void refuseCourseDetail(const char *what)
{
    throw JsonTypeError(std::string("The course details could not be read: ") + what);
}

// The member when it is present (and not null), after checking its kind.
const Json *detailObjectMember(const Json &object, const char *key, const char *refusal)
{
    // Null counts as absent, so "course": null is not refused; a list or a text is.
    const Json *value = pick(object, key);
    if (value && !value->is_object())
        refuseCourseDetail(refusal);
    return value;
}

// A list member whose entries must all be objects.
const Json *detailListOfObjects(const Json &object, const char *key, const char *refusal)
{
    const Json *value = pick(object, key);
    if (!value)
        return nullptr;
    if (!value->is_array())
        refuseCourseDetail(refusal);
    // Every entry is checked before the caller reads one, so a bad last entry refuses the whole
    // answer. An empty list passes.
    for (const Json &entry : *value) {
        if (!entry.is_object())
            refuseCourseDetail(refusal);
    }
    return value;
}

QString detailTextOr(const Json &object, const char *key, const QString &fallback = {})
{
    const Json *value = pick(object, key);
    return value ? textForm(*value) : fallback;
}

} // namespace

// Both pointers start at an empty value, not null, because course() and sectionsJson() dereference
// them unchecked.
AuditCourseDetail::AuditCourseDetail()
    : m_price(QStringLiteral("0")), m_course(std::make_shared<const Json>(Json::object())),
      m_sectionsJson(std::make_shared<const Json>(Json::array()))
{
}

AuditCourseDetail AuditCourseDetail::fromJson(const Json &answer, const QString &queueThumbnail)
{
    AuditCourseDetail detail;
    // Set before the early return below, so an answer without "course" still carries the queue's
    // thumbnail.
    detail.m_thumbnail = queueThumbnail;
    if (!answer.is_object())
        refuseCourseDetail("the answer is not an object.");
    const Json *course = detailObjectMember(answer, "course", "\"course\" is not an object.");
    if (!course)
        return detail;
    const Json *summary = detailObjectMember(*course, "security_summary", "\"security_summary\" is not an object.");
    const Json *resources = detailListOfObjects(*course, "resources", "\"resources\" is not a list of objects.");
    const Json *sections = detailListOfObjects(*course, "sections", "\"sections\" is not a list of objects.");

    detail.m_title = detailTextOr(*course, "title");
    detail.m_instructorName = detailTextOr(*course, "instructor_name");
    detail.m_instructorEmail = detailTextOr(*course, "instructor_email");
    if (const Json *category = pick(*course, "category_name"))
        detail.m_categoryName = textForm(*category);
    detail.m_price = detailTextOr(*course, "price", QStringLiteral("0"));
    // Only an absent or null thumbnail keeps the queue's; an empty text that was sent replaces it.
    if (const Json *thumbnail = pick(*course, "thumbnail"))
        detail.m_thumbnail = textForm(*thumbnail);
    detail.m_summary = SecuritySummary::fromJson(summary);
    if (resources) {
        for (const Json &resource : *resources)
            detail.m_attachments.push_back(AuditAttachment::fromJson(resource));
    }
    if (sections) {
        for (const Json &section : *sections)
            detail.m_sections.push_back(CurriculumSection::fromJson(section));
        // Copies the list out of the answer, so the detail does not depend on the answer's
        // lifetime.
        detail.m_sectionsJson = std::make_shared<const Json>(*sections);
    }
    detail.m_course = std::make_shared<const Json>(*course);
    return detail;
}

const Json &AuditCourseDetail::course() const
{
    return *m_course;
}

const Json &AuditCourseDetail::sectionsJson() const
{
    return *m_sectionsJson;
}
