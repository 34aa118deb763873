// Renders the administration's economy panel in English and in Arabic to PNG files: a normal split
// with three levels and the house accounts, an over-allocated split with its warning, no levels,
// five levels with their palette (one paused), the tree with four depths and a folded member and
// five coupons, the tree loading, and the panel 690 wide.
// Usage: bench_economy_panel_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/admin/admin_economy_referral_panel.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

Json economyScreenLevels(int count, bool pauseLast)
{
    const double percents[] = {10, 5, 2.75, 1.5, 1};
    Json levels = Json::array();
    for (int i = 0; i < count; ++i) {
        Json level{{"level", i + 1}, {"percentage", percents[i]}};
        if (pauseLast && i == count - 1)
            level["is_active"] = false;
        levels.push_back(level);
    }
    return levels;
}

Json economyScreenTree()
{
    return Json::parse(R"({"summary":{"referred_users_count":6,"active_referrers_count":3,"total_commissions_paid":412.5,)"
        R"("house_referrer_code":"ZRIUFXH72","house_account_name":"Orvana House"},"roots":[{"id":1,"name":"Sami Haddad",)"
        R"("email":"sami@orvana.test","role":"superadmin","referral_code":"HOUSE01","wallet_balance":1200,)"
        R"("commissions_earned":310.5,"is_eligible":true,"children":[{"id":7,"name":"Layla Nasser","email":)"
        R"("layla@orvana.test","role":"student","referral_code":"LAYLA07","wallet_balance":85.25,"commissions_earned":)"
        R"(42,"is_eligible":true,"children":[{"id":8,"name":"Karim Saleh","email":"karim@orvana.test","role":"Admin",)"
        R"("referral_code":"KARIM08","children":[{"id":9,"name":"Rami Aziz","email":"rami@orvana.test","role":"partner"}]},)"
        R"({"id":10,"name":"Mona Said","email":"mona@orvana.test","referral_code":"MONA10","children":[{"id":11,)"
        R"("name":"Hidden Child"}]}]},{"id":5,"name":"Omar Khalil","email":"omar@orvana.test","role":"instructor",)"
        R"("referral_code":"OMAR05","is_eligible":true}]},{"id":2,"name":"Nadia Farouk","email":"admin@orvana.test",)"
        R"("role":"admin","referral_code":"NADIA02"}]})");
}

Json economyScreenCoupons()
{
    return Json::parse(R"({"data":[{"id":1,"code":"WELCOME10","discount_percent":10,"used_count":12,"max_uses":100},)"
        R"({"id":2,"code":"SPRING25","discount_percent":25,"used_count":3,"max_uses":50},{"id":3,"code":"VIP50",)"
        R"("discount_percent":50,"used_count":1,"max_uses":1},{"id":4,"code":"AGENTS30","discount_percent":30},)"
        R"({"code":"LEGACY5","discount_percent":5,"used_count":7}]})");
}

void economyScreenAnswers(FakeAcademyServer &server, const QString &share, const Json &levels,
    const Json &tree = Json{{"summary", Json::object()}, {"roots", Json::array()}},
    const Json &coupons = Json{{"data", Json::array()}})
{
    server.on("GET", "/api/admin/site-settings")
        .reply(200, Json{{"settings", {{"instructor_revenue_share_percent", share.toStdString()},
                                          {"welcome_bonus_enabled", "1"}, {"welcome_bonus_amount", "25.00"},
                                          {"min_payout_multiple", "100"}, {"default_referrer_code", "ZRIUFXH72"}}}});
    Json config{{"configs", levels},
        {"admins", Json::parse(R"([{"name":"Orvana House","referral_code":"ZRIUFXH72"},)"
                               R"({"name":"Rana Haddad","referral_code":"RANA77"},{"name":"No Code"}])")}};
    server.on("GET", "/api/admin/referral-configs").reply(200, config);
    server.on("GET", "/api/admin/referral-tree").reply(200, tree);
    server.on("GET", "/api/admin/coupons").reply(200, coupons);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"economy_panel_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    academy.signedInAs(u"admin"_s);

    QStringList written;
    const auto shoot = [&](const QString &name, int width, const QStringList &clicks = {}, bool loading = false) {
        AdminEconomyReferralPanel panel(academy.context().makeClient());
        panel.setAttribute(Qt::WA_StyledBackground);
        panel.setStyleSheet(u"AdminEconomyReferralPanel { background: #07090D; }"_s);
        panel.resize(width, 900);
        panel.show();
        if (!loading)
            waitFor([&] { return !panel.state().isLoadingEconomy(); }, 5000);
        settle(120);
        for (const QString &key : clicks) {
            if (auto *button = panel.findChild<QAbstractButton *>(key))
                button->click();
            settle(60);
        }
        panel.resize(width, std::max(900, panel.sizeHint().height()));
        settle(120);
        const QString path = out + QLatin1Char('/') + name;
        if (panel.grab().save(path))
            written << path;
    };

    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        economyScreenAnswers(server, u"80"_s, economyScreenLevels(3, false));
        shoot(u"economy_split_%1.png"_s.arg(lang), 1200);
        economyScreenAnswers(
            server, u"80"_s, economyScreenLevels(3, false), economyScreenTree(), economyScreenCoupons());
        shoot(u"economy_tree_coupons_%1.png"_s.arg(lang), 1200, {u"admin_tree_toggle_10"_s});
        shoot(u"economy_narrow_%1.png"_s.arg(lang), 690, {u"admin_tree_toggle_10"_s});
        server.on("GET", "/api/admin/referral-tree").stall();
        shoot(u"economy_tree_loading_%1.png"_s.arg(lang), 1200, {}, true);
        economyScreenAnswers(server, u"90"_s, economyScreenLevels(3, false));
        shoot(u"economy_over_allocated_%1.png"_s.arg(lang), 1200);
        economyScreenAnswers(server, u"80"_s, Json::array());
        shoot(u"economy_no_levels_%1.png"_s.arg(lang), 1200);
        economyScreenAnswers(server, u"70"_s, economyScreenLevels(5, true));
        shoot(u"economy_five_levels_%1.png"_s.arg(lang), 1200);
    }
    for (const QString &path : written)
        console << path << "\n";
    return written.isEmpty() ? 1 : 0;
}
