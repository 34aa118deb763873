#include "data/models/course_list_decoder.h"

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

QCoro::Task<std::vector<CourseModel>> decodeCourseListAsync(QByteArray body, qsizetype inlineLimit)
{
    std::optional<std::vector<CourseModel>> courses;
    if (body.size() <= inlineLimit) {
        courses = decodeCourseList(body);
    } else {
        // The worker owns its copy of the body; the records come back here, on the awaiting
        // thread, when the future finishes.
        // (The future is made outside the co_await expression: GCC 12 destroys a lambda
        // temporary of a co_await expression twice.)
        auto work = [bytes = std::move(body)] { return decodeCourseList(bytes); };
        QFuture<std::optional<std::vector<CourseModel>>> future = QtConcurrent::run(std::move(work));
        courses = co_await future;
    }
    if (!courses)
        throw CourseListDecodeError("The course list answer is not a list of course objects.");
    co_return std::move(*courses);
}
