/*
 * Extracts the inbox's courses from a statistics answer and chooses the label of each. Every level
 * is checked before it is entered, so an unexpected shape gives an empty list.
 */
#include "data/models/inbox_course_model.h"

#include "data/models/json_read.h"

using namespace jsonread;

InboxCourseModel InboxCourseModel::fromJson(const Json &json)
{
    Fields f;
    if (json.is_object()) {
        f.id = pickText(json, {"id"});
        f.title = pickText(json, {"title"});
        f.titleAr = pickText(json, {"title_ar"});
    }
    return InboxCourseModel(std::move(f));
}

std::vector<InboxCourseModel> InboxCourseModel::listFromStatistics(const Json &statistics)
{
    std::vector<InboxCourseModel> courses;
    if (!statistics.is_object())
        return courses;
    const auto data = statistics.find("data");
    // The end() test has to come first, because data must not be dereferenced when the key is
    // missing.
    if (data == statistics.end() || !data->is_object())
        return courses;
    const auto list = data->find("courses");
    if (list == data->end() || !list->is_array())
        return courses;
    for (const Json &entry : *list) {
        // Without this check fromJson would turn a stray element into a course with an empty id.
        if (entry.is_object())
            courses.push_back(fromJson(entry));
    }
    return courses;
}

QString InboxCourseModel::label(bool isAr) const
{
    if (isAr && !f_.titleAr.isEmpty())
        return f_.titleAr;
    if (!f_.title.isEmpty())
        return f_.title;
    return isAr ? QStringLiteral("دورة") : QStringLiteral("Course");
}
