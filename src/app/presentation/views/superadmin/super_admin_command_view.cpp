#include "presentation/views/superadmin/super_admin_command_view.h"

#include "core/localization/language.h"
#include "data/models/json_read.h"
#include "data/services/api_service_admin.h"
#include "presentation/pages/page_task.h"

SuperAdminCommandView::SuperAdminCommandView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("super_admin_command_view"), QStringLiteral("section_sa_security"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    setRetry([this] { _loadSovereignWorkspace(); });
    _loadSovereignWorkspace();
}

void SuperAdminCommandView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient();
    _applyState();
}

void SuperAdminCommandView::_loadSovereignWorkspace()
{
    track(this, m_state.overview, m_api->getSuperAdminOverview(), [this] { _applyState(); });
}

void SuperAdminCommandView::_applyState()
{
    StandInRows rows;
    rows.add(lang::pick(QStringLiteral("Overview"), QStringLiteral("نظرة عامة")), m_state.overview,
        [](StandInRows &out, const Json &overview) { out.lines(overview); });
    showRows(rows);
}
