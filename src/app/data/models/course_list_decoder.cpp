#include "data/models/course_list_decoder.h"

#include "data/models/json_read.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

std::optional<std::vector<CourseModel>> courseListFromJson(const Json &answer)
{
    const Json *data = jsonread::pick(answer, "data");
    if (!data || !data->is_array())
        return std::nullopt;
    std::vector<CourseModel> courses;
    courses.reserve(data->size());
    for (const Json &entry : *data) {
        if (!entry.is_object())
            return std::nullopt;
        courses.push_back(CourseModel::fromJson(entry));
    }
    return courses;
}

std::optional<std::vector<CourseModel>> decodeCourseList(const QByteArray &body)
{
    const std::optional<Json> answer = jsonread::parse(body);
    if (!answer)
        return std::nullopt;
    return courseListFromJson(*answer);
}

namespace {

// Kept out of the coroutine: g++ 12 mishandles a moving lambda capture written inside a
// coroutine body (the moved-from value is released twice).
QFuture<std::optional<std::vector<CourseModel>>> decodeOnWorker(QByteArray body)
{
    return QtConcurrent::run([bytes = std::move(body)] { return decodeCourseList(bytes); });
}

} // namespace

QCoro::Task<std::vector<CourseModel>> decodeCourseListAsync(QByteArray body, qsizetype inlineLimit)
{
    std::optional<std::vector<CourseModel>> courses;
    if (body.size() <= inlineLimit) {
        courses = decodeCourseList(body);
    } else {
        // The worker owns its copy of the body; the records come back here, on the awaiting
        // thread, when the future finishes.
        QFuture<std::optional<std::vector<CourseModel>>> work = decodeOnWorker(body);
        courses = co_await work;
    }
    if (!courses)
        throw CourseListDecodeError("The course list answer is not a list of course objects.");
    co_return std::move(*courses);
}
