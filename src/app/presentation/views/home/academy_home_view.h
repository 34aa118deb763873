#pragma once
// AcademyHomeView: the home dashboard of guests and students. A hero card with the academy's
// headline and main actions, then up to three course sections: "Based on Your Interests & Track"
// (a signed-in user's interest ranking, left out when it is empty or for a guest), "Recommended
// Masterclasses" and "Trending Masterclasses", each with at most six course cards; a card opens
// the course page.
//
// Loads, one request after the other: the recommended list, the trending list, then, for a
// signed-in user, the interest ranking (three reads that never fail: the cached or an empty
// catalogue when the server cannot be read). It loads when it is made and whenever it is handed
// another user object (identity: a sign-in, a sign-out or a new record of the same user) or
// another refresh counter; the same user object handed again changes nothing. The sections show
// placeholders until the first load completes (isLoading); a reload keeps the lists on screen
// until its answer is stored and shows no placeholder again. Of overlapping loads the newest
// started wins: an older load that answers later is dropped.
//
// Actions: "Launch Course Catalog" and every "View All" open the catalogue (navigate(1)); a guest
// gets "Sign In / Register" (signIn), a signed-in user "Start Masterclass" (navigate(5): My
// Courses). A card pushes the course page, whose callback after a sign-in or an enrolment is the
// same "start watching".
//
// The course sections are built once the app's first frame is on screen
// (presentation/pages/first_frame_build.h); until then the page shows its hero card.
//
// Keys: home_scroll, home_hero_card, home_launch_catalog_btn, home_sign_in_btn,
// home_start_watching_btn, home_section_<interest|recommended|trending> (home_course_section.h),
// home_course_inkwell_<section>_<course id> (the cards).
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "data/models/course_model.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class ApiService;
class HomeCourseSection;
class HomeHeroCard;
class QScrollArea;
class QVBoxLayout;

struct AcademyHomeViewState {
    // What one load brings.
    struct Featured {
        std::vector<CourseModel> recommended;
        std::vector<CourseModel> trending;
        std::vector<CourseModel> interests;
    };
    // True until the first load completes; never true again.
    bool isLoading = true;
    std::vector<CourseModel> recommendedCourses;
    std::vector<CourseModel> trendingCourses;
    std::vector<CourseModel> interestCourses;
    // The load running (or the last one).
    Loadable<Featured> featured;
};

class AcademyHomeView : public QWidget {
    Q_OBJECT
public:
    // The page is narrow below this width.
    static constexpr int narrowBelow = 750;

    explicit AcademyHomeView(PageContext context, QWidget *parent = nullptr);
    ~AcademyHomeView() override;

    void setContext(PageContext context);
    const AcademyHomeViewState &state() const { return m_state; }
    bool isNarrow() const { return width() < narrowBelow; }

    // The sections on show, top to bottom, by key ("interest", "recommended", "trending").
    QStringList shownSections() const;
    HomeCourseSection *section(const QString &key) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    void _buildSections();
    HomeCourseSection *_buildCourseSection(const QString &key, const QColor &accent, const QString &icon,
        const QString &titleKey, const QString &subtitleKey);
    void _applyState();
    void _applyWidth();
    void _loadFeaturedCourses();
    void _storeLoad();
    void _openCatalog();
    void _startWatching();
    void _openCourseDetail(const CourseModel &course);

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    AcademyHomeViewState m_state;

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    HomeHeroCard *m_hero = nullptr;
    HomeCourseSection *m_interest = nullptr;
    HomeCourseSection *m_recommended = nullptr;
    HomeCourseSection *m_trending = nullptr;
    std::optional<bool> m_shownNarrow;
    bool m_built = false; // the page stands (sections made after this are made late)
};
