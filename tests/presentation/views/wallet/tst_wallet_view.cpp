// The wallet page against the fake academy server: ledger rows from the wallet answer, the filter,
// the referral tiers and link, the payout request dialog, and when the page loads again.

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "presentation/views/wallet/wallet_funding_dialog.h"
#include "presentation/views/wallet/wallet_ledger.h"
#include "presentation/views/wallet/wallet_payout_dialog.h"
#include "presentation/views/wallet/wallet_view.h"
#include "presentation/widgets/inline_banner.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/json_text.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

// Lets Json travel through the data tables: addColumn<Json>() and QFETCH(Json, ...) need it known
// to the meta-type system. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(Json)

using testsupport::AcademyScenario;

namespace {

// Makes the user's own record, whose balance and code the page shows until the server answers. The
// tests give record and answer different numbers to tell which one is on screen.
std::shared_ptr<const UserModel> user(
    const QString &role, const QString &id, const QString &token, double balance, const QString &code)
{
    Json json = AcademyScenario::userJson(role);
    json["id"] = id.toStdString();
    json["token"] = token.toStdString();
    json["wallet_balance"] = balance;
    json["referral_code"] = code.toStdString();
    return std::make_shared<const UserModel>(UserModel::fromJson(json));
}

// A null description leaves the key out, which is a different case from a blank text. The id and
// date are fixed, so rows made here have the meta text "TX-1 • 2026-05-01 10:00".
Json transaction(const char *type, double amount, const char *description)
{
    Json tx{{"id", 1}, {"type", type}, {"amount", amount}, {"created_at", "2026-05-01 10:00"}};
    if (description)
        tx["description"] = description;
    return tx;
}

Json walletAnswer(double balance, const char *code, Json transactions)
{
    return Json{{"balance", balance}, {"referral_code", code}, {"transactions", std::move(transactions)}};
}

// An absent label yields a marker with its key in it, so the failed comparison names the widget
// that was not found.
QString textOf(QWidget *root, const QString &key)
{
    auto *label = root->findChild<QLabel *>(key);
    return label ? label->text() : QStringLiteral("<no %1>").arg(key);
}

// A failed QVERIFY2 records the failure and returns from this helper only; the calling test runs
// on. The visibility check keeps a test from pressing a button the user could not see.
void click(QWidget *root, const QString &key)
{
    auto *button = root->findChild<QAbstractButton *>(key);
    QVERIFY2(button, qPrintable(key));
    QVERIFY2(button->isVisible(), qPrintable(key));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestWalletView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ledgerRowsFollowTheTransactions_data();
    void ledgerRowsFollowTheTransactions();
    void wronglyShapedAnswersFailAndKeepWhatIsShown_data();
    void wronglyShapedAnswersFailAndKeepWhatIsShown();
    void missingBalanceShowsTheUserRecords();
    void filterPillsChooseRowsAndSurviveReloads();
    void tierSumsCountInflowTitlesOnly();
    void referralLinkWithAndWithoutCode();
    void payoutDialogStartsFromTheBalance_data();
    void payoutDialogStartsFromTheBalance();
    void payoutValidation_data();
    void payoutValidation();
    void payoutSendsTheFormAndReloads();
    void payoutRefusalStaysInTheDialog();
    void payoutIsOfferedToStudioUsersOnly();
    void reloadRules();

private:
    WalletView *open(std::shared_ptr<const UserModel> who, const Json &answer);
    WalletPayoutDialog *openPayout();
    // Counts reads that reached the server, including the one made when the page opens, so a
    // test's first reload brings it to 2.
    int walletReads() const { return int(m_fx.server->requestsTo("GET", "/api/student/wallet").size()); }

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<WalletView> m_page;
};

void TestWalletView::init()
{
    m_fx.start();
}

void TestWalletView::cleanup()
{
    // The page goes first, then the server it talks to. The language is put back here because this
    // also runs when a test stops halfway in Arabic.
    m_page.reset();
    m_fx.stop();
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en"))
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

WalletView *TestWalletView::open(std::shared_ptr<const UserModel> who, const Json &answer)
{
    // The answer must be in place before the page exists, since the page reads the wallet without
    // being asked. Later tests register the same route again to change what the next read gets.
    m_fx.server->on("GET", "/api/student/wallet").reply(200, answer);
    PageContext context;
    context.user = std::move(who);
    m_page = std::make_unique<WalletView>(context);
    m_page->resize(900, 1400);
    m_page->show();
    // Returns before the answer has been handled. Callers wait until isLoading() is false, or look
    // at once to see what the user's record alone shows.
    return m_page.get();
}

// The dialog is looked up right after the press, so it has to open without blocking; a modal loop
// inside the click would keep the test from getting here. The result is null if no dialog was
// opened.
WalletPayoutDialog *TestWalletView::openPayout()
{
    click(m_page.get(), "wallet_request_payout_btn");
    return m_page->findChild<WalletPayoutDialog *>();
}

void TestWalletView::ledgerRowsFollowTheTransactions_data()
{
    QTest::addColumn<Json>("tx");
    QTest::addColumn<bool>("inflow");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownAmount");

    // The type is matched without regard to case, and an entry with no description gets a title
    // from its direction.
    QTest::newRow("CREDIT without description") << transaction("CREDIT", 40, nullptr) << true << "Wallet Credit"
                                                << "+$40.00";
    QTest::newRow("inflow") << transaction("Inflow", 2.5, "Bonus") << true << "Bonus"
                            << "+$2.50";
    // A type not known as incoming counts as money going out, even one that sounds like a gain: 25
    // is shown as "-$25.00".
    QTest::newRow("refund is an outflow") << transaction("refund", 25, nullptr) << false << "Wallet Debit"
                                          << "-$25.00";
    // The amount already has a minus sign. The row must show one minus, not two, and must not turn
    // into a plus.
    QTest::newRow("negative outflow") << transaction("debit", -25, "Course") << false << "Course"
                                      << "-$25.00";
    QTest::newRow("blank description") << transaction("debit", 3, "   ") << false << "Wallet Debit"
                                       << "-$3.00";
    // Just an id. An absent type counts as incoming, unlike an unfamiliar one, and an absent
    // amount counts as zero.
    Json bare{{"id", 9}};
    QTest::newRow("no type, no amount") << bare << true << "Wallet Credit"
                                        << "+$0.00";
}

void TestWalletView::ledgerRowsFollowTheTransactions()
{
    QFETCH(Json, tx);
    QFETCH(bool, inflow);
    QFETCH(QString, title);
    QFETCH(QString, shownAmount);
    WalletView *page = open(user("student", "7", "t7", 0, "C"), walletAnswer(10, "C", Json::array({tx})));
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(page->state().transactions->size(), std::size_t(1));
    const WalletLedgerRow &row = page->state().transactions->front();
    QCOMPARE(row.isInflow, inflow);
    QCOMPARE(row.title, title);
    // The sign is settled in the row itself and not just in its text: a debit sent as 25 or as -25
    // is held as a value not above zero.
    if (!inflow)
        QVERIFY(row.amount <= 0);
    QCOMPARE(textOf(page, "wallet_ledger_row_0_amount"), shownAmount);
    QCOMPARE(textOf(page, "wallet_ledger_row_0_title"), title);
    // Without a date the separator stays, so the bare entry with id 9 reads "TX-9 • ".
    QCOMPARE(textOf(page, "wallet_ledger_row_0_meta"),
        QString(tx.contains("created_at") ? "TX-1 • 2026-05-01 10:00" : "TX-9 • "));
}

void TestWalletView::wronglyShapedAnswersFailAndKeepWhatIsShown_data()
{
    QTest::addColumn<Json>("answer");
    // The balance of 5 is fine by itself. The test expects 75 to stay, so an answer is taken whole
    // or not at all.
    QTest::newRow("transactions not a list") << Json{{"balance", 5}, {"transactions", "none"}};
    // A number written as text is refused, not converted. A balance left out altogether is a
    // different case, and no error.
    QTest::newRow("balance as text") << Json{{"balance", "5"}};
    // One object with a badly typed amount spoils the whole answer, whereas an entry that is no
    // object at all is skipped.
    QTest::newRow("amount as text") << Json{{"transactions", Json::array({Json{{"amount", "5"}}})}};
}

void TestWalletView::wronglyShapedAnswersFailAndKeepWhatIsShown()
{
    QFETCH(Json, answer);
    // A sound answer comes first, so there is something to keep. Its middle entry is plain text,
    // which leaves two rows out of three.
    const Json good = walletAnswer(75, "OK1",
        Json::array({transaction("credit", 5, "Tier 1 bonus"), "not an object", transaction("debit", 1, "x")}));
    WalletView *page = open(user("student", "7", "t7", 0, "C"), good);
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(page->state().transactions->size(), std::size_t(2)); // the text entry is skipped
    m_fx.server->on("GET", "/api/student/wallet").reply(200, answer);
    click(page, "wallet_sync_btn");
    QTRY_VERIFY(page->state().errorMessage().has_value());
    auto *banner = page->findChild<InlineBanner *>("wallet_error_banner");
    QVERIFY(banner->isVisible());
    // Just the fixed beginning is compared; the rest depends on which part of the answer could not
    // be read.
    QVERIFY(banner->message()->startsWith("Unable to refresh wallet from server: "));
    QCOMPARE(page->state().balance, 75.0);
    QCOMPARE(page->state().referralCode, QString("OK1"));
    QCOMPARE(page->state().transactions->size(), std::size_t(2));
    QCOMPARE(textOf(page, "wallet_balance_text"), QString("$75.00 USD"));
}

void TestWalletView::missingBalanceShowsTheUserRecords()
{
    WalletView *page = open(user("student", "7", "t7", -5, "C"), walletAnswer(300, "C", Json::array()));
    // Nothing has let the event loop run to an answer yet, so this is the record's -5. The balance
    // puts the minus after the dollar sign, where ledger amounts put it before.
    QCOMPARE(textOf(page, "wallet_balance_text"), QString("$-5.00 USD")); // the record's, before the answer
    QTRY_COMPARE(page->state().balance, 300.0);
    m_fx.server->on("GET", "/api/student/wallet").reply(200, Json{{"transactions", Json::array()}});
    click(page, "wallet_sync_btn");
    // Relies on the press having marked the page as loading before it returns. Otherwise this wait
    // would end at once and the old 300 would still be there.
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(page->state().balance, -5.0); // the record's, not the earlier answer's
    QCOMPARE(textOf(page, "wallet_balance_text"), QString("$-5.00 USD"));

    // A number beyond any real is no JSON the client reads: the read fails, the balance stays.
    m_fx.server->on("GET", "/api/student/wallet")
        .reply(testsupport::FakeReply::bytes(200, R"({"balance": 1e999})", "application/json"));
    click(page, "wallet_sync_btn");
    QTRY_VERIFY(page->state().errorMessage().has_value());
    QCOMPARE(textOf(page, "wallet_balance_text"), QString("$-5.00 USD"));
}

void TestWalletView::filterPillsChooseRowsAndSurviveReloads()
{
    // Two credits and no debit, so the outflow filter has nothing to show while the ledger itself
    // is not empty.
    WalletView *page = open(user("student", "7", "t7", 0, "C"),
        walletAnswer(1, "C", Json::array({transaction("credit", 1, "a"), transaction("credit", 2, "b")})));
    QTRY_VERIFY(!page->state().isLoading());
    auto *empty = page->findChild<QWidget *>("wallet_empty_ledger");
    QVERIFY(!empty->isVisible());
    click(page, "wallet_filter_outflow_pill");
    QCOMPARE(page->state().ledgerFilter, QString("outflow"));
    QVERIFY(empty->isVisible());
    QCOMPARE(textOf(page, "wallet_empty_ledger"), QString("No wallet transactions recorded yet."));
    click(page, "wallet_filter_inflow_pill");
    QVERIFY(!empty->isVisible());
    QCOMPARE(page->filteredTransactions().size(), std::size_t(2));

    // The debit comes first in the new answer. With the inflow filter still on, row 0 must be
    // "in": the row numbers count the rows shown, not the places in the answer.
    m_fx.server->on("GET", "/api/student/wallet")
        .reply(
            200, walletAnswer(1, "C", Json::array({transaction("debit", 4, "out"), transaction("credit", 3, "in")})));
    click(page, "wallet_sync_btn");
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(page->state().ledgerFilter, QString("inflow"));
    QCOMPARE(page->filteredTransactions().size(), std::size_t(1));
    QCOMPARE(textOf(page, "wallet_ledger_row_0_title"), QString("in"));
    click(page, "wallet_filter_all_pill");
    QCOMPARE(textOf(page, "wallet_ledger_row_0_title"), QString("out")); // server order
}

void TestWalletView::tierSumsCountInflowTitlesOnly()
{
    // The titles mix "level", "tier", "direct" and "indirect" in different cases, and add a debit,
    // a "Tier 10" and a title with no tier word, to show which entries each sum takes.
    WalletView *page = open(user("student", "7", "t7", 0, "C"),
        walletAnswer(1, "C",
            Json::array({transaction("credit", 10, "Level 2 referral bonus"),
                transaction("credit", 4, "Network payout (level 3)"), transaction("credit", -3, "Tier 1: Direct"),
                transaction("credit", 2.5, "DIRECT sale"), transaction("debit", 50, "Tier 1 clawback"),
                transaction("credit", 1000, "Tier 2: Indirect referral commission"),
                transaction("credit", 500, "Tier 10 bonus"), transaction("credit", 7, "Welcome")})));
    QTRY_VERIFY(!page->state().isLoading());
    // |-3| + 2.5: neither the outflow, nor "Indirect" (a tier 2 word), nor "Tier 10" counts.
    QCOMPARE(page->tierSum(1), 5.5);
    // 10 from "Level 2 referral bonus" and 1000 from "Tier 2: Indirect referral commission".
    QCOMPARE(page->tierSum(2), 1010.0);
    // "Network payout (level 3)" is the one match, so the tier is found inside a longer title as
    // well.
    QCOMPARE(page->tierSum(3), 4.0);
    QCOMPARE(textOf(page, "wallet_tier_1_amount"), QString("$5.50"));
    QCOMPARE(textOf(page, "wallet_tier_2_amount"), QString("$1010.00"));
    QCOMPARE(textOf(page, "wallet_tier_3_amount"), QString("$4.00"));

    // Sums that leave the range of reals are shown as unavailable, never as a number.
    m_fx.server->on("GET", "/api/student/wallet")
        .reply(200,
            walletAnswer(1, "C",
                Json::array({transaction("credit", 1.5e308, "tier 1 a"), transaction("credit", 1.5e308, "tier 1 b"),
                    transaction("credit", 1, "tier 2")})));
    click(page, "wallet_sync_btn");
    QTRY_VERIFY(!page->state().isLoading());
    // 1.5e308 fits in a double, but twice that is beyond its largest value of about 1.8e308, so
    // the sum becomes infinite though each entry was readable.
    QVERIFY(std::isinf(page->tierSum(1)));
    QCOMPARE(textOf(page, "wallet_tier_1_amount"), QString("Unavailable"));
    // Tier 2 still shows its own sum, so an overflow in one tier does not spread to the others.
    QCOMPARE(textOf(page, "wallet_tier_2_amount"), QString("$1.00"));
}

void TestWalletView::referralLinkWithAndWithoutCode()
{
    // Neither the record nor the answer has a code, which is the case where the placeholder
    // PENDING takes its place in both the link and the label.
    WalletView *page = open(user("student", "7", "t7", 0, ""), Json{{"balance", 0}});
    QTRY_VERIFY(!page->state().isLoading());
    // The link is built on the app's default address, not on that of the fake server the requests
    // go to.
    const QString base = ApiConstants::defaultBaseUrl();
    QCOMPARE(page->referralLink(), base + "/register?ref=PENDING");
    QCOMPARE(textOf(page, "wallet_referral_code_text"), QString("CODE: PENDING"));
    click(page, "wallet_copy_referral_btn");
    QCOMPARE(QGuiApplication::clipboard()->text(), base + "/register?ref=PENDING");
    QCOMPARE(testsupport::shownNotice(page, "app_notice"), QString("Referral link copied to clipboard."));
    // Switching the language while the page is open must also translate the placeholder in the
    // label, not just the word before it.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    QCOMPARE(textOf(page, "wallet_referral_code_text"), QString("الرمز: قيد التفعيل"));
    // Back to English before the last comparison, which expects "CODE: NEW7".
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));

    // Now the code is the only field. Waiting for the code itself below shows that the reload has
    // been taken over, and link and label must both follow.
    m_fx.server->on("GET", "/api/student/wallet").reply(200, Json{{"referral_code", "NEW7"}});
    click(page, "wallet_sync_btn");
    QTRY_COMPARE(page->state().referralCode, QString("NEW7"));
    QCOMPARE(textOf(page, "wallet_referral_link_text"), base + "/register?ref=NEW7");
    QCOMPARE(textOf(page, "wallet_referral_code_text"), QString("CODE: NEW7"));
}

void TestWalletView::payoutDialogStartsFromTheBalance_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("summary");
    // 250.75 contains two whole hundreds, so both the proposed amount and the maximum are 200; the
    // remaining 50.75 cannot be requested.
    QTest::newRow("250.75") << 250.75 << "200"
                            << "Wallet Balance: $250.75 USD • Max Eligible: $200.00";
    // Less than one hundred, so nothing is eligible. The field still starts at the minimum of 100,
    // which is why amount and maximum differ in this row.
    QTest::newRow("40") << 40.0 << "100"
                        << "Wallet Balance: $40.00 USD • Max Eligible: $0.00";
    // Already a multiple of one hundred, so nothing is rounded off.
    QTest::newRow("1200") << 1200.0 << "1200"
                          << "Wallet Balance: $1200.00 USD • Max Eligible: $1200.00";
}

void TestWalletView::payoutDialogStartsFromTheBalance()
{
    QFETCH(double, balance);
    QFETCH(QString, amount);
    QFETCH(QString, summary);
    // The empty answer carries no balance, so the record's number from the row stays in force and
    // reaches the dialog. The role is instructor because a student is not offered the payout
    // button.
    WalletView *page = open(user("instructor", "5", "t5", balance, "C"), Json::object());
    QTRY_VERIFY(!page->state().isLoading());
    WalletPayoutDialog *dialog = openPayout();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLineEdit *>("payout_amount_field")->text(), amount);
    QCOMPARE(textOf(dialog, "payout_balance_text"), summary);
    QCOMPARE(dialog->findChild<QLineEdit *>("payout_details_field")->text(), QString());
    QCOMPARE(dialog->state().method, QString("Bank Wire (IBAN)"));
}

void TestWalletView::payoutValidation_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("error");
    const QString amountError = "Amount must be at least $100 and a multiple of $100.";
    const QString detailsError = "Please enter valid payout destination details.";
    // Above the minimum but not a multiple of 100; the next row, 99, fails the minimum as well.
    QTest::newRow("150") << "150"
                         << "IBAN" << amountError;
    QTest::newRow("99") << "99"
                        << "IBAN" << amountError;
    QTest::newRow("abc") << "abc"
                         << "IBAN" << amountError;
    // -100 divides evenly by 100, so the minimum has to reject it.
    QTest::newRow("negative") << "-100"
                              << "IBAN" << amountError;
    // Number parsers often accept "nan", and every ordering comparison with it is false, so a
    // check written just as "less than 100" would let it through.
    QTest::newRow("not a number") << "nan"
                                  << "IBAN" << amountError;
    // Infinity is above any minimum, so it takes more than the lower limit to stop it. The next
    // row gets there by overflow, as 1e999 does not fit in a double.
    QTest::newRow("infinite") << "inf"
                              << "IBAN" << amountError;
    QTest::newRow("overflowing") << "1e999"
                                 << "IBAN" << amountError;
    // Both fields are wrong here and one error is shown, the one for the amount.
    QTest::newRow("amount is checked first") << "150"
                                             << "" << amountError;
    QTest::newRow("empty details") << "300"
                                   << "" << detailsError;
    // The blanks around 300 are ignored, so the amount passes and the check gets as far as the
    // details, where blanks alone count as empty.
    QTest::newRow("blank details") << " 300 "
                                   << "   " << detailsError;
}

void TestWalletView::payoutValidation()
{
    QFETCH(QString, amount);
    QFETCH(QString, details);
    QFETCH(QString, error);
    // A balance of 5000 covers the amount of 300 in the details rows, so the balance cannot be
    // what stops them.
    open(user("instructor", "5", "t5", 5000, "C"), Json::object());
    QTRY_VERIFY(!m_page->state().isLoading());
    WalletPayoutDialog *dialog = openPayout();
    dialog->findChild<QLineEdit *>("payout_amount_field")->setText(amount);
    dialog->findChild<QLineEdit *>("payout_details_field")->setText(details);
    click(dialog, "payout_submit_btn");
    // Read without waiting, as the form is checked in the click. The short pause further down then
    // gives a wrongly sent request time to reach the server.
    QCOMPARE(dialog->state().error, std::optional<QString>(error));
    QCOMPARE(dialog->findChild<InlineBanner *>("payout_error_banner")->message(), std::optional<QString>(error));
    QTest::qWait(50);
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/instructor/payout-request").size(), 0);
}

void TestWalletView::payoutSendsTheFormAndReloads()
{
    WalletView *page = open(user("instructor", "5", "t5", 5000, "C"), Json{{"balance", 5000}});
    QTRY_VERIFY(!page->state().isLoading());
    m_fx.server->on("POST", "/api/instructor/payout-request")
        .reply(201, Json{{"success", true}, {"message", "Queued for review."}});
    // Set before the press, because the page reloads by itself once the payout is accepted. The
    // read made on opening has already had its answer.
    m_fx.server->on("GET", "/api/student/wallet")
        .reply(200, walletAnswer(5000, "C", Json::array({transaction("payout_request", 300, "Payout request")})));
    // The guard turns null when the dialog is deleted, so the wait below asks for more than a
    // hidden window. After that the dialog must not be touched.
    QPointer<WalletPayoutDialog> dialog = openPayout();
    dialog->findChild<QLineEdit *>("payout_amount_field")->setText(" 300 ");
    dialog->findChild<QComboBox *>("payout_method_dropdown")->setCurrentIndex(1);
    dialog->findChild<QLineEdit *>("payout_details_field")->setText("  me@paypal.test ");
    click(dialog, "payout_submit_btn");
    QTRY_VERIFY(!dialog);
    const auto sent = m_fx.server->requestsTo("POST", "/api/instructor/payout-request");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().jsonKeys(), QStringList({"amount", "payout_method", "payment_details"}));
    const Json body = *sent.first().json();
    // The amount has to go out as a JSON real such as 300.0, not as an integer or as the text in
    // the field.
    QVERIFY(body["amount"].is_number_float());
    QCOMPARE(body["amount"].get<double>(), 300.0);
    QCOMPARE(testsupport::jsonText(body["payout_method"]), QString("PayPal"));
    QCOMPARE(testsupport::jsonText(body["payment_details"]), QString("me@paypal.test"));
    QCOMPARE(sent.first().header("Authorization"), QByteArray("Bearer t5"));
    // One read on opening and one after the accepted payout.
    QTRY_COMPARE(walletReads(), 2);
    QTRY_COMPARE(testsupport::shownNotice(page, "app_notice"), QString("Queued for review."));
    QCOMPARE(page->state().transactions->size(), std::size_t(1));
    // The server sends a positive 300 of type "payout_request"; as that is not an incoming type,
    // the row shows a minus.
    QCOMPARE(textOf(page, "wallet_ledger_row_0_amount"), QString("-$300.00"));
}

void TestWalletView::payoutRefusalStaysInTheDialog()
{
    // An admin is offered the payout too. A balance of 800 makes the amount start at a valid 800,
    // so the test fills in just the details.
    open(user("admin", "2", "t2", 800, "C"), Json::object());
    QTRY_VERIFY(!m_page->state().isLoading());
    // The two replies are used in turn: the first press gets the 422 and the second the 500.
    m_fx.server->on("POST", "/api/instructor/payout-request")
        .reply(422, Json{{"message", "The amount exceeds your available balance of $700.00."}})
        .reply(500, Json::object());
    WalletPayoutDialog *dialog = openPayout();
    dialog->findChild<QLineEdit *>("payout_details_field")->setText("IBAN");
    click(dialog, "payout_submit_btn");
    // The server's own message is shown word for word. The 500 brings none, so the second press
    // must show the general text with the status in it.
    QTRY_COMPARE(
        dialog->state().error, std::optional<QString>("The amount exceeds your available balance of $700.00."));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLineEdit *>("payout_details_field")->text(), QString("IBAN"));
    click(dialog, "payout_submit_btn");
    QTRY_COMPARE(dialog->state().error, std::optional<QString>("Payout request failed (HTTP 500)."));
    QCOMPARE(walletReads(), 1); // nothing reloads after a refusal
}

void TestWalletView::payoutIsOfferedToStudioUsersOnly()
{
    // 900 would be enough for a payout, so the role alone decides here. The button still exists
    // and is merely hidden.
    WalletView *page = open(user("student", "7", "t7", 900, "C"), Json::object());
    QVERIFY(!page->findChild<QWidget *>("wallet_request_payout_btn")->isVisible());
    click(page, "wallet_meps_policy_btn");
    auto *funding = page->findChild<WalletFundingDialog *>();
    QVERIFY(funding);
    QVERIFY(textOf(funding, "funding_body_text").startsWith("To protect account integrity"));
    QPointer<WalletFundingDialog> guard(funding);
    click(funding, "funding_understood_btn");
    // Deletion can come a little after the press, once the event loop runs, hence the wait on the
    // guard.
    QTRY_VERIFY(!guard);
}

void TestWalletView::reloadRules()
{
    // The steps below build on one another: walletReads() goes from 1 to 5, so a step added or
    // moved changes the counts after it. The record says 10 and the server 600 on purpose.
    WalletView *page = open(user("instructor", "5", "t5", 10, "A"),
        walletAnswer(600, "SRV", Json::array({transaction("credit", 5, "Old person's row")})));
    QTRY_VERIFY(!page->state().isLoading());
    QCOMPARE(walletReads(), 1);
    PageContext context;

    // The same id and token in a new record: nothing is read again.
    context.user = user("instructor", "5", "t5", 10, "A");
    page->setContext(context);
    QTest::qWait(50);
    // The page shows 600 while the new record says 10, yet it does not reload: a record is
    // compared with the record before it, not with the balance on screen.
    QCOMPARE(walletReads(), 1);

    // The same person's record with another balance (a payment elsewhere in the app): read again.
    m_fx.server->on("GET", "/api/student/wallet").reply(200, walletAnswer(530.7, "SRV", Json::array()));
    context.user = user("instructor", "5", "t5", 530.7, "A");
    page->setContext(context);
    QTRY_COMPARE(walletReads(), 2);
    QTRY_COMPARE(page->state().balance, 530.7);
    m_fx.server->on("GET", "/api/student/wallet")
        .reply(200, walletAnswer(600, "SRV", Json::array({transaction("credit", 5, "Old person's row")})));
    // Going back to 10 is a change of record again, so this causes the third read. It also brings
    // back the ledger row that the next step expects to keep.
    context.user = user("instructor", "5", "t5", 10, "A");
    page->setContext(context);
    QTRY_COMPARE(walletReads(), 3);
    QTRY_COMPARE(page->state().balance, 600.0);

    // A new token: read again for it; what is shown stays until the answer.
    m_fx.server->on("GET", "/api/student/wallet").reply(200, walletAnswer(650, "SRV", Json::array())).delay(200);
    context.user = user("instructor", "5", "t5b", 10, "A");
    page->setContext(context);
    QCOMPARE(page->state().balance, 600.0);
    QCOMPARE(page->state().transactions->size(), std::size_t(1));
    QTRY_COMPARE(walletReads(), 4);
    // The id is the same, but the read must already go out with the new token.
    QCOMPARE(
        m_fx.server->requestsTo("GET", "/api/student/wallet").last().header("Authorization"), QByteArray("Bearer t5b"));
    QTRY_COMPARE(page->state().balance, 650.0);

    // Another person: their own record at once, never the previous ledger; an open dialog closes.
    QPointer<WalletPayoutDialog> dialog = openPayout();
    QVERIFY(dialog);
    // A failing answer, so whatever the page shows for the new person can come only from their own
    // record.
    m_fx.server->on("GET", "/api/student/wallet").reply(503, Json{{"message", "Down."}});
    context.user = user("student", "8", "t8", 40, "KARIM");
    page->setContext(context);
    // Checked with no wait: the old balance, code and rows must be gone by the time setContext()
    // returns.
    QCOMPARE(page->state().balance, 40.0);
    QCOMPARE(page->state().referralCode, QString("KARIM"));
    QVERIFY(page->state().transactions->empty());
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(walletReads(), 5);
    QTRY_COMPARE(page->state().errorMessage(), std::optional<QString>("Down."));
    // For the new person a failed read keeps the 40 from their record and does not fall back to
    // the 650 shown before.
    QCOMPARE(page->state().balance, 40.0);
    QVERIFY(!page->findChild<QWidget *>("wallet_request_payout_btn")->isVisible());
}

ORVANA_TEST(TestWalletView)
#include "tst_wallet_view.moc"
