#include "presentation/views/studio/creator_studio_view.h"

#include "core/localization/language.h"
#include "core/navigation/app_destination.h"
#include "data/models/json_read.h"
#include "data/services/api_service_instructor.h"
#include "presentation/pages/page_task.h"

#include <algorithm>

namespace {

// Statistics and analytics, requested together.
QCoro::Task<Json> loadStudio(std::shared_ptr<ApiService> api)
{
    std::exception_ptr failure;
    auto stats = settled(api->getInstructorStats(), &failure);
    auto analytics = settled(api->getInstructorAnalytics(), &failure);
    Json studio = Json::object();
    if (std::optional<Json> value = co_await std::move(stats))
        studio["stats"] = std::move(*value);
    if (std::optional<Json> value = co_await std::move(analytics))
        studio["analytics"] = std::move(*value);
    if (failure)
        std::rethrow_exception(failure);
    co_return studio;
}

const char *const sectionKeys[] = {
    "section_creator", "section_inst_courses", "section_inst_earnings", "section_inst_policies"};

} // namespace

CreatorStudioView::CreatorStudioView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("creator_studio_view"), QStringLiteral("section_creator"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    addAction(QStringLiteral("stand_in_course_saved"), QStringLiteral("Course Saved"), QStringLiteral("تم حفظ الدورة"),
        [this] { _courseSaved(); });
    setRetry([this] { _loadStudioData(); });
    _loadStudioData();
}

void CreatorStudioView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient();
    if (changed.refresh)
        _loadStudioData();
    else
        _applyState();
}

InstructorStudioSection CreatorStudioView::section() const
{
    return InstructorStudioSection(std::clamp(m_context.tab, 0, 3));
}

bool CreatorStudioView::isAdmin() const
{
    return m_context.workspaceMode == WorkspaceMode::admin || m_context.workspaceMode == WorkspaceMode::superadmin;
}

void CreatorStudioView::_loadStudioData()
{
    track(this, m_state.studio, loadStudio(m_api), [this] {
        _applyState();
        if (m_reportAfterLoad && !m_state.studio.isLoading()) {
            m_reportAfterLoad = false;
            if (m_context.reloadCourses)
                m_context.reloadCourses();
        }
    });
}

void CreatorStudioView::_courseSaved()
{
    m_reportAfterLoad = true;
    _loadStudioData();
}

void CreatorStudioView::_applyState()
{
    const int index = int(section());
    setTabLine(index, QString::fromLatin1(sectionKeys[index]));
    StandInRows rows;
    rows.line(isAdmin() ? lang::pick(QStringLiteral("New courses publish at once (administrator)."),
                              QStringLiteral("تُنشر الدورات الجديدة مباشرة (مشرف)."))
                        : lang::pick(QStringLiteral("New courses go to review."),
                              QStringLiteral("تذهب الدورات الجديدة إلى المراجعة.")));
    rows.add(lang::pick(QStringLiteral("Studio data"), QStringLiteral("بيانات الاستوديو")), m_state.studio,
        [](StandInRows &out, const Json &studio) { out.lines(studio); });
    showRows(rows);
}
