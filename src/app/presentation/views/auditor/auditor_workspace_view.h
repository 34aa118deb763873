#pragma once
// AuditorWorkspaceView (stand-in): the auditor's workspace with three views (review queue,
// certificates, activity log). When it starts it takes the context's tab clamped to 0..2, loads
// the review queue, and also the certificates on tab 1 or the log on tab 2. A clamped tab that
// differs from the current one moves there, loading the certificates on tab 1 when it has none
// and the log on every move to tab 2. After approving or declining a course it calls
// reloadCourses.

#include "data/models/json_read.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>
#include <vector>

struct AuditorWorkspaceViewState {
    int tab = 0;
    Loadable<Json> queue;
    Loadable<std::vector<Json>> certificates;
    Loadable<std::vector<Json>> activityLogs;
};

class AuditorWorkspaceView : public StandInPage {
    Q_OBJECT
public:
    explicit AuditorWorkspaceView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const AuditorWorkspaceViewState &state() const { return m_state; }

private:
    void _loadCourses();
    void _loadCertificates();
    void _loadActivityLogs();
    void _decided();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    AuditorWorkspaceViewState m_state;
};
