#include "presentation/views/home/academy_home_view.h"

#include "core/localization/app_localizations.h"
#include "core/navigation/app_destination.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_registry.h"
#include "presentation/pages/page_task.h"

#include <QPushButton>

namespace {

// One request after the other, as the dashboard loads them.
QCoro::Task<AcademyHomeViewState::Featured> loadFeatured(std::shared_ptr<ApiService> api, bool signedIn)
{
    AcademyHomeViewState::Featured featured;
    auto recommended = api->getRecommendedCourses();
    featured.recommended = co_await std::move(recommended);
    auto trending = api->getTrendingCourses();
    featured.trending = co_await std::move(trending);
    if (signedIn) {
        auto interests = api->getCoursesForUserInterests();
        featured.interests = co_await std::move(interests);
    }
    co_return featured;
}

} // namespace

AcademyHomeView::AcademyHomeView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("academy_home_view"), QStringLiteral("section_studio_workspace"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    addAction(QStringLiteral("stand_in_open_catalog"), QStringLiteral("Launch Catalog"), QStringLiteral("تصفح الدليل"),
        [this] {
            if (m_context.navigate)
                m_context.navigate(AppDestination(AppDestination::catalog).navigationIndex());
        });
    m_signIn = addAction(
        QStringLiteral("stand_in_sign_in"), QStringLiteral("Sign In"), QStringLiteral("تسجيل الدخول"), [this] {
            if (m_context.signIn)
                m_context.signIn();
        });
    m_startWatching = addAction(QStringLiteral("stand_in_start_watching"), QStringLiteral("Start Watching"),
        QStringLiteral("ابدأ المشاهدة"), [this] { _startWatching(); });
    setRetry([this] { _load(); });
    _load();
}

void AcademyHomeView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient();
    if (changed.user || changed.refresh)
        _load();
    else
        _applyState();
}

void AcademyHomeView::_load()
{
    track(this, m_state.featured, loadFeatured(m_api, m_context.isSignedIn()), [this] { _applyState(); });
}

void AcademyHomeView::_startWatching()
{
    if (m_context.navigate)
        m_context.navigate(AppDestination(AppDestination::myCourses).navigationIndex());
}

void AcademyHomeView::_openCourse(const CourseModel &course)
{
    PageContext next = m_context;
    next.course = std::make_shared<const CourseModel>(course);
    next.onChanged = [navigate = m_context.navigate] {
        if (navigate)
            navigate(AppDestination(AppDestination::myCourses).navigationIndex());
    };
    openPage(next, PageKind::courseDetail);
}

void AcademyHomeView::_applyState()
{
    m_signIn->setVisible(!m_context.isSignedIn());
    m_startWatching->setVisible(m_context.isSignedIn());
    StandInRows rows;
    rows.add(QString(), m_state.featured, [this](StandInRows &out, const AcademyHomeViewState::Featured &featured) {
        const auto section = [&](const QString &key, const std::vector<CourseModel> &courses) {
            out.line(QStringLiteral("— ") + AppLocalizations::text(key));
            for (const CourseModel &course : courses)
                out.line(
                    StandInRows::pick(course.titleEn(), course.titleAr()), [this, course] { _openCourse(course); });
        };
        section(QStringLiteral("section_recommended"), featured.recommended);
        section(QStringLiteral("section_trending"), featured.trending);
        if (m_context.isSignedIn())
            section(QStringLiteral("section_interest"), featured.interests);
    });
    showRows(rows);
}
