// Fuzzes the catalogue answer decoder: any bytes give either no list or course records, never a
// crash or an exception, and every decoded course can be written back as JSON.

#include "data/models/course_list_decoder.h"
#include "data/models/json_read.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto courses = decodeCourseList(body);
    if (courses) {
        for (const CourseModel &course : *courses)
            jsonread::dump(course.toJson());
    }
    return 0;
}
