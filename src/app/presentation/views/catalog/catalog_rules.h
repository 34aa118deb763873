#pragma once
// The catalogue's rules, apart from its widgets: who sees which courses, the filters, the category
// chips and their Arabic labels, and the paging. CourseCatalogView applies them; tests call them.

#include "data/models/course_model.h"
#include "data/models/user_model.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AppLocalizations;

namespace catalog {

inline constexpr int pageSize = 6;
inline constexpr int maxPageCount = 9999;

// The "no filter" values of the two chip rows.
QString allCategories();   // "All"
QString allProgramTypes(); // "all"
// The program-type chips' keys in their order: "all", "masterclass", "course", "bootcamp".
QStringList programTypes();

// The list as the viewer sees it: a guest sees no enrolment and no progress; a user who can reach
// the administration sees every course as enrolled (progress kept); others see it as received.
// With `enrolledOnly`, only the courses marked enrolled after that remain.
std::vector<CourseModel> mapForViewer(std::vector<CourseModel> courses, const UserModel *user, bool enrolledOnly);

struct Filters {
    QString programType = allProgramTypes();
    QString category = allCategories();
    QString search;
};
// The search text as it is matched: trimmed and lower-cased.
QString searchNeedle(const QString &search);
// True when one of the course's titles, instructor names or category names (both languages),
// lower-cased, holds the needle; an empty needle matches every course.
bool matchesSearch(const CourseModel &course, const QString &needle);
// The courses that pass the program type (exact), the category (the trimmed English category,
// exact) and the search text, in list order.
std::vector<CourseModel> applyFilters(const std::vector<CourseModel> &courses, const Filters &filters);

// "All", then the distinct trimmed English categories of the list in order of first appearance
// (empty ones skipped, "All" merged).
QStringList dynamicCategories(const std::vector<CourseModel> &courses);
// The chip label of a category: the category itself in English; in Arabic "الكل" for "All", else
// the trimmed Arabic category of the first course of that category that has one, else the fixed
// table's label, else the category itself.
QString categoryLabel(const QString &category, bool isAr, const std::vector<CourseModel> &courses);
// The fixed Arabic labels of the known English category names (exact, case-sensitive).
std::optional<QString> fixedArabicCategoryLabel(const QString &category);

// One page of n filtered courses.
struct Page {
    int count = 1; // ceil(n / 6) clamped to 1..9999
    int shown = 1; // the page asked for, clamped to 1..count
    int start = 0; // first shown index
    int end = 0;   // one past the last shown index (start when nothing is shown)
};
Page pageOf(int courseCount, int currentPage);
// "Showing 7–12 of 17 programs" in the table's language.
QString pageSummary(const Page &page, int courseCount, const AppLocalizations &table);

// The header's subtitle: the guest line, or "Authenticated Student: <name> (<number>) • Full
// Catalog Access" (My Courses: "Active Learning Workspace"), in either language.
QString subtitle(const UserModel *user, bool enrolledOnly, const AppLocalizations &table);

} // namespace catalog
