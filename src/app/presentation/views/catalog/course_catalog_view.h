#pragma once
// CourseCatalogView: the academy's courses as a paged grid of course cards, with a row of
// program-type chips, a row of category chips built from the loaded courses, and the gate's search
// text as a third filter. The gate makes it twice: the catalogue (enrolledOnly false, for guests
// and signed-in users) and My Courses (enrolledOnly true: only the courses marked enrolled).
//
// Loads: the course list with its own client when it is made, and again whenever it is handed
// another user object or another refresh counter, or the course page it opened reports an
// enrolment. The list read never fails (cached or empty list). A guest sees no enrolment and no
// progress; a user who can reach the administration sees every course as enrolled. Later loads
// keep the cards on screen until their answer arrives (no placeholder again); an older answer
// arriving after a newer load started is dropped.
//
// A new search text only filters again (trimmed, lower-cased, a substring of the titles,
// instructor names and category names in both languages). Every filter change and every reload
// goes back to page 1; filter choices survive a reload. Six courses a page. "Reset Filters" sets
// both chip rows back to "all" and calls the gate's clearSearch.
//
// A card opens the lesson player when its course is enrolled and a user is signed in (so an
// administrator always reaches the player), else the course page, whose report after a sign-in
// or an enrolment reloads this list.
//
// Keys: catalog_scroll, catalog_title, catalog_subtitle, catalog_type_chip_<all|masterclass|course|
// bootcamp>, catalog_category_chip_<n> (0 is "All"), catalog_empty_state, catalog_reset_filters_btn,
// course_card_inkwell_<id>, and the pagination bar's catalog_page_btn_prev / _<n> / _next.

#include "data/models/course_model.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/catalog/catalog_rules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class ApiService;
class CatalogCourseGrid;
class CatalogFilterChip;
class CatalogPaginationBar;
class CourseCardSkeletonGrid;
class QHBoxLayout;
class QPropertyAnimation;
class QPushButton;
class QScrollArea;
class TextLabel;

struct CourseCatalogViewState {
    // The last load's answer, as the server client gave it.
    Loadable<std::vector<CourseModel>> courses;
    // True until the first load has finished; never true again.
    bool isLoading = true;
    // The loaded list as this viewer sees it (guest and administrator mappings, My Courses' cut).
    std::vector<CourseModel> allCourses;
    // allCourses after the type, category and search filters.
    std::vector<CourseModel> filteredCourses;
    QString selectedCategory = catalog::allCategories();
    QString selectedProgramType = catalog::allProgramTypes();
    int currentPage = 1;
};

class CourseCatalogView : public QWidget {
    Q_OBJECT
public:
    CourseCatalogView(PageContext context, bool enrolledOnly, QWidget *parent = nullptr);
    ~CourseCatalogView() override;

    // New values from the gate: another user object or refresh counter reloads; another search
    // text filters again; anything else changes nothing.
    void setContext(PageContext context);
    const CourseCatalogViewState &state() const { return m_state; }
    bool enrolledOnly() const { return m_enrolledOnly; }
    // The courses that pass the filters, in list order (every page).
    const std::vector<CourseModel> &visibleCourses() const { return m_state.filteredCourses; }

    // The search rule: whether `course` matches `query` (trimmed, lower-cased; empty matches all).
    static bool matchesSearch(const CourseModel &course, const QString &query);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    QWidget *_buildHeader(QWidget *parent);
    QWidget *_buildTypeChips(QWidget *parent);
    QWidget *_buildEmptyState(QWidget *parent);
    void _applyState();
    void _applyCategoryChips();

    void _loadCourses();
    void _coursesArrived();
    void _applyFilters();
    void _filterProgramType(const QString &type);
    void _filterCategory(const QString &category);
    void _resetAllFilters();
    void _onPageChange(int page);
    void _openCourseCard(const CourseModel &course);
    QWidget *_makeCard(const CourseModel &course, bool compact, QWidget *parent);

    PageContext m_context;
    bool m_enrolledOnly = false;
    std::shared_ptr<ApiService> m_api;
    CourseCatalogViewState m_state;
    // Grows whenever the shown slice of courses changes; the grid is refilled when it moved.
    quint64 m_sliceGeneration = 1;
    quint64 m_shownGeneration = 0;

    QScrollArea *m_scroll = nullptr;
    QPropertyAnimation *m_scrollBack = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    QList<CatalogFilterChip *> m_typeChips;
    QHBoxLayout *m_categoryRow = nullptr;
    QList<CatalogFilterChip *> m_categoryChips;
    QStringList m_categoryEntries;
    CourseCardSkeletonGrid *m_skeleton = nullptr;
    QWidget *m_empty = nullptr;
    TextLabel *m_emptyText = nullptr;
    QPushButton *m_resetButton = nullptr;
    CatalogCourseGrid *m_grid = nullptr;
    CatalogPaginationBar *m_pagination = nullptr;
};
