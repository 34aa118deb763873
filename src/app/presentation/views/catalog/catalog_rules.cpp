/*
 * Holds the catalogue's rules as functions without widgets: what a viewer sees as enrolled, which
 * courses pass the filters, which categories exist, and how a list is cut into pages. They chain
 * through their results: the size of the list from applyFilters() can go into pageOf(), and the
 * resulting Page into pageSummary(). Categories are identified by their trimmed English name
 * throughout, and Arabic is used only for display.
 */
#include "presentation/views/catalog/catalog_rules.h"

#include "core/localization/app_localizations.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace catalog {

// This value and allProgramTypes() differ in case, "All" against "all", and applyFilters()
// compares exactly, so they are not interchangeable.
QString allCategories()
{
    return u"All"_s;
}

QString allProgramTypes()
{
    return u"all"_s;
}

QStringList programTypes()
{
    return {u"all"_s, u"masterclass"_s, u"course"_s, u"bootcamp"_s};
}

// Works on its own copy of the list. Without a user, enrolment and progress are cleared; a user
// with admin access counts as enrolled everywhere; for other users the courses stay as they came.
std::vector<CourseModel> mapForViewer(std::vector<CourseModel> courses, const UserModel *user, bool enrolledOnly)
{
    if (!user) {
        for (CourseModel &course : courses) {
            if (course.isEnrolled() || course.progress() != 0.0)
                course = course.copyWith({.isEnrolled = false, .progress = 0.0});
        }
    } else if (user->canAccessAdmin()) {
        for (CourseModel &course : courses) {
            if (!course.isEnrolled())
                course = course.copyWith({.isEnrolled = true});
        }
    }
    // Runs after the enrolment flags are adjusted, so with enrolledOnly a guest gets an empty list
    // and an admin keeps every course.
    if (enrolledOnly) {
        std::erase_if(courses, [](const CourseModel &course) { return !course.isEnrolled(); });
    }
    return courses;
}

QString searchNeedle(const QString &search)
{
    return search.trimmed().toLower();
}

// Expects a needle from searchNeedle(), already trimmed and in lower case; a raw "Python" would
// miss the title "PYTHON BASICS". Titles, instructors and categories are searched in both
// languages, whatever the interface language is.
bool matchesSearch(const CourseModel &course, const QString &needle)
{
    if (needle.isEmpty())
        return true;
    for (const QString *text : {&course.titleEn(), &course.titleAr(), &course.instructorEn(), &course.instructorAr(),
             &course.categoryEn(), &course.categoryAr()}) {
        // The direct comparison comes first because it needs no lower-case copy of the text; the
        // second finds "python" in "Python Basics".
        if (text->contains(needle, Qt::CaseSensitive) || text->toLower().contains(needle))
            return true;
    }
    return false;
}

// A course must pass all three filters, and the kept ones stay in their original order. Only the
// course's category is trimmed here, so filters.category has to be trimmed already, as the entries
// of dynamicCategories() are.
std::vector<CourseModel> applyFilters(const std::vector<CourseModel> &courses, const Filters &filters)
{
    const bool byType = filters.programType != allProgramTypes();
    const bool byCategory = filters.category != allCategories();
    const QString needle = searchNeedle(filters.search);
    std::vector<CourseModel> kept;
    kept.reserve(courses.size());
    for (const CourseModel &course : courses) {
        if (byType && course.programType() != filters.programType)
            continue;
        if (byCategory && course.categoryEn().trimmed() != filters.category)
            continue;
        if (!matchesSearch(course, needle))
            continue;
        kept.push_back(course);
    }
    return kept;
}

// Lists each category once, in order of first appearance: " Design ", "AI" and "Design" give
// "All", "Design", "AI".
QStringList dynamicCategories(const std::vector<CourseModel> &courses)
{
    QStringList categories{allCategories()};
    // Seeded with the "All" entry, so a course whose category has that very name does not add it a
    // second time.
    QSet<QString> seen{allCategories()};
    for (const CourseModel &course : courses) {
        const QString category = course.categoryEn().trimmed();
        if (category.isEmpty() || seen.contains(category))
            continue;
        seen.insert(category);
        categories << category;
    }
    return categories;
}

// The table is built on the first call and kept. Lookup is exact, including case and punctuation,
// and an unknown name gives nullopt, so the caller chooses the fallback.
std::optional<QString> fixedArabicCategoryLabel(const QString &category)
{
    static const QHash<QString, QString> labels = [] {
        const QString threeD = u"ثلاثي الأبعاد والمؤثرات البصرية"_s;
        const QString ai = u"الذكاء الاصطناعي والبيانات والأتمتة"_s;
        const QString business = u"الأعمال وريادة الأعمال"_s;
        const QString design = u"التصميم وواجهات المستخدم والموشن"_s;
        const QString development = u"البرمجة وتطوير البرمجيات"_s;
        const QString engineering = u"الهندسة والعمارة والعتاد"_s;
        const QString finance = u"المالية والمحاسبة والاستثمار"_s;
        const QString personal = u"التطوير الشخصي والإنتاجية"_s;
        return QHash<QString, QString>{
            {u"3D, VFX & Animation"_s, threeD},
            {u"3D & VFX"_s, threeD},
            {u"AI, Data & Automation"_s, ai},
            {u"AI & Automation"_s, ai},
            {u"Artificial Intelligence & Agents"_s, ai},
            {u"Audio, Music & Production"_s, u"الصوت والموسيقى والإنتاج الصوتي"_s},
            {u"Business & Entrepreneurship"_s, business},
            {u"Business & Strategy"_s, business},
            {u"Design, UI/UX & Motion"_s, design},
            {u"Design & Motion"_s, design},
            {u"Development & Programming"_s, development},
            {u"Development"_s, development},
            {u"Engineering, Architecture & Hardware"_s, engineering},
            {u"Hardware & Engineering"_s, engineering},
            {u"DIY Hardware & Robotics"_s, engineering},
            {u"Film, Video & Photography"_s, u"الأفلام والفيديو والتصوير"_s},
            {u"Finance, Accounting & Investing"_s, finance},
            {u"Financial Markets & Trading"_s, finance},
            {u"Game Development"_s, u"تطوير الألعاب"_s},
            {u"Health, Fitness & Wellness"_s, u"الصحة واللياقة البدنية"_s},
            {u"IT, Networking & Cybersecurity"_s, u"تقنية المعلومات والشبكات والأمن السيبراني"_s},
            {u"Languages & Communication"_s, u"اللغات والتواصل"_s},
            {u"Lifestyle, Crafts & Culinary"_s, u"أسلوب الحياة والحرف والطهي"_s},
            {u"Marketing, Sales & Social Media"_s, u"التسويق والمبيعات والتواصل الاجتماعي"_s},
            {u"Personal Development & Productivity"_s, personal},
            {u"Career & Executive Leadership"_s, personal},
            {u"Teaching, Academics & Science"_s, u"التعليم والأكاديميا والعلوم"_s},
            {u"General & Other"_s, u"عام ومتنوع"_s},
        };
    }();
    const auto found = labels.constFind(category);
    if (found == labels.constEnd())
        return std::nullopt;
    return found.value();
}

// For Arabic the first course in this category with a non-blank Arabic name decides, then the
// fixed table, and finally the English name itself. Course data therefore overrides the table, and
// the label can depend on the order of the courses.
QString categoryLabel(const QString &category, bool isAr, const std::vector<CourseModel> &courses)
{
    if (!isAr)
        return category;
    if (category == allCategories())
        return u"الكل"_s;
    for (const CourseModel &course : courses) {
        if (course.categoryEn().trimmed() != category)
            continue;
        const QString arabic = course.categoryAr().trimmed();
        if (!arabic.isEmpty())
            return arabic;
    }
    return fixedArabicCategoryLabel(category).value_or(category);
}

// With a pageSize of 6, say, 17 courses make (17 + 5) / 6 = 3 pages. Page 2 then has start 6 and
// end 12, and a request for page 9 is clamped to page 3 with start 12 and end 17.
Page pageOf(int courseCount, int currentPage)
{
    const int n = std::max(0, courseCount);
    Page page;
    // Rounds up, and gives at least one page even for an empty list, so the clamp of the shown
    // page below always has a valid range.
    page.count = std::clamp((n + pageSize - 1) / pageSize, 1, maxPageCount);
    page.shown = std::clamp(currentPage, 1, page.count);
    if (n == 0)
        return page;
    page.start = std::min(n, (page.shown - 1) * pageSize);
    page.end = std::min(n, page.shown * pageSize);
    return page;
}

QString pageSummary(const Page &page, int courseCount, const AppLocalizations &table)
{
    // start counts from zero and end is exclusive, so start + 1 and end are the first and last
    // positions as people count them: 6 and 12 read as 7 and 12. No space is added around
    // pagination_to, so any spacing there has to come from the translation.
    return table.translate(u"pagination_showing") + u' ' + QString::number(page.start + 1) +
        table.translate(u"pagination_to") + QString::number(page.end) + u' ' + table.translate(u"pagination_of") +
        u' ' + QString::number(courseCount) + u' ' + table.translate(u"pagination_programs");
}

// A null user means a guest, who gets one fixed text whatever enrolledOnly says. For a signed-in
// user it only changes the closing phrase.
QString subtitle(const UserModel *user, bool enrolledOnly, const AppLocalizations &table)
{
    if (!user)
        return table.translate(u"guest_catalog_sub");
    const bool isAr = table.isAr();
    const QString who = isAr ? u"طالب معتمد"_s : u"Authenticated Student"_s;
    QString access;
    if (enrolledOnly)
        access = isAr ? u"مساحة التعلم النشطة"_s : u"Active Learning Workspace"_s;
    else
        access = isAr ? u"وصول كامل للدليل"_s : u"Full Catalog Access"_s;
    return who + u": "_s + user->name() + u" ("_s + user->studentNumber() + u") • "_s + access;
}

} // namespace catalog
