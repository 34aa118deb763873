#include "presentation/views/assets/project_assets_view.h"

#include "core/localization/language.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_task.h"

ProjectAssetsView::ProjectAssetsView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("project_assets_view"), QStringLiteral("section_assets"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    setRetry([this] { _loadAssets(); });
    if (!m_context.courses->empty())
        _selectCourse(m_context.courses->front().id());
    else
        _applyState();
}

void ProjectAssetsView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient();
    const CourseList &courses = *m_context.courses;
    if (!courses.empty() && (m_state.selectedCourseId.isEmpty() || !holdsCourse(courses, m_state.selectedCourseId)))
        _selectCourse(courses.front().id());
    else
        _applyState();
}

void ProjectAssetsView::_selectCourse(const QString &courseId)
{
    m_state.selectedCourseId = courseId;
    _loadAssets();
}

void ProjectAssetsView::_loadAssets()
{
    if (m_state.selectedCourseId.isEmpty())
        return;
    track(this, m_state.assets, m_api->getProjectAssets(m_state.selectedCourseId), [this] { _applyState(); });
}

void ProjectAssetsView::_applyState()
{
    StandInRows rows;
    rows.line(QStringLiteral("— ") + lang::pick(QStringLiteral("Courses"), QStringLiteral("الدورات")));
    for (const CourseModel &course : *m_context.courses) {
        const QString mark = course.id() == m_state.selectedCourseId ? QStringLiteral("● ") : QStringLiteral("○ ");
        const QString id = course.id();
        rows.line(mark + StandInRows::pick(course.titleEn(), course.titleAr()), [this, id] {
            if (id != m_state.selectedCourseId)
                _selectCourse(id);
        });
    }
    rows.add(lang::pick(QStringLiteral("Resources"), QStringLiteral("الملفات")), m_state.assets,
        [](StandInRows &out, const std::vector<ProjectAssetModel> &assets) {
            for (const ProjectAssetModel &asset : assets)
                out.line(asset.title() + QStringLiteral(" · ") + asset.fileName());
        });
    showRows(rows);
}
