#pragma once
// AdminCommandCenterView (stand-in): the administration console with ten tabs. When it starts it
// takes the context's tab clamped to 0..9 and loads its dashboard (and, on tab 6, the team
// mailboxes after the first frame). A new refresh counter reloads the dashboard; a clamped tab
// that differs from the current one moves there, and tab 6 loads the mailboxes when none are
// loaded or loading. After deleting a course it reloads and then calls reloadCourses.

#include "data/models/json_read.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>

struct AdminCommandCenterViewState {
    int tab = 0;
    Loadable<Json> dashboard;
    Loadable<Json> mailboxes;
};

class AdminCommandCenterView : public StandInPage {
    Q_OBJECT
public:
    static constexpr int tabCount = 10;
    static constexpr int mailTab = 6;

    explicit AdminCommandCenterView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const AdminCommandCenterViewState &state() const { return m_state; }

private:
    void _loadAdminDashboard();
    void _loadMailboxes();
    bool _hasNoMailboxes() const;
    void _courseDeleted();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    AdminCommandCenterViewState m_state;
    bool m_reportAfterLoad = false;
};
