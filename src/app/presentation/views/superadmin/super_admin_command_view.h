#pragma once
// SuperAdminCommandView: the super-administrator's console. It shows the emergency lockdown and
// switches it after a confirmation, shows four key figures, appoints administrator accounts and
// suspends, reinstates or demotes them. Every decision is the server's: the page sends the
// request, shows the answer's message and reloads the whole overview.
//
// Loading: when the page starts, from the header's refresh button and after every change that
// succeeded. While a load runs the placeholder stands in for everything below the header; a
// failed load keeps the last overview (the empty one before the first) under the header's red
// banner. The lockdown flag changes only through a load.
//
// Actions: the lockdown asks first (a click beside the dialog, Escape or "Cancel" send nothing);
// the appointment is checked before it goes and keeps the form while it runs and after a refusal;
// a roster row's buttons wait while a request for that account runs (the server flips the
// suspension, so a second press would undo the first). The client acts for the context's user.
//
// Keys: "super_admin_command_view", the scroll column "sa_security_and_admins_view", the
// placeholder "sa_loading_skeleton", the cards "sa_emergency_lockdown_card", "sa_kpi_grid",
// "sa_appoint_admin_card", "sa_admins_roster_card" (the list "sa_admins_roster_list", the empty
// text "sa_roster_empty"), the dialogs "sa_lockdown_confirm_dialog" (with "_confirm" and
// "_cancel"); the parts' own keys are in their headers.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "data/models/json_fwd.h"
#include "data/models/super_admin_overview.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/refreshable.h"

#include <QWidget>
#include <qcoro/qcorofwd.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>

class AdminAppointmentForm;
class AdminPanelCard;
class EmergencyLockdownCard;
class LedgerSkeletonList;
class QVBoxLayout;
class LongListView;
class SuperAdminHeader;
class SuperAdminKpiCard;
class TextLabel;
template <typename T>
class RecordListModel;

struct SuperAdminCommandViewState {
    // The overview: kept on screen while it loads again and after a failure.
    Refreshable<SuperAdminOverview> overview;
    // An appointment with the reload that follows it.
    ActionState creating;
    // The lockdown switch (never shown as busy: it sends the wanted state).
    ActionState lockdown;
    // The accounts with a suspension or demotion under way, and the reload that follows it.
    std::map<qint64, ActionState> busyAdminIds;

    bool isLoading() const { return overview.isLoading(); }
    const std::optional<QString> &error() const { return overview.error(); }
    bool isAdminBusy(qint64 id) const;
};

class SuperAdminCommandView : public QWidget {
    Q_OBJECT
public:
    explicit SuperAdminCommandView(PageContext context, QWidget *parent = nullptr);
    ~SuperAdminCommandView() override;

    void setContext(PageContext context);
    const SuperAdminCommandViewState &state() const { return m_state; }
    bool isCompact() const { return m_compact.value_or(false); }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    void _buildSovereignHeader();
    void _buildEmergencyLockdownCard();
    void _buildKpisGrid();
    void _buildSecurityAndAdminsContent();
    void _applyState();
    void _applyKpis();
    void _applyRoster();
    void _applyWidth();

    QCoro::Task<bool> _loadSovereignWorkspace();
    void _refresh();
    void _toggleLockdown();
    void _switchLockdown(bool target);
    void _createAdmin();
    void _toggleSuspendAdmin(qint64 id, const QString &name);
    void _demoteAdmin(qint64 id, const QString &name);
    void _runRosterAction(qint64 id, QCoro::Task<Json> request, QString fallbackMessage);
    void _showMailNotice(const QString &message, bool isError = false);

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    SuperAdminCommandViewState m_state;

    QVBoxLayout *m_column = nullptr;
    SuperAdminHeader *m_header = nullptr;
    LedgerSkeletonList *m_skeleton = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyColumn = nullptr;
    EmergencyLockdownCard *m_lockdownCard = nullptr;
    std::array<SuperAdminKpiCard *, 4> m_kpis{};
    AdminPanelCard *m_appointCard = nullptr;
    AdminAppointmentForm *m_form = nullptr;
    AdminPanelCard *m_rosterCard = nullptr;
    TextLabel *m_rosterEmpty = nullptr;
    LongListView *m_roster = nullptr;
    RecordListModel<AdminAccount> *m_rows = nullptr;
    std::set<qint64> m_shownBusy;
    std::optional<bool> m_compact;
};
