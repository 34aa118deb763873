// Renders the adaptive scaffold (desktop at 1500, 1280, 1100 and 900 wide, narrow at 800 with the
// drawer open and with the search open) for a guest, a student and an administrator, the account
// menu, and the About, update check (checking, available, up to date, failed) and Preferences
// dialogs, in English and in Arabic, to PNG files for a look by eye. The update dialog asks the
// fake academy server.
// Usage: bench_scaffold_gallery [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/user_model.h"
#include "presentation/views/about/about_dialog.h"
#include "presentation/views/about/settings_preferences_dialog.h"
#include "presentation/views/about/update_checker_dialog.h"
#include "presentation/widgets/account_menu.h"
#include "presentation/widgets/adaptive_scaffold.h"
#include "presentation/widgets/command_bar.h"
#include "presentation/widgets/search_controller.h"
#include "support/await_blocked.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTextStream>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using testsupport::settle;
using testsupport::waitFor;

namespace {

// Parses a JSON literal into a user model and returns it as a shared pointer to const, so one
// model can serve all the scaffolds built for a persona, in both languages.
std::shared_ptr<const UserModel> user(const char *json)
{
    return std::make_shared<const UserModel>(UserModel::fromJson(Json::parse(json)));
}

// A plain placeholder page.
QWidget *placeholderBody()
{
    // The page is created without a parent; main hands a new one to each scaffold it builds.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(28, 28, 28, 28);
    auto *box = new QLabel(u"Page content"_s, body);
    box->setAlignment(Qt::AlignCenter);
    // The colours are written out instead of taken from the theme, so they don't follow a theme
    // change.
    box->setStyleSheet(u"background: #131824; border: 1px dashed #64748B; border-radius: 12px; color: #94A3B8;"_s);
    column->addWidget(box);
    return body;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"scaffold_gallery"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    // Declared ahead of all dialogs, so it outlives them and can answer until the last one is
    // gone.
    testsupport::FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    // The wait matters: the base URL has to point at the fake server before any dialog asks for
    // it.
    testsupport::awaitBlocked(ApiConstants::setRuntimeOverride(server.baseUrl()));

    // One kind of visitor: the name goes into the file names, a null user stands for the guest,
    // and mode and selected are passed on to the scaffold's input.
    struct Persona {
        const char *name;
        std::shared_ptr<const UserModel> user;
        QString mode;
        int selected;
    };
    const QList<Persona> personas = {
        {"guest", nullptr, u"guest"_s, 1},
        {"student", user(R"({"id":1,"name":"Ada Lovelace","email":"ada@academy.test","role":"student",
                    "studentNumber":"#VQ-2041","wallet_balance":1250.5})"),
            u"student"_s, 0},
        {"admin", user(R"({"id":5,"name":"Grace Hopper","email":"grace@academy.test","role":"admin",
                    "studentNumber":"#VQ-0005","wallet_balance":0})"),
            u"admin"_s, 16},
    };

    QStringList written;
    // Lets pending events run, then grabs the widget into the output folder, e.g. stem
    // "scaffold_guest_en" plus "_desktop_1500" becomes scaffold_guest_en_desktop_1500.png. Only
    // files that were really saved are noted, so a failed one is absent from the list printed at
    // the end.
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(80);
        const QString path = out + u'/' + name + u".png"_s;
        if (widget->grab().save(path))
            written << path;
    };

    // Theme and language are set before the widgets of a round are built, and each round builds
    // its own.
    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);

        for (const Persona &persona : personas) {
            // Declared before the scaffold, which is given its address, so that it is destroyed
            // after the scaffold.
            SearchController search;
            AdaptiveScaffold scaffold(placeholderBody());
            ScaffoldInput input;
            input.selectedIndex = persona.selected;
            input.user = persona.user;
            input.workspaceMode = persona.mode;
            input.searchController = &search;
            scaffold.setInput(input);
            scaffold.show();
            const QString stem = u"scaffold_%1_%2"_s.arg(QString::fromLatin1(persona.name), lang);
            // The same scaffold is resized from width to width, so each picture also shows the
            // layout adapting to a change.
            for (int width : {1500, 1280, 1100, 900}) {
                scaffold.resize(width, 760);
                save(&scaffold, stem + u"_desktop_%1"_s.arg(width));
            }
            // The guest has no user and skips the account menu.
            if (persona.user) {
                scaffold.resize(1280, 760);
                settle(80);
                // The button is looked up by object name, so this text must match the name set on
                // the widget.
                QTest::mouseClick(scaffold.findChild<QAbstractButton *>(u"desktop_profile_menu_btn"_s), Qt::LeftButton);
                if (AccountMenu *menu = scaffold.commandBar()->openMenu())
                    save(menu, stem + u"_account_menu"_s);
                // Asked for again instead of reusing the earlier pointer, because save runs the
                // event loop and the menu may have closed meanwhile.
                if (AccountMenu *menu = scaffold.commandBar()->openMenu())
                    menu->close();
            }
            scaffold.resize(800, 760);
            settle(80);
            save(&scaffold, stem + u"_narrow_800"_s);
            scaffold.openDrawer();
            // A longer wait than the usual 80, to let the drawer come to rest before the grab; the
            // same holds after closing it, so that it doesn't cover the search picture.
            settle(400);
            save(&scaffold, stem + u"_narrow_800_drawer"_s);
            scaffold.closeDrawer();
            settle(400);
            // Whether this picture exists depends on the scaffold's own answer for the persona, so
            // the number of files isn't fixed here.
            if (scaffold.facts().showsSearch) {
                search.setText(lang == u"ar" ? u"تصميم"_s : u"design"_s);
                scaffold.focusGlobalSearch();
                settle(80);
                save(&scaffold, stem + u"_narrow_800_search"_s);
            }
        }

        {
            AboutDialog about;
            about.show();
            save(&about, u"about_%1"_s.arg(lang));
        }
        {
            // The callback ignores the string it receives, so a choice reported by the dialog has
            // no effect here.
            SettingsPreferencesDialog preferences([](const QString &) {});
            preferences.show();
            save(&preferences, u"preferences_%1"_s.arg(lang));
        }
        // One course of the update check: script sets the server's answer, and name goes into the
        // file name and also decides whether to wait for the check to end.
        struct Outcome {
            const char *name;
            std::function<void()> script;
        };
        const QList<Outcome> outcomes = {
            {"checking", [&] { server.on("GET", "/api/ping").stall(); }},
            {"available",
                [&] {
                    // The version arrives with a space on each side, and is higher than the 1.0.0
                    // that stands for up to date in the next case.
                    server.on("GET", "/api/ping")
                        .reply(200, Json{{"client_version", " 1.2.0 "}, {"release_channel", "Beta"}});
                }},
            {"up_to_date",
                [&] {
                    server.on("GET", "/api/ping").reply(200, Json{{"client_version", "1.0.0"}});
                }},
            {"failed",
                [&] {
                    server.on("GET", "/api/ping").reply(503, Json{{"message", "Down"}});
                }},
        };
        for (const Outcome &outcome : outcomes) {
            // The answer must be set before the dialog exists, so that its request meets this
            // answer and not the previous one.
            outcome.script();
            UpdateCheckerDialog dialog;
            dialog.show();
            // The stalled check doesn't finish, so waiting for it would only use up the 5000
            // limit; the other outcomes are pictured once the check is over.
            if (QString::fromLatin1(outcome.name) != u"checking")
                waitFor([&] { return !dialog.state().isChecking(); }, 5000);
            save(&dialog, u"update_%1_%2"_s.arg(QString::fromLatin1(outcome.name), lang));
        }
        // Replaces the 503 left by the last outcome, so the next language doesn't start with a
        // failing ping.
        server.on("GET", "/api/ping").reply(200, Json{{"client_version", "1.0.0"}});
    }
    for (const QString &path : written)
        console << path << "\n";
    return 0;
}
