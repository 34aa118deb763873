// Renders the wallet (ledger, a failed refresh, the payout and funding dialogs, a narrow window),
// the account page (with the form's messages) and the support page (wide and narrow, a question
// opened) in English and in Arabic to PNG files, and times how long the wallet takes to lay out a
// long ledger (the rows built from one answer), median of several runs.
// Usage: bench_wallet_account_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/profile/account_view.h"
#include "presentation/views/support/academy_support_view.h"
#include "presentation/views/wallet/wallet_funding_dialog.h"
#include "presentation/views/wallet/wallet_payout_dialog.h"
#include "presentation/views/wallet/wallet_view.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

// Searches all descendants of root by object name and type, and gives nullptr when nothing
// matches, so the names passed in main have to equal the object names set in the views.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// Builds rows by cycling through six templates, so any count works and the same count gives the
// same ledger. Row 7 takes template 1 (7 % 6), a debit of 59.0, has id 107 and is dated
// 2026-05-08.
Json ledger(int rows)
{
    static const char *titles[] = {"Tier 1: Direct referral commission (Karim Saleh)",
        "Enrolment: Leading Technical Teams", "Tier 2: Indirect referral commission (Rami Aziz)",
        "Course sale royalty: Algorithmic Trading Foundations", "Payout request #4 via PayPal (pending review)", ""};
    static const char *types[] = {"credit", "debit", "credit", "credit", "payout_request", "debit"};
    static const double amounts[] = {7.97, 59.0, 1.03, 71.2, 300.0, 12.5};
    Json list = Json::array();
    for (int i = 0; i < rows; ++i) {
        // The day is 1 + i % 9, which stays within 1 to 9, so the fixed "0" before it keeps the
        // date valid for any row count.
        Json tx{{"id", 100 + i}, {"type", types[i % 6]}, {"amount", amounts[i % 6]},
            {"created_at", "2026-05-0" + std::to_string(1 + i % 9) + " 14:03"}};
        // The sixth template has an empty title. Its rows get no "description" key at all, so the
        // page also has to show a transaction without one.
        if (*titles[i % 6])
            tx["description"] = titles[i % 6];
        list.push_back(std::move(tx));
    }
    return list;
}

// Goes through UserModel::fromJson instead of setting fields. The balance and referral code equal
// those in the wallet answers below, so the user and the ledger agree.
std::shared_ptr<const UserModel> instructor()
{
    Json json = AcademyScenario::userJson(u"instructor"_s);
    json["wallet_balance"] = 1240.5;
    json["referral_code"] = "OMAR05";
    return std::make_shared<const UserModel>(UserModel::fromJson(json));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"wallet_account_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    // The memory store has to be in place before the override is set: setRuntimeOverride writes to
    // the current store, and without this line that would be the settings store, which would keep
    // the bench server's address.
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    server.on("GET", "/api/student/wallet")
        .reply(200, Json{{"balance", 1240.5}, {"referral_code", "OMAR05"}, {"transactions", ledger(6)}});

    QStringList written;
    // A path is recorded only when the picture was saved, so the list printed at the end leaves
    // out failed writes.
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(80);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };

    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        // Theme and language are set before the pages of this round are constructed, so each page
        // is built with them from the start.
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        {
            PageContext context;
            context.user = instructor();
            WalletView page(context);
            page.resize(1180, 1500);
            page.show();
            // Waits for the loaded state so that the first picture shows the ledger and not the
            // loading stage.
            waitFor([&] { return page.state().wallet.isReady(); }, 5000);
            save(&page, u"wallet_%1.png"_s.arg(lang));

            key<QAbstractButton>(&page, u"wallet_request_payout_btn"_s)->click();
            // The dialog is looked up as a child of the page, so this has to follow the click that
            // opens it.
            auto *payout = page.findChild<WalletPayoutDialog *>();
            key<QLineEdit>(payout, u"payout_amount_field"_s)->setText(u"150"_s);
            key<QAbstractButton>(payout, u"payout_submit_btn"_s)->click();
            save(payout, u"wallet_payout_dialog_%1.png"_s.arg(lang));
            // Closes the payout dialog before the funding dialog is opened from the same page.
            payout->done(0);
            key<QAbstractButton>(&page, u"wallet_meps_policy_btn"_s)->click();
            auto *funding = page.findChild<WalletFundingDialog *>();
            save(funding, u"wallet_funding_dialog_%1.png"_s.arg(lang));
            funding->done(0);
            settle(50);

            // The failing answer is installed after the first load succeeded, so the sync click
            // produces a failed refresh on a page that already received a ledger.
            server.on("GET", "/api/student/wallet").reply(503, Json{{"message", "Ledger service is restarting."}});
            key<QAbstractButton>(&page, u"wallet_filter_outflow_pill"_s)->click();
            key<QAbstractButton>(&page, u"wallet_sync_btn"_s)->click();
            waitFor([&] { return page.state().wallet.isFailed(); }, 5000);
            page.resize(560, 1700);
            save(&page, u"wallet_narrow_failed_outflow_%1.png"_s.arg(lang));
            // The server outlives this round. Without the good answer restored, the Arabic page
            // would load into the 503 and its wait for isReady would not be met.
            server.on("GET", "/api/student/wallet")
                .reply(200, Json{{"balance", 1240.5}, {"referral_code", "OMAR05"}, {"transactions", ledger(6)}});
        }
        {
            PageContext context;
            context.user = instructor();
            AccountView page(context);
            page.resize(1000, 900);
            page.show();
            // The two entries differ and the first begins with a space, so submitting them brings
            // up the form's messages for the picture.
            key<QLineEdit>(&page, u"change_pw_new_field"_s)->setText(u" short"_s);
            key<QLineEdit>(&page, u"change_pw_confirm_field"_s)->setText(u"other"_s);
            key<QAbstractButton>(&page, u"change_pw_submit_btn"_s)->click();
            save(&page, u"account_%1.png"_s.arg(lang));
        }
        {
            AcademySupportView page;
            page.resize(1200, 1000);
            page.show();
            key<QAbstractButton>(&page, u"support_faq_tile_2"_s)->click();
            key<QLineEdit>(&page, u"support_email_field"_s)->setText(u"no-at-sign"_s);
            key<QPlainTextEdit>(&page, u"support_message_field"_s)->setPlainText(u"short"_s);
            key<QAbstractButton>(&page, u"support_submit_btn"_s)->click();
            save(&page, u"support_%1.png"_s.arg(lang));
            // The same page is resized, not rebuilt, so the narrow picture keeps the opened
            // question and the entered texts.
            page.resize(560, 1500);
            save(&page, u"support_narrow_%1.png"_s.arg(lang));
        }
    }

    // A long ledger: the rows built from one answer.
    AppTheme::forLanguage(u"en"_s).applyTo(app);
    AppLocalizations::setCurrentLanguage(u"en"_s);
    server.on("GET", "/api/student/wallet")
        .reply(200, Json{{"balance", 1240.5}, {"referral_code", "OMAR05"}, {"transactions", ledger(500)}});
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        // Each run builds a new page, so no run starts with rows from the one before.
        PageContext context;
        context.user = instructor();
        WalletView page(context);
        page.resize(1180, 900);
        page.show();
        // Started after show(), so the time spent in the constructor and in show() itself is not
        // counted.
        QElapsedTimer timer;
        timer.start();
        waitFor([&] { return page.state().wallet.isReady(); }, 20000, 1);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With five sorted times the index is 5 / 2 = 2, the third value, so one slow run does not
    // shift the result.
    console << "wallet with 500 ledger rows, load to shown (median of 5): " << times[times.size() / 2] << " ms\n";
    for (const QString &path : written)
        console << path << "\n";
    return 0;
}
