// Renders the navigation gate to PNG files, for a look by eye: the landing page of every role
// inside the gate's frame (guest, student, instructor, administrator, super-administrator,
// auditor, accountant), a refusal notice and the sign-in dialog over the gate, in English and in
// Arabic. The pages are the app's own (stand-ins where a page is not built yet); the answers come
// from the fake academy server.
// Usage: bench_gate_landing [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/json_read.h"
#include "data/services/api_service_session.h"
#include "main/root_navigation_gate.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/widgets/modal_dialog.h"
#include "presentation/widgets/notice_host.h"
#include "support/academy_scenario.h"
#include "support/await_blocked.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QTextStream>

#include <functional>

using testsupport::AcademyScenario;

namespace {

using testsupport::settle;
using testsupport::waitFor;

// The gate, with whatever floats over its window (notices, the sign-in dialog) drawn on top.
bool save(QWidget *gate, const QString &path, QWidget *over = nullptr)
{
    // Each picture taken through this helper waits here first, so callers can change the page and
    // save at once. The wallet card further down can't have this pause and grabs the gate itself.
    settle(120);
    QPixmap picture = gate->grab();
    // The overlay is drawn at the picture's top left corner, not at its own position, so it must
    // line up with the gate there. The painter ends with this block, before the picture is saved.
    if (over) {
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, over->grab());
    }
    return picture.save(path);
}

// Appending to an explicit array keeps the shape certain: one item gives an array of one, and no
// items give [] instead of null.
Json list(std::initializer_list<Json> items)
{
    Json array = Json::array();
    for (const Json &item : items)
        array.push_back(item);
    return array;
}

// Called once, before the first gate. These answers serve both languages and all roles; main
// replaces only the login answer, once for each role.
void scriptAcademy(testsupport::FakeAcademyServer &server)
{
    Json courses = Json::array();
    // The flags are spread so that the courses differ: 1 and 5 are both recommended and trending,
    // 3 is only recommended, 2 and 4 are only trending, and 6 is neither.
    for (int i = 1; i <= 6; ++i) {
        Json course = AcademyScenario::courseJson(QString::number(i));
        course["isRecommended"] = i % 2 == 1;
        course["isTrending"] = i % 3 != 0;
        courses.push_back(course);
    }
    server.on("GET", "/api/courses").reply(200, Json{{"data", courses}});
    server.on("GET", "/api/student/enrolled").reply(200, Json{{"data", list({Json{{"id", "2"}}})}});
    server.on("GET", "/api/instructor/stats")
        .reply(200, Json{{"data", Json{{"total_students", 182}, {"total_courses", 4}, {"revenue", 5120.5}}}});
    server.on("GET", "/api/instructor/analytics").reply(200, Json{{"views_30d", 9312}, {"completion_rate", 0.64}});
    server.on("GET", "/api/admin/overview")
        .reply(200, Json{{"total_users", 1284}, {"active_courses", 37}, {"pending_reviews", 5}});
    server.on("GET", "/api/superadmin/overview")
        .reply(200, Json{{"emergency_lockdown", false}, {"metrics", Json{{"admins", 3}, {"sessions", 41}}}});
    server.on("GET", "/api/auditor/courses")
        .reply(200,
            Json{{"courses",
                     list({Json{{"id", 11}, {"title", "Color Grading Essentials"}},
                         Json{{"id", 12}, {"title", "Sound Design for Film"}}})},
                {"counts", Json{{"pending_review", 2}}}});
    server.on("GET", "/api/accountant/summary")
        .reply(200, Json{{"summary", Json{{"gross_revenue", 48210.0}, {"net_revenue", 40120.5}}}});
    server.on("GET", "/api/accountant/payouts").reply(200, Json{{"data", list({Json{{"id", 3}, {"amount", 250}}})}});
    server.on("GET", "/api/accountant/wallets").reply(200, Json{{"data", Json::array()}});
    server.on("GET", "/api/accountant/coupons").reply(200, Json{{"data", Json::array()}});
    // For the student's round in main, which ends its session through the view model.
    server.on("POST", "/api/logout").reply(200, Json::object());
}

} // namespace

// Returns 0 only when every expected picture was written: ten for each language (two of the guest,
// one for each of six roles, two more of the student), twenty in all.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gate_landing");
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    // Declared ahead of the loops, so it outlives each gate and view model that sends requests to
    // it.
    testsupport::FakeAcademyServer server;
    scriptAcademy(server);
    // The store goes in before the override, and the override is awaited, so the base address is
    // settled before any gate is built.
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    testsupport::awaitBlocked(ApiConstants::setRuntimeOverride(server.baseUrl()));

    // The role name picks the login answer and the file name; the number is the selectedIndex at
    // which the gate counts as landed, for example 10 for the instructor.
    const struct {
        const char *role;
        int landing;
    } roles[] = {
        {"student", 0}, {"instructor", 10}, {"admin", 11}, {"superadmin", 24}, {"auditor", 27}, {"accountant", 29}};

    // `expected` goes up whether or not a picture succeeds, so one that is skipped or can't be
    // saved leaves the two counts unequal at the end.
    QStringList written;
    int expected = 0;
    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(120);

        // The guest's first frame, a refusal notice and the sign-in dialog.
        {
            // The gate holds a pointer to the view model, so the view model is declared first and
            // destroyed last. Its stores are new each time, which keeps an earlier sign-in from
            // carrying over.
            AuthViewModel holder(std::make_shared<MemorySecretStore>(), std::make_shared<MemoryPreferenceStore>());
            RootNavigationGate gate(&holder, [] {});
            gate.resize(1280, 800);
            gate.show();
            waitFor([&] { return gate.state().refreshCounter > 0; }, 5000);
            // Both pictures of this block, the guest's page and the sign-in dialog, are counted up
            // front, so a dialog that never opens still counts as missing. The refusal notice is
            // taken in the student's round.
            expected += 2;
            if (save(&gate, out + QStringLiteral("/gate_guest_%1.png").arg(lang)))
                written << out + QStringLiteral("/gate_guest_%1.png").arg(lang);
            gate.scaffoldInput().onSignInClick();
            waitFor([&] { return gate.authDialog() && gate.authDialog()->isVisible(); }, 5000);
            const QString path = out + QStringLiteral("/gate_sign_in_dialog_%1.png").arg(lang);
            if (gate.authDialog() && save(&gate, path, gate.authDialog()))
                written << path;
            // Closed while the gate and the view model still exist; the pause lets the closing run
            // its course before both are destroyed.
            if (gate.authDialog())
                gate.authDialog()->reject();
            settle(120);
        }

        for (const auto &role : roles) {
            // The token is set by a static call, outside the view model, so a new view model alone
            // would not drop the previous role's session.
            ApiService::setSessionToken(std::nullopt);
            const QString name = QString::fromLatin1(role.role);
            // Must be in place before the login below. The role comes from this answer, so one
            // address and password serve all six roles.
            server.on("POST", "/api/login").reply(200, AcademyScenario::sessionAnswer(name));
            AuthViewModel holder(std::make_shared<MemorySecretStore>(), std::make_shared<MemoryPreferenceStore>());
            RootNavigationGate gate(&holder, [] {});
            gate.resize(1280, 800);
            gate.show();
            // The login comes after the gate is shown, so the gate starts as a guest's and has to
            // move to the role's landing by itself.
            testsupport::awaitBlocked(holder.login(QStringLiteral("sam@academy.test"), QStringLiteral("long-enough")));
            waitFor(
                [&] { return gate.state().selectedIndex == role.landing && gate.state().refreshCounter > 0; }, 5000);
            settle(300);
            ++expected;
            const QString path = out + QStringLiteral("/gate_%1_%2.png").arg(name, lang);
            if (save(&gate, path))
                written << path;
            // Destination 10, requested below, is the instructor's landing in the table above,
            // which makes it one to refuse a student.
            if (name == QLatin1String("student")) {
                // A refused destination: its notice over the page.
                gate.scaffoldInput().onDestinationSelected(10);
                ++expected;
                const QString refused = out + QStringLiteral("/gate_refusal_%1.png").arg(lang);
                if (save(&gate, refused))
                    written << refused;
                // The wallet's sign-in card, as a session that ends without the gate's sign-out
                // leaves it (drawn before the landing of the guest, one frame later, moves on).
                NoticeHost::of(&gate)->dismiss();
                gate.scaffoldInput().onDestinationSelected(8);
                settle(120);
                // Held but not awaited: waiting would run the event loop, and the gate would move
                // on to the guest's landing before the picture.
                auto ending = holder.logout();
                Q_UNUSED(ending);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // not the landing
                ++expected;
                const QString card = out + QStringLiteral("/gate_wallet_sign_in_card_%1.png").arg(lang);
                // Grabs directly because save() would pause first and lose the card. The check on
                // the slot keeps a picture of some other page from passing as the card.
                if (gate.slotSignInCard(8) && gate.grab().save(card))
                    written << card;
            }
        }
    }
    for (const QString &path : written)
        console << path << "\n";
    return written.size() == expected ? 0 : 1;
}
