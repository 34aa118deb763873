// Learner catalogue operations.

#include "data/services/api_service.h"

#include "data/models/course_list_decoder.h"

QCoro::Task<std::vector<CourseModel>> ApiService::getEnrolledCourses()
{
    auto previous = [] {
        return cachedCatalog ? *cachedCatalog : std::vector<CourseModel>{};
    };
    std::vector<CourseModel> catalogue;
    try {
        const ApiResponse response = co_await _send(ApiRequest::get(QStringLiteral("/api/courses"))
                                                      .withHeaders(_headers(false))
                                                      .withTimeout(std::chrono::milliseconds(5000)));
        if (response.status != 200)
            co_return previous();
        catalogue = co_await decodeCourseListAsync(response.text().toUtf8());
    } catch (...) {
        co_return previous();
    }
    cachedCatalog = std::make_shared<const std::vector<CourseModel>>(catalogue);
    co_return catalogue;
}
