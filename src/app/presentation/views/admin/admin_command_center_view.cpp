#include "presentation/views/admin/admin_command_center_view.h"

#include "core/localization/language.h"
#include "data/models/json_read.h"
#include "data/services/api_service_admin.h"
#include "presentation/pages/page_task.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

const char *const adminTabKeys[] = {"section_executive", "section_admin_users", "section_admin_policies",
    "section_admin_system", "section_admin_curation", "section_admin_certs_inquiries", "section_admin_mail",
    "section_admin_website", "section_sa_cms", "section_sa_economy"};

} // namespace

AdminCommandCenterView::AdminCommandCenterView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("admin_command_center_view"), QStringLiteral("section_executive"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    m_state.tab = std::clamp(m_context.tab, 0, tabCount - 1);
    addAction(QStringLiteral("stand_in_course_deleted"), QStringLiteral("Course Deleted"),
        QStringLiteral("تم حذف الدورة"), [this] { _courseDeleted(); });
    setRetry([this] { _loadAdminDashboard(); });
    _loadAdminDashboard();
    if (m_state.tab == mailTab) {
        // After the first frame.
        QTimer::singleShot(0, this, [this] { _loadMailboxes(); });
    }
}

void AdminCommandCenterView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient();
    if (changed.refresh)
        _loadAdminDashboard();
    const int tab = std::clamp(m_context.tab, 0, tabCount - 1);
    if (tab != m_state.tab) {
        m_state.tab = tab;
        if (tab == mailTab && _hasNoMailboxes() && !m_state.mailboxes.isLoading())
            _loadMailboxes();
    }
    _applyState();
}

bool AdminCommandCenterView::_hasNoMailboxes() const
{
    const Json *mailboxes = m_state.mailboxes.valueIfReady();
    return !mailboxes || mailboxes->empty();
}

void AdminCommandCenterView::_loadAdminDashboard()
{
    track(this, m_state.dashboard, m_api->getAdminOverview(), [this] {
        _applyState();
        if (m_reportAfterLoad && !m_state.dashboard.isLoading()) {
            m_reportAfterLoad = false;
            if (m_context.reloadCourses)
                m_context.reloadCourses();
        }
    });
}

void AdminCommandCenterView::_loadMailboxes()
{
    track(this, m_state.mailboxes, m_api->getAdminMailboxes(), [this] { _applyState(); });
}

void AdminCommandCenterView::_courseDeleted()
{
    m_reportAfterLoad = true;
    _loadAdminDashboard();
}

void AdminCommandCenterView::_applyState()
{
    setTabLine(m_state.tab, QString::fromLatin1(adminTabKeys[m_state.tab]));
    StandInRows rows;
    rows.add(lang::pick(QStringLiteral("Overview"), QStringLiteral("نظرة عامة")), m_state.dashboard,
        [](StandInRows &out, const Json &overview) { out.lines(overview); });
    if (!m_state.mailboxes.isIdle())
        rows.add(lang::pick(QStringLiteral("Mailboxes"), QStringLiteral("صناديق البريد")), m_state.mailboxes,
            [](StandInRows &out, const Json &mailboxes) { out.lines(mailboxes); });
    showRows(rows);
}
