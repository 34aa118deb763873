// Renders the accountant's workspace in English and in Arabic to PNG files: the overview loading,
// loaded, empty and with the failure banner; the payouts of every status; the narrow page (560
// wide).
// Usage: bench_accountant_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/accountant/accountant_workspace_view.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace testsupport;

namespace {

Json summary()
{
    return Json{{"success", true},
        {"summary", {{"gross_sales", 18450.0}, {"completed_orders_count", 142}, {"tax_collected", 2544.83},
                        {"net_revenue_ex_tax", 15905.17}, {"instructor_earnings_liability", 11133.62},
                        {"instructor_share_percent", 70}, {"platform_net_revenue", 4771.55},
                        {"pending_payouts_amount", 700.0}, {"pending_payouts_count", 2}}},
        {"tax_config", {{"tax_enabled", true}, {"tax_mode", "inclusive"}, {"tax_name", "VAT"}, {"tax_rate_percent", 16},
                           {"tax_registration_number", "TRN-0000-DEMO"}, {"company_legal_name", "Orvana Academy LLC"}}}};
}

// Four entries with mixed English and Arabic text, the same in both interface languages.
Json ledger()
{
    Json entries = Json::array();
    const char *courses[] = {"Building Autonomous AI Agents", "Houdini Dynamics & Simulation", "بناء وكلاء الذكاء الاصطناعي",
        "Leading Technical Teams"};
    const char *students[] = {"Layla Nasser", "Karim Saleh", "منى سعيد", "Mona Said"};
    // The bound must match the lengths of both arrays above. Row i = 2, for example, becomes
    // TXN-2026-0043, dated 2026-12-12, paid by wallet, with 109.00 paid, 16.55 tax and a 30.53
    // platform share.
    for (int i = 0; i < 4; ++i)
        entries.push_back(Json{{"course_title", courses[i]}, {"student_name", students[i]},
            {"transaction_reference", "TXN-2026-00" + std::to_string(41 + i)}, {"payment_provider", i % 2 ? "stripe" : "wallet"},
            {"date", "2026-12-1" + std::to_string(i)}, {"amount_paid", 149.0 - i * 20}, {"tax_amount", 20.55 - i * 2},
            {"platform_share", 38.53 - i * 4}});
    return Json{{"entries", entries}};
}

// One payout for each status, with ids out of order and a different payout method in each row.
Json payouts()
{
    const auto payout = [](int id, const char *status, const char *name, double amount, const char *method,
                            const char *processor) {
        Json json{{"id", id}, {"status", status}, {"instructor_name", name}, {"amount", amount},
            {"instructor_email", "instructor@orvana.test"}, {"payout_method", method}, {"created_at", "Dec 16, 2026 09:12"}};
        // Only the first character is read, so processor must not be null. A payout without a
        // processor name goes out with the three processed_ keys absent, not blank.
        if (*processor) {
            json["processed_by_name"] = processor;
            json["processed_by_role"] = "accountant";
            json["processed_at"] = "Dec 17, 2026 11:30";
        }
        return json;
    };
    return Json{{"data", Json::array({payout(2, "pending", "Omar Khalil", 500, "bank", ""),
                             payout(3, "approved", "Dana Youssef", 200, "PayPal", "Yousef Amin"),
                             payout(1, "paid", "Omar Khalil", 300, "cliq", "Yousef Amin"),
                             payout(4, "rejected", "Omar Khalil", 200, "wallet", "Nadia Farouk"),
                             payout(5, "on_hold", "دانا يوسف", 120, "crypto", "")})}};
}

// Called at the start of each language, because the later scenes register other answers for the
// summary, the ledger and the wallets on this same server, and those would otherwise carry over
// into the next language.
void answerEverything(FakeAcademyServer &server)
{
    server.on("GET", "/api/accountant/summary").reply(200, summary());
    server.on("GET", "/api/accountant/ledger").reply(200, ledger());
    server.on("GET", "/api/accountant/payouts").reply(200, payouts());
    server.on("GET", "/api/accountant/wallets").reply(200, Json{{"wallets", Json::array()}});
    server.on("GET", "/api/accountant/coupons").reply(200, Json{{"data", Json::array()}});
    server.on("GET", "/api/accountant/activity-logs").reply(200, Json{{"logs", Json::array()}});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("accountant_screens");
    QDir().mkpath(out);
    QTextStream console(stdout);
    // The answer is only printed: a "no" neither stops the run nor changes the exit code.
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    // Awaited before any page exists, so that the pages' first requests already go to the fake
    // server.
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    PageContext context = academy.context();
    context.user = academy.signedInAs(QStringLiteral("accountant"));

    QStringList written;
    // Lets the page lay out and paint for 200 ms before the grab. A path is recorded only if its
    // file was written, and the exit code depends on that count.
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(200);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };
    // Waits at most 5 s and drops the result, so a page still loading by then is pictured as it
    // stands.
    const auto loaded = [](AccountantWorkspaceView &page) { waitFor([&] { return !page.state().isLoading(); }, 5000); };

    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        // Theme and language are set before the scenes build their pages, so each page is created
        // in the right language.
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        answerEverything(server);
        {
            context.tab = 0;
            AccountantWorkspaceView page(context);
            page.resize(1240, 1000);
            page.show();
            loaded(page);
            save(&page, QStringLiteral("accountant_overview_%1.png").arg(lang));
            // The same loaded page is narrowed without a new load; the wait inside save() gives
            // the layout time to reflow.
            page.resize(560, 1400);
            save(&page, QStringLiteral("accountant_overview_narrow_%1.png").arg(lang));
        }
        {
            context.tab = 1;
            AccountantWorkspaceView page(context);
            page.resize(1240, 1000);
            page.show();
            loaded(page);
            save(&page, QStringLiteral("accountant_payouts_%1.png").arg(lang));
            page.resize(560, 1400);
            save(&page, QStringLiteral("accountant_payouts_narrow_%1.png").arg(lang));
        }
        {
            // The 3 s delay has to stay well above the 200 ms that save() waits, so that the grab
            // finds the page still loading, and below the 5 s limit of loaded(), which lets the
            // read finish before the page is destroyed.
            server.on("GET", "/api/accountant/summary").reply(200, summary()).delay(3000);
            context.tab = 0;
            AccountantWorkspaceView page(context);
            page.resize(1240, 800);
            page.show();
            save(&page, QStringLiteral("accountant_overview_loading_%1.png").arg(lang));
            loaded(page);
        }
        {
            // Registers the summary again without the delay, then empties the ledger. The totals
            // therefore stay filled while the list has no rows; context.tab is still 0 from the
            // scene before.
            server.on("GET", "/api/accountant/summary").reply(200, summary());
            server.on("GET", "/api/accountant/ledger").reply(200, Json{{"entries", Json::array()}});
            AccountantWorkspaceView page(context);
            page.resize(1240, 800);
            page.show();
            loaded(page);
            save(&page, QStringLiteral("accountant_overview_empty_%1.png").arg(lang));
        }
        {
            // Only the wallets read fails. The ledger is still the empty one from the scene above,
            // so the banner appears over an overview without entries.
            server.on("GET", "/api/accountant/wallets").reply(503, Json{{"message", "Failed to load user wallets."}});
            AccountantWorkspaceView page(context);
            page.resize(1240, 800);
            page.show();
            loaded(page);
            save(&page, QStringLiteral("accountant_overview_error_%1.png").arg(lang));
        }
    }
    for (const QString &path : written)
        console << path << "\n";
    // 14 is 7 pictures (overview and payouts, each wide and narrow, then loading, empty and error)
    // in 2 languages. Adding or removing a scene means changing this number, or a complete run
    // returns 1.
    return written.size() == 14 ? 0 : 1;
}
