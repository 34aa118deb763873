// Renders the super-administrator console in English and in Arabic to PNG files: normal operation
// and lockdown, wide (1300) and compact (640), the banner of a failed load, the placeholder while
// loading, and the two confirmation dialogs of the lockdown switch.
// Usage: bench_super_admin_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/services/api_service.h"
#include "data/services/requests_under_way.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/superadmin/super_admin_command_view.h"
#include "presentation/widgets/choice_dialog.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTextStream>

#include <algorithm>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

// Grows the page until the scrolled content fits without scrolling, because grab() paints only the
// widget's own rectangle. The new height stays on the page afterwards, so a caller that needs the
// normal window size has to resize it again.
QPixmap wholeConsole(SuperAdminCommandView &page)
{
    auto *scroll = page.findChild<QScrollArea *>();
    QWidget *content = scroll ? scroll->widget() : &page;
    const int wanted = content->hasHeightForWidth() ? content->heightForWidth(page.width()) : -1;
    // The height never drops below the current one. With a page of 900, a hint of 700 and a wanted
    // height of 1400, the result is 1400; a wanted height of -1 simply loses the comparison.
    const int height = std::max({page.height(), content->sizeHint().height(), wanted});
    page.resize(page.width(), height);
    settle(150);
    return page.grab();
}

// The three administrators differ on purpose: one active, one suspended, and one with neither a
// name nor a suspension flag but a long address. The metrics are literals, not counted from the
// list, so change both together: 3 in total is 2 active, including the one without a flag, plus 1
// suspended.
Json sovereignOverview(bool lockdown)
{
    Json admins = Json::array();
    admins.push_back(Json{{"id", 2}, {"name", "Nadia Farouk"}, {"email", "admin@orvana.test"}, {"is_suspended", false}});
    admins.push_back(Json{{"id", 14}, {"name", "Rana Adel"}, {"email", "rana.adel@orvana.test"}, {"is_suspended", true}});
    admins.push_back(Json{{"id", 15}, {"email", "operations-lead-with-a-long-address@orvana.test"}});
    return Json{{"emergency_lockdown", lockdown}, {"operational_admins", admins},
        {"metrics", {{"total_admins", 3}, {"active_admins", 2}, {"suspended_admins", 1}, {"total_platform_users", 1284}}}};
}

// Searches all widgets of the application for up to 3 seconds and returns null if no match
// appears. The search starts only after click() has returned, so it relies on a dialog that does
// not block the click. The caller does not own the result.
ChoiceDialog *shownConfirmation()
{
    ChoiceDialog *found = nullptr;
    waitFor(
        [&] {
            for (QWidget *widget : QApplication::allWidgets()) {
                // The visibility test skips a dialog that was closed earlier but not yet
                // destroyed.
                if (auto *dialog = qobject_cast<ChoiceDialog *>(widget);
                    dialog && dialog->isVisible() && dialog->objectName() == u"sa_lockdown_confirm_dialog"_s)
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
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"super_admin_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    academy.signedInAs(u"superadmin"_s);

    QStringList written;
    // Only paths that were really written enter the list, and the exit code depends on that list.
    const auto save = [&](SuperAdminCommandView &page, const QString &name) {
        const QString path = out + QLatin1Char('/') + name;
        if (wholeConsole(page).save(path))
            written << path;
    };
    // Returns the page once the overview has loaded and nothing is loading, or after 5 seconds in
    // whatever state it has reached.
    const auto open = [&](int width) {
        auto page = std::make_unique<SuperAdminCommandView>(academy.context());
        page->resize(width, 900);
        page->show();
        waitFor([&] { return page->state().overview.hasLoaded() && !page->state().isLoading(); }, 5000);
        settle(150);
        return page;
    };

    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);

        for (bool lockdown : {false, true}) {
            // The answer has to be in place before open() creates the page that asks for it.
            server.on("GET", u"/api/superadmin/overview"_s).reply(200, sovereignOverview(lockdown));
            for (int width : {1300, 640}) {
                auto page = open(width);
                save(*page, u"sa_%1_%2_%3.png"_s.arg(lockdown ? u"lockdown"_s : u"normal"_s).arg(width).arg(lang));
                if (width != 1300)
                    continue;
                // save() left the page as tall as its content, so the window size is restored
                // before the dialog opens.
                page->resize(1300, 900);
                settle(80);
                page->findChild<QAbstractButton *>(u"sa_emergency_lockdown_btn"_s)->click();
                if (ChoiceDialog *dialog = shownConfirmation()) {
                    settle(150);
                    // The name tells what the dialog asks for: under lockdown the switch offers to
                    // restore, otherwise to execute.
                    const QString path = out + u"/sa_confirm_%1_%2.png"_s.arg(lockdown ? u"restore"_s : u"execute"_s, lang);
                    if (dialog->grab().save(path))
                        written << path;
                    // Rejecting closes the dialog without confirming the switch, and the events
                    // are handled while the page still exists.
                    dialog->reject();
                    settle(50);
                }
            }
        }

        server.on("GET", u"/api/superadmin/overview"_s).reply(503, Json{{"message", "Security collector offline."}});
        for (int width : {1300, 640}) {
            auto page = open(width);
            save(*page, u"sa_banner_%1_%2.png"_s.arg(width).arg(lang));
        }

        // The placeholder: a server that never answers.
        {
            // A second server holds the request open, so the main server's answers stay untouched.
            FakeAcademyServer silent;
            silent.on("GET", u"/api/superadmin/overview"_s).stall();
            await(ApiConstants::setRuntimeOverride(silent.baseUrl()));
            {
                // Built by hand, because open() would wait its full 5 seconds for a load that
                // cannot finish. The inner block destroys the page before the silent server
                // closes.
                SuperAdminCommandView page(academy.context());
                page.resize(1300, 900);
                page.show();
                settle(300);
                save(page, u"sa_loading_%1.png"_s.arg(lang));
            }
            silent.close();
            // Lets the held request end before the address returns to the main server, so it does
            // not run on into the next language.
            waitFor([] { return apiRequestsUnderWay() == 0; }, 8000);
            await(ApiConstants::setRuntimeOverride(server.baseUrl()));
        }
    }
    for (const QString &path : written)
        console << path << "\n";
    // A full run writes 18 pictures, 9 per language: 4 consoles, 2 dialogs, 2 banners and 1
    // placeholder. The exit code is 1 only when none could be saved.
    return written.isEmpty() ? 1 : 0;
}
