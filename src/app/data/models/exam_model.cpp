/*
 * Reads an exam and its questions from JSON, mixing lenient readers for the ids, the Arabic title
 * and the time limit with strict ones that throw. One bad question therefore fails the whole exam
 * instead of being skipped.
 */
#include "data/models/exam_model.h"

#include "data/models/json_read.h"

using namespace jsonread;

ExamModel ExamModel::fromJson(const Json &json)
{
    Fields f;
    f.id = pickText(json, {"id"});
    f.courseId = pickText(json, {"course_id"});
    f.title = strictText(json, {"title", "course_title"}).value_or(QString());
    f.titleAr = pickText(json, {"title_ar"});
    f.timeLimitMinutes = pickText(json, {"time_limit_minutes"}, f.timeLimitMinutes);
    f.passingPercentage = strictTruncatedInt(json, "passing_percentage").value_or(f.passingPercentage);
    if (const Json *questions = pick(json, "questions")) {
        if (!questions->is_array())
            throw JsonTypeError("\"questions\" is not a list");
        f.questions.reserve(questions->size());
        for (const Json &entry : *questions) {
            if (!entry.is_object())
                throw JsonTypeError("an entry of \"questions\" is not an object");
            f.questions.push_back(ExamQuestionModel::fromJson(entry));
        }
    }
    return ExamModel(std::move(f));
}

const QString &ExamModel::localizedTitle(bool isAr) const
{
    // Trimming serves only the test: a title of spaces gives way to the English one, while a
    // usable title is returned untrimmed.
    return isAr && !f_.titleAr.trimmed().isEmpty() ? f_.titleAr : f_.title;
}
