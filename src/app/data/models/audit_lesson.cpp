/*
 * Reads one lesson leniently: it starts from the defaults and replaces only what the entry
 * supplies.
 */
#include "data/models/audit_lesson.h"

#include "data/models/json_read.h"

using namespace jsonread;

AuditLesson::AuditLesson() : m_status(QStringLiteral("ready")) { }

AuditLesson AuditLesson::fromJson(const Json &object)
{
    AuditLesson lesson;
    if (!object.is_object())
        return lesson;
    // An id of 7.9 becomes 7; a number that cannot be converted becomes 0.
    if (const std::optional<double> id = numberValue(pick(object, "id")))
        lesson.m_id = truncateToInt(*id).value_or(0);
    if (const Json *title = pick(object, "title"))
        lesson.m_title = textForm(*title);
    if (const Json *status = pick(object, "processing_status"))
        lesson.m_status = textForm(*status);
    return lesson;
}
