#include "presentation/views/auditor/auditor_workspace_view.h"

#include "core/localization/language.h"
#include "data/models/json_read.h"
#include "data/services/api_service_finance.h"
#include "presentation/pages/page_task.h"

#include <algorithm>

namespace {

const char *const auditorTabKeys[] = {"section_auditor_queue", "section_auditor_certs", "section_auditor_log"};

void jsonListLines(StandInRows &out, const std::vector<Json> &items)
{
    for (const Json &item : items)
        out.line(QString::fromUtf8(jsonread::dump(item)));
}

} // namespace

AuditorWorkspaceView::AuditorWorkspaceView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("auditor_workspace_view"), QStringLiteral("section_auditor_queue"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    m_state.tab = std::clamp(m_context.tab, 0, 2);
    addAction(QStringLiteral("stand_in_course_decided"), QStringLiteral("Course Decided"),
        QStringLiteral("تم البت في الدورة"), [this] { _decided(); });
    setRetry([this] { _loadCourses(); });
    _loadCourses();
    if (m_state.tab == 1)
        _loadCertificates();
    else if (m_state.tab == 2)
        _loadActivityLogs();
}

void AuditorWorkspaceView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient();
    const int tab = std::clamp(m_context.tab, 0, 2);
    if (tab != m_state.tab) {
        m_state.tab = tab;
        const std::vector<Json> *certificates = m_state.certificates.valueIfReady();
        if (tab == 1 && (!certificates || certificates->empty()) && !m_state.certificates.isLoading())
            _loadCertificates();
        else if (tab == 2)
            _loadActivityLogs();
    }
    _applyState();
}

void AuditorWorkspaceView::_loadCourses()
{
    track(this, m_state.queue, m_api->getAuditorCourses({QStringLiteral("pending_review"), QString()}),
        [this] { _applyState(); });
}

void AuditorWorkspaceView::_loadCertificates()
{
    track(this, m_state.certificates, m_api->getAuditorCertificates(QString()), [this] { _applyState(); });
}

void AuditorWorkspaceView::_loadActivityLogs()
{
    track(this, m_state.activityLogs, m_api->getAuditorActivityLogs({QStringLiteral("all"), QString()}),
        [this] { _applyState(); });
}

void AuditorWorkspaceView::_decided()
{
    if (m_context.reloadCourses)
        m_context.reloadCourses();
}

void AuditorWorkspaceView::_applyState()
{
    setTabLine(m_state.tab, QString::fromLatin1(auditorTabKeys[m_state.tab]));
    StandInRows rows;
    rows.add(lang::pick(QStringLiteral("Review queue"), QStringLiteral("قائمة المراجعة")), m_state.queue,
        [](StandInRows &out, const Json &queue) { out.lines(queue); });
    if (!m_state.certificates.isIdle())
        rows.add(lang::pick(QStringLiteral("Certificates"), QStringLiteral("الشهادات")), m_state.certificates,
            jsonListLines);
    if (!m_state.activityLogs.isIdle())
        rows.add(lang::pick(QStringLiteral("Activity log"), QStringLiteral("سجل النشاط")), m_state.activityLogs,
            jsonListLines);
    showRows(rows);
}
