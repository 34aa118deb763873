#pragma once
// CreatorStudioView (stand-in): the instructor's studio. Loads its studio data (statistics and
// analytics together) when it starts and whenever the refresh counter changes. The section (the
// context's tab: overview, courses, earnings, policies) is read on every change and shown at
// once, without a reload. isAdmin is true in the "admin" and "superadmin" modes. After a course
// was created or edited it reloads its own data and then calls reloadCourses.

#include "data/models/json_read.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"
#include "presentation/views/studio/instructor_studio_section.h"

#include <memory>

struct CreatorStudioViewState {
    Loadable<Json> studio;
};

class CreatorStudioView : public StandInPage {
    Q_OBJECT
public:
    explicit CreatorStudioView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const CreatorStudioViewState &state() const { return m_state; }

    InstructorStudioSection section() const;
    bool isAdmin() const;

private:
    void _loadStudioData();
    void _courseSaved();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    CreatorStudioViewState m_state;
    bool m_reportAfterLoad = false; // a saved course: call reloadCourses once the reload is done
};
