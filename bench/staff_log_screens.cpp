// Renders the accountant's tabs 2 to 4 and the auditor's certificates and decision log in English
// and in Arabic to PNG files: the taxes tab on and off, inclusive and exclusive; the wallets and
// coupons tab, wide and narrow (500 wide); the adjustment dialog with its error; the change log
// with every colour; the auditor's certificates and log.
// Usage: bench_staff_log_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/accountant/accountant_workspace_view.h"
#include "presentation/views/auditor/auditor_workspace_view.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTextStream>

using namespace testsupport;

namespace {

// Builds one log row in the shape used by both the accountant's and the auditor's log. The time is
// the same for all rows, and an empty name or role is sent as an empty string, not left out.
Json logEntry(const char *action, const char *name, const char *role, const char *summary)
{
    return Json{{"action", action}, {"actor_name", name}, {"actor_role", role}, {"created_at", "Dec 17, 2026 16:40"},
        {"summary", summary}};
}

// Registers fixed answers for the routes behind the pictured tabs. It is called once, after the
// scenario is set up and before the first page opens, and the answers serve both languages. Note
// that the key holding the list differs by route: "entries", "data", "wallets", "logs" and so on.
void answerEverything(FakeAcademyServer &server)
{
    // Main relies on this starting state: tax on and inclusive. The first taxes picture shows it
    // as it is, the second switches to exclusive, and the third clicks the switch off.
    server.on("GET", "/api/accountant/summary")
        .reply(200, Json{{"summary", Json::object()},
                        {"tax_config", {{"tax_enabled", true}, {"tax_mode", "inclusive"}, {"tax_name", "VAT"}, {"tax_rate_percent", 16},
                                           {"tax_registration_number", "TRN-0000-DEMO"}, {"company_legal_name", "Orvana Academy LLC"}}}});
    // Ledger and payouts are answered with empty lists; the pictures start at tab 2.
    server.on("GET", "/api/accountant/ledger").reply(200, Json{{"entries", Json::array()}});
    server.on("GET", "/api/accountant/payouts").reply(200, Json{{"data", Json::array()}});
    // User 7 must stay in this list, because main opens the adjustment dialog through that
    // wallet's button. The third wallet has no role and an Arabic name, which puts right-to-left
    // text into the English page too.
    server.on("GET", "/api/accountant/wallets")
        .reply(200, Json{{"wallets", Json::array({Json{{"user_id", 7}, {"name", "Layla Nasser"}, {"role", "student"},
                                                       {"email", "student@orvana.test"}, {"balance", 250.0}},
                                          Json{{"user_id", 5}, {"name", "Omar Khalil"}, {"role", "instructor"},
                                              {"email", "instructor@orvana.test"}, {"balance", 1240.5}},
                                          Json{{"user_id", 10}, {"name", "منى سعيد"}, {"email", "mona@orvana.test"}, {"balance", 75.0}}})}});
    // The last coupon has a null usage limit, beside two with a number (12 of 100 and 3 of 50).
    server.on("GET", "/api/accountant/coupons")
        .reply(200, Json{{"data", Json::array({Json{{"id", 1}, {"code", "WELCOME10"}, {"value", 10}, {"usage_count", 12}, {"usage_limit", 100}},
                                       Json{{"id", 2}, {"code", "SPRING25"}, {"value", 25}, {"usage_count", 3}, {"usage_limit", 50}},
                                       Json{{"id", 6}, {"code", "OPEN5"}, {"value", 5}, {"usage_count", 0}, {"usage_limit", nullptr}}})}});
    // Each row has a different action, since the colours are what the picture is for. Two rows
    // vary the actor: one role is written with a capital, and the last row has neither name nor
    // role.
    server.on("GET", "/api/accountant/activity-logs")
        .reply(200, Json{{"logs", Json::array({logEntry("payout_paid", "Yousef Amin", "accountant", "Paid payout #1 of $300.00 to Omar Khalil."),
                                       logEntry("payout_rejected", "Yousef Amin", "accountant", "Rejected payout #4 of $200.00."),
                                       logEntry("tax_settings_updated", "Yousef Amin", "accountant", "Set VAT to 16% (exclusive)."),
                                       logEntry("wallet_credited", "Yousef Amin", "accountant", "Credited $25.00 to the wallet of Karim Saleh."),
                                       logEntry("wallet_debited", "Nadia Farouk", "admin", "Debited $10.00 from the wallet of Mona Said."),
                                       logEntry("coupon_deleted", "Yousef Amin", "Accountant", "Deleted coupon VIP50."),
                                       logEntry("csv_exported", "", "", "Exported the ledger (month).")})}});
    server.on("GET", "/api/auditor/courses").reply(200, Json{{"courses", Json::array()}});
    // One public and one private certificate, with a whole score and a fractional one, so both
    // forms of each appear.
    server.on("GET", "/api/auditor/certificates")
        .reply(200, Json{{"certificates", Json::array({Json{{"student_name", "Layla Nasser"}, {"course_title", "Leading Technical Teams"},
                                                          {"certificate_code", "VQ-CERT-2025-0001"}, {"score_percentage", 92},
                                                          {"issue_date", "2025-11-02"}, {"is_public", true}},
                                              Json{{"student_name", "Karim Saleh"}, {"course_title", "Leading Technical Teams"},
                                                  {"certificate_code", "VQ-CERT-2025-0002"}, {"score_percentage", 87.5},
                                                  {"issue_date", "2025-10-14"}, {"is_public", false}}})}});
    // The quotation marks inside the summaries are part of the text shown.
    server.on("GET", "/api/auditor/activity-logs")
        .reply(200, Json{{"logs", Json::array({logEntry("course_approved", "Huda Mansour", "auditor", "Approved \"Houdini Dynamics & Simulation\"."),
                                       logEntry("course_declined", "Huda Mansour", "auditor", "Declined \"Cinematic Lighting in 3D\": the audio is clipped."),
                                       logEntry("course_resubmitted", "Omar Khalil", "instructor", "Resubmitted \"Cinematic Lighting in 3D\".")})}});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("staff_log_screens");
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    // Declared before the scenario, which is built on it, so that it is destroyed last.
    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    // Finished before the scenario and the pages are created, so their requests go to the fake
    // server.
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    PageContext context = academy.context();
    // The call does two jobs: it returns the user for the context, and it changes who is signed in
    // for the scenario. The second is why it is called again further down with its result ignored.
    context.user = academy.signedInAs(QStringLiteral("accountant"));
    answerEverything(server);

    QStringList written;
    // Here the name already carries its .png ending. A file is added to the list only when it was
    // saved, and the exit code depends on the length of that list.
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(200);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };

    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        {
            // The tab is set before the page is built, because the page takes the context in its
            // constructor.
            context.tab = 2;
            AccountantWorkspaceView page(context);
            page.resize(1180, 900);
            page.show();
            // Holds the picture back until the finance answers have been taken in, for at most
            // 5000.
            waitFor([&] { return page.state().financeTaken; }, 5000);
            save(&page, QStringLiteral("accountant_taxes_inclusive_%1.png").arg(lang));
            auto *mode = page.findChild<QComboBox *>(QStringLiteral("accountant_tax_mode_dropdown"));
            mode->setCurrentIndex(1);
            // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so it is
            // emitted by hand to make the page react as it would to a real choice.
            emit mode->activated(1);
            save(&page, QStringLiteral("accountant_taxes_exclusive_%1.png").arg(lang));
            // A click toggles, so this gives the "off" picture only because the summary answer
            // starts with tax enabled.
            page.findChild<QCheckBox *>(QStringLiteral("accountant_tax_enabled_switch"))->click();
            save(&page, QStringLiteral("accountant_taxes_off_%1.png").arg(lang));
        }
        {
            context.tab = 3;
            AccountantWorkspaceView page(context);
            page.resize(1180, 1000);
            page.show();
            waitFor([&] { return page.state().financeTaken; }, 5000);
            save(&page, QStringLiteral("accountant_wallets_%1.png").arg(lang));
            // Taller as well as narrower, to leave room for content that needs more height at 500
            // wide.
            page.resize(500, 1300);
            save(&page, QStringLiteral("accountant_wallets_narrow_%1.png").arg(lang));
            page.resize(1180, 1000);
            settle(100);
            // The number at the end of the object name is the user id from the wallets answer,
            // here Layla Nasser's 7.
            page.findChild<QAbstractButton *>(QStringLiteral("accountant_wallet_adjust_7"))->click();
            settle(100);
            // The dialog is found as the active modal widget, so the click must return while it is
            // still open; one run with exec would hold the click until it closed. If none is
            // found, the picture is skipped and the final count falls short.
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                // An amount of 0 is entered and applied to bring up the error that the picture
                // shows.
                dialog->findChild<QLineEdit *>(QStringLiteral("accountant_adjust_amount_field"))->setText(QStringLiteral("0"));
                dialog->findChild<QAbstractButton *>(QStringLiteral("accountant_adjust_apply_btn"))->click();
                save(dialog->window(), QStringLiteral("accountant_adjust_dialog_error_%1.png").arg(lang));
                dialog->reject();
            }
            // Gives the closed dialog time to go before the page it came from is destroyed at the
            // end of this block.
            settle(100);
        }
        {
            context.tab = 4;
            AccountantWorkspaceView page(context);
            page.resize(1180, 1100);
            page.show();
            waitFor([&] { return !page.state().isLoading(); }, 5000);
            save(&page, QStringLiteral("accountant_change_log_%1.png").arg(lang));
            page.resize(500, 1500);
            save(&page, QStringLiteral("accountant_change_log_narrow_%1.png").arg(lang));
        }
        {
            // A copy, so that the accountant's user stays in context for the next language.
            PageContext auditor = context;
            auditor.user = academy.signedInAs(QStringLiteral("auditor"));
            auditor.tab = 1;
            AuditorWorkspaceView page(auditor);
            page.resize(1180, 700);
            page.show();
            // Both conditions are needed: before the request starts, nothing is loading yet, so
            // isLoading alone would let the wait end too early.
            waitFor([&] { return !page.state().certificates.isLoading() && page.state().certificates.hasLoaded(); }, 5000);
            save(&page, QStringLiteral("auditor_certificates_%1.png").arg(lang));
            page.resize(500, 900);
            save(&page, QStringLiteral("auditor_certificates_narrow_%1.png").arg(lang));
            page.resize(1180, 800);
            auditor.tab = 2;
            // The log is reached by giving the open page a new context, not by building another
            // page, so this also exercises a tab change. The wait that follows is for the log's
            // own data.
            page.setContext(auditor);
            waitFor([&] { return page.state().activityLogs.hasLoaded() && !page.state().activityLogs.isLoading(); }, 5000);
            save(&page, QStringLiteral("auditor_log_%1.png").arg(lang));
            // Signs the accountant back in, because the next language begins with the accountant's
            // pages; without it they would run with the auditor signed in.
            academy.signedInAs(QStringLiteral("accountant"));
        }
    }
    for (const QString &path : written)
        console << path << "\n";
    // Each language gives 11 pictures: three of taxes, three of wallets with the dialog, two of
    // the change log, two of certificates and one of the auditor's log. Two languages make 22, so
    // a failed or skipped picture gives exit code 1. Change the number whenever a picture is added
    // or removed.
    return written.size() == 22 ? 0 : 1;
}
