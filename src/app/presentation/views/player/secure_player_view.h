#pragma once
// SecurePlayerView (stand-in): the lesson player page, pushed with the context's course, user and
// lesson (none: the course's first lesson). Lists the lessons with the playing one marked; the
// exam action opens the course exam and the back action closes the player.

#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

class SecurePlayerView : public StandInPage {
    Q_OBJECT
public:
    explicit SecurePlayerView(PageContext context, QWidget *parent = nullptr);
    // The lesson playing, or none when the course has no lessons.
    std::optional<LessonModel> currentLesson() const { return m_lesson; }

private:
    void _applyState() override;

    PageContext m_context;
    std::optional<LessonModel> m_lesson;
};
