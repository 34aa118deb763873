/*
 * Builds the course JSON and picks the starting lesson for a preview, without touching its inputs.
 * Each course member is looked up on its own, so one absent value costs only its own default.
 */
#include "presentation/views/auditor/lesson_preview.h"

#include "data/models/json_read.h"

namespace lessonpreview {

namespace {

// Anything but an object takes the fallback too, so a null course still gives a complete object of
// defaults.
Json memberOr(const Json &object, const char *key, Json fallback)
{
    const Json *value = object.is_object() ? jsonread::pick(object, key) : nullptr;
    return value ? *value : std::move(fallback);
}

} // namespace

Json courseObject(const Json &course, const Json &sections)
{
    Json object = Json::object();
    object["id"] = memberOr(course, "id", Json());
    object["title"] = memberOr(course, "title", Json("Course Audit"));
    object["slug"] = memberOr(course, "slug", Json(""));
    object["description"] = memberOr(course, "description", Json(""));
    object["price"] = memberOr(course, "price", Json(0));
    object["level"] = memberOr(course, "level", Json("intermediate"));
    const Json thumbnail = memberOr(course, "thumbnail", Json(""));
    object["thumbnail"] = thumbnail;
    object["thumbnail_url"] = thumbnail;
    object["category"] = Json{{"name", memberOr(course, "category_name", Json("General"))}};
    object["instructor"] = Json{{"name", memberOr(course, "instructor_name", Json("Instructor"))}};
    object["sections"] = sections;
    return object;
}

// Ids are compared as text: 7 becomes "7" and matches a lesson id "7" but not "07". The result is
// a copy, independent of the course.
std::optional<LessonModel> initialLesson(const CourseModel &course, qint64 lessonId)
{
    if (lessonId <= 0)
        return std::nullopt;
    const QString id = QString::number(lessonId);
    for (const LessonModel &lesson : course.lessons()) {
        if (lesson.id() == id)
            return lesson;
    }
    return std::nullopt;
}

} // namespace lessonpreview
