// Renders the creator studio in English and in Arabic to PNG files: the overview (four and two
// columns, loading, a failed load with its banner, an instructor without courses), the courses
// (cards at 1280 and below 520, none yet), the policies, the earnings (four and one columns, no
// revenue and no requests) and the payout request dialog (as it opens, with an error, while it
// submits).
// Usage: bench_studio_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/studio/creator_studio_view.h"
#include "presentation/views/studio/studio_payout_dialog.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTextStream>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

Json studioCourses()
{
    return Json::parse(R"json([
        {"id": 1, "title": "Building AI Agents with Python", "category": "AI, Data & Automation", "status": "published",
         "price": 99, "sections_count": 2, "lessons_count": 5, "students": 2, "completion_rate": 62.5,
         "conversion_rate": 14.3, "gross_sales": 198, "instructor_share": 158.4, "has_certificate": true,
         "storage_formatted": "2.0 KB"},
        {"id": 6, "title": "Compositing in Nuke", "category": "Film, Video & Photography", "status": "pending_review",
         "price": 59, "sections_count": 1, "lessons_count": 3, "students": 0, "completion_rate": 0,
         "conversion_rate": 0, "gross_sales": 0, "instructor_share": 0, "has_certificate": false,
         "storage_formatted": "3.0 KB"},
        {"id": 7, "title": "Lighting for Product Renders", "category": "3D, VFX & Animation", "status": "rejected",
         "review_notes": "The audio of lessons 2 and 3 is clipped; please re-record them and resubmit.",
         "price": 0, "sections_count": 1, "lessons_count": 2, "students": 0, "completion_rate": 0,
         "conversion_rate": 0, "gross_sales": 0, "instructor_share": 0, "has_certificate": true,
         "storage_formatted": "2.0 KB"},
        {"id": 8, "category": "Photography", "status": "draft", "price": 0, "sections_count": 1, "lessons_count": 1}
    ])json");
}

// The true case sums up studioCourses: 2.0, 3.0 and 2.0 KB make 7.0 KB, and gross sales are 198.
// The false case has no courses or payout requests but still 40.0 in net earnings.
Json studioData(bool withCourses)
{
    Json payouts = Json::parse(R"json([
        {"amount": 300, "payout_method": "PayPal", "status": "paid", "created_at": "Nov 20, 2026 10:12",
         "admin_notes": "Paid in the monthly run."},
        {"amount": 500, "payout_method": "Bank Wire (IBAN)", "status": "pending", "created_at": "Dec 16, 2026 09:40",
         "admin_notes": ""},
        {"amount": 200, "payout_method": "Wire", "status": "rejected", "created_at": "Dec 6, 2026 16:05",
         "admin_notes": "The IBAN does not match the account holder's name."}
    ])json");
    return Json{{"courses", withCourses ? studioCourses() : Json::array()},
        {"total_storage_formatted", withCourses ? "7.0 KB" : "0 B"},
        {"payout_requests", withCourses ? payouts : Json::array()}, {"students_count", withCourses ? 2 : 0},
        {"gross_sales", withCourses ? 198.0 : 0.0}, {"instructor_share_total", withCourses ? 158.4 : 0.0},
        {"net_earnings", withCourses ? 1250.4 : 40.0}};
}

// Without courses the result is an object with no keys rather than zeros. With courses the figures
// differ from studioData, 3 students against 2 and 297 against 198 gross, so a picture shows which
// source a card reads.
Json studioAnalytics(bool withCourses)
{
    if (!withCourses)
        return Json::object();
    return Json{{"total_students", 3}, {"completion_rate_percentage", 41.67}, {"average_rating", 4.8},
        {"reviews_count", 190}, {"gross_revenue", 297.0}, {"instructor_net_earnings", 237.6},
        {"monthly_growth_percentage", 12.5}, {"conversion_rate_percentage", 9.1}, {"unanswered_questions_count", 1}};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"studio_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    // Set before the override, so a value written through the store stays in memory and does not
    // outlive the run.
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    const auto instructor = academy.signedInAs(u"instructor"_s);

    QStringList written;
    // grab covers the widget it is given and nothing around it, so a dialog passed here is
    // pictured without the page behind it.
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(120);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };
    // Both conditions are needed: the first rules out a page that has no figures yet, the second
    // one that is fetching them again.
    const auto loaded = [](CreatorStudioView &page) {
        waitFor([&] { return page.state().figures.hasLoaded() && !page.state().figures.isLoading(); }, 5000);
    };

    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        // Repeated in each pass, because the previous language ends with the empty data set.
        academy.studio(studioData(true), studioAnalytics(true));
        PageContext context;
        context.user = instructor;
        context.workspaceMode = u"instructor"_s;
        {
            CreatorStudioView page(context);
            page.resize(1280, 1100);
            page.show();
            loaded(page);
            save(&page, u"studio_overview_%1.png"_s.arg(lang));
            page.resize(900, 1300);
            save(&page, u"studio_overview_two_columns_%1.png"_s.arg(lang));

            // Tab 0 is the overview, 1 the courses, 2 the earnings and 3 the policies. A new tab
            // number takes effect through setContext.
            context.tab = 1;
            page.setContext(context);
            page.resize(1280, 1500);
            save(&page, u"studio_courses_%1.png"_s.arg(lang));
            // The height leaves room for cards stacked in one column, as the picture ends at the
            // widget's edge.
            page.resize(500, 2400);
            save(&page, u"studio_courses_narrow_%1.png"_s.arg(lang));

            context.tab = 3;
            page.setContext(context);
            page.resize(1280, 1200);
            save(&page, u"studio_policies_%1.png"_s.arg(lang));

            context.tab = 2;
            page.setContext(context);
            page.resize(1280, 1200);
            save(&page, u"studio_earnings_%1.png"_s.arg(lang));
            page.resize(560, 1900);
            save(&page, u"studio_earnings_one_column_%1.png"_s.arg(lang));
            page.resize(1280, 1200);

            // The payout dialog: as it opens, with the amount error, and while it submits.
            page.findChild<QAbstractButton *>(u"studio_request_payout_btn"_s)->click();
            // The dialog is a descendant of the page and is found by type. The click that opened
            // it has already returned, so the dialog does not block and can be driven from here.
            auto *dialog = page.findChild<StudioPayoutDialog *>();
            save(dialog, u"studio_payout_dialog_%1.png"_s.arg(lang));
            // The details field is still empty and the payout route is not registered yet; this
            // submit is meant to stop at the error. The later 1200 lies within the 1250.4 net
            // earnings of studioData.
            dialog->findChild<QLineEdit *>(u"studio_payout_amount_field"_s)->setText(u"250"_s);
            dialog->findChild<QAbstractButton *>(u"studio_payout_submit_btn"_s)->click();
            save(dialog, u"studio_payout_dialog_error_%1.png"_s.arg(lang));
            // The delay is far longer than the settling time in save, so the next picture catches
            // the request in progress.
            server.on("POST", "/api/instructor/payout-request").reply(201, Json{{"message", "Queued."}}).delay(3000);
            dialog->findChild<QLineEdit *>(u"studio_payout_amount_field"_s)->setText(u"1200"_s);
            dialog->findChild<QLineEdit *>(u"studio_payout_details_field"_s)->setText(u"JO71 CBJO 0000 1234"_s);
            dialog->findChild<QAbstractButton *>(u"studio_payout_submit_btn"_s)->click();
            save(dialog, u"studio_payout_dialog_submitting_%1.png"_s.arg(lang));
            // The limit of 8000 leaves room for the 3000 delay. The figures are waited for as
            // well, in case the payout makes the page fetch them again, and the dialog pointer is
            // not used after this.
            waitFor([&] { return !page.state().payout.isRunning(); }, 8000);
            loaded(page);

            // Loading, then a failed load.
            context.tab = 0;
            page.setContext(context);
            // The slow reply keeps the page loading while its picture is taken. loaded() then lets
            // this request finish before the failing reply is registered, so the two do not mix.
            server.on("GET", "/api/instructor/stats").reply(200, Json{{"data", studioData(true)}}).delay(2000);
            page.findChild<QAbstractButton *>(u"studio_refresh_btn"_s)->click();
            save(&page, u"studio_overview_loading_%1.png"_s.arg(lang));
            loaded(page);
            server.on("GET", "/api/instructor/stats").reply(503, Json{{"message", "The analytics store is restarting."}});
            page.findChild<QAbstractButton *>(u"studio_refresh_btn"_s)->click();
            // This failure hits a page that has loaded before, so the wait looks for the error
            // itself.
            waitFor([&] { return page.state().figures.error().has_value(); }, 5000);
            save(&page, u"studio_overview_failed_%1.png"_s.arg(lang));
        }
        {
            // Replaces the failing stats reply before the new page is built, since its first load
            // would otherwise get the 503. The page with courses is already destroyed, so none of
            // its state carries over.
            academy.studio(studioData(false), studioAnalytics(false));
            context.tab = 0;
            CreatorStudioView page(context);
            page.resize(1280, 900);
            page.show();
            loaded(page);
            save(&page, u"studio_overview_empty_%1.png"_s.arg(lang));
            context.tab = 1;
            page.setContext(context);
            save(&page, u"studio_courses_empty_%1.png"_s.arg(lang));
            context.tab = 2;
            page.setContext(context);
            page.resize(1280, 1000);
            save(&page, u"studio_earnings_empty_%1.png"_s.arg(lang));
        }
    }
    // A picture that could not be written is missing from this list.
    for (const QString &path : written)
        console << path << "\n";
    return 0;
}
