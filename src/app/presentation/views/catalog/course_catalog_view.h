#pragma once
// CourseCatalogView (stand-in): the catalogue (all courses) or My Courses (enrolledOnly: only the
// courses marked enrolled). Loads the course list with its own client when it starts and whenever
// it is handed another user object or another refresh counter; a new search text only re-applies
// the filters (trimmed, lower-cased, a substring of the titles, instructor names and category
// names in both languages). Its reset of all filters calls clearSearch. A course opens the lesson
// player when it is enrolled and a user is signed in, else the course page (whose callback after
// an enrolment reloads this list).

#include "data/models/course_model.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>
#include <vector>

struct CourseCatalogViewState {
    Loadable<std::vector<CourseModel>> courses;
};

class CourseCatalogView : public StandInPage {
    Q_OBJECT
public:
    CourseCatalogView(PageContext context, bool enrolledOnly, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const CourseCatalogViewState &state() const { return m_state; }
    bool enrolledOnly() const { return m_enrolledOnly; }
    // The loaded courses that pass the filters, in list order.
    std::vector<CourseModel> visibleCourses() const;

    // The search rule: whether `course` matches `query` (trimmed, lower-cased; empty matches all).
    static bool matchesSearch(const CourseModel &course, const QString &query);

private:
    void _load();
    void _applyState() override;
    void _resetFilters();
    void _openCourse(const CourseModel &course);

    PageContext m_context;
    bool m_enrolledOnly = false;
    std::shared_ptr<ApiService> m_api;
    CourseCatalogViewState m_state;
};
