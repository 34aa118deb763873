#pragma once
// The course the auditor's lesson preview opens the player with: built from the inspector's copy
// of the course object and its sections, and the lesson to start on.
//
//   "id" as received (null when absent), "title" ("Course Audit"), "slug", "description",
//   "price" (0), "level" ("intermediate"), "thumbnail" and "thumbnail_url" (the details' own,
//   never the queue record's), "category" {"name": category_name or "General"},
//   "instructor" {"name": instructor_name or "Instructor"}, "sections" unchanged.

#include "data/models/course_model.h"
#include "data/models/json_fwd.h"
#include "data/models/lesson_model.h"

#include <optional>

namespace lessonpreview {

Json courseObject(const Json &course, const Json &sections);
// The first lesson whose id is the lesson id's decimal text; none for 0 (or less) or no match.
std::optional<LessonModel> initialLesson(const CourseModel &course, qint64 lessonId);

} // namespace lessonpreview
