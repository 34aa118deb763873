#pragma once
// SuperAdminCommandView (stand-in): the super-administrator's console. Loads its overview when it
// starts.

#include "data/models/json_read.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>

struct SuperAdminCommandViewState {
    Loadable<Json> overview;
};

class SuperAdminCommandView : public StandInPage {
    Q_OBJECT
public:
    explicit SuperAdminCommandView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const SuperAdminCommandViewState &state() const { return m_state; }

private:
    void _loadSovereignWorkspace();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    SuperAdminCommandViewState m_state;
};
