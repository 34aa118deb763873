/*
 * Moves the list into the shared-list helper, without copying its courses.
 */
#include "data/models/course_list.h"

#include "data/models/shared_list.h"

std::shared_ptr<const CourseList> shareCourseList(CourseList courses)
{
    return shareList(std::move(courses));
}
