// End to end: the wallet and the account page against the real demo academy process: an
// instructor asks for a payout and finds it in the ledger; a student changes the password and
// signs in with the new one.

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "data/services/api_errors.h"
#include "data/services/api_service_session.h"
#include "presentation/views/profile/account_view.h"
#include "presentation/views/wallet/wallet_payout_dialog.h"
#include "presentation/views/wallet/wallet_view.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::DemoAcademy;

namespace {

std::shared_ptr<const UserModel> signedIn(DemoAcademy &academy, const QString &role)
{
    const DemoAcademy::Session session = academy.signIn(role);
    if (session.token.isEmpty())
        return nullptr;
    return std::make_shared<const UserModel>(UserModel::fromJson(session.user).copyWith(session.token));
}

void click(QWidget *root, const char *key)
{
    auto *button = root->findChild<QAbstractButton *>(key);
    QVERIFY2(button && button->isVisible(), key);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestWalletAccountEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void instructorRequestsAPayoutAndSeesItInTheLedger();
    void studentChangesThePasswordAndSignsInWithIt();

private:
    DemoAcademy m_academy;
    std::unique_ptr<QWidget> m_page;
};

void TestWalletAccountEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestWalletAccountEndToEnd::init()
{
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
}

void TestWalletAccountEndToEnd::cleanup()
{
    m_page.reset();
    testsupport::resetClientState();
}

void TestWalletAccountEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestWalletAccountEndToEnd::instructorRequestsAPayoutAndSeesItInTheLedger()
{
    const auto instructor = signedIn(m_academy, "instructor");
    QVERIFY(instructor);
    PageContext context;
    context.user = instructor;
    auto *page = new WalletView(context);
    m_page.reset(page);
    page->resize(1000, 1400);
    page->show();
    QTRY_VERIFY_WITH_TIMEOUT(page->state().wallet.isReady(), 30000);
    QCOMPARE(page->state().balance, 1240.5);
    QCOMPARE(page->state().referralCode, QString("OMAR05"));
    QCOMPARE(page->findChild<QLabel *>("wallet_balance_text")->text(), QString("$1240.50 USD"));

    click(page, "wallet_request_payout_btn");
    QPointer<WalletPayoutDialog> dialog = page->findChild<WalletPayoutDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLineEdit *>("payout_amount_field")->text(), QString("1200"));
    dialog->findChild<QLineEdit *>("payout_amount_field")->setText("300");
    dialog->findChild<QComboBox *>("payout_method_dropdown")->setCurrentIndex(1);
    dialog->findChild<QLineEdit *>("payout_details_field")->setText("omar.payouts@orvana.test");
    click(dialog, "payout_submit_btn");
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(
        testsupport::shownNotice(page), QString("Payout request submitted for admin approval."), 30000);
    QVERIFY(page->state().wallet.isReady());

    // The new request heads the ledger as an outflow; the balance waits for the accountant.
    const WalletLedgerRow &first = page->state().transactions->front();
    QVERIFY2(first.title.startsWith("Payout request #"), qPrintable(first.title));
    QVERIFY(first.title.contains("PayPal"));
    QCOMPARE(first.isInflow, false);
    QCOMPARE(first.amount, -300.0);
    QCOMPARE(page->findChild<QLabel *>("wallet_ledger_row_0_amount")->text(), QString("-$300.00"));
    QCOMPARE(page->state().balance, 1240.5);
    click(page, "wallet_filter_outflow_pill");
    QCOMPARE(page->filteredTransactions().front().id, first.id);
}

void TestWalletAccountEndToEnd::studentChangesThePasswordAndSignsInWithIt()
{
    const auto student = signedIn(m_academy, "second student");
    QVERIFY(student);
    const QString email = DemoAcademy::email("second student");
    const QString oldPassword = DemoAcademy::password("second student");
    PageContext context;
    context.user = student;
    auto *page = new AccountView(context);
    m_page.reset(page);
    page->show();
    page->findChild<QLineEdit *>("change_pw_current_field")->setText(oldPassword);
    page->findChild<QLineEdit *>("change_pw_new_field")->setText("a fresh passphrase");
    page->findChild<QLineEdit *>("change_pw_confirm_field")->setText("a fresh passphrase");
    click(page, "change_pw_submit_btn");
    QTRY_VERIFY_WITH_TIMEOUT(!page->state().changingPassword.isRunning(), 30000);
    QCOMPARE(testsupport::shownNotice(page, "account_password_success_notice"),
        QString("Password updated. Your other sessions were signed out."));
    QCOMPARE(page->findChild<QLineEdit *>("change_pw_new_field")->text(), QString());

    ApiService client;
    const auto refused = testsupport::awaitError(client.login({.email = email, .password = oldPassword}));
    QVERIFY(refused);
    QVERIFY2(testsupport::errorText(refused).contains("Invalid email or password."),
        qPrintable(testsupport::errorText(refused)));
    const UserModel user = await(client.login({.email = email, .password = "a fresh passphrase"}));
    QCOMPARE(user.email(), email);
    QVERIFY(!user.token().isEmpty());
}

ORVANA_TEST(TestWalletAccountEndToEnd)
#include "tst_wallet_account_e2e.moc"
