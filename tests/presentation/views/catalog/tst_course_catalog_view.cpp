// The catalogue page against the fake academy server: who sees which courses, the filters and
// their chips, the search text, paging, what reloads and what only filters again, and where a
// card leads.

#include "core/localization/app_localizations.h"
#include "presentation/pages/page_registry.h"
#include "presentation/views/catalog/catalog_course_grid.h"
#include "presentation/views/catalog/catalog_filter_chip.h"
#include "presentation/views/catalog/catalog_pagination_bar.h"
#include "presentation/views/catalog/catalog_rules.h"
#include "presentation/views/catalog/course_catalog_view.h"
#include "presentation/widgets/badge_chip.h"
#include "presentation/widgets/course_card.h"
#include "presentation/widgets/course_card_skeleton_grid.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <vector>

using testsupport::AcademyScenario;

namespace {

// Trailing members may be left out of a brace list, and they then keep these defaults: {"2",
// "bootcamp"} is a bootcamp in Development without an Arabic category.
struct CourseRow {
    QString id;
    QString type = "masterclass";
    QString category = "Development";
    QString categoryAr;
};

// Starts from the scenario's complete record for this id and overwrites only what these tests
// vary, so titles and instructors (which the search tests rely on) come from the scenario.
Json courseJson(const CourseRow &row)
{
    Json course = AcademyScenario::courseJson(row.id, 1);
    course["programType"] = row.type.toStdString();
    course["categoryEn"] = row.category.toStdString();
    course["categoryAr"] = row.categoryAr.toStdString();
    course["bannerUrl"] = "";
    return course;
}

Json catalogueAnswer(const std::vector<CourseRow> &rows)
{
    // Starting from an explicit array means that no rows still give an empty list rather than
    // null.
    Json data = Json::array();
    for (const CourseRow &row : rows)
        data.push_back(courseJson(row));
    return Json{{"data", data}};
}

// n courses with ids 1..n.
std::vector<CourseRow> numbered(int n)
{
    std::vector<CourseRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QString::number(i)});
    return rows;
}

// Records made directly (the server's reader gives a blank category a default name).
std::vector<CourseModel> records(const std::vector<CourseRow> &rows)
{
    std::vector<CourseModel> courses;
    for (const CourseRow &row : rows) {
        CourseModel::Fields fields;
        fields.id = row.id;
        fields.programType = row.type;
        fields.categoryEn = row.category;
        fields.categoryAr = row.categoryAr;
        courses.emplace_back(fields);
    }
    return courses;
}

// The order is kept, so comparing the result with an expected list checks the sorting as well as
// the membership.
QStringList ids(const std::vector<CourseModel> &courses)
{
    QStringList list;
    for (const CourseModel &course : courses)
        list << course.id();
    return list;
}

// A page the registry makes for the kinds the catalogue opens: it notes what it was made for.
struct Opened {
    PageKind kind;
    // Shared ownership keeps the record readable after the catalogue page that passed it on has
    // been deleted.
    std::shared_ptr<const CourseModel> course;
    // The callback the catalogue hands to the page it opens. Tests call it themselves to play the
    // part of a course page that reports an enrolment.
    std::function<void()> onChanged;
};

} // namespace

// Qt Test runs init() before and cleanup() after every test function, and for a data-driven one
// around each row, so each row gets its own server and scenario. The object itself lives for the
// whole run, which is why members such as m_opened have to be reset by hand. A slot ending in
// _data fills the table for the slot of the same name without that ending.
class TestCourseCatalogView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void viewerMappings_data();
    void viewerMappings();
    void cardsLeadToTheCoursePageOrThePlayer();
    void enrolmentReportedByTheCoursePageReloads();
    void programTypeAndCategoryChips();
    void categoryWithBlanksMatchesItsChip();
    void categoryLabels_data();
    void categoryLabels();
    void categoryEntries();
    void categoryChipsFollowTheLanguage();
    void searchText_data();
    void searchText();
    void paging_data();
    void paging();
    void pageButtons();
    void manyPagesGetEveryButtonAndKeepThem();
    void everyFilterAndReloadGoesBackToPageOne();
    void reloadRules();
    void laterLoadsKeepTheCards();
    void reloadThatEmptiesTheCategoryOffersAReset();
    void gridColumns_data();
    void gridColumns();
    void compactCardsFromThreeColumns();
    void pageChangeScrollsToTheTop();

private:
    CourseCatalogView *show(PageContext context, bool enrolledOnly = false, QSize size = {900, 900});
    // The server holds other courses from now on. A read that starts in the pass of the event loop
    // in which an identical one ended takes that answer (pages following the gate's reload), so
    // the change is made at a later moment: after the pass under way.
    void serve(const std::vector<CourseRow> &rows)
    {
        m_fx.server->on("GET", "/api/courses").reply(200, catalogueAnswer(rows));
        QCoreApplication::processEvents();
    }
    // The number of course list requests that have reached the server. Comparing it before and
    // after an action tells a reload from a mere filtering of the courses already held.
    int loads() const { return int(m_fx.server->requestsTo("GET", "/api/courses").size()); }
    void click(const QString &key);
    QWidget *find(const QString &key) const;
    QStringList cardIds() const;

    testsupport::ApiTestFixture m_fx;
    // Built on a reference to the fixture's server, so it is created after the fixture starts and
    // destroyed before the fixture stops.
    std::unique_ptr<AcademyScenario> m_academy;
    PageRegistry m_pages;
    std::vector<Opened> m_opened;
    // Becomes null when the page is deleted, so a test may delete its page early and cleanup() can
    // still delete this pointer without harm.
    QPointer<CourseCatalogView> m_page;
};

void TestCourseCatalogView::init()
{
    // The server has to exist before the scenario below, which takes a reference to it.
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_opened.clear();
    for (PageKind kind : {PageKind::courseDetail, PageKind::lessonPlayer}) {
        // The kind is captured by value because the loop variable is gone by the time a page is
        // made. The factory runs when a card is clicked, and the entry it adds to m_opened is what
        // the tests inspect.
        m_pages.add(kind, [this, kind](const PageContext &context) -> QWidget * {
            m_opened.push_back({kind, context.course, context.onChanged});
            // Made without a parent; the openPage callback set in show() disposes of the pages it
            // is given.
            return new QWidget;
        });
    }
}

void TestCourseCatalogView::cleanup()
{
    // The page goes first, while the server and the scenario it works with still exist. Deleting a
    // null pointer is fine if the test has already removed it.
    delete m_page;
    m_academy.reset();
    m_fx.stop();
    // The language belongs to the whole process, so a test that switched to Arabic, or failed
    // before switching back, would otherwise change the labels seen by the tests after it.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage("en");
        QCoreApplication::processEvents();
    }
}

// Takes the context by value and fills in the registry and the opener, so a test sets only what it
// cares about. It does not wait for the courses: callers wait for loading to end or for a card to
// appear. A second call overwrites m_page without deleting the old page, so a test that shows
// several pages deletes each one first.
CourseCatalogView *TestCourseCatalogView::show(PageContext context, bool enrolledOnly, QSize size)
{
    context.pages = &m_pages;
    // Deletion is deferred to the event loop, because this runs while the catalogue is still
    // handling the click that opened the page.
    context.openPage = [](QWidget *page) { page->deleteLater(); };
    m_page = new CourseCatalogView(context, enrolledOnly);
    // The size is set before showing so that the first layout already has the width that decides
    // the number of columns.
    m_page->resize(size);
    m_page->show();
    return m_page;
}

// Searches all descendants by object name and gives null when there is none, which the tests use
// to prove that a chip or a button does not exist.
QWidget *TestCourseCatalogView::find(const QString &key) const
{
    return m_page->findChild<QWidget *>(key);
}

// Clicks a button by its object name once it exists and is visible. The click is delivered
// directly, so what the page does in response within the click can be checked on the next line.
void TestCourseCatalogView::click(const QString &key)
{
    // A chip row made anew shows its chips from the event loop.
    QAbstractButton *button = nullptr;
    // The condition is evaluated again on each poll, so the button is looked up afresh and never
    // kept from a row that has since been replaced. On a timeout the message names the key.
    QTRY_VERIFY2((button = qobject_cast<QAbstractButton *>(find(key))) && button->isVisible(), qPrintable(key));
    button->click();
}

// Reads the cards from the widgets, in grid order, where visibleCourses() gives the page's own
// computed list; tests compare both to show that they agree. A hidden grid counts as no cards, so
// a placeholder or the empty state gives an empty list even if old cards still exist.
QStringList TestCourseCatalogView::cardIds() const
{
    QStringList list;
    auto *grid = m_page->findChild<CatalogCourseGrid *>();
    if (!grid || !grid->isVisible())
        return list;
    for (QWidget *card : grid->cards())
        list << static_cast<CourseCard *>(card)->course().id();
    return list;
}

// The two lists differ on purpose: "listed" is what the page shows, "enrolled" is what it marks as
// the viewer's own. The server reports courses 2 and 3 as enrolled in every row, yet a guest has
// none marked and an administrator has all three.
void TestCourseCatalogView::viewerMappings_data()
{
    QTest::addColumn<QString>("role"); // empty: a guest
    QTest::addColumn<bool>("enrolledOnly");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("enrolled");
    QTest::newRow("guest") << "" << false << QStringList{"1", "2", "3"} << QStringList{};
    QTest::newRow("student, catalogue") << "student" << false << QStringList{"1", "2", "3"} << QStringList{"2", "3"};
    QTest::newRow("student, My Courses") << "student" << true << QStringList{"2", "3"} << QStringList{"2", "3"};
    QTest::newRow("administrator, catalogue")
        << "admin" << false << QStringList{"1", "2", "3"} << QStringList{"1", "2", "3"};
    QTest::newRow("administrator, My Courses")
        << "admin" << true << QStringList{"1", "2", "3"} << QStringList{"1", "2", "3"};
}

void TestCourseCatalogView::viewerMappings()
{
    QFETCH(QString, role);
    QFETCH(bool, enrolledOnly);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, enrolled);
    // The server marks course 3 enrolled with progress in the list itself, and course 2 through
    // the learner's enrolments.
    Json answer = catalogueAnswer(numbered(3));
    // Index 2 is course 3, as numbered() counts from 1.
    answer["data"][2]["isEnrolled"] = true;
    answer["data"][2]["progress"] = 0.5;
    m_fx.server->on("GET", "/api/courses").reply(200, answer);
    if (!role.isEmpty())
        m_academy->signedInAs(role);
    m_fx.server->on("GET", "/api/student/enrolled")
        .reply(200, Json{{"data", Json::array({Json{{"id", "2"}, {"progress_percent", 40}}})}});
    CourseCatalogView *page = show(m_academy->context(), enrolledOnly);
    QTRY_VERIFY(!page->state().isLoading);
    QCOMPARE(ids(page->visibleCourses()), listed);
    // The widgets have to show the same courses in the same order as the page's list.
    QCOMPARE(cardIds(), listed);
    QStringList marked;
    for (const CourseModel &course : page->visibleCourses()) {
        if (course.isEnrolled())
            marked << course.id();
        if (role.isEmpty())
            QCOMPARE(course.progress(), 0.0); // a guest sees no progress, even where the server sent one
    }
    QCOMPARE(marked, enrolled);
    if (role == "admin") // the administrator's courses keep their progress
        QCOMPARE(page->visibleCourses().back().progress(), 0.5);
    // The enrolment badge on the cards says the same.
    for (const QString &id : listed) {
        // The inkwell is the clickable part of the card, and its name ends in the course id.
        auto *card = find("course_card_inkwell_" + id);
        QVERIFY(card);
        // The badge exists only on enrolled cards, so its mere presence is compared with the
        // expected list.
        QCOMPARE(card->findChild<BadgeChip *>("course_card_enrolled_badge") != nullptr, enrolled.contains(id));
    }
}

// The destination depends on the viewer as well as the course: a student enters the player for an
// enrolled course and the course page for another one.
void TestCourseCatalogView::cardsLeadToTheCoursePageOrThePlayer()
{
    serve(numbered(3));
    m_academy->signedInAs("student");
    m_fx.server->on("GET", "/api/student/enrolled").reply(200, Json{{"data", Json::array({Json{{"id", "2"}}})}});
    show(m_academy->context());
    QTRY_VERIFY(find("course_card_inkwell_2"));
    click("course_card_inkwell_2");
    // One click opens exactly one page.
    QCOMPARE(m_opened.size(), std::size_t(1));
    QCOMPARE(m_opened.back().kind, PageKind::lessonPlayer);
    QCOMPARE(m_opened.back().course->id(), QString("2"));
    click("course_card_inkwell_1");
    QCOMPARE(m_opened.back().kind, PageKind::courseDetail);
    QCOMPARE(m_opened.back().course->id(), QString("1"));
    // The course page needs a way to report an enrolment, which the next test puts to use.
    QVERIFY(m_opened.back().onChanged);
    // show() is about to replace m_page, so the old page has to be deleted here.
    delete m_page;

    // A guest always reaches the course page, an administrator always the player.
    testsupport::resetClientState();
    Json answer = catalogueAnswer(numbered(1));
    // Even with the server's enrolment mark on the course, a guest is expected on the course page.
    answer["data"][0]["isEnrolled"] = true;
    m_fx.server->on("GET", "/api/courses").reply(200, answer);
    show(PageContext{});
    QTRY_VERIFY(find("course_card_inkwell_1"));
    click("course_card_inkwell_1");
    QCOMPARE(m_opened.back().kind, PageKind::courseDetail);
    delete m_page;

    m_academy->signedInAs("admin");
    // The administrator's case is checked through the My Courses variant of the page.
    show(m_academy->context(), true);
    QTRY_VERIFY(find("course_card_inkwell_1"));
    click("course_card_inkwell_1");
    QCOMPARE(m_opened.back().kind, PageKind::lessonPlayer);
}

void TestCourseCatalogView::enrolmentReportedByTheCoursePageReloads()
{
    serve(numbered(2));
    show(PageContext{});
    QTRY_VERIFY(find("course_card_inkwell_1"));
    // The baseline: opening the page reads the list once, so the second request below can only
    // come from the report.
    QCOMPARE(loads(), 1);
    click("course_card_inkwell_1");
    QVERIFY(m_opened.back().onChanged);
    m_opened.back().onChanged();
    QTRY_COMPARE(loads(), 2);
    // The course page may outlive the catalogue: its report then does nothing.
    const std::function<void()> late = m_opened.back().onChanged;
    delete m_page;
    late();
}

void TestCourseCatalogView::programTypeAndCategoryChips()
{
    // Course 5 differs from the bootcamp type only in its capital letter, and course 3's category
    // contains the name of another category. Both would slip through a looser comparison.
    serve({{"1", "masterclass", "Development"}, {"2", "bootcamp", "Development"}, {"3", "bootcamp", "Game Development"},
        {"4", "course", "Development"}, {"5", "Bootcamp", "Development"}});
    CourseCatalogView *page = show(PageContext{});
    QTRY_VERIFY(!page->state().isLoading);
    // "All", then the categories in order of first appearance.
    QVERIFY(find("catalog_category_chip_0"));
    QCOMPARE(static_cast<CatalogFilterChip *>(find("catalog_category_chip_1"))->label(), QString("Development"));
    QCOMPARE(static_cast<CatalogFilterChip *>(find("catalog_category_chip_2"))->label(), QString("Game Development"));
    // Five courses share two categories, so with "All" the chips end at index 2.
    QVERIFY(!find("catalog_category_chip_3"));

    click("catalog_type_chip_bootcamp");
    QCOMPARE(ids(page->visibleCourses()), QStringList({"2", "3"})); // the type is matched exactly
    QVERIFY(static_cast<CatalogFilterChip *>(find("catalog_type_chip_bootcamp"))->isSelected());
    QVERIFY(!static_cast<CatalogFilterChip *>(find("catalog_type_chip_all"))->isSelected());
    click("catalog_category_chip_1");
    // Both filters apply together: courses 2 and 3 are bootcamps, but course 3 is in Game
    // Development and drops out.
    QCOMPARE(ids(page->visibleCourses()), QStringList({"2"}));
    QCOMPARE(cardIds(), QStringList({"2"}));
    // Tapping the selected chip keeps it.
    click("catalog_type_chip_bootcamp");
    QCOMPARE(page->state().selectedProgramType, QString("bootcamp"));
    click("catalog_type_chip_all");
    click("catalog_category_chip_0");
    QCOMPARE(ids(page->visibleCourses()), QStringList({"1", "2", "3", "4", "5"}));
    QCOMPARE(loads(), 1); // filtering never reloads
}

void TestCourseCatalogView::categoryWithBlanksMatchesItsChip()
{
    serve({{"1", "course", "  Design & Motion "}, {"2", "course", "Design & Motion"}, {"3", "course", "Development"}});
    CourseCatalogView *page = show(PageContext{});
    QTRY_VERIFY(!page->state().isLoading);
    QCOMPARE(static_cast<CatalogFilterChip *>(find("catalog_category_chip_1"))->label(), QString("Design & Motion"));
    QVERIFY(!find("catalog_category_chip_3")); // one chip for both spellings
    click("catalog_category_chip_1");
    // The filter has to ignore outer blanks just as the chip's label does, or course 1 would be
    // missing under its own chip.
    QCOMPARE(ids(page->visibleCourses()), QStringList({"1", "2"}));
}

// The rows follow the order in which a label is found: English keeps the name as it is; Arabic
// takes the first non-blank Arabic name among courses of that category, then a fixed table, and
// finally falls back to the English name.
void TestCourseCatalogView::categoryLabels_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("label");
    QTest::newRow("English keeps the name") << "General & Other" << false << "General & Other";
    QTest::newRow("English All") << "All" << false << "All";
    QTest::newRow("Arabic All") << "All" << true << "الكل";
    QTest::newRow("a course's Arabic name wins, trimmed") << "Development" << true << "تطوير";
    QTest::newRow("the course without one is skipped") << "Game Development" << true << "ألعاب";
    QTest::newRow("the table") << "General & Other" << true << "عام ومتنوع";
    QTest::newRow("the table, several names one label")
        << "Career & Executive Leadership" << true << "التطوير الشخصي والإنتاجية";
    QTest::newRow("the table is case-sensitive") << "general & other" << true << "general & other";
    QTest::newRow("unknown keeps English") << "Underwater Basket Weaving" << true << "Underwater Basket Weaving";
}

void TestCourseCatalogView::categoryLabels()
{
    QFETCH(QString, category);
    QFETCH(bool, arabic);
    QFETCH(QString, label);
    // Course 1 has outer blanks in both names, to show that matching and result are trimmed.
    // Course 2 has no Arabic name, so the search must go on to course 3. Course 4 has none either,
    // which sends its category to the table.
    const std::vector<CourseModel> courses =
        records({{"1", "course", " Development", "  تطوير "}, {"2", "course", "Game Development", ""},
            {"3", "course", "Game Development", "ألعاب"}, {"4", "course", "General & Other", ""}});
    QCOMPARE(catalog::categoryLabel(category, arabic, courses), label);
}

void TestCourseCatalogView::categoryEntries()
{
    // Trimmed, in order of first appearance; an empty category has no chip and "All" merges.
    const std::vector<CourseModel> courses = records({{"1", "course", " Development"}, {"2", "course", ""},
        {"3", "course", "All"}, {"4", "course", "Game Development"}, {"5", "course", "Development "}});
    // Five records give three entries: " Development" and "Development " are one after trimming,
    // the blank one is skipped, and the course category "All" falls together with the entry that
    // always comes first.
    QCOMPARE(catalog::dynamicCategories(courses), QStringList({"All", "Development", "Game Development"}));
}

void TestCourseCatalogView::categoryChipsFollowTheLanguage()
{
    serve({{"1", "course", "Financial Markets & Trading", "الأسواق المالية"},
        {"2", "course", "Underwater Basket Weaving"}});
    CourseCatalogView *page = show(PageContext{});
    QTRY_VERIFY(!page->state().isLoading);
    AppLocalizations::setCurrentLanguage("ar");
    // Lets the page handle the language change before the labels are read.
    QCoreApplication::processEvents();
    // Looks the chip up on each call, since a language change may have replaced the row of chips.
    const auto label = [this](int i) {
        return static_cast<CatalogFilterChip *>(find("catalog_category_chip_" + QString::number(i)))->label();
    };
    QCOMPARE(label(0), QString("الكل"));
    QCOMPARE(label(1), QString("الأسواق المالية"));
    QCOMPARE(static_cast<CatalogFilterChip *>(find("catalog_type_chip_all"))->label(), QString("جميع البرامج"));
    AppLocalizations::setCurrentLanguage("en");
    QCoreApplication::processEvents();
    QCOMPARE(label(1), QString("Financial Markets & Trading"));
    // Both languages are already in the loaded courses, so switching needs no request.
    QCOMPARE(loads(), 1);
}

// The search is trimmed, ignores case and matches parts of a text: "  COURSE 2 " finds only course
// 2, and "game dev" finds only Game Development. The instructor rows find all three courses
// because the scenario gives them the same instructor.
void TestCourseCatalogView::searchText_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("blanks filter nothing") << "   " << QStringList{"1", "2", "3"};
    QTest::newRow("upper case finds lower case") << "  COURSE 2 " << QStringList{"2"};
    QTest::newRow("Arabic title") << "الدورة 3" << QStringList{"3"};
    QTest::newRow("English instructor") << "lina" << QStringList{"1", "2", "3"};
    QTest::newRow("Arabic instructor") << "لينا" << QStringList{"1", "2", "3"};
    QTest::newRow("English category") << "game dev" << QStringList{"3"};
    QTest::newRow("Arabic category") << "برمجة" << QStringList{"1", "2"};
    QTest::newRow("nothing") << "zzz" << QStringList{};
}

void TestCourseCatalogView::searchText()
{
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    serve({{"1", "course", "Development", "برمجة"}, {"2", "course", "Development", "برمجة"},
        {"3", "course", "Game Development", "ألعاب"}});
    PageContext context;
    CourseCatalogView *page = show(context);
    QTRY_VERIFY(!page->state().isLoading);
    context.search = search;
    // Filtering happens within this call, so the results are checked without waiting.
    page->setContext(context);
    QCOMPARE(ids(page->visibleCourses()), found);
    QCOMPARE(find("catalog_empty_state")->isVisible(), found.isEmpty());
    QCOMPARE(loads(), 1); // a new search text only filters again
    // The matching rule is also called on its own, for course 1, and has to agree with what the
    // page shows.
    QCOMPARE(CourseCatalogView::matchesSearch(page->state().allCourses.front(), search), found.contains("1"));
}

// A page holds six courses, so the last page is the count divided by six, rounded up: 13 courses
// give 3 pages with one card on the last. The counts 6, 7, 12 and 13 lie on either side of the
// points where a page is added.
void TestCourseCatalogView::paging_data()
{
    QTest::addColumn<int>("courses");
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<QString>("firstSummary");
    QTest::addColumn<QString>("lastSummary");
    QTest::addColumn<int>("lastPageCards");
    QTest::newRow("6: one page, no bar") << 6 << 1 << ""
                                         << "" << 6;
    QTest::newRow("7") << 7 << 2 << "Showing 1–6 of 7 programs"
                       << "Showing 7–7 of 7 programs" << 1;
    QTest::newRow("12") << 12 << 2 << "Showing 1–6 of 12 programs"
                        << "Showing 7–12 of 12 programs" << 6;
    QTest::newRow("13") << 13 << 3 << "Showing 1–6 of 13 programs"
                        << "Showing 13–13 of 13 programs" << 1;
}

void TestCourseCatalogView::paging()
{
    QFETCH(int, courses);
    QFETCH(int, lastPage);
    QFETCH(QString, firstSummary);
    QFETCH(QString, lastSummary);
    QFETCH(int, lastPageCards);
    serve(numbered(courses));
    CourseCatalogView *page = show(PageContext{});
    QTRY_VERIFY(!page->state().isLoading);
    auto *bar = page->findChild<CatalogPaginationBar *>();
    QCOMPARE(bar->isVisible(), lastPage > 1);
    QCOMPARE(cardIds().size(), qMin(6, courses));
    QCOMPARE(catalog::pageOf(courses, 1).count, lastPage);
    // With a single page there are no page buttons to click and no summary to compare, so the rest
    // does not apply.
    if (lastPage == 1) {
        QVERIFY(!find("catalog_page_btn_1"));
        return;
    }
    QCOMPARE(bar->summaryText(), firstSummary);
    QVERIFY(find("catalog_page_btn_" + QString::number(lastPage)));
    QVERIFY(!find("catalog_page_btn_" + QString::number(lastPage + 1)));
    click("catalog_page_btn_" + QString::number(lastPage));
    QCOMPARE(page->state().currentPage, lastPage);
    QCOMPARE(bar->summaryText(), lastSummary);
    QCOMPARE(cardIds().size(), lastPageCards);
    // The ids run from 1 to the number of courses, so the last card on the last page carries that
    // number.
    QCOMPARE(cardIds().last(), QString::number(courses));

    AppLocalizations::setCurrentLanguage("ar");
    QCoreApplication::processEvents();
    // The first number is the count of courses on earlier pages plus one: for 13 courses on page 3
    // it is 2 * 6 + 1 = 13, which gives the range 13–13.
    QCOMPARE(bar->summaryText(),
        "عرض " + QString::number((lastPage - 1) * 6 + 1) + "–" + QString::number(courses) + " من أصل " +
            QString::number(courses) + " برنامج");
}

void TestCourseCatalogView::pageButtons()
{
    serve(numbered(13));
    CourseCatalogView *page = show(PageContext{});
    QTRY_VERIFY(!page->state().isLoading);
    // These two pointers are used across several page changes, so the test also relies on the bar
    // keeping both buttons.
    auto *previous = qobject_cast<QAbstractButton *>(find("catalog_page_btn_prev"));
    auto *next = qobject_cast<QAbstractButton *>(find("catalog_page_btn_next"));
    // On page 1 of 3 there is nothing before; on page 3, below, nothing after.
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isEnabled());
    QCOMPARE(previous->toolTip(), QString("Previous"));
    QCOMPARE(next->toolTip(), QString("Next"));
    click("catalog_page_btn_next");
    QCOMPARE(page->state().currentPage, 2);
    QVERIFY(previous->isEnabled());
    click("catalog_page_btn_next");
    QCOMPARE(page->state().currentPage, 3);
    QVERIFY(!next->isEnabled());
    click("catalog_page_btn_prev");
    QCOMPARE(page->state().currentPage, 2);
    // The shown page's button is highlighted and does nothing.
    auto *current = static_cast<PaintedButton *>(find("catalog_page_btn_2"));
    QVERIFY(current->isSelected());
    const QStringList before = cardIds();
    current->click();
    QCOMPARE(page->state().currentPage, 2);
    QCOMPARE(cardIds(), before);
    QCOMPARE(loads(), 1);
}

// A row of hundreds of page buttons is made in slices (the bar shows once it is complete); the
// buttons stay when only the shown page changes, and those of the remaining pages when the page
// count changes.
void TestCourseCatalogView::manyPagesGetEveryButtonAndKeepThem()
{
    serve(numbered(1200)); // 200 pages
    PageContext context;
    CourseCatalogView *page = show(context);
    QTRY_VERIFY(!page->state().isLoading);
    auto *bar = page->findChild<CatalogPaginationBar *>();
    QTRY_VERIFY(bar->isVisible());
    for (int number = 1; number <= 200; ++number)
        QVERIFY2(find("catalog_page_btn_" + QString::number(number)), qPrintable(QString::number(number)));
    QVERIFY(!find("catalog_page_btn_201"));
    auto *first = static_cast<PaintedButton *>(find("catalog_page_btn_1"));
    // This pointer turns null if the button is destroyed, which tells a kept button from one made
    // again under the same name.
    QPointer<QWidget> button150 = find("catalog_page_btn_150");
    QVERIFY(first->isSelected());

    click("catalog_page_btn_150");
    QCOMPARE(page->state().currentPage, 150);
    QCOMPARE(find("catalog_page_btn_150"), button150.data());
    QVERIFY(static_cast<PaintedButton *>(button150.data())->isSelected());
    QVERIFY(!first->isSelected());
    // Page 150 starts after 149 * 6 = 894 courses, so it shows 895 to 900.
    QCOMPARE(bar->summaryText(), QString("Showing 895–900 of 1200 programs"));

    // A reload to three pages keeps the buttons of pages 1 to 3 and drops the others.
    QPointer<QWidget> button2 = find("catalog_page_btn_2");
    serve(numbered(13));
    context.refreshCounter = 1;
    page->setContext(context);
    QTRY_COMPARE(page->state().filteredCourses.size(), std::size_t(13));
    QTRY_VERIFY(bar->isVisible());
    // The button must really be deleted, not just hidden.
    QVERIFY(!button150);
    QCOMPARE(find("catalog_page_btn_2"), button2.data());
    QVERIFY(find("catalog_page_btn_3"));
    QVERIFY(!find("catalog_page_btn_4"));
    // The reload also returns to page 1, so the highlight is there and not on the kept button of
    // page 2.
    QVERIFY(static_cast<PaintedButton *>(find("catalog_page_btn_1"))->isSelected());
    QVERIFY(!static_cast<PaintedButton *>(button2.data())->isSelected());
}

void TestCourseCatalogView::everyFilterAndReloadGoesBackToPageOne()
{
    serve(numbered(13));
    PageContext context;
    CourseCatalogView *page = show(context);
    QTRY_VERIFY(!page->state().isLoading);
    // Checks that the page really moved, so that each later "page 1" is proved to be a return and
    // not a page that never changed.
    const auto toPageTwo = [&] {
        click("catalog_page_btn_2");
        QCOMPARE(page->state().currentPage, 2);
    };
    toPageTwo();
    context.search = "course 1"; // 1, 10..13
    page->setContext(context);
    QCOMPARE(page->state().currentPage, 1);
    // The search leaves five courses, which fit on one page, so it has to be cleared before there
    // is a page 2 again.
    context.search.clear();
    page->setContext(context);
    toPageTwo();
    // All 13 courses are masterclasses by default, so the list does not shrink. The return to page
    // 1 comes from the choice of a filter itself.
    click("catalog_type_chip_masterclass");
    QCOMPARE(page->state().currentPage, 1);
    toPageTwo();
    context.refreshCounter = 1;
    page->setContext(context);
    // The request arrives at the server before its answer reaches the page, so the page number is
    // waited for separately.
    QTRY_COMPARE(loads(), 2);
    QTRY_COMPARE(page->state().currentPage, 1);
    QCOMPARE(cardIds().first(), QString("1"));
}

void TestCourseCatalogView::reloadRules()
{
    serve(numbered(3));
    PageContext context;
    context.user = testsupport::userWithToken("t1");
    CourseCatalogView *page = show(context);
    QTRY_VERIFY(!page->state().isLoading);
    QCOMPARE(loads(), 1);

    page->setContext(context);                              // nothing changed
    context.courses = std::make_shared<const CourseList>(); // the gate's list is not this page's
    page->setContext(context);
    // That something does not happen cannot be polled for; the pause gives an unwanted request
    // time to arrive before the count is checked.
    QTest::qWait(50);
    QCOMPARE(loads(), 1);

    // The same account's record read again (a new wallet balance): nothing to reload.
    context.user = std::make_shared<const UserModel>(*context.user);
    page->setContext(context);
    QTest::qWait(50);
    QCOMPARE(loads(), 1);
    context.refreshCounter = 4;
    page->setContext(context);
    QTRY_COMPARE(loads(), 2);
    context.user = testsupport::userWithToken("t2"); // another user: the client acts for them
    page->setContext(context);
    QTRY_COMPARE(loads(), 3);
    // Waits for the last answer too, so the test does not end with a load under way.
    QTRY_VERIFY(!page->state().courses.isLoading());
}

void TestCourseCatalogView::laterLoadsKeepTheCards()
{
    serve({{"1", "bootcamp"}, {"2", "course"}});
    PageContext context;
    CourseCatalogView *page = show(context);
    QTRY_VERIFY(!page->state().isLoading);
    click("catalog_type_chip_bootcamp");
    // The delay holds the reload open long enough to look at the page while it is loading.
    m_fx.server->on("GET", "/api/courses")
        .reply(200, catalogueAnswer({{"1", "bootcamp"}, {"2", "course"}, {"3", "bootcamp"}}))
        .delay(300);
    QCoreApplication::processEvents(); // a later moment, as serve() does
    context.refreshCounter = 1;
    page->setContext(context);
    // This flag is also set during a reload, which is how the test knows that the checks below run
    // before the new answer.
    QVERIFY(page->state().courses.isLoading());
    QVERIFY(!page->findChild<CourseCardSkeletonGrid *>()->isVisible()); // no placeholder again
    QCOMPARE(cardIds(), QStringList({"1"}));
    // Course 3 is new and a bootcamp, so it joins course 1; course 2 stays filtered out.
    QTRY_COMPARE(cardIds(), QStringList({"1", "3"})); // the filter choice survived the reload
    QCOMPARE(page->state().selectedProgramType, QString("bootcamp"));
}

void TestCourseCatalogView::reloadThatEmptiesTheCategoryOffersAReset()
{
    serve({{"1", "course", "Development"}, {"2", "course", "Design & Motion"}});
    int clears = 0;
    PageContext context;
    context.search = "course";
    // The search text belongs to whoever supplies the context, so the page can only ask for it to
    // be cleared. The counter records those requests.
    context.clearSearch = [&clears] { ++clears; };
    CourseCatalogView *page = show(context);
    QTRY_VERIFY(!page->state().isLoading);
    // Chip 0 is "All" and chip 1 Development, so this selects Design & Motion, the category the
    // next answer no longer contains.
    click("catalog_category_chip_2");
    QCOMPARE(ids(page->visibleCourses()), QStringList({"2"}));

    serve({{"1", "course", "Development"}, {"3", "course", "Development"}});
    context.refreshCounter = 1;
    page->setContext(context);
    QTRY_COMPARE(loads(), 2);
    QTRY_VERIFY(find("catalog_empty_state")->isVisible());
    // Goes through the chips until an index is missing. None may be highlighted, because the
    // category still selected has no chip any more.
    for (int i = 0; find("catalog_category_chip_" + QString::number(i)); ++i)
        QVERIFY(!static_cast<CatalogFilterChip *>(find("catalog_category_chip_" + QString::number(i)))->isSelected());
    QVERIFY(cardIds().isEmpty());

    click("catalog_reset_filters_btn");
    QCOMPARE(clears, 1);
    QCOMPARE(page->state().selectedCategory, QString("All"));
    QCOMPARE(page->state().selectedProgramType, QString("all"));
    // Until the context comes back without the text, the page still filters by the old search.
    context.search.clear(); // the gate hands the emptied search text back
    page->setContext(context);
    QCOMPARE(cardIds(), QStringList({"1", "3"}));
    QVERIFY(!find("catalog_empty_state")->isVisible());
}

// The widths sit on both sides of each step in the number of columns. A card gets the width left
// after gaps of 18 between columns, divided by the columns: 651 gives (651 - 18) / 2 = 316.5 and
// 1581 gives (1581 - 54) / 4 = 381.75. At 5000 the result would be 1236.5, so the limit of 680
// applies.
void TestCourseCatalogView::gridColumns_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("cardWidth");
    QTest::newRow("650") << 650.0 << 1 << 650.0;
    QTest::newRow("651") << 651.0 << 2 << 316.5;
    QTest::newRow("1120") << 1120.0 << 2 << 551.0;
    QTest::newRow("1121") << 1121.0 << 3 << 361.666666666666686;
    QTest::newRow("1580") << 1580.0 << 3 << 514.666666666666629;
    QTest::newRow("1581") << 1581.0 << 4 << 381.75;
    QTest::newRow("one column is not clamped") << 200.0 << 1 << 200.0;
    QTest::newRow("wide columns clamp to 680") << 5000.0 << 4 << 680.0;
}

void TestCourseCatalogView::gridColumns()
{
    QFETCH(qreal, width);
    QFETCH(int, columns);
    QFETCH(qreal, cardWidth);
    QCOMPARE(CatalogCourseGrid::columnsFor(width), columns);
    // QCOMPARE allows a tiny relative difference between floating-point values, so the thirds in
    // the table need not match to the last bit.
    QCOMPARE(CatalogCourseGrid::cardWidthFor(width), cardWidth);
    QCOMPARE(CatalogCourseGrid::isCompactFor(width), columns >= 3);
}

void TestCourseCatalogView::compactCardsFromThreeColumns()
{
    serve(numbered(6));
    CourseCatalogView *page = show(PageContext{}, false, {900, 900});
    QTRY_VERIFY(!page->state().isLoading);
    auto *grid = page->findChild<CatalogCourseGrid *>();
    // The grid has no useful width until it has been laid out, and the column count below is
    // computed from it.
    QTRY_VERIFY(grid->width() > 0);
    QCOMPARE(CatalogCourseGrid::columnsFor(grid->width()), 2);
    QVERIFY(!grid->cardsAreCompact());
    auto *card = static_cast<CourseCard *>(grid->cards().front());
    QVERIFY(!card->isCompact());
    QCOMPARE(grid->cards()[1]->y(), card->y()); // two side by side
    // The third card starts the second row, which confirms that there are exactly two columns.
    QCOMPARE(grid->cards()[2]->y() > card->y(), true);

    // Wide enough that the grid, after the page's margins, is still above 1580 and gets four
    // columns.
    page->resize(1700, 900);
    QTRY_COMPARE(CatalogCourseGrid::columnsFor(grid->width()), 4);
    QTRY_VERIFY(grid->cardsAreCompact());
    // Fetched again rather than reused, so the check holds whether the grid changed its cards or
    // made new ones.
    card = static_cast<CourseCard *>(grid->cards().front());
    QVERIFY(card->isCompact());
    QCOMPARE(grid->cards()[3]->y(), card->y()); // four in the first row
    QCOMPARE(card->findChild<QWidget *>("course_card_thumbnail_area")->height(), CourseCard::compactThumbnailHeight);
    QCOMPARE(loads(), 1);
}

void TestCourseCatalogView::pageChangeScrollsToTheTop()
{
    serve(numbered(13));
    // A small window gives a single column of six cards, much taller than the view, so there is
    // something to scroll.
    CourseCatalogView *page = show(PageContext{}, false, {500, 500});
    QTRY_VERIFY(!page->state().isLoading);
    QScrollBar *bar = page->findChild<QScrollArea *>("catalog_scroll")->verticalScrollBar();
    // The range grows as the cards are laid out; starting from a clearly scrolled position makes
    // the final 0 meaningful.
    QTRY_VERIFY(bar->maximum() > 400);
    bar->setValue(bar->maximum());
    click("catalog_page_btn_2");
    QTRY_COMPARE(bar->value(), 0);
}

ORVANA_TEST(TestCourseCatalogView)
#include "tst_course_catalog_view.moc"
