#pragma once
// AccountantWorkspaceView (stand-in): the accountant's workspace with five tabs. When it starts it
// takes the context's tab clamped to 0..4 and loads its finance data; a clamped tab that differs
// from the current one moves there (without loading).

#include "data/models/json_read.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>

struct AccountantWorkspaceViewState {
    int tab = 0;
    Loadable<Json> finance;
};

class AccountantWorkspaceView : public StandInPage {
    Q_OBJECT
public:
    explicit AccountantWorkspaceView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const AccountantWorkspaceViewState &state() const { return m_state; }

private:
    void _loadAllFinanceData();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    AccountantWorkspaceViewState m_state;
};
