#include "data/models/course_list.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace {

// Below this many courses freeing takes well under a millisecond.
constexpr std::size_t kFreeOnWorkerFrom = 200;

void release(const CourseList *courses)
{
    QCoreApplication *application = QCoreApplication::instance();
    QThreadPool *pool = application ? QThreadPool::globalInstance() : nullptr;
    if (!pool || courses->size() < kFreeOnWorkerFrom || QThread::currentThread() != application->thread()) {
        delete courses;
        return;
    }
    // The pool finishes its work before the application object goes.
    pool->start([courses] { delete courses; });
}

} // namespace

std::shared_ptr<const CourseList> shareCourseList(CourseList courses)
{
    return std::shared_ptr<const CourseList>(new CourseList(std::move(courses)), &release);
}
