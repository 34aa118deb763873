// The studio's earnings and the instructor's payout request against the fake academy server: the
// payout button and the dialog's start values by the balance, the amount and details rules, the
// request's body, success with and without the server's message (after the studio's reload), a
// refusal kept in the dialog, a dialog closed while its request runs, and the revenue ledger and
// payout history with their placeholders and empty texts.

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "presentation/views/studio/creator_studio_view.h"
#include "presentation/views/studio/studio_payout_dialog.h"
#include "presentation/widgets/fit_text_label.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/tag_label.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using testsupport::AcademyScenario;

namespace {

// Drives the studio page as a user would, with mouse and keyboard, and compares what it shows and
// holds with what the fake server received. Each test first stubs the server's answers, then opens
// the page, which loads its figures, and usually goes on to the payout dialog through
// openDialog(). The page holds the state of the payout request, so a request outlives the dialog
// that sent it. Delayed answers keep the loading and sending states open long enough to be
// checked. The number of reads of the stats endpoint tells whether the studio reloaded: 1 after
// opening, 2 after a successful payout.
constexpr int earningsTab = 2;

// Builds the stats answer. The balance goes out as net_earnings, which the page reads back as its
// wallet balance; gross_sales is fixed at 188 and does not follow from the courses passed in.
Json earningsData(double balance, Json payouts = Json::array(), Json courses = Json::array())
{
    return Json{{"courses", std::move(courses)}, {"net_earnings", balance}, {"payout_requests", std::move(payouts)},
        {"gross_sales", 188.0}, {"students_count", 3}};
}

QAbstractButton *button(QWidget *root, const QString &key)
{
    return root->findChild<QAbstractButton *>(key);
}

// A missing label gives a marker text with its key instead of a null pointer, so a failed
// comparison names the label that was not found. The text is read whether or not the label is
// visible.
QString labelText(QWidget *root, const QString &key)
{
    auto *label = root->findChild<QLabel *>(key);
    return label ? label->text() : QStringLiteral("<no %1>").arg(key);
}

QLineEdit *field(QWidget *root, const char *key)
{
    return root->findChild<QLineEdit *>(QString::fromLatin1(key));
}

// isVisible() also needs every parent up to the window to be visible, so this holds only once the
// page or dialog has been shown. A missing widget counts as not shown, so a negated check passes
// for a hidden widget and for an absent one.
bool shown(QWidget *root, const QString &key)
{
    QWidget *found = root->findChild<QWidget *>(key);
    return found && found->isVisible();
}

} // namespace

class TestStudioEarnings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void payoutButtonAndDialogStart_data();
    void payoutButtonAndDialogStart();
    void amountAndDetailsRules_data();
    void amountAndDetailsRules();
    void successReloadsThenShowsTheNotice_data();
    void successReloadsThenShowsTheNotice();
    void aRefusalStaysInTheDialog();
    void closingTheDialogWhileItsRequestRuns_data();
    void closingTheDialogWhileItsRequestRuns();
    void ledgerAndHistory();
    void placeholdersAndEmptyTexts();

private:
    CreatorStudioView *open(int tab = earningsTab, int width = 1280);
    // Returns null instead of failing, because QVERIFY can only leave a function that returns
    // void; each caller checks the result itself.
    StudioPayoutDialog *openDialog();
    // Counts the reads of the stats endpoint since the server started for this test, the first
    // load included.
    int statsReads() const { return int(m_fx.server->requestsTo("GET", "/api/instructor/stats").size()); }

    // Declared before the scenario, which is built on this fixture's server: members are destroyed
    // in reverse order, so the scenario goes first.
    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<AcademyScenario> m_academy;
    PageContext m_context;
    // Clears itself when the page is destroyed, so cleanup() can delete it even when a test opened
    // none.
    QPointer<CreatorStudioView> m_page;
};

void TestStudioEarnings::init()
{
    // The server has to be running before the scenario is built on it, and the scenario has to
    // exist before it can supply the signed-in user. The context is rebuilt so that a tab chosen
    // by the test before does not carry over.
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_context = PageContext();
    m_context.user = m_academy->signedInAs(QStringLiteral("instructor"));
    m_context.workspaceMode = QStringLiteral("instructor");
}

void TestStudioEarnings::cleanup()
{
    // Teardown runs from the user inwards: the page goes first so that it starts no further
    // requests, then the requests under way end, and only then do the scenario and its server go
    // away.
    delete m_page;
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_academy.reset();
    m_fx.stop();
    // The language is shared by the whole process, so a row that switched to Arabic would
    // otherwise change the texts expected by the tests after it.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en"))
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

CreatorStudioView *TestStudioEarnings::open(int tab, int width)
{
    // The tab is kept in the shared context, so a test can later change it there and hand the same
    // context to setContext().
    m_context.tab = tab;
    m_page = new CreatorStudioView(m_context);
    m_page->resize(width, 1000);
    // Without this, isVisible() would be false for everything in the page, and the visibility
    // checks would mean nothing.
    m_page->show();
    return m_page;
}

StudioPayoutDialog *TestStudioEarnings::openDialog()
{
    // The dialog takes its start amount from the balance, so the figures must have arrived before
    // the button is clicked.
    if (!QTest::qWaitFor([this] { return m_page->state().figures.hasLoaded(); }, 10000))
        return nullptr;
    QAbstractButton *payout = button(m_page, QStringLiteral("studio_request_payout_btn"));
    if (!payout || !payout->isVisible())
        return nullptr;
    QTest::mouseClick(payout, Qt::LeftButton);
    // The dialog is looked up among the page's children. A test that opens a second one must first
    // wait until the earlier one is destroyed, or this lookup could return the old dialog.
    auto *dialog = m_page->findChild<StudioPayoutDialog *>();
    if (!dialog || !QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 10000))
        return nullptr;
    return dialog;
}

void TestStudioEarnings::payoutButtonAndDialogStart_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("balanceLine");

    // The eligible amount is the balance rounded down to a whole hundred. 99.99 gives 0, so the
    // button names no amount, yet the field still starts at the minimum of 100.
    QTest::newRow("99.99") << 99.99 << false << "Request Payout" << "100"
                           << "Available Wallet Balance: $99.99 USD • Max Eligible: $0.00";
    QTest::newRow("100") << 100.0 << false << "Request Payout ($100.00)" << "100"
                         << "Available Wallet Balance: $100.00 USD • Max Eligible: $100.00";
    // 1250.40 holds twelve whole hundreds, so button, field and limit all say 1200 while the
    // balance keeps its cents.
    QTest::newRow("1,250.40") << 1250.40 << false << "Request Payout ($1200.00)" << "1200"
                              << "Available Wallet Balance: $1250.40 USD • Max Eligible: $1200.00";
    QTest::newRow("1,250.40, Arabic") << 1250.40 << true << "طلب سحب ($1200.00)" << "1200"
                                      << "رصيد المحفظة المتاح: $1250.40 USD • الحد الأقصى المؤهل: $1200.00";
}

void TestStudioEarnings::payoutButtonAndDialogStart()
{
    QFETCH(double, balance);
    QFETCH(bool, arabic);
    QFETCH(QString, label);
    QFETCH(QString, amount);
    QFETCH(QString, balanceLine);
    // Switched before the page is built, so its texts are Arabic from the start.
    if (arabic)
        AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    m_academy->studio(earningsData(balance));
    CreatorStudioView *page = open();
    QTRY_COMPARE(button(page, QStringLiteral("studio_request_payout_btn"))->text(), label);

    StudioPayoutDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(field(dialog, "studio_payout_amount_field")->text(), amount);
    QCOMPARE(labelText(dialog, QStringLiteral("studio_payout_balance_text")), balanceLine);
    auto *method = dialog->findChild<QComboBox *>(QStringLiteral("studio_payout_method_dropdown"));
    QCOMPARE(method->currentText(), arabic ? QStringLiteral("تحويل بنكي (IBAN)") : QStringLiteral("Bank Wire (IBAN)"));
    // The list shows a translated name, but the state keeps the English one in both languages, and
    // that is the value the request sends.
    QCOMPARE(dialog->state().method, QStringLiteral("Bank Wire (IBAN)"));
    QCOMPARE(field(dialog, "studio_payout_details_field")->text(), QString());
    QVERIFY(!shown(dialog, QStringLiteral("studio_payout_error_text")));
    QVERIFY(dialog->content()->width() <= StudioPayoutDialog::maximumWidth);

    // The button shows in the overview and the earnings, not in the courses or the policies.
    for (int tab : {0, 1, 3}) {
        m_context.tab = tab;
        page->setContext(m_context);
        // The earnings tab is missing from the loop because openDialog() has already needed a
        // visible button there. Among these three tabs only the overview, tab 0, shows it. The
        // check does not wait, so the change of tab must take effect at once.
        QCOMPARE(button(page, QStringLiteral("studio_request_payout_btn"))->isVisible(), tab == 0);
    }
}

void TestStudioEarnings::amountAndDetailsRules_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("details");
    QTest::addColumn<double>("sent"); // 0: nothing is sent
    QTest::addColumn<QString>("error");

    const QString amountError = QStringLiteral("Amount must be at least $100 and a multiple of $100.");
    const QString detailsError = QStringLiteral("Please provide payment destination details.");
    // 250 is above the minimum but not a multiple of 100, while 50 in the next row fails both
    // halves of the rule; they share one message.
    QTest::newRow("250") << 1250.4 << "250" << "IBAN" << 0.0 << amountError;
    QTest::newRow("50") << 1250.4 << "50" << "IBAN" << 0.0 << amountError;
    QTest::newRow("letters") << 1250.4 << "abc" << "IBAN" << 0.0 << amountError;
    QTest::newRow("empty") << 1250.4 << "" << "IBAN" << 0.0 << amountError;
    QTest::newRow("inf") << 1250.4 << "inf" << "IBAN" << 0.0 << amountError;
    // Both fields are wrong here, and the amount's message is the one expected, which fixes the
    // order of the two checks.
    QTest::newRow("the amount before the details") << 1250.4 << "250" << "  " << 0.0 << amountError;
    QTest::newRow("blank details") << 1250.4 << "300" << "   " << 0.0 << detailsError;
    // The spaces around the details are typed as they stand here, but the request must carry them
    // trimmed.
    QTest::newRow("300") << 1250.4 << "300" << " JO71 CBJO 0000 " << 300.0 << "";
    QTest::newRow("300 between spaces") << 1250.4 << " 300 " << "IBAN" << 300.0 << "";
    QTest::newRow("300.0") << 1250.4 << "300.0" << "IBAN" << 300.0 << "";
    // The text is read as a number rather than matched digit by digit, so 3e2 is 300 and passes
    // the multiple-of-100 rule.
    QTest::newRow("3e2") << 1250.4 << "3e2" << "IBAN" << 300.0 << "";
    // The dialog does not hold the amount against the balance: this row and the next ask for more
    // than there is, and both are sent. Refusing them is left to the server.
    QTest::newRow("100 at a balance of 99.99") << 99.99 << "100" << "IBAN" << 100.0 << "";
    QTest::newRow("10000 at a balance of 500") << 500.0 << "10000" << "IBAN" << 10000.0 << "";
}

void TestStudioEarnings::amountAndDetailsRules()
{
    QFETCH(double, balance);
    QFETCH(QString, amount);
    QFETCH(QString, details);
    QFETCH(double, sent);
    QFETCH(QString, error);
    m_academy->studio(earningsData(balance));
    m_fx.server->on("POST", "/api/instructor/payout-request").reply(201, Json{{"message", "Queued."}});
    open();
    StudioPayoutDialog *dialog = openDialog();
    QVERIFY(dialog);
    QLineEdit *amountField = field(dialog, "studio_payout_amount_field");
    // The field starts with an amount, 1200 at a balance of 1250.4, and typed keys would be added
    // to it. In the "empty" row nothing is typed, so the cleared field is what gets submitted.
    amountField->clear();
    QTest::keyClicks(amountField, amount);
    QTest::keyClicks(field(dialog, "studio_payout_details_field"), details);
    QTest::mouseClick(button(dialog, QStringLiteral("studio_payout_submit_btn")), Qt::LeftButton);

    // A refused entry is answered within the click itself, so nothing here waits. The payout state
    // not running shows that no request was started, which makes the count of 0 more than a check
    // made too early.
    if (sent == 0.0) {
        QVERIFY(shown(dialog, QStringLiteral("studio_payout_error_text")));
        QCOMPARE(labelText(dialog, QStringLiteral("studio_payout_error_text")), error);
        QVERIFY(dialog->isVisible());
        QVERIFY(!m_page->state().payout.isRunning());
        QCOMPARE(m_fx.server->requestsTo("POST", "/api/instructor/payout-request").size(), 0);
        return;
    }
    QTRY_COMPARE(m_fx.server->requestsTo("POST", "/api/instructor/payout-request").size(), 1);
    const Json body = *m_fx.server->requestsTo("POST", "/api/instructor/payout-request").front().json();
    // The amount must go out as a JSON number, although it was typed as text; on failure the whole
    // body is printed.
    QVERIFY2(body["amount"].is_number(), body.dump().c_str());
    QCOMPARE(body["amount"].get<double>(), sent);
    QCOMPARE(QString::fromStdString(body["payout_method"].get<std::string>()), QStringLiteral("Bank Wire (IBAN)"));
    QCOMPARE(QString::fromStdString(body["payment_details"].get<std::string>()), details.trimmed());
    // Exactly the three fields checked above, so an extra one added to the request fails here.
    QCOMPARE(body.size(), std::size_t(3));
}

void TestStudioEarnings::successReloadsThenShowsTheNotice_data()
{
    QTest::addColumn<Json>("answer");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("notice");
    QTest::newRow("the server's message") << Json{{"message", "Payout #9 is queued."}} << false
                                          << "Payout #9 is queued.";
    QTest::newRow("no message") << Json{{"payout", Json{{"id", 9}}}} << false
                                << "Payout request submitted for Admin approval.";
    QTest::newRow("no message, Arabic") << Json{{"payout", Json{{"id", 9}}}} << true
                                        << "تم إرسال طلب السحب للمراجعة والاعتماد من الإدارة.";
}

void TestStudioEarnings::successReloadsThenShowsTheNotice()
{
    QFETCH(Json, answer);
    QFETCH(bool, arabic);
    QFETCH(QString, notice);
    if (arabic)
        AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    m_academy->studio(earningsData(1250.4));
    // The 800 ms keep the request running while the disabled buttons and the changed label are
    // checked below.
    m_fx.server->on("POST", "/api/instructor/payout-request").reply(201, answer).delay(800);
    open();
    // The dialog is opened before the stats answer is replaced: openDialog() waits for the first
    // load, so that load still gets 1250.4 and the new answer of 50 serves the reload alone.
    QPointer<StudioPayoutDialog> dialog = openDialog();
    QVERIFY(dialog);
    // The reload after the request answers late: a notice shown before it ends would be seen.
    m_fx.server->on("GET", "/api/instructor/stats").reply(200, Json{{"data", earningsData(50.0)}}).delay(300);
    QComboBox *method = dialog->findChild<QComboBox *>(QStringLiteral("studio_payout_method_dropdown"));
    method->setFocus();
    // One step down from the start value, Bank Wire (IBAN), lands on PayPal.
    QTest::keyClick(method, Qt::Key_Down); // the list is chosen from with the keyboard
    QCOMPARE(dialog->state().method, QStringLiteral("PayPal"));
    QTest::keyClicks(field(dialog, "studio_payout_details_field"), QStringLiteral("omar@paypal.test"));
    QTest::keyClick(field(dialog, "studio_payout_details_field"), Qt::Key_Return); // Enter submits

    // While the request runs both buttons wait and the submit button says so.
    QTRY_VERIFY(m_page->state().payout.isRunning());
    QVERIFY(!button(dialog, QStringLiteral("studio_payout_cancel_btn"))->isEnabled());
    QVERIFY(!button(dialog, QStringLiteral("studio_payout_submit_btn"))->isEnabled());
    QCOMPARE(button(dialog, QStringLiteral("studio_payout_submit_btn"))->text(),
        arabic ? QStringLiteral("جارٍ الإرسال...") : QStringLiteral("Submitting..."));

    // Success: the dialog closes, the studio reloads, then the notice.
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(testsupport::shownNotice(m_page, QStringLiteral("studio_payout_notice")), notice);
    // Checked without waiting: once the notice is up the reload must be over, so there are exactly
    // two reads and the balance is already the new 50.
    QCOMPARE(statsReads(), 2);
    QVERIFY(!m_page->state().figures.isLoading());
    QCOMPARE(m_page->state().figures.value().walletBalance(), 50.0);
    const Json body = *m_fx.server->requestsTo("POST", "/api/instructor/payout-request").front().json();
    QCOMPARE(QString::fromStdString(body["payout_method"].get<std::string>()), QStringLiteral("PayPal"));
    // The start amount was left as it was: 1250.4 rounded down to 1200, taken before the reload
    // brought the balance to 50.
    QCOMPARE(body["amount"].get<double>(), 1200.0);
}

void TestStudioEarnings::aRefusalStaysInTheDialog()
{
    m_academy->studio(earningsData(1250.4));
    m_fx.server->on("POST", "/api/instructor/payout-request")
        .reply(422, Json{{"message", "The amount exceeds your available balance of $740.50."}});
    open();
    QPointer<StudioPayoutDialog> dialog = openDialog();
    QVERIFY(dialog);
    QTest::keyClicks(field(dialog, "studio_payout_details_field"), QStringLiteral("JO71 CBJO"));
    QTest::mouseClick(button(dialog, QStringLiteral("studio_payout_submit_btn")), Qt::LeftButton);
    // The refusal arrives with the server's answer, so this waits, unlike the errors the dialog
    // finds itself.
    QTRY_VERIFY(shown(dialog, QStringLiteral("studio_payout_error_text")));
    QCOMPARE(labelText(dialog, QStringLiteral("studio_payout_error_text")),
        QStringLiteral("The amount exceeds your available balance of $740.50."));
    // The fields as typed; the buttons back for another try.
    QCOMPARE(field(dialog, "studio_payout_amount_field")->text(), QStringLiteral("1200"));
    QCOMPARE(field(dialog, "studio_payout_details_field")->text(), QStringLiteral("JO71 CBJO"));
    QVERIFY(button(dialog, QStringLiteral("studio_payout_submit_btn"))->isEnabled());
    QCOMPARE(button(dialog, QStringLiteral("studio_payout_submit_btn"))->text(), QStringLiteral("Submit Payout Request"));
    // A refused request changes nothing on the server, so the studio is not read again; the one
    // read is the first load.
    QCOMPARE(statsReads(), 1);
    QCOMPARE(testsupport::shownNotice(m_page, QStringLiteral("studio_payout_notice")), QStringLiteral("<no notice>"));

    // Another try goes out again.
    m_fx.server->on("POST", "/api/instructor/payout-request").reply(201, Json{{"message", "Queued."}});
    // The fields are left untouched, so this sends the same entry, and the new answer of 201 must
    // close the dialog in spite of the earlier refusal.
    QTest::mouseClick(button(dialog, QStringLiteral("studio_payout_submit_btn")), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(testsupport::shownNotice(m_page, QStringLiteral("studio_payout_notice")), QStringLiteral("Queued."));
}

void TestStudioEarnings::closingTheDialogWhileItsRequestRuns_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("reads");
    QTest::newRow("then success: the reload and the notice") << 201 << "Queued." << 2;
    // Both rows get the same message, "Queued.", from the server. With 422 it must appear nowhere,
    // since the dialog that would have shown it is gone.
    QTest::newRow("then a refusal: nothing") << 422 << "<no notice>" << 1;
}

void TestStudioEarnings::closingTheDialogWhileItsRequestRuns()
{
    QFETCH(int, status);
    QFETCH(QString, notice);
    QFETCH(int, reads);
    m_academy->studio(earningsData(1250.4));
    // 1500 ms leave room to close the first dialog and open a second one before the answer
    // arrives.
    m_fx.server->on("POST", "/api/instructor/payout-request").reply(status, Json{{"message", "Queued."}}).delay(1500);
    open();
    QPointer<StudioPayoutDialog> dialog = openDialog();
    QVERIFY(dialog);
    QTest::keyClicks(field(dialog, "studio_payout_details_field"), QStringLiteral("JO71 CBJO"));
    QTest::mouseClick(button(dialog, QStringLiteral("studio_payout_submit_btn")), Qt::LeftButton);
    // Waits until the server has the request, so that Escape is pressed while it is truly on its
    // way.
    QTRY_COMPARE(m_fx.server->requestsTo("POST", "/api/instructor/payout-request").size(), 1);
    QTest::keyClick(dialog, Qt::Key_Escape); // closes it like Cancel, also now
    // The pointer clears when the dialog is destroyed. Only then can openDialog() find the second
    // dialog and not this one.
    QTRY_VERIFY(!dialog);

    // A dialog opened meanwhile waits for the request.
    QPointer<StudioPayoutDialog> second = openDialog();
    QVERIFY(second);
    // The second dialog has sent nothing itself; its button is disabled because the page's payout
    // state is still running.
    QVERIFY(!button(second, QStringLiteral("studio_payout_submit_btn"))->isEnabled());
    QTRY_VERIFY(!m_page->state().payout.isRunning());
    QVERIFY(button(second, QStringLiteral("studio_payout_submit_btn"))->isEnabled());
    // With 422 the refusal belongs to the first dialog's request, so the second one must not show
    // it as its own error.
    QVERIFY(!shown(second, QStringLiteral("studio_payout_error_text"))); // not its request
    QTRY_VERIFY(!m_page->state().figures.isLoading());
    // After a success the reload comes first and the notice follows, so the notice is waited for;
    // after a refusal there is none, and the count of reads stays at 1.
    QTRY_COMPARE(testsupport::shownNotice(m_page, QStringLiteral("studio_payout_notice")), notice);
    QCOMPARE(statsReads(), reads);
    // The second dialog stayed open through the answer and the reload, so the test closes it
    // itself.
    second->reject();
}

void TestStudioEarnings::ledgerAndHistory()
{
    // The second course has only an id and a price of 0, so its row has to fall back on the page's
    // own texts: "Untitled Course" and "Free".
    const Json courses = Json::array({
        Json{{"id", 1}, {"title", "Houdini"}, {"price", 49}, {"students", 3}, {"gross_sales", 147},
            {"instructor_share", 117.6}, {"has_certificate", true}},
        Json{{"id", 8}, {"price", 0}},
    });
    // The second payout brings its amount as a string, no method, an empty note and a status with
    // an underscore. Its row must still read "$500.50 USD · Wire", with no separator after the
    // date.
    const Json payouts = Json::array({
        Json{{"amount", 300}, {"payout_method", "PayPal"}, {"status", "Paid"}, {"created_at", "Nov 20, 2026"},
            {"admin_notes", "Paid in the monthly run."}},
        Json{{"amount", "500.5"}, {"status", "on_hold"}, {"created_at", "Dec 16, 2026"}, {"admin_notes", ""}},
    });
    m_academy->studio(earningsData(1250.4, payouts, courses));
    CreatorStudioView *page = open();
    // Rows are numbered by position and not by course id: the course with id 8 is row 1. Waiting
    // for the last row means that the first is there as well.
    QTRY_VERIFY(shown(page, QStringLiteral("studio_revenue_row_1")));
    // Every course, sold or not, without an Edit cell.
    QCOMPARE(labelText(page, QStringLiteral("studio_revenue_row_0_title")), QStringLiteral("Houdini"));
    QCOMPARE(labelText(page, QStringLiteral("studio_revenue_row_0_value_1")), QStringLiteral("$49.00"));
    QCOMPARE(labelText(page, QStringLiteral("studio_revenue_row_0_value_3")), QStringLiteral("$147.00"));
    QCOMPARE(labelText(page, QStringLiteral("studio_revenue_row_0_value_4")), QStringLiteral("$117.60"));
    QCOMPARE(labelText(page, QStringLiteral("studio_revenue_row_1_title")), QStringLiteral("Untitled Course"));
    QCOMPARE(labelText(page, QStringLiteral("studio_revenue_row_1_value_1")), QStringLiteral("Free"));
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("studio_revenue_row_0_edit")));

    // The history in the server's order.
    QCOMPARE(labelText(page, QStringLiteral("studio_payout_history_count")), QStringLiteral("2 Requests"));
    QCOMPARE(labelText(page, QStringLiteral("studio_payout_row_0_amount")), QStringLiteral("$300.00 USD · PayPal"));
    QCOMPARE(labelText(page, QStringLiteral("studio_payout_row_0_date")),
        QStringLiteral("Nov 20, 2026 · Paid in the monthly run."));
    auto *paid = page->findChild<TagLabel *>(QStringLiteral("studio_payout_row_0_status"));
    QCOMPARE(paid->text(), QStringLiteral("PAID"));
    // A paid request and one on hold must differ in colour; the tag's text is the server's status
    // in capitals, with the underscore kept.
    QCOMPARE(paid->look().color, AppColors::argb(0xFF10B981));
    QCOMPARE(labelText(page, QStringLiteral("studio_payout_row_1_amount")), QStringLiteral("$500.50 USD · Wire"));
    QCOMPARE(labelText(page, QStringLiteral("studio_payout_row_1_date")), QStringLiteral("Dec 16, 2026"));
    auto *held = page->findChild<TagLabel *>(QStringLiteral("studio_payout_row_1_status"));
    QCOMPARE(held->text(), QStringLiteral("ON_HOLD"));
    QCOMPARE(held->look().color, AppColors::argb(0xFFFFC107));

    // The tiles.
    QCOMPARE(page->findChild<FitTextLabel *>(QStringLiteral("studio_kpi_gross_sales_value"))->text(),
        QStringLiteral("$188.00"));
    // The eligible tile shows the balance of 1250.4 rounded down to whole hundreds. The 188 of
    // gross sales above is the server's own total, not the 147 of the one course sold.
    QCOMPARE(page->findChild<FitTextLabel *>(QStringLiteral("studio_kpi_eligible_payout_value"))->text(),
        QStringLiteral("$1200.00"));

    // In Arabic the rows follow.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    // Row 1 is the one to look at, since its method, price and title are the page's own words.
    // Texts that came from the server, such as "PayPal", have no translation to follow.
    QTRY_COMPARE(labelText(page, QStringLiteral("studio_payout_row_1_amount")), QStringLiteral("$500.50 USD · تحويل بنكي"));
    QCOMPARE(labelText(page, QStringLiteral("studio_revenue_row_1_value_1")), QStringLiteral("مجاني"));
    QCOMPARE(labelText(page, QStringLiteral("studio_revenue_row_1_title")), QStringLiteral("دورة بدون عنوان"));
}

void TestStudioEarnings::placeholdersAndEmptyTexts()
{
    m_academy->studio(earningsData(40.0));
    // Replaces the stats answer with a late one, so that the loading state lasts long enough to be
    // looked at right after opening.
    m_fx.server->on("GET", "/api/instructor/stats").reply(200, Json{{"data", earningsData(40.0)}}).delay(300);
    CreatorStudioView *page = open();
    // While loading: both placeholders, the tiles at what the page holds.
    auto *ledgerSkeleton = page->findChild<LedgerSkeletonList *>(QStringLiteral("studio_revenue_ledger_skeleton"));
    auto *historySkeleton = page->findChild<LedgerSkeletonList *>(QStringLiteral("studio_payout_history_skeleton"));
    // Both pointers are used again after the load, where the placeholders are expected to be
    // hidden but still there.
    QVERIFY(ledgerSkeleton && historySkeleton);
    QVERIFY(ledgerSkeleton->isVisible());
    QCOMPARE(ledgerSkeleton->count(), 3);
    QVERIFY(historySkeleton->isVisible());
    QCOMPARE(historySkeleton->count(), 2);
    QCOMPARE(page->findChild<FitTextLabel *>(QStringLiteral("studio_kpi_available_balance_value"))->text(),
        QStringLiteral("$0.00"));

    // The checks after this line do not wait, so the placeholders must give way to the empty texts
    // as soon as loading is over.
    QTRY_VERIFY(!page->state().figures.isLoading());
    QVERIFY(!ledgerSkeleton->isVisible());
    QVERIFY(!historySkeleton->isVisible());
    QVERIFY(shown(page, QStringLiteral("studio_revenue_ledger_empty")));
    QCOMPARE(labelText(page, QStringLiteral("studio_revenue_ledger_empty")), QStringLiteral("No course revenue recorded yet."));
    QVERIFY(!shown(page, QStringLiteral("studio_revenue_ledger_table")));
    QCOMPARE(labelText(page, QStringLiteral("studio_payout_history_empty")),
        QStringLiteral("No payout requests submitted yet. Once your balance reaches $100.00, click \"Request Payout\" "
                       "above."));
    QCOMPARE(labelText(page, QStringLiteral("studio_payout_history_count")), QStringLiteral("0 Requests"));
    // This tile shows the balance itself, not the eligible part: 40 stays $40.00 although it is
    // below the minimum payout of 100.
    QCOMPARE(page->findChild<FitTextLabel *>(QStringLiteral("studio_kpi_available_balance_value"))->text(),
        QStringLiteral("$40.00"));
}

ORVANA_TEST(TestStudioEarnings)
#include "tst_studio_earnings.moc"
