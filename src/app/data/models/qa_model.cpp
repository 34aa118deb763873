/*
 * Turns a question object into the record that is shown under a lecture. The author, the timestamp
 * tag and the answer are each chosen from several possible sources, and the author's initial is
 * then derived from the chosen name. Of the answer list, one entry at most is kept.
 */
#include "data/models/qa_model.h"

#include "data/models/json_read.h"
#include "data/models/qa_readers.h"

using namespace jsonread;

QString QaDiscussionModel::initialOf(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("S");
    // Whole code point, so a character outside the basic plane is not cut in half.
    const qsizetype length = name.size() > 1 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate() ? 2 : 1;
    return name.left(length).toUpper();
}

namespace {

// The "name" of a "user" entry that is an object; nullptr otherwise.
const Json *userName(const Json &object)
{
    const Json *user = pick(object, "user");
    return user && user->is_object() ? pick(*user, "name") : nullptr;
}

} // namespace

QaDiscussionModel QaDiscussionModel::fromJson(const Json &json)
{
    Fields f;
    f.id = pickText(json, {"id"});
    f.courseId = pickText(json, {"course_id", "courseId"});
    f.lessonId = pickText(json, {"lesson_id", "lessonId"});
    // A nested user's name takes precedence over the flat "authorName", which is read only when
    // the nested one is not found.
    if (const Json *name = userName(json))
        f.authorName = textForm(*name);
    else
        f.authorName = pickText(json, {"authorName"}, f.authorName);
    // Derived from the final name, so it has to follow the choice above.
    f.authorInitial = initialOf(f.authorName);

    // A count of 75 becomes the tag "01:15" and 0 becomes "00:00". A missing or negative count
    // falls back to the sent "timestampTag", then to "General".
    const auto seconds = parseQaNullableInt(pick(json, {"timestamp_seconds", "seconds"}));
    if (seconds && *seconds >= 0)
        f.timestampTag = formatQaTimestamp(*seconds);
    else
        f.timestampTag = pickText(json, {"timestampTag"}, f.timestampTag);

    f.title = pickText(json, {"title", "questionTitle"});
    f.body = pickText(json, {"body", "questionBody"});
    f.timeAgo = pickText(json, {"created_at", "timeAgo"}, f.timeAgo);
    f.upvotes = parseQaInt(pick(json, "upvotes"));

    const Json *answers = pick(json, "answers");
    if (answers && answers->is_array()) {
        const Json *chosen = nullptr;
        for (const Json &answer : *answers) {
            if (!answer.is_object())
                continue;
            // The first object is kept as a fallback, but the search goes on: with a student's
            // answer followed by an instructor's, the second one replaces it and ends the loop.
            if (!chosen)
                chosen = &answer;
            if (parseQaBool(pick(answer, "is_instructor_answer"), false)) {
                chosen = &answer;
                break;
            }
        }
        // With no usable entry the three answer fields stay unset, so the "Instructor" fallback
        // name appears only beside a chosen answer.
        if (chosen) {
            f.answerBody = pickNullableText(*chosen, {"body"});
            const Json *name = userName(*chosen);
            f.answerAuthor = name ? textForm(*name) : QStringLiteral("Instructor");
            f.answerCreatedAt = pickNullableText(*chosen, {"created_at"});
        }
    }
    return QaDiscussionModel(std::move(f));
}
