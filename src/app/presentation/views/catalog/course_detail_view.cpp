#include "presentation/views/catalog/course_detail_view.h"

#include "core/localization/language.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_registry.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/catalog/enrollment_dialog.h"

CourseDetailView::CourseDetailView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("course_detail_view"), QString(), parent), m_context(std::move(context)),
      m_api(m_context.makeClient())
{
    if (m_context.course)
        setTitle(m_context.course->titleEn(), m_context.course->titleAr());
    addAction(QStringLiteral("stand_in_back"), QStringLiteral("Back"), QStringLiteral("رجوع"), [this] { close(); });
    addAction(QStringLiteral("stand_in_open_exam"), QStringLiteral("Final Exam"), QStringLiteral("الاختبار النهائي"),
        [this] { _open(PageKind::courseExam); });
    addAction(QStringLiteral("stand_in_enroll"), QStringLiteral("Enroll Now"), QStringLiteral("الاشتراك الآن"),
        [this] { _enroll(); });
    setRetry([this] { _load(); });
    _load();
}

void CourseDetailView::_load()
{
    if (m_context.course)
        track(this, m_state.course, m_api->getCourseDetails(m_context.course->id()), [this] { _applyState(); });
}

void CourseDetailView::_enroll()
{
    if (!m_context.user) {
        if (m_context.signIn)
            m_context.signIn();
        return;
    }
    EnrollmentDialog::Request request;
    const CourseModel *loaded = m_state.course.valueIfReady();
    request.course = loaded ? *loaded : m_context.course ? *m_context.course : CourseModel();
    request.student = m_context.user;
    request.unlock = [this] { _load(); };
    request.enrollmentChanged = m_context.onChanged;
    EnrollmentDialog::open(this, std::move(request));
}

void CourseDetailView::_open(PageKind kind, std::shared_ptr<const LessonModel> lesson)
{
    PageContext next = m_context;
    if (const CourseModel *loaded = m_state.course.valueIfReady())
        next.course = std::make_shared<const CourseModel>(*loaded);
    next.lesson = std::move(lesson);
    next.onChanged = {};
    openPage(next, kind);
}

void CourseDetailView::_applyState()
{
    StandInRows rows;
    rows.add(lang::pick(QStringLiteral("Curriculum"), QStringLiteral("المنهج")), m_state.course,
        [this](StandInRows &out, const CourseModel &course) {
            for (const LessonModel &lesson : course.lessons()) {
                auto shared = std::make_shared<const LessonModel>(lesson);
                out.line(StandInRows::pick(lesson.titleEn(), lesson.titleAr()),
                    [this, shared] { _open(PageKind::lessonPlayer, shared); });
            }
        });
    showRows(rows);
}
