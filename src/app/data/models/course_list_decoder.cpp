#include "data/models/course_list_decoder.h"

#include "data/models/json_read_generic.h"
#include "data/models/json_view_document.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

// Written once for both kinds of parsed body: `Answer` is a Json or a JsonView.
template <class Answer>
std::optional<std::vector<CourseModel>> coursesOf(const Answer &answer)
{
    const auto data = jsonread::pick(answer, "data");
    if (!data || !data->is_array())
        return std::nullopt;
    std::vector<CourseModel> courses;
    courses.reserve(data->size());
    for (const auto &entry : *data) {
        if (!entry.is_object())
            return std::nullopt;
        courses.push_back(CourseModel::fromJson(entry));
    }
    return courses;
}

} // namespace

std::optional<std::vector<CourseModel>> courseListFromJson(const Json &answer)
{
    return coursesOf(answer);
}

std::optional<std::vector<CourseModel>> decodeCourseList(QByteArray body)
{
    // Room for the fast reader to look past the end: grows a body this call owns in place.
    body.reserve(body.size() + jsonread::JsonViewDocument::padding);
    // The fast reader takes nearly every body; what it refuses, the general parser decides on, so
    // the answer is always the general parser's.
    if (const auto document = jsonread::JsonViewDocument::parse(body))
        return coursesOf(document->root());
    const std::optional<Json> answer = jsonread::parse(body);
    if (!answer)
        return std::nullopt;
    return courseListFromJson(*answer);
}

namespace {

// The records travel back from the worker in the shared pointer (null: not a course list), so
// that the awaiting thread takes them over instead of copying them out of the future.
using DecodedCourses = std::shared_ptr<std::vector<CourseModel>>;

// Kept out of the coroutine: g++ 12 mishandles a moving lambda capture written inside a
// coroutine body (the moved-from value is released twice).
QFuture<DecodedCourses> decodeOnWorker(QByteArray body)
{
    return QtConcurrent::run([bytes = std::move(body)]() mutable -> DecodedCourses {
        std::optional<std::vector<CourseModel>> courses = decodeCourseList(std::move(bytes));
        return courses ? std::make_shared<std::vector<CourseModel>>(std::move(*courses)) : nullptr;
    });
}

} // namespace

QCoro::Task<std::vector<CourseModel>> decodeCourseListAsync(QByteArray body, qsizetype inlineLimit)
{
    if (body.size() <= inlineLimit) {
        std::optional<std::vector<CourseModel>> courses = decodeCourseList(std::move(body));
        if (!courses)
            throw CourseListDecodeError("The course list answer is not a list of course objects.");
        co_return std::move(*courses);
    }
    // The worker owns its copy of the body; the records come back here, on the awaiting thread,
    // when the future finishes, and are moved out of the worker's list, not copied.
    QFuture<DecodedCourses> work = decodeOnWorker(std::move(body));
    const DecodedCourses courses = co_await work;
    if (!courses)
        throw CourseListDecodeError("The course list answer is not a list of course objects.");
    co_return std::move(*courses);
}
