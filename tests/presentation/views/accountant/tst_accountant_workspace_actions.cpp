// The accountant's tabs 2 to 4 against the fake academy server: the tax save and its guard, the
// coupon manager, the wallet adjustment dialog and the change log's filters; and the auditor's
// certificates search and decision log filters.

#include "core/localization/app_localizations.h"
#include "presentation/views/accountant/accountant_workspace_view.h"
#include "presentation/views/auditor/auditor_workspace_view.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using testsupport::AcademyScenario;
using testsupport::ApiTestFixture;
using testsupport::FakeAcademyServer;

namespace {

// The reads that one load of the accountant's page sends; the change log test expects one request
// to each path per reload.
const QStringList sixReads{"/api/accountant/summary", "/api/accountant/ledger", "/api/accountant/payouts",
    "/api/accountant/wallets", "/api/accountant/coupons", "/api/accountant/activity-logs"};

// A visible widget with that key in any window (the dialog is a window of its own).
template <typename T = QWidget>
T *shown(const QString &name)
{
    // Several widgets may carry the same key while just one is on screen, so hidden ones are
    // passed over. A widget counts as visible when its parents are too. With two visible matches
    // the first one found wins, so a key should be unique on screen.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (T *candidate : window->findChildren<T *>(name)) {
            if (candidate->isVisible())
                return candidate;
        }
        // findChildren does not return the window itself, so a window that carries the key is
        // checked separately.
        if (auto *self = qobject_cast<T *>(window); self && window->objectName() == name && window->isVisible())
            return self;
    }
    // Null means nothing visible has that key; the tests use this both to wait for a widget and to
    // check that one is gone.
    return nullptr;
}

// The text of a button, label or line edit, tried in that order, without the direction isolates,
// so that tests can compare it with plain words.
QString text(const QString &name)
{
    // A missing widget gives this placeholder instead of an empty text, so a comparison with an
    // empty field fails and the message names the key.
    QString shownText = QStringLiteral("<no %1>").arg(name);
    if (auto *button = shown<QAbstractButton>(name))
        shownText = button->text();
    else if (auto *label = shown<QLabel>(name))
        shownText = label->text();
    else if (auto *field = shown<QLineEdit>(name))
        shownText = field->text();
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069)})
        shownText.remove(mark);
    return shownText;
}

void click(const QString &name)
{
    auto *button = shown<QAbstractButton>(name);
    // On failure this leaves the helper, not the test that called it; the failure is recorded and
    // the caller goes on.
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Works through key events, as a user would, so the page gets the field's edit signals. Setting
// the text from code would not send textEdited.
void typeInto(const QString &name, const QString &typed)
{
    auto *field = shown<QLineEdit>(name);
    QVERIFY2(field, qPrintable(name));
    field->setFocus();
    // The old text is selected and deleted first, because the keys would otherwise be added to
    // what the field already holds. Spaces in the typed text are kept, which the trimming checks
    // rely on.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, typed);
}

} // namespace

// Runs the real pages against a fake server. The pattern is to set the answers, open a tab, wait
// for the load, clear the recorded requests, act, and then compare the notice, the fields and the
// requests sent.
class TestAccountantWorkspaceActions : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test, and for a test with data around each
    // row, so no page or server answer is carried over.
    void init();
    void cleanup();

    void taxSaveHydratesThenNotifiesThenReloads();
    void taxSaveWaitsForASuccessfulLoad();
    void anInvalidRateSendsNothing();
    void typingChangesTheBreakdownAndTheTaxFigure();
    void couponCreationRunsOnce();
    void aFailedCouponDeletionSaysSo();
    void aDismissedAdjustmentSendsNothing_data();
    void aDismissedAdjustmentSendsNothing();
    void aDebitSendsThePositiveAmount();
    void changeLogChipsReloadAllSix();
    void auditorLogAndCertificatesSearch();

private:
    AccountantWorkspaceView *open(int tab);
    // The count covers what the server has recorded since its list was last cleared, so a test
    // clears it before the step it wants to measure.
    int requestsTo(const char *method, const QString &path) const
    {
        return int(m_fx.server->requestsTo(method, path).size());
    }

    ApiTestFixture m_fx;
    PageContext m_context;
    // Owns the page under test. The raw pointers the tests hold are valid until this is reset in
    // cleanup.
    std::unique_ptr<QWidget> m_page;
};

void TestAccountantWorkspaceActions::init()
{
    m_fx.start();
    AcademyScenario academy(*m_fx.server);
    // A fresh context, since the tests change its tab and user and would otherwise pass them on.
    m_context = PageContext{};
    m_context.user = academy.signedInAs("accountant");
    FakeAcademyServer &server = *m_fx.server;
    // Default answers for the six reads, enough for a load to succeed. A test that needs another
    // answer sets the same method and path again.
    server.on("GET", "/api/accountant/summary")
        .reply(200, Json{{"summary", Json::object()},
                        {"tax_config", {{"tax_enabled", true}, {"tax_name", "VAT"}, {"tax_rate_percent", 16}, {"tax_mode", "inclusive"}}}});
    server.on("GET", "/api/accountant/ledger").reply(200, Json{{"entries", Json::array()}});
    server.on("GET", "/api/accountant/payouts").reply(200, Json{{"data", Json::array()}});
    // The second wallet has no id on purpose: its adjust button has to be disabled.
    server.on("GET", "/api/accountant/wallets")
        .reply(200, Json{{"wallets", Json::array({Json{{"user_id", 8}, {"name", "Karim Saleh"}, {"email", "k@x.test"}, {"balance", 40.0}},
                                          Json{{"name", "No id"}}})}});
    // The coupon the list shows as "VQ20 • 20% (1/50)"; its id 3 is part of the widget keys and of
    // the deletion path.
    server.on("GET", "/api/accountant/coupons")
        .reply(200, Json{{"data", Json::array({Json{{"id", 3}, {"code", "VQ20"}, {"value", 20}, {"usage_count", 1}, {"usage_limit", 50}}})}});
    server.on("GET", "/api/accountant/activity-logs").reply(200, Json{{"logs", Json::array()}});
    // Drops what has been recorded during the set-up, so the counts start with the page's own
    // requests.
    server.clearRequests();
}

void TestAccountantWorkspaceActions::cleanup()
{
    // Dialogs are windows of their own and have to be removed as well, or shown() could find them
    // in the next test.
    testsupport::deleteTopLevelWidgets<QDialog>();
    m_page.reset();
    // The wait comes after the page is gone, so it starts no more requests, and before the server
    // stops, so those under way can still be answered.
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.stop();
}

AccountantWorkspaceView *TestAccountantWorkspaceActions::open(int tab)
{
    // The tab has to be set before the page is built, because the page takes the context in its
    // constructor.
    m_context.tab = tab;
    auto *page = new AccountantWorkspaceView(m_context);
    m_page.reset(page);
    // A fixed size keeps the layout the same from run to run, and the page has to be shown because
    // shown() ignores hidden widgets.
    page->resize(1100, 900);
    page->show();
    return page;
}

void TestAccountantWorkspaceActions::taxSaveHydratesThenNotifiesThenReloads()
{
    // The delay leaves time to see the button in its saving state before the answer arrives.
    m_fx.server->on("PUT", "/api/accountant/tax-settings")
        .reply(200, Json{{"message", "Tax settings saved."},
                        {"tax_config", {{"tax_enabled", true}, {"tax_name", "GST"}, {"tax_rate_percent", 16}, {"tax_mode", "exclusive"},
                                           {"company_legal_name", "Stored LLC"}}}})
        .delay(300);
    // The reload after the save is slow: the form shows the answer's configuration before it.
    auto *page = open(2);
    // The first load has to end before anything is typed: saving is blocked until then, and a late
    // answer could fill the form again.
    QTRY_VERIFY(page->state().financeTaken);
    QVERIFY(testsupport::waitForRequestsToEnd());
    // Set after the first load, so just the reload gets this slow answer. It holds the same
    // configuration as the save's answer; the time at which the form changes tells the two apart.
    m_fx.server->on("GET", "/api/accountant/summary")
        .reply(200, Json{{"summary", Json::object()}, {"tax_config", {{"tax_enabled", true}, {"tax_name", "GST"}, {"tax_rate_percent", 16},
                                                                        {"tax_mode", "exclusive"}, {"company_legal_name", "Stored LLC"}}}})
        .delay(400);
    m_fx.server->clearRequests();
    // The spaces around the rate and the name check trimming: the body below has 16.0 and "GST".
    typeInto("accountant_tax_rate_field", " 16 ");
    typeInto("accountant_tax_name_field", " GST ");
    auto *mode = shown<QComboBox>("accountant_tax_mode_dropdown");
    mode->setFocus();
    // One step down moves the mode from inclusive to exclusive.
    QTest::keyClick(mode, Qt::Key_Down);
    QCOMPARE(page->state().taxForm.exclusive, true);
    click("accountant_save_tax_btn");
    QCOMPARE(text("accountant_save_tax_btn"), QString("Saving..."));
    QVERIFY(!shown<QAbstractButton>("accountant_save_tax_btn")->isEnabled());
    // The reload's request has reached the server, so the save has been answered, while the
    // reload's own answer is still held back for 400 ms. The next four checks have to run within
    // that time.
    QTRY_COMPARE(requestsTo("GET", "/api/accountant/summary"), 1);
    QCOMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Tax settings saved."));
    QCOMPARE(page->state().taxForm.legalName, QString("Stored LLC")); // filled from the answer
    QCOMPARE(text("accountant_tax_name_field"), QString("GST"));
    QVERIFY(page->state().isSavingTax()); // until the reload ended
    QTRY_VERIFY(!page->state().isSavingTax());
    const auto sent = m_fx.server->requestsTo("PUT", "/api/accountant/tax-settings");
    QCOMPARE(sent.size(), qsizetype(1));
    // The keys are compared in order, since the body below is compared as text.
    QCOMPARE(sent.front().jsonKeys(), (QStringList{"tax_enabled", "tax_name", "tax_rate_percent", "tax_mode",
                                          "tax_registration_number", "company_legal_name"}));
    // The rate goes out as a real number, 16.0. The loaded configuration had no registration
    // number or legal name, so the form sends an empty text and its default name.
    QCOMPARE(QString::fromUtf8(sent.front().body),
        QString(R"({"tax_enabled":true,"tax_name":"GST","tax_rate_percent":16.0,"tax_mode":"exclusive",)"
                R"("tax_registration_number":"","company_legal_name":"RO Roded"})"));
}

void TestAccountantWorkspaceActions::taxSaveWaitsForASuccessfulLoad()
{
    // One failed read of the six is enough to leave financeTaken false, even though the summary
    // with the tax settings was answered.
    m_fx.server->on("GET", "/api/accountant/wallets").reply(500, Json{{"message", "Wallets are offline."}});
    auto *page = open(2);
    QTRY_VERIFY(!page->state().isLoading());
    QVERIFY(!page->state().financeTaken);
    // The built-in defaults are in the form: one press would write them over the stored settings.
    QCOMPARE(text("accountant_tax_rate_field"), QString("16.00"));
    QVERIFY(!shown<QAbstractButton>("accountant_save_tax_btn")->isEnabled());
    // A later load that succeeds in full unlocks the save; the page does not have to be opened
    // again.
    m_fx.server->on("GET", "/api/accountant/wallets").reply(200, Json{{"wallets", Json::array()}});
    click("accountant_refresh_btn");
    QTRY_VERIFY(page->state().financeTaken);
    QVERIFY(shown<QAbstractButton>("accountant_save_tax_btn")->isEnabled());
}

void TestAccountantWorkspaceActions::anInvalidRateSendsNothing()
{
    auto *page = open(2);
    QTRY_VERIFY(page->state().financeTaken);
    for (const char *rate : {"60", "abc", "nan"}) {
        typeInto("accountant_tax_rate_field", rate);
        click("accountant_save_tax_btn");
        QCOMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Enter a valid tax percentage between 0 and 50."));
        QCOMPARE(text("accountant_tax_rate_field"), QString(rate)); // kept as typed
    }
    // Waiting first makes the count below final: a save that had been sent would have arrived by
    // now.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(requestsTo("PUT", "/api/accountant/tax-settings"), 0);
}

void TestAccountantWorkspaceActions::typingChangesTheBreakdownAndTheTaxFigure()
{
    auto *page = open(2);
    QTRY_VERIFY(page->state().financeTaken);
    // The tax is inside the price of 100: 100 / 1.16 is 86.21 and the remaining 13.79 is the VAT.
    QCOMPARE(text("accountant_tax_preview_text"), QString("Subtotal: $86.21  •  VAT (16.00%): $13.79  •  Total Charged: $100.00"));
    typeInto("accountant_tax_rate_field", "5");
    // The breakdown follows the typing without a save: 100 / 1.05 is 95.24, which leaves 4.76. The
    // preview writes the rate with two decimals, while the form keeps "5" as typed.
    QCOMPARE(text("accountant_tax_preview_text"), QString("Subtotal: $95.24  •  VAT (5.00%): $4.76  •  Total Charged: $100.00"));
    QCOMPARE(page->state().taxForm.rate, QString("5")); // the tax figure's footnote reads it unsaved
    auto *taxSwitch = shown<QAbstractButton>("accountant_tax_enabled_switch");
    taxSwitch->setFocus();
    QTest::keyClick(taxSwitch, Qt::Key_Space);
    QVERIFY(!page->state().taxForm.enabled);
    // With the switch off the rate counts as 0, so the subtotal equals the total, although the
    // field still holds 5.
    QCOMPARE(text("accountant_tax_preview_text"), QString("Subtotal: $100.00  •  VAT (0.00%): $0.00  •  Total Charged: $100.00"));
}

void TestAccountantWorkspaceActions::couponCreationRunsOnce()
{
    // The delay keeps the first creation running while the second press is made.
    m_fx.server->on("POST", "/api/accountant/coupons").reply(201, Json{{"success", true}}).delay(300);
    auto *page = open(3);
    QTRY_VERIFY(page->state().financeTaken);
    QCOMPARE(text("accountant_coupon_text_3"), QString("VQ20 • 20% (1/50)"));
    QCOMPARE(text("accountant_coupon_percent_field"), QString("15"));
    m_fx.server->clearRequests();
    typeInto("accountant_coupon_code_field", "  SAVE15 ");
    click("accountant_create_coupon_btn");
    QVERIFY(!shown<QAbstractButton>("accountant_create_coupon_btn")->isEnabled());
    // Return in the code field creates a coupon too, so disabling the button alone would not stop
    // a second request; the running creation has to refuse it.
    QTest::keyClick(shown<QLineEdit>("accountant_coupon_code_field"), Qt::Key_Return); // a second press
    QTRY_VERIFY(!page->state().couponCreation.isRunning());
    QCOMPARE(requestsTo("POST", "/api/accountant/coupons"), 1);
    // The code is sent without its spaces, the percent is the field's initial 15, and max_uses is
    // 100.
    QCOMPARE(QString::fromUtf8(m_fx.server->requestsTo("POST", "/api/accountant/coupons").front().body),
        QString(R"({"code":"SAVE15","discount_percent":15,"max_uses":100})"));
    QCOMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Promo coupon SAVE15 created."));
    // After a success the code field is emptied and the percent goes back to 15, ready for the
    // next coupon.
    QCOMPARE(text("accountant_coupon_code_field"), QString());
    QCOMPARE(text("accountant_coupon_percent_field"), QString("15"));
    QCOMPARE(requestsTo("GET", "/api/accountant/coupons"), 1); // reloaded

    // A refused check sends nothing.
    typeInto("accountant_coupon_percent_field", "101");
    typeInto("accountant_coupon_code_field", "BIG");
    click("accountant_create_coupon_btn");
    QCOMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Enter a coupon code and discount between 1% and 100%."));
    // Still the one request from the first creation.
    QCOMPARE(requestsTo("POST", "/api/accountant/coupons"), 1);
}

void TestAccountantWorkspaceActions::aFailedCouponDeletionSaysSo()
{
    m_fx.server->on("DELETE", "/api/accountant/coupons/3").reply(409, Json{{"message", "The coupon is in use."}});
    auto *page = open(3);
    QTRY_VERIFY(shown("accountant_coupon_delete_3"));
    // The first load has to be over before the list is cleared, or its own coupon request could be
    // counted as a reload.
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.server->clearRequests();
    click("accountant_coupon_delete_3");
    // The notice shows the server's message as sent.
    QTRY_COMPARE(testsupport::shownNotice(page, "staff_notice"), QString("The coupon is in use."));
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(requestsTo("GET", "/api/accountant/coupons"), 0); // nothing reloads

    m_fx.server->on("DELETE", "/api/accountant/coupons/3").reply(200, Json{{"success", true}});
    // The list answer changes together with the deletion answer: the row goes away because the
    // page reads the coupons again and gets an empty list.
    m_fx.server->on("GET", "/api/accountant/coupons").reply(200, Json{{"data", Json::array()}});
    click("accountant_coupon_delete_3");
    QTRY_VERIFY(shown("accountant_coupons_empty"));
    QCOMPARE(text("accountant_coupons_empty"), QString("No active promo coupons."));
}

// Three ways to close the dialog without applying; each runs as its own row with a new page.
void TestAccountantWorkspaceActions::aDismissedAdjustmentSendsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("a click outside") << "outside";
}

void TestAccountantWorkspaceActions::aDismissedAdjustmentSendsNothing()
{
    QFETCH(QString, how);
    auto *page = open(3);
    QTRY_VERIFY(shown("accountant_wallet_adjust_8"));
    // The wallet without an id is keyed with 0. Its button is there but disabled, because an
    // adjustment needs the id in its path.
    QVERIFY(!shown<QAbstractButton>("accountant_wallet_adjust_0")->isEnabled()); // no usable id
    QVERIFY(testsupport::waitForRequestsToEnd());
    click("accountant_wallet_adjust_8");
    QVERIFY(shown("accountant_wallet_adjust_dialog"));
    // Both fields get values that would be accepted, so nothing but the dismissal can keep the
    // request from being sent.
    typeInto("accountant_adjust_amount_field", "25");
    typeInto("accountant_adjust_reason_field", "Promotional credit");
    // Escape is sent to the reason field, which has to pass it on to the dialog. The outside click
    // lands on the dialog's own corner, 4 pixels in, since the dialog reaches beyond its visible
    // panel.
    if (how == "cancel")
        click("accountant_adjust_cancel_btn");
    else if (how == "escape")
        QTest::keyClick(shown<QLineEdit>("accountant_adjust_reason_field"), Qt::Key_Escape);
    else
        QTest::mouseClick(shown("accountant_wallet_adjust_dialog"), Qt::LeftButton, {}, QPoint(4, 4)); // beside the panel
    QTRY_VERIFY(!shown("accountant_wallet_adjust_dialog"));
    // An adjustment sent while closing would have arrived by the end of this wait, so the zero
    // below is final.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(requestsTo("POST", "/api/accountant/wallets/8/adjust"), 0);

    // Opened again: credit, empty fields, no error.
    click("accountant_wallet_adjust_8");
    // Index 0 is credit. The fields have to be empty again, so that a dismissed amount cannot be
    // applied later by mistake.
    QCOMPARE(shown<QComboBox>("accountant_adjust_type_dropdown")->currentIndex(), 0);
    QCOMPARE(text("accountant_adjust_amount_field"), QString());
    QVERIFY(!shown("accountant_adjust_error"));
}

void TestAccountantWorkspaceActions::aDebitSendsThePositiveAmount()
{
    m_fx.server->on("POST", "/api/accountant/wallets/8/adjust").reply(200, Json{{"message", "Wallet adjusted."}});
    auto *page = open(3);
    QTRY_VERIFY(shown("accountant_wallet_adjust_8"));
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.server->clearRequests();
    click("accountant_wallet_adjust_8");
    auto *type = shown<QComboBox>("accountant_adjust_type_dropdown");
    type->setFocus();
    // One step down from credit selects debit.
    QTest::keyClick(type, Qt::Key_Down);
    typeInto("accountant_adjust_amount_field", "50");
    // The amount is valid, so the refusal is about the reason: "ab " has three characters as typed
    // but two without its space.
    typeInto("accountant_adjust_reason_field", "ab ");
    click("accountant_adjust_apply_btn");
    QCOMPARE(text("accountant_adjust_error"), QString("Enter a positive amount and audit reason.")); // stays open
    // The dialog kept the type and the amount after the refusal, so correcting the reason is
    // enough to apply.
    typeInto("accountant_adjust_reason_field", "Invoice refund");
    click("accountant_adjust_apply_btn");
    QTRY_VERIFY(!shown("accountant_wallet_adjust_dialog"));
    QTRY_COMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Wallet adjusted."));
    QVERIFY(testsupport::waitForRequestsToEnd());
    const auto sent = m_fx.server->requestsTo("POST", "/api/accountant/wallets/8/adjust");
    QCOMPARE(sent.size(), qsizetype(1));
    // The direction is carried by the type alone; the amount of a debit stays positive and goes
    // out as 50.0.
    QCOMPARE(QString::fromUtf8(sent.front().body), QString(R"({"type":"debit","amount":50.0,"reason":"Invoice refund"})"));
    QCOMPARE(requestsTo("GET", "/api/accountant/wallets"), 1); // reloaded
}

void TestAccountantWorkspaceActions::changeLogChipsReloadAllSix()
{
    auto *page = open(4);
    QTRY_VERIFY(!page->state().isLoading());
    // The empty log is on screen first, so the row that appears later can come from nothing but
    // the new answer.
    QTRY_VERIFY(shown("accountant_log_empty"));
    QVERIFY(testsupport::waitForRequestsToEnd());
    // "all" and an empty search: no query at all.
    QVERIFY(m_fx.server->requestsTo("GET", "/api/accountant/activity-logs").front().query.isEmpty());
    // Entries show in their colours once the page moves to the log from another tab.
    m_fx.server->on("GET", "/api/accountant/activity-logs")
        .reply(200, Json{{"logs", Json::array({Json{{"action", "tax_settings_updated"}, {"actor_name", "Yousef"}, {"summary", "Set VAT."}}})}});
    // Copies of the context with another tab; setContext moves the open page instead of building a
    // new one.
    PageContext taxes = m_context;
    taxes.tab = 2;
    page->setContext(taxes);
    click("accountant_refresh_btn");
    // The entry arrives while the taxes tab is showing, so the log's widgets are not what is
    // waited for; the page's state is.
    QTRY_VERIFY(!page->state().isLoading() && page->state().finance.value().changeLog.size() == 1);
    PageContext log = m_context;
    log.tab = 4;
    page->setContext(log);
    QTRY_VERIFY(shown("accountant_log_row_action"));
    // The action's underscores become spaces and the text is put in capitals.
    QCOMPARE(text("accountant_log_row_action"), QString("TAX SETTINGS UPDATED"));
    // The colour is read from a property, so the check does not depend on how the row is painted.
    QCOMPARE(shown("accountant_log_row_action")->property("accent").toString(), QString("#ffc107"));
    // The entry has no role, so the line says STAFF.
    QCOMPARE(text("accountant_log_row_actor"), QString("Yousef (STAFF)"));
    // The same chip is pressed twice on purpose: the second press loads again with the same filter
    // instead of switching it off. "all" then removes the filter.
    for (const char *chip : {"wallet_debited", "wallet_debited", "all"}) {
        m_fx.server->clearRequests();
        click(QStringLiteral("accountant_log_chip_") + chip);
        QVERIFY(testsupport::waitForRequestsToEnd());
        for (const QString &path : sixReads)
            QCOMPARE(requestsTo("GET", path), 1);
        const auto logs = m_fx.server->requestsTo("GET", "/api/accountant/activity-logs").front();
        // queryItemValue gives an empty text for a missing key, which is what "all" expects.
        QCOMPARE(logs.query.queryItemValue("action"), QString(chip) == "all" ? QString() : QString(chip));
    }
    m_fx.server->clearRequests();
    // The search is sent by Return and without its surrounding spaces.
    typeInto("accountant_log_search_field", " coupon ");
    QTest::keyClick(shown<QLineEdit>("accountant_log_search_field"), Qt::Key_Return);
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/accountant/activity-logs").front().query.queryItemValue("search"), QString("coupon"));
    // The total closes the gap the path counts leave: six requests and no others.
    QCOMPARE(int(m_fx.server->requests().size()), 6);
}

void TestAccountantWorkspaceActions::auditorLogAndCertificatesSearch()
{
    FakeAcademyServer &server = *m_fx.server;
    server.on("GET", "/api/auditor/courses").reply(200, Json{{"courses", Json::array()}});
    server.on("GET", "/api/auditor/activity-logs")
        .reply(200, Json{{"logs", Json::array({Json{{"action", "course_approved"}, {"actor_name", "Huda"}, {"actor_role", "Auditor"},
                                          {"created_at", "Dec 17, 2026"}, {"summary", "Approved \"DIY Robotics\"."}}})}});
    server.on("GET", "/api/auditor/certificates")
        .reply(200, Json{{"certificates", Json::array({Json{{"student_name", "Layla"}, {"certificate_code", "VQ-1"}, {"is_public", true}}})}});
    m_context.tab = 2;
    // Signs in again as auditor, replacing the accountant that init put into the context.
    m_context.user = AcademyScenario(server).signedInAs("auditor");
    // Built by hand because open() makes the accountant's page; m_page owns this one in the same
    // way, so cleanup is unchanged.
    auto *page = new AuditorWorkspaceView(m_context);
    m_page.reset(page);
    page->resize(1100, 900);
    page->show();
    QTRY_VERIFY(shown("auditor_log_row_action"));
    QVERIFY(testsupport::waitForRequestsToEnd());
    // With no chip pressed and no search, the request has no query.
    QVERIFY(server.requestsTo("GET", "/api/auditor/activity-logs").front().query.isEmpty());
    // The role is shown in capitals, "Auditor" as AUDITOR.
    QCOMPARE(text("auditor_log_row_actor"), QString("Huda (AUDITOR)"));
    QCOMPARE(text("auditor_log_row_action"), QString("COURSE APPROVED"));
    server.clearRequests();
    click("auditor_log_chip_course_declined");
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(server.requestsTo("GET", "/api/auditor/activity-logs").front().query.queryItemValue("action"), QString("course_declined"));
    // Unlike the accountant's page, where a chip reloads the six reads, a chip here asks for the
    // log and nothing else.
    QCOMPARE(int(server.requests().size()), 1); // the log alone

    PageContext certificates = m_context;
    certificates.tab = 1;
    page->setContext(certificates);
    QTRY_VERIFY(shown("auditor_certificate_status_0"));
    QCOMPARE(text("auditor_certificate_status_0"), QString("VERIFIED"));
    // The certificate has neither a score nor a date: the score reads as 100% and the date stays
    // empty after its label.
    QCOMPARE(text("auditor_certificate_details_0"), QString("Code: VQ-1  •  Score: 100%  •  Issued: "));
    QVERIFY(testsupport::waitForRequestsToEnd());
    // An empty search leaves q out of the query instead of sending it empty. back() takes the
    // latest request, whether or not the page had asked before.
    QVERIFY(!server.requestsTo("GET", "/api/auditor/certificates").back().query.hasQueryItem("q"));
    // The answer changes to an empty list, so the empty text on screen shows that the filtered
    // request has been answered before its query is read.
    server.on("GET", "/api/auditor/certificates").reply(200, Json{{"certificates", Json::array()}});
    typeInto("auditor_certificate_search_field", " VQ-9 ");
    click("auditor_certificate_filter_btn");
    QTRY_VERIFY(shown("auditor_certificates_empty"));
    QCOMPARE(text("auditor_certificates_empty"), QString("No issued certificates found."));
    // The code is sent without the spaces it was typed with.
    QCOMPARE(server.requestsTo("GET", "/api/auditor/certificates").back().query.queryItemValue("q"), QString("VQ-9"));
}

ORVANA_TEST(TestAccountantWorkspaceActions)
#include "tst_accountant_workspace_actions.moc"
