#pragma once
// AcademyHomeView (stand-in): the home dashboard. Loads its featured sections (recommended, then
// trending, then, for a signed-in user, the interest ranking) when it starts and whenever it is
// handed another user object or another refresh counter. Its launch-catalog action opens the
// catalogue (navigate(1)); a guest gets a sign-in action (signIn), a signed-in user a
// start-watching action (navigate(5): My Courses). A course it opens gets "start watching" as the
// course page's callback after a sign-in or an enrolment.

#include "data/models/course_model.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>
#include <vector>

class QPushButton;

struct AcademyHomeViewState {
    struct Featured {
        std::vector<CourseModel> recommended;
        std::vector<CourseModel> trending;
        std::vector<CourseModel> interests;
    };
    Loadable<Featured> featured;
};

class AcademyHomeView : public StandInPage {
    Q_OBJECT
public:
    explicit AcademyHomeView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const AcademyHomeViewState &state() const { return m_state; }

private:
    void _load();
    void _applyState() override;
    void _startWatching();
    void _openCourse(const CourseModel &course);

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    AcademyHomeViewState m_state;
    QPushButton *m_signIn = nullptr;
    QPushButton *m_startWatching = nullptr;
};
