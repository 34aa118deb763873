#pragma once
// CourseDetailView (stand-in): the course page, opened over the catalogue or the home page with
// the context's course and user. Loads the course's details; a lesson opens the lesson player, the
// exam action opens the course exam, the back action closes the page. The opener's onChanged is
// what the page runs after a sign-in or an enrolment. "Enroll Now" opens the enrolment dialog
// (a guest gets the sign-in dialog).

#include "data/models/course_model.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/page_registry.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>

struct CourseDetailViewState {
    Loadable<CourseModel> course;
};

class CourseDetailView : public StandInPage {
    Q_OBJECT
public:
    explicit CourseDetailView(PageContext context, QWidget *parent = nullptr);
    const CourseDetailViewState &state() const { return m_state; }

private:
    void _load();
    void _enroll();
    void _open(PageKind kind, std::shared_ptr<const LessonModel> lesson = nullptr);
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    CourseDetailViewState m_state;
};
