#include "presentation/views/player/secure_player_view.h"

#include "presentation/pages/page_registry.h"

SecurePlayerView::SecurePlayerView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("secure_player_view"), QString(), parent), m_context(std::move(context))
{
    if (m_context.lesson)
        m_lesson = *m_context.lesson;
    else if (m_context.course && !m_context.course->lessons().empty())
        m_lesson = m_context.course->lessons().front();
    if (m_context.course)
        setTitle(m_context.course->titleEn(), m_context.course->titleAr());
    addAction(QStringLiteral("stand_in_back"), QStringLiteral("Back"), QStringLiteral("رجوع"), [this] { close(); });
    addAction(
        QStringLiteral("stand_in_open_exam"), QStringLiteral("Final Exam"), QStringLiteral("الاختبار النهائي"), [this] {
            PageContext next = m_context;
            next.lesson.reset();
            openPage(next, PageKind::courseExam);
        });
    _applyState();
}

void SecurePlayerView::_applyState()
{
    StandInRows rows;
    if (m_context.course) {
        for (const LessonModel &lesson : m_context.course->lessons()) {
            const bool playing = m_lesson && m_lesson->id() == lesson.id();
            rows.line((playing ? QStringLiteral("▶ ") : QStringLiteral("  ")) +
                StandInRows::pick(lesson.titleEn(), lesson.titleAr()));
        }
    }
    showRows(rows);
}
