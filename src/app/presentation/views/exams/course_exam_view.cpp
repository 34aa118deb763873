#include "presentation/views/exams/course_exam_view.h"

#include "core/localization/language.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_task.h"

CourseExamView::CourseExamView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("course_exam_view"), QStringLiteral("course_exam_section_title"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    if (m_context.course)
        setSubtitle(StandInRows::pick(m_context.course->titleEn(), m_context.course->titleAr()));
    addAction(QStringLiteral("stand_in_back"), QStringLiteral("Back to Course"), QStringLiteral("العودة إلى الدورة"),
        [this] { close(); });
    setRetry([this] { _load(); });
    _load();
}

void CourseExamView::_load()
{
    if (m_context.course)
        track(this, m_state.exam, m_api->getCourseExam(m_context.course->id()), [this] { _applyState(); });
}

void CourseExamView::_applyState()
{
    if (m_context.course)
        setSubtitle(StandInRows::pick(m_context.course->titleEn(), m_context.course->titleAr()));
    StandInRows rows;
    rows.add(QString(), m_state.exam, [](StandInRows &out, const ExamModel &exam) {
        for (const ExamQuestionModel &question : exam.questions())
            out.line(StandInRows::pick(question.question(), question.questionTextAr()));
    });
    showRows(rows);
}
