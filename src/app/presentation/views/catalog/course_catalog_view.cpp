#include "presentation/views/catalog/course_catalog_view.h"

#include "data/services/api_service.h"
#include "presentation/pages/page_registry.h"
#include "presentation/pages/page_task.h"

CourseCatalogView::CourseCatalogView(PageContext context, bool enrolledOnly, QWidget *parent)
    : StandInPage(QStringLiteral("course_catalog_view"),
          enrolledOnly ? QStringLiteral("section_my_courses") : QStringLiteral("section_catalog"), parent),
      m_context(std::move(context)), m_enrolledOnly(enrolledOnly), m_api(m_context.makeClient())
{
    addAction(QStringLiteral("stand_in_reset_filters"), QStringLiteral("Reset Filters"),
        QStringLiteral("إعادة ضبط المرشحات"), [this] { _resetFilters(); });
    setRetry([this] { _load(); });
    _load();
}

void CourseCatalogView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient();
    if (changed.user || changed.refresh)
        _load();
    else if (changed.search)
        _applyState();
}

bool CourseCatalogView::matchesSearch(const CourseModel &course, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return true;
    for (const QString *text : {&course.titleEn(), &course.titleAr(), &course.instructorEn(), &course.instructorAr(),
             &course.categoryEn(), &course.categoryAr()}) {
        if (text->toLower().contains(needle))
            return true;
    }
    return false;
}

std::vector<CourseModel> CourseCatalogView::visibleCourses() const
{
    std::vector<CourseModel> shown;
    if (const auto *courses = m_state.courses.valueIfReady()) {
        for (const CourseModel &course : *courses) {
            if ((!m_enrolledOnly || course.isEnrolled()) && matchesSearch(course, m_context.search))
                shown.push_back(course);
        }
    }
    return shown;
}

void CourseCatalogView::_load()
{
    track(this, m_state.courses, m_api->getEnrolledCourses(), [this] { _applyState(); });
}

void CourseCatalogView::_resetFilters()
{
    // The page's own type and category filters are back at "all" (the stand-in has none).
    if (m_context.clearSearch)
        m_context.clearSearch();
}

void CourseCatalogView::_openCourse(const CourseModel &course)
{
    PageContext next = m_context;
    next.course = std::make_shared<const CourseModel>(course);
    if (course.isEnrolled() && m_context.isSignedIn()) {
        openPage(next, PageKind::lessonPlayer);
        return;
    }
    QPointer<CourseCatalogView> self(this);
    next.onChanged = [self] {
        if (self)
            self->_load();
    };
    openPage(next, PageKind::courseDetail);
}

void CourseCatalogView::_applyState()
{
    StandInRows rows;
    rows.add(QString(), m_state.courses, [this](StandInRows &out, const std::vector<CourseModel> &) {
        for (const CourseModel &course : visibleCourses()) {
            const QString enrolled = course.isEnrolled() ? QStringLiteral(" ✓") : QString();
            out.line(StandInRows::pick(course.titleEn(), course.titleAr()) + enrolled,
                [this, course] { _openCourse(course); });
        }
    });
    showRows(rows);
}
