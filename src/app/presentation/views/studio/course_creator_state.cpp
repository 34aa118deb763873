/*
 * Computes the course creator's totals afresh from its drafts on each call, so edits to them need
 * no counter updates.
 */
#include "presentation/views/studio/course_creator_state.h"

qint64 CourseCreatorState::lessonCount() const
{
    qint64 count = 0;
    for (const auto &module : modules)
        count += qint64(module->lessons.size());
    return count;
}

qint64 CourseCreatorState::totalExamPoints() const
{
    qint64 total = 0;
    for (const auto &question : examQuestions)
        total += question->points;
    return total;
}
