/*
 * Reads one section of a course: anything but an object gives an empty section, and
 * AuditLesson::fromJson reads the lessons that are objects, in list order.
 */
#include "data/models/curriculum_section.h"

#include "data/models/json_read.h"

using namespace jsonread;

CurriculumSection CurriculumSection::fromJson(const Json &object)
{
    CurriculumSection section;
    if (!object.is_object())
        return section;
    section.m_title = textForm(pick(object, "title"));
    if (const Json *lessons = pick(object, "lessons"); lessons && lessons->is_array()) {
        for (const Json &lesson : *lessons) {
            if (lesson.is_object())
                section.m_lessons.push_back(AuditLesson::fromJson(lesson));
        }
    }
    return section;
}
