#pragma once
// Decoding of the catalogue answer ({"data": [course, ...]}) into course records. The body is read
// by the fast reader (json_view_document.h) with the records' own readers; large answers are
// decoded on a worker thread so the UI thread stays responsive.

#include "data/models/course_model.h"

#include <QByteArray>

#include <QCoroTask>

#include <optional>
#include <stdexcept>
#include <vector>

// Thrown when the answer is not JSON, not an object, its "data" is not a list, or an element of
// "data" is not an object.
class CourseListDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bodies up to this size are decoded inline on the calling thread.
inline constexpr qsizetype kCourseListInlineDecodeLimit = 256 * 1024;

// The courses of an already parsed answer; nullopt when it does not have the catalogue's shape.
std::optional<std::vector<CourseModel>> courseListFromJson(const Json &answer);
// The same from the raw body, on the calling thread: the same records as courseListFromJson of
// jsonread::parse(body), several times faster. A body handed over (moved) is not copied.
std::optional<std::vector<CourseModel>> decodeCourseList(QByteArray body);
// Decodes on a worker thread when the body is larger than inlineLimit, inline otherwise; the
// records are handed back (moved, never copied) on the awaiting (UI) thread. Throws
// CourseListDecodeError.
QCoro::Task<std::vector<CourseModel>> decodeCourseListAsync(
    QByteArray body, qsizetype inlineLimit = kCourseListInlineDecodeLimit);
