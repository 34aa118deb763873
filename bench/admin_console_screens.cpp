// Renders the administration console in English and in Arabic to PNG files: the overview at 1400,
// 1000 and 560 wide, the live telemetry notice, the system section before any answer (LOADING,
// UNKNOWN) and loaded with an amber and a red drive; team mail loaded (services, a protected
// mailbox) at 1400 and 690 wide, with the credentials box, in its error state, and its two dialogs.
// Usage: bench_admin_console_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/services/api_service.h"
#include "data/services/requests_under_way.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/widgets/choice_dialog.h"
#include "support/academy_scenario.h"
#include "support/admin_console_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextStream>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

// The page's whole content (not only what its scroll area shows), as a picture.
QPixmap wholePage(AdminCommandCenterView &page)
{
    // Takes the first scroll area found under the page; a page without one is measured by its own
    // size hint.
    auto *scroll = page.findChild<QScrollArea *>();
    QWidget *content = scroll ? scroll->widget() : &page;
    // The height only ever grows: a page 900 high whose content asks for 2300 becomes 2300, while
    // one whose content asks for 600 stays at 900. The page keeps its new height after the
    // picture.
    const int height = std::max(page.height(), content->sizeHint().height());
    page.resize(page.width(), height);
    // The resize needs the event loop to run before the new layout shows in the grab.
    settle(120);
    return page.grab();
}

// One check list with differing states, shared by every system health answer below, so that only
// the overall status and the drive change between those scenes.
Json healthChecks()
{
    Json checks = Json::object();
    checks["payment_gateway"] =
        AdminConsoleScenario::check(u"MEPS Gateway"_s, u"ready"_s, u"Live keys loaded; payment callbacks verified."_s);
    checks["storage"] =
        AdminConsoleScenario::check(u"Private/Cloud Storage"_s, u"ready"_s, u"Writable; 2 buckets mounted."_s);
    checks["queue_worker"] = AdminConsoleScenario::check(
        u"Queue Worker"_s, u"warning"_s, u"1 worker running; 14 transcoding jobs waiting."_s);
    checks["hls_encoder"] = AdminConsoleScenario::check(
        u"FFmpeg HLS Encoder"_s, u"critical"_s, u"ffmpeg was not found on the server's path."_s);
    // This check is a bare string, while the other four go through check(), so the page receives
    // both forms in one answer.
    checks["cache"] = "misconfigured";
    return checks;
}

// Only postmaster carries is_protected; the other two mailboxes leave the key out. The support
// mailbox is needed by the dialog scenes, which look for buttons named after its local part, and
// the one failed service stands beside two active ones.
Json teamMailAnswer()
{
    Json mailboxes = Json::array();
    mailboxes.push_back(Json{{"email", "postmaster@orvana.academy"}, {"local_part", "postmaster"},
        {"size_human", "4.1 MB"}, {"is_protected", true}});
    mailboxes.push_back(Json{{"email", "support@orvana.academy"}, {"local_part", "support"}, {"size_human", "812 KB"}});
    mailboxes.push_back(Json{{"email", "billing@orvana.academy"}, {"local_part", "billing"}, {"size_human", "96 KB"}});
    return Json{{"data",
        {{"domain", "orvana.academy"}, {"webmail_url", "https://mail.orvana.academy"}, {"mailboxes", mailboxes},
            {"services", {{"postfix", "active"}, {"dovecot", "active"}, {"rspamd", "failed"}}},
            {"relay", {{"configured", true}, {"host", "smtp.sendgrid.test"}, {"port", 587}}}}}};
}

// The dialog of that key, once it is shown.
ChoiceDialog *shownChoice(const QString &key)
{
    // Stays null if no such dialog appears within 3 s, so callers must check the result. The
    // pointer is borrowed: the dialog is not the caller's to delete.
    ChoiceDialog *found = nullptr;
    waitFor(
        [&] {
            // Every poll goes through all widgets again, since the dialog may be created while
            // waiting. The visibility test passes over a dialog of the same name that is already
            // closed.
            for (QWidget *widget : QApplication::allWidgets()) {
                if (auto *dialog = qobject_cast<ChoiceDialog *>(widget); dialog && dialog->isVisible() &&
                    dialog->objectName() == key)
                    found = dialog;
            }
            return found != nullptr;
        },
        3000);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"admin_console_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    academy.signedInAs(u"admin"_s);
    AdminConsoleScenario reads(server);

    QStringList written;
    // Pictures the page at its full content height through wholePage(), which leaves the page
    // resized. Only paths that were really written are recorded.
    const auto save = [&](AdminCommandCenterView &page, const QString &name) {
        const QString path = out + QLatin1Char('/') + name;
        if (wholePage(page).save(path))
            written << path;
    };
    // Builds a new page on the given tab and hands its ownership to the caller. The wait is
    // limited to 5 s and its result dropped, so a page whose reads hang is returned still
    // refreshing.
    const auto open = [&](int tab, int width) {
        PageContext context = academy.context();
        context.tab = tab;
        auto page = std::make_unique<AdminCommandCenterView>(context);
        page->resize(width, 900);
        page->show();
        waitFor([&] { return !page->state().isRefreshing(); }, 5000);
        settle(120);
        return page;
    };

    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);

        // Starts each language from the full set of answers, because the previous pass ends with a
        // red drive in them. The health answer comes second so that it replaces the default one.
        reads.answersEverything();
        reads.answers(ConsoleRead::systemHealth,
            AdminConsoleScenario::health(u"warning"_s, healthChecks(), AdminConsoleScenario::drive(41.2)));
        for (int width : {1400, 1000, 560}) {
            auto page = open(0, width);
            save(*page, u"console_overview_%1_%2.png"_s.arg(width).arg(lang));
        }

        // Only the overview read is refused; the system health answer set above still stands.
        reads.refuses(ConsoleRead::overview, 503, u"Telemetry collector offline (upstream timeout)."_s);
        {
            auto page = open(0, 1200);
            save(*page, u"console_telemetry_notice_%1.png"_s.arg(lang));
        }

        // The system section before any answer: a server that never answers.
        {
            FakeAcademyServer silent;
            // Two patterns are needed because one covers paths with a single segment after
            // /api/admin/ and the other those with two.
            silent.on("*", u"/api/admin/{part}"_s).stall();
            silent.on("*", u"/api/admin/{part}/{more}"_s).stall();
            await(ApiConstants::setRuntimeOverride(silent.baseUrl()));
            {
                // Built by hand instead of with open(), which would spend its full 5 s waiting for
                // a refresh that cannot end here. The inner block destroys the page before the
                // server is closed.
                PageContext context = academy.context();
                context.tab = 3;
                AdminCommandCenterView page(context);
                page.resize(1200, 900);
                page.show();
                settle(300);
                save(page, u"console_system_waiting_%1.png"_s.arg(lang));
            }
            silent.close(); // the stalled reads end
            // Gives the ended reads up to 5 s to be counted out before the address changes, so
            // that none is left over for the next scene.
            waitFor([] { return apiRequestsUnderWay() == 0; }, 5000);
            // Must come before the silent server goes out of scope, or the pages that follow would
            // send their reads to a closed server.
            await(ApiConstants::setRuntimeOverride(server.baseUrl()));
        }

        // Lifts the refusal of the overview from the telemetry scene.
        reads.answersEverything();
        // The same drive goes into the overview and the system health answers, so both reads tell
        // the page the same thing. The red drive below is handled likewise.
        const Json amber = AdminConsoleScenario::drive(82.4, 500'000'000'000LL, u"warning"_s);
        reads.answers(
            ConsoleRead::overview, AdminConsoleScenario::overview(AdminConsoleScenario::sampleStats(), amber));
        reads.answers(ConsoleRead::systemHealth, AdminConsoleScenario::health(u"warning"_s, healthChecks(), amber));
        {
            auto page = open(3, 1200);
            save(*page, u"console_system_amber_%1.png"_s.arg(lang));
        }
        const Json red = AdminConsoleScenario::drive(93.7, 500'000'000'000LL, u"critical"_s);
        reads.answers(ConsoleRead::overview, AdminConsoleScenario::overview(AdminConsoleScenario::sampleStats(), red));
        reads.answers(ConsoleRead::systemHealth, AdminConsoleScenario::health(u"critical"_s, healthChecks(), red));
        {
            auto page = open(3, 760);
            save(*page, u"console_system_red_narrow_%1.png"_s.arg(lang));
        }
    }
    // Team mail, in both languages.
    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        // Also lifts the mailbox refusal that ends the mail scenes of the previous language.
        reads.answersEverything();
        reads.answers(ConsoleRead::mailboxes, teamMailAnswer());
        // The reply is fixed whatever the form sends, so the address in it has to match the name
        // typed into the field below.
        server.on("POST", u"/api/admin/mail/mailboxes"_s)
            .reply(201, Json{{"message", "Mailbox dunor@orvana.academy created."},
                            {"data", {{"email", "dunor@orvana.academy"}, {"password", "vQ7-k2Lm-9xTe"}}}});
        // open() waits only for the page's refresh, and the mailboxes have a loading state of
        // their own. Testing hasLoaded() as well rules out the moment before that read begins,
        // when isLoading() is false too.
        const auto openMail = [&](int width) {
            auto page = open(6, width);
            waitFor([&] { return page->state().mail.hasLoaded() && !page->state().mail.isLoading(); }, 5000);
            page->resize(width, 1300);
            settle(150);
            return page;
        };
        for (int width : {1400, 690}) {
            auto page = openMail(width);
            save(*page, u"mail_loaded_%1_%2.png"_s.arg(width).arg(lang));
        }
        {
            auto page = openMail(1400);
            auto *user = page->findChild<QLineEdit *>(u"admin_mail_local_part_input"_s);
            user->setText(u"dunor"_s);
            page->findChild<QAbstractButton *>(u"admin_mail_create_btn"_s)->click();
            // The click only starts the request. The picture needs the credentials line present
            // and the action finished, or the form would still look busy.
            waitFor([&] { return page->state().credentialsLine.has_value() && !page->state().mailAction.isRunning(); },
                5000);
            settle(150);
            save(*page, u"mail_credentials_%1.png"_s.arg(lang));
            // Takes the object name of a row's button and that of the dialog it opens. The click
            // has to return while the dialog is open, since the search for it runs afterwards. If
            // the button is absent, the search runs out after 3 s and no picture is written.
            const auto dialogShot = [&](const QString &row, const QString &key) {
                if (auto *button = page->findChild<QAbstractButton *>(row))
                    button->click();
                if (ChoiceDialog *dialog = shownChoice(key)) {
                    settle(150);
                    // The third part of the key names the file: admin_mail_reset_dialog gives
                    // "reset", so the English picture is mail_reset_en.png.
                    const QString path = out + u"/mail_%1_%2.png"_s.arg(key.section(u'_', 2, 2), lang);
                    if (dialog->grab().save(path))
                        written << path;
                    // Closes the dialog without confirming, so the mailbox is neither reset nor
                    // deleted, and the next dialog opens over an idle page.
                    dialog->reject();
                    settle(50);
                }
            };
            // The ending "support" is the local part of a mailbox in teamMailAnswer(); renaming it
            // there loses both dialog pictures.
            dialogShot(u"admin_mail_reset_support"_s, u"admin_mail_reset_dialog"_s);
            dialogShot(u"admin_mail_delete_support"_s, u"admin_mail_remove_dialog"_s);
        }
        reads.refuses(ConsoleRead::mailboxes, 503, u"Mail server unreachable (dovecot socket timeout)."_s);
        {
            auto page = openMail(1400);
            save(*page, u"mail_error_%1.png"_s.arg(lang));
        }
        // Users and roles: wide and narrow, a suspended row, rows without management rights, a
        // busy row, and the staff dialog with its error line.
        reads.answers(ConsoleRead::users,
            Json{{"users",
                     Json::array({Json{{"id", 7}, {"name", "Layla Nasser"}, {"email", "student@orvana.test"},
                                      {"role", "student"}, {"wallet_balance", 240.5}, {"can_manage", true}},
                         Json{{"id", 9}, {"name", "Rami Aziz"}, {"email", "suspended@orvana.test"}, {"role", "student"},
                             {"wallet_balance", 0}, {"can_manage", true}, {"is_suspended", true}},
                         Json{{"id", 5}, {"name", "Omar Khalil"}, {"email", "instructor@orvana.test"},
                             {"role", "instructor"}, {"wallet_balance", 1830.75}, {"can_manage", true}},
                         Json{{"id", 2}, {"name", "Nadia Farouk"}, {"email", "admin@orvana.test"}, {"role", "admin"},
                             {"wallet_balance", 0}, {"can_manage", false}},
                         Json{{"id", 1}, {"name", "Sami Haddad"}, {"email", "superadmin@orvana.test"},
                             {"role", "superadmin"}, {"wallet_balance", 0}, {"can_manage", false}}})},
                {"counts", {{"all", 10}, {"student", 4}, {"instructor", 2}, {"auditor", 1}, {"accountant", 1},
                               {"admin", 1}, {"superadmin", 1}}}});
        for (int width : {1400, 560}) {
            auto page = open(1, width);
            save(*page, u"users_%1_%2.png"_s.arg(width).arg(lang));
        }
        {
            // Never answered, so the row of user 5 stays busy for as long as the pictures take.
            // That user has can_manage set in the answer above.
            server.on("POST", "/api/admin/users/5/toggle-suspend").stall();
            auto page = open(1, 1400);
            if (auto *button = page->findChild<QAbstractButton *>(u"admin_user_suspend_btn_5"_s))
                button->click();
            // A fixed pause instead of a wait for the action to end, which would not happen with a
            // stalled request.
            settle(150);
            save(*page, u"users_busy_row_%1.png"_s.arg(lang));
            if (auto *create = page->findChild<QAbstractButton *>(u"admin_create_staff_btn"_s))
                create->click();
            settle(150);
            // A single pass is enough because the pause above has already let the dialog open. It
            // is matched as a plain QDialog, so shownChoice() would not find it.
            for (QWidget *widget : QApplication::allWidgets()) {
                if (auto *dialog = qobject_cast<QDialog *>(widget);
                    dialog && dialog->isVisible() && dialog->objectName() == u"admin_create_user_dialog"_s) {
                    // Confirms the form with nothing filled in, which brings up the error line for
                    // the picture.
                    if (auto *confirm = dialog->findChild<QAbstractButton *>(u"admin_create_user_dialog_confirm"_s))
                        confirm->click();
                    settle(150);
                    const QString path = out + u"/users_staff_dialog_error_%1.png"_s.arg(lang);
                    if (dialog->grab().save(path))
                        written << path;
                    const QString whole = out + u"/users_staff_dialog_window_%1.png"_s.arg(lang);
                    if (page->window()->grab().save(whole))
                        written << whole;
                    dialog->reject();
                    settle(50);
                    // The list being walked was taken before the dialog closed, and closing may
                    // delete widgets in it, so the loop must not go on.
                    break;
                }
            }
        }
    }
    for (const QString &path : written)
        console << path << "\n";
    // One written picture is enough for exit code 0. A complete run lists 36 paths, 18 for each
    // language (7 console, 6 mail, 5 users), so a missing scene shows only in that list.
    return written.isEmpty() ? 1 : 0;
}
