#include "presentation/views/home/academy_home_view.h"

#include "core/constants/app_colors.h"
#include "core/navigation/app_destination.h"
#include "data/services/api_service_catalogue.h"
#include "presentation/pages/first_frame_build.h"
#include "presentation/pages/page_registry.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/home/home_course_section.h"
#include "presentation/views/home/home_hero_card.h"
#include "presentation/widgets/course_card.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The three lists from one read of the catalogue (each list reading it anew read the same data
// set three times over, one after the other).
QCoro::Task<AcademyHomeViewState::Featured> loadFeatured(std::shared_ptr<ApiService> api, bool signedIn)
{
    auto loading = api->getFeaturedLists(signedIn);
    ApiService::FeaturedLists lists = co_await std::move(loading);
    AcademyHomeViewState::Featured featured;
    featured.recommended = std::move(lists.recommended);
    featured.trending = std::move(lists.trending);
    featured.interests = std::move(lists.interests);
    co_return featured;
}

int navigationIndex(AppDestination::Member destination)
{
    return AppDestination(destination).navigationIndex();
}

} // namespace

AcademyHomeView::AcademyHomeView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(u"academy_home_view"_s);
    _build();
    _loadFeaturedCourses();
}

AcademyHomeView::~AcademyHomeView() = default;

void AcademyHomeView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient(); // a client acts for the user it was made for
    if (changed.user || changed.refresh)
        _loadFeaturedCourses();
    else
        _applyState();
}

// ----- Building ------------------------------------------------------------------------------

void AcademyHomeView::_build()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"home_scroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    auto *content = new QWidget(m_scroll->viewport()); // where setWidget puts it
    content->setObjectName(u"home_content"_s);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(28, 24, 28, 32); // the wide look, as the hero card and sections start
    m_column->setSpacing(36);
    // Given to the scroll area while empty: it measures what it is given, and the full page is
    // measured once, when it is laid out to be shown.
    m_scroll->setWidget(content);

    m_hero = new HomeHeroCard({.openCatalog = [this] { _openCatalog(); },
                                  .signIn =
                                      [this] {
                                          if (m_context.signIn)
                                              m_context.signIn();
                                      },
                                  .startWatching = [this] { _startWatching(); }},
        content);
    m_column->addWidget(m_hero);
    buildAfterFirstFrame(this, [this] {
        // Late (the rest of the page stands): the sections take the width and the state now.
        const bool late = m_built;
        _buildSections();
        if (!late)
            return;
        if (m_shownNarrow) {
            for (HomeCourseSection *section : {m_interest, m_recommended, m_trending})
                section->setNarrow(*m_shownNarrow);
        }
        _applyState();
    });
    m_column->addStretch(1);
    page->addWidget(m_scroll);
    m_built = true;
    // The look that depends on the width comes with the first resize, which comes before the first
    // paint: the width now is not the page's yet, and choosing by it would style the page twice.
}

void AcademyHomeView::_buildSections()
{
    m_interest = _buildCourseSection(u"interest"_s, AppColors::argb(0xFF00D2FF), u"auto_awesome"_s,
        u"section_interest"_s, u"section_interest_sub"_s);
    m_recommended = _buildCourseSection(
        u"recommended"_s, AppColors::warning, u"verified"_s, u"section_recommended"_s, u"section_recommended_sub"_s);
    m_trending = _buildCourseSection(
        u"trending"_s, AppColors::argb(0xFFFF4D6D), u"trending_up"_s, u"section_trending"_s, u"section_trending_sub"_s);
}

HomeCourseSection *AcademyHomeView::_buildCourseSection(
    const QString &key, const QColor &accent, const QString &icon, const QString &titleKey, const QString &subtitleKey)
{
    CourseCardGrid::CardFactory cards = [this, key](const CourseModel &course, bool compact, QWidget *parent) {
        auto *card = new CourseCard(
            course, [this, course] { _openCourseDetail(course); }, u"home_course_inkwell_"_s + key + u'_' + course.id(),
            compact, parent);
        return static_cast<QWidget *>(card);
    };
    auto *section = new HomeCourseSection(
        {.key = key, .accent = accent, .icon = icon, .titleKey = titleKey, .subtitleKey = subtitleKey},
        std::move(cards), [this] { _openCatalog(); }, m_column->parentWidget());
    // Below the hero card and the sections built so far (above the closing stretch, if it is there).
    QWidget *above = m_recommended ? static_cast<QWidget *>(m_recommended)
        : m_interest               ? static_cast<QWidget *>(m_interest)
                                   : static_cast<QWidget *>(m_hero);
    m_column->insertWidget(m_column->indexOf(above) + 1, section);
    return section;
}

// ----- State ---------------------------------------------------------------------------------

void AcademyHomeView::_loadFeaturedCourses()
{
    track(this, m_state.featured, loadFeatured(m_api, m_context.isSignedIn()), [this] {
        _storeLoad();
        _applyState();
    });
}

void AcademyHomeView::_storeLoad()
{
    if (m_state.featured.isLoading())
        return; // the lists on screen stay until the answer is stored
    if (const AcademyHomeViewState::Featured *featured = m_state.featured.valueIfReady()) {
        m_state.recommendedCourses = featured->recommended;
        m_state.trendingCourses = featured->trending;
        m_state.interestCourses = featured->interests;
    }
    // The reads never fail; should one fail all the same, the lists shown so far stay.
    m_state.isLoading = false;
}

void AcademyHomeView::_applyState()
{
    m_hero->setSignedIn(m_context.isSignedIn());
    if (!m_recommended)
        return; // the sections come after the first frame
    const bool showInterest = m_context.isSignedIn() && !m_state.interestCourses.empty();
    m_interest->setVisible(showInterest);
    if (showInterest)
        m_interest->present(m_state.isLoading, m_state.interestCourses);
    m_recommended->present(m_state.isLoading, m_state.recommendedCourses);
    m_trending->present(m_state.isLoading, m_state.trendingCourses);
}

void AcademyHomeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
}

void AcademyHomeView::_applyWidth()
{
    const bool narrow = isNarrow();
    if (m_shownNarrow == narrow)
        return;
    m_shownNarrow = narrow;
    const int inset = narrow ? 16 : 28;
    m_column->setContentsMargins(inset, narrow ? 16 : 24, inset, 32);
    m_column->setSpacing(narrow ? 28 : 36);
    m_hero->setNarrow(narrow);
    for (HomeCourseSection *section : {m_interest, m_recommended, m_trending}) {
        if (section)
            section->setNarrow(narrow);
    }
}

QStringList AcademyHomeView::shownSections() const
{
    QStringList keys;
    for (HomeCourseSection *section : {m_interest, m_recommended, m_trending}) {
        if (section && !section->isHidden())
            keys << section->key();
    }
    return keys;
}

HomeCourseSection *AcademyHomeView::section(const QString &key) const
{
    for (HomeCourseSection *section : {m_interest, m_recommended, m_trending}) {
        if (section && section->key() == key)
            return section;
    }
    return nullptr;
}

// ----- Actions -------------------------------------------------------------------------------

void AcademyHomeView::_openCatalog()
{
    if (m_context.navigate)
        m_context.navigate(navigationIndex(AppDestination::catalog));
}

void AcademyHomeView::_startWatching()
{
    // My Courses; the gate turns it into its sign-in dialog for a guest.
    if (m_context.navigate)
        m_context.navigate(navigationIndex(AppDestination::myCourses));
}

void AcademyHomeView::_openCourseDetail(const CourseModel &course)
{
    PageContext next = m_context;
    next.course = std::make_shared<const CourseModel>(course);
    next.onChanged = [navigate = m_context.navigate] {
        if (navigate)
            navigate(navigationIndex(AppDestination::myCourses));
    };
    openPage(next, PageKind::courseDetail);
}
