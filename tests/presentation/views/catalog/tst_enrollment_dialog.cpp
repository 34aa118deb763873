// The enrolment dialog against the fake academy server: coupons (accepted, refused, an answer that
// cannot be read), the wallet checkout and its refusal, a free course, the card payment in each
// mode with its verification, the lock while a call runs, and what the page gets after a success.

#include "core/constants/app_colors.h"
#include "core/platform/url_opener.h"
#include "presentation/views/catalog/enrollment_dialog.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/notice_host.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace testsupport;

namespace {

// Id "12" matches the /api/courses/12 route and the numeric course_id 12 expected in requests.
// Leaving out the second argument means no discounted price, while course(149, 99) starts the
// dialog at 99.
CourseModel course(double price, std::optional<double> discounted = std::nullopt)
{
    CourseModel::Fields f;
    f.id = "12";
    f.titleEn = "Building Autonomous Agents";
    f.titleAr = "بناء الوكلاء";
    f.price = price;
    f.discountedPrice = discounted;
    return CourseModel(std::move(f));
}

// The flag is written after the caller's fields, so it replaces a "success" already in them.
// Called with no argument, it gives {"success": true}.
Json ok(Json extra = Json::object())
{
    extra["success"] = true;
    return extra;
}

// Searches the whole subtree by object name and type together, so the result is null when the name
// is missing or belongs to a widget of another type. Tests depend on these object names, so
// renaming a widget in the dialog breaks them.
template <typename T = QWidget>
T *key(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

void click(QWidget *dialog, const char *name)
{
    auto *button = key<QPushButton>(dialog, name);
    // A failed check here marks the test as failed but returns from this helper alone, so the
    // calling test carries on. The visibility check needs the page to be shown, which init does.
    QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString shownText(QWidget *dialog, const char *name)
{
    // Buttons are tried before labels. Qt reads a single ampersand in button text as a shortcut
    // mark, so a literal one is stored doubled: "Enrollment && Unlock" comes back as "Enrollment &
    // Unlock".
    if (auto *button = key<QPushButton>(dialog, name))
        return button->text().replace("&&", "&");
    return key<QLabel>(dialog, name)->text();
}

// A label's text without the isolating marks around left-to-right parts.
QString plain(QString text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Both are invisible, yet they
    // would make an exact comparison with "$99.00 USD" fail.
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

} // namespace

// Drives the dialog through its widgets and judges it by three records: the dialog's own state,
// the requests the fake server received, and the steps logged by the page callbacks. Qt Test runs
// init and cleanup around each data row as well, so rows share no server answers, page or log.
class TestEnrollmentDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithThePriceAndNeedsAStudent();
    void coupon_data();
    void coupon();
    void aRefusedCouponAnswerKeepsTheCouponBefore();
    void aCouponTypedButNotAppliedIsNotSent();
    void walletShortfallIsRefusedAndTheDialogStays();
    void walletSuccessClosesUnlocksRefreshesAndNotifiesOnce();
    void freeCourse_data();
    void freeCourse();
    void cardPayment_data();
    void cardPayment();
    void aFailedVerificationKeepsTheOrder();
    void aBrowserThatCannotStartRecordsNoOrder();
    void lockedWhileACallRuns();
    void runCompletesWithHowTheStudentEnrolled_data();
    void runCompletesWithHowTheStudentEnrolled();

private:
    // Opens the dialog over m_page for a signed-in student, with callbacks that log into
    // m_pageSteps. The dialog is destroyed after a successful enrolment, so tests that wait for
    // that hold it in a QPointer.
    EnrollmentDialog *open(CourseModel shown);

    ApiTestFixture m_fx;
    // Parent of the dialogs. It is held by pointer so that a test can destroy the page while a
    // dialog is still open.
    std::unique_ptr<QWidget> m_page;
    std::unique_ptr<UrlOpener::ScopedHandler> m_browser;
    // Each address the dialog asked to have opened, including attempts that were reported as
    // failed.
    QList<QUrl> m_opened;
    // The answer the browser handler gives. It is read at the time of the call, so a test may
    // change it after init has installed the handler.
    bool m_browserStarts = true;
    // What the page saw after a success, in order.
    QStringList m_pageSteps;
};

void TestEnrollmentDialog::init()
{
    m_fx.start();
    m_opened.clear();
    m_browserStarts = true;
    m_pageSteps.clear();
    // The address is recorded before the result is returned, so a browser that fails to start
    // still counts as one attempt. The lambda uses members of this object, so cleanup drops the
    // handler with the rest.
    m_browser = std::make_unique<UrlOpener::ScopedHandler>([this](const QUrl &url) {
        m_opened << url;
        return m_browserStarts;
    });
    m_page = std::make_unique<QWidget>();
    m_page->resize(1000, 800);
    m_page->show();
}

void TestEnrollmentDialog::cleanup()
{
    // A test may end with its dialog still open, for instance while a checkout is stalled. Such
    // dialogs go first, while the page, the browser handler and the server they use still exist.
    // The page may already be gone by then, and resetting an empty pointer does nothing.
    deleteTopLevelWidgets<EnrollmentDialog>();
    m_page.reset();
    m_browser.reset();
    m_fx.stop();
}

EnrollmentDialog *TestEnrollmentDialog::open(CourseModel shown)
{
    EnrollmentDialog::Request request;
    request.course = std::move(shown);
    request.student = userWithToken("student-token");
    request.unlock = [this] { m_pageSteps << "unlock"; };
    // A coroutine lambda reaches its captures through the closure object, not through its own
    // frame, so the stored callback has to stay alive until the load has finished.
    request.refresh = [this]() -> QCoro::Task<void> {
        m_pageSteps << "refresh";
        // The service is a local of the coroutine, so it lives in the coroutine frame and stays
        // valid across the wait below.
        ApiService api;
        QCoro::Task<CourseModel> loading = api.getCourseDetails(QStringLiteral("12"));
        const CourseModel details = co_await std::move(loading);
        Q_UNUSED(details);
        // Logged once the details have arrived. The gap between "refresh" and "refreshed" shows
        // whether the dialog waits for the reload before it reports the change; a load that throws
        // would leave this entry out.
        m_pageSteps << "refreshed";
    };
    request.enrollmentChanged = [this] { m_pageSteps << "changed"; };
    EnrollmentDialog *dialog = EnrollmentDialog::open(m_page.get(), std::move(request));
    return dialog;
}

void TestEnrollmentDialog::opensWithThePriceAndNeedsAStudent()
{
    // A request without a student opens nothing and returns null, so callers have to check the
    // result.
    EnrollmentDialog::Request guest;
    guest.course = course(149);
    QCOMPARE(EnrollmentDialog::open(m_page.get(), guest), nullptr);

    EnrollmentDialog *dialog = open(course(149, 99));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->state().finalPrice, 99.0);
    QCOMPARE(plain(shownText(dialog, "enroll_price_text")), QString("$99.00 USD"));
    QCOMPARE(shownText(dialog, "enroll_course_title"), QString("Building Autonomous Agents"));
    QVERIFY(!key(dialog, "enroll_discount_row")->isVisible());
    QVERIFY(key(dialog, "enroll_meps_btn")->isVisible());
    QCOMPARE(shownText(dialog, "enroll_wallet_btn"), QString("Pay with Wallet"));
    QVERIFY(!key(dialog, "enroll_verify_btn")->isVisible());
    QVERIFY(!key(dialog, "enroll_order_box")->isVisible());
    // A discounted price of 0 leaves the full price.
    dialog->close();
    QCOMPARE(open(course(59, 0.0))->state().finalPrice, 59.0);
}

void TestEnrollmentDialog::coupon_data()
{
    QTest::addColumn<int>("status");
    // Raw bytes rather than a Json value, so a row can hold exactly the text under test, such as
    // 1e400, which a double cannot represent.
    QTest::addColumn<QByteArray>("answer");
    // This column also decides the expected banner tone, whether the discount row shows and
    // whether the checkout carries a coupon_code.
    QTest::addColumn<QString>("applied"); // empty: none
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("line");

    // The test types "spring25", but the code in the answer wins, so "SPRING25" is applied. The
    // price comes from final_price: 99 - 24.75 = 74.25.
    QTest::newRow("accepted")
        << 200 << QByteArray(R"({"success":true,"code":"SPRING25","discount_amount":24.75,"final_price":74.25})")
        << "SPRING25"
        << "$74.25 USD"
        << "Coupon SPRING25 applied.";
    // With no code in the answer, the typed one is kept with its spaces trimmed. The discount of
    // 10 is not subtracted by the dialog: without final_price the total stays at 99.00, not 89.00.
    QTest::newRow("accepted without a final price keeps the course's")
        << 200 << QByteArray(R"({"success":true,"discount_amount":10})") << "spring25"
        << "$99.00 USD"
        << "Coupon spring25 applied.";
    QTest::newRow("invalid") << 422 << QByteArray(R"({"success":false,"message":"Invalid or expired coupon code."})")
                             << ""
                             << "$99.00 USD"
                             << "Invalid or expired coupon code.";
    QTest::newRow("expired") << 422 << QByteArray(R"({"success":false,"message":"This coupon has expired."})") << ""
                             << "$99.00 USD"
                             << "This coupon has expired.";
    QTest::newRow("for another course")
        << 422 << QByteArray(R"({"success":false,"message":"This coupon is not valid for this course."})") << ""
        << "$99.00 USD"
        << "This coupon is not valid for this course.";
    // With no message to show, the dialog falls back on its own wording, which happens to equal
    // the server's text in the "invalid" row.
    QTest::newRow("refused without a message") << 404 << QByteArray(R"({"success":false})") << ""
                                               << "$99.00 USD"
                                               << "Invalid or expired coupon code.";
    // A number inside a string is not converted. The whole answer is refused although it says
    // success, so neither the code nor the price is taken over.
    QTest::newRow("price as text") << 200
                                   << QByteArray(
                                          R"({"success":true,"code":"BIG","discount_amount":1,"final_price":"74.25"})")
                                   << ""
                                   << "$99.00 USD"
                                   << "The academy sent a coupon price that is not a valid amount.";
    // A number too large for a double never reaches the dialog: the answer is not read as JSON.
    QTest::newRow("price that overflows")
        << 200 << QByteArray(R"({"success":true,"code":"BIG","discount_amount":1,"final_price":1e400})") << ""
        << "$99.00 USD"
        << "FormatException: the server's answer is not valid JSON (HTTP 200).";
    // The final price of 89 is a proper number here, yet the unreadable discount is enough to
    // refuse the coupon as a whole.
    QTest::newRow("discount as text") << 200
                                      << QByteArray(
                                             R"({"success":true,"code":"TXT","discount_amount":"10","final_price":89})")
                                      << ""
                                      << "$99.00 USD"
                                      << "The academy sent a coupon discount that is not a valid amount.";
}

void TestEnrollmentDialog::coupon()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, applied);
    QFETCH(QString, price);
    QFETCH(QString, line);
    m_fx.server->on("POST", "/api/coupons/validate").reply(status, answer, "application/json");
    // The checkout is refused so that the payment at the end does not enrol the student; this test
    // is concerned with the request body.
    m_fx.server->on("POST", "/api/checkout").reply(402, Json{{"message", "Insufficient wallet balance."}});
    EnrollmentDialog *dialog = open(course(149, 99));
    // The spaces check trimming: the server must receive "spring25", with the letter case left as
    // typed.
    key<QLineEdit>(dialog, "enroll_coupon_input")->setText("  spring25 ");
    click(dialog, "enroll_coupon_apply_btn");
    // This wait relies on the dialog being marked as processing by the time the click returns.
    // Otherwise it would pass at once and the checks below would run before the answer.
    QTRY_VERIFY(!dialog->state().isProcessing());

    const auto sent = m_fx.server->requestsTo("POST", "/api/coupons/validate");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json()->value("code", ""), std::string("spring25"));
    // The course id is text in the model but must travel as a number.
    QCOMPARE(sent.first().json()->value("course_id", 0), 12);
    QCOMPARE(dialog->state().appliedCouponCode.value_or(""), applied);
    QCOMPARE(plain(shownText(dialog, "enroll_price_text")), price);
    auto *banner = key<InlineBanner>(dialog, "enroll_status_banner");
    QCOMPARE(plain(banner->message().value_or("")), line);
    QCOMPARE(banner->tone(), applied.isEmpty() ? InlineBanner::Tone::Error : InlineBanner::Tone::Success);
    QCOMPARE(key(dialog, "enroll_discount_row")->isVisible(), !applied.isEmpty());
    // The field is open again after both outcomes, so the student can try another code.
    QVERIFY(key(dialog, "enroll_coupon_input")->isEnabled());

    // Paying sends the coupon only when the academy accepted it.
    click(dialog, "enroll_wallet_btn");
    QTRY_COMPARE(m_fx.server->requestsTo("POST", "/api/checkout").size(), 1);
    const Json body = *m_fx.server->requestsTo("POST", "/api/checkout").first().json();
    QCOMPARE(body.contains("coupon_code"), !applied.isEmpty());
    if (!applied.isEmpty())
        QCOMPARE(QString::fromStdString(body["coupon_code"].get<std::string>()), applied);
}

void TestEnrollmentDialog::aRefusedCouponAnswerKeepsTheCouponBefore()
{
    // Answers are used in order: the first coupon is accepted, the second says success but carries
    // a discount that is not a number.
    m_fx.server->on("POST", "/api/coupons/validate")
        .reply(200, ok({{"code", "SPRING25"}, {"discount_amount", 24.75}, {"final_price", 74.25}}))
        .reply(200, QByteArray(R"({"success":true,"code":"HALF","discount_amount":"lots","final_price":49.5})"),
            "application/json");
    // The checkout is left hanging because the test needs the request and not its result.
    m_fx.server->on("POST", "/api/checkout").stall();
    EnrollmentDialog *dialog = open(course(149, 99));
    auto *field = key<QLineEdit>(dialog, "enroll_coupon_input");
    field->setText("SPRING25");
    click(dialog, "enroll_coupon_apply_btn");
    // The first coupon must be in place before the second is sent, since the apply button is
    // disabled while a call runs and click would fail on it.
    QTRY_COMPARE(dialog->state().appliedCouponCode, std::optional<QString>("SPRING25"));
    field->setText("HALF");
    click(dialog, "enroll_coupon_apply_btn");
    // The accepted coupon left a success status, so a change to error marks the arrival of the
    // second answer.
    QTRY_VERIFY(dialog->state().statusIsError);
    QCOMPARE(dialog->state().appliedCouponCode, std::optional<QString>("SPRING25"));
    // Code, price and discount have to stay together. Taking 49.5 from the refused answer while
    // keeping SPRING25 would show a total that does not belong to the coupon being sent.
    QCOMPARE(dialog->state().finalPrice, 74.25);
    QCOMPARE(dialog->state().discountAmount, 24.75);
    click(dialog, "enroll_wallet_btn");
    QTRY_COMPARE(m_fx.server->requestsTo("POST", "/api/checkout").size(), 1);
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/checkout").first().json()->value("coupon_code", ""),
        std::string("SPRING25"));
}

void TestEnrollmentDialog::aCouponTypedButNotAppliedIsNotSent()
{
    m_fx.server->on("POST", "/api/checkout").stall();
    EnrollmentDialog *dialog = open(course(149, 99));
    // The text is left in the field without pressing apply, so it must neither be validated nor
    // reach the checkout.
    key<QLineEdit>(dialog, "enroll_coupon_input")->setText("SPRING25");
    click(dialog, "enroll_wallet_btn");
    QTRY_COMPARE(m_fx.server->requestsTo("POST", "/api/checkout").size(), 1);
    const RecordedRequest checkout = m_fx.server->requestsTo("POST", "/api/checkout").first();
    // Comparing the full list of keys also catches a coupon_code sent as null or empty, which a
    // check of its value could miss.
    QCOMPARE(checkout.jsonKeys(), (QStringList{"course_id", "payment_method"}));
    QCOMPARE(checkout.header("Authorization"), QByteArray("Bearer student-token"));
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/coupons/validate").size(), 0);
}

void TestEnrollmentDialog::walletShortfallIsRefusedAndTheDialogStays()
{
    m_fx.server->on("POST", "/api/checkout")
        .reply(402,
            Json{{"success", false}, {"message", "Insufficient wallet balance: $40.00 available, $99.00 needed."}});
    EnrollmentDialog *dialog = open(course(149, 99));
    click(dialog, "enroll_wallet_btn");
    // Checked with no wait in between: the lock has to be set during the click itself, before the
    // event loop runs again, or a second click could start another payment.
    QVERIFY(dialog->state().isProcessing());
    QTRY_VERIFY(!dialog->state().isProcessing());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->state().statusMessage,
        std::optional<QString>("Insufficient wallet balance: $40.00 available, $99.00 needed."));
    QVERIFY(dialog->state().statusIsError);
    // After a refusal the controls must be released, so that the student can pay another way, try
    // a coupon or leave.
    for (const char *name : {"enroll_wallet_btn", "enroll_meps_btn", "enroll_cancel_btn", "enroll_coupon_apply_btn"})
        QVERIFY2(key(dialog, name)->isEnabled(), name);
    QCOMPARE(shownText(dialog, "enroll_wallet_btn"), QString("Pay with Wallet"));
    // A refused payment must not unlock the course or make the page reload.
    QVERIFY(m_pageSteps.isEmpty());
}

void TestEnrollmentDialog::walletSuccessClosesUnlocksRefreshesAndNotifiesOnce()
{
    m_fx.server->on("POST", "/api/checkout").reply(200, ok({{"message", "Enrolled."}}));
    // The delay holds the reload open for 200 ms. If the dialog reported the change without
    // waiting, "changed" would land before "refreshed" and the order check would fail.
    m_fx.server->on("GET", "/api/courses/12").reply(200, Json{{"id", 12}, {"title", "Agents"}}).delay(200);
    // The QPointer becomes null when the dialog is deleted, which lets the test wait for its end
    // without touching a dead object.
    QPointer<EnrollmentDialog> dialog = open(course(149, 99));
    click(dialog, "enroll_wallet_btn");
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(m_pageSteps, (QStringList{"unlock", "refresh", "refreshed", "changed"}));
    // The notice hangs on the page's host, so it can still be read after the dialog has gone.
    QFrame *notice = NoticeHost::of(m_page.get())->currentNotice();
    QVERIFY(notice);
    QCOMPARE(notice->objectName(), QString("enroll_success_notice"));
    QCOMPARE(notice->findChild<QLabel *>("enroll_success_notice_text")->text(),
        QString("Successfully enrolled via Wallet! Masterclass unlocked."));
    // Leaves time for a second, unwanted notification to show up before the count is taken.
    QTest::qWait(100);
    QCOMPARE(m_pageSteps.count("changed"), 1);
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/checkout").size(), 1);
}

void TestEnrollmentDialog::freeCourse_data()
{
    // The total reaches zero in two ways: a course priced at 0, or a coupon that takes 99 off a
    // price of 99. Both must lead to the same free enrolment.
    QTest::addColumn<bool>("byCoupon");
    QTest::newRow("free course") << false;
    QTest::newRow("coupon to zero") << true;
}

void TestEnrollmentDialog::freeCourse()
{
    QFETCH(bool, byCoupon);
    m_fx.server->on("POST", "/api/coupons/validate")
        .reply(200, ok({{"code", "FULL"}, {"discount_amount", 99}, {"final_price", 0}}));
    m_fx.server->on("POST", "/api/checkout").reply(200, ok());
    EnrollmentDialog *dialog = open(byCoupon ? course(149, 99) : course(0));
    if (byCoupon) {
        key<QLineEdit>(dialog, "enroll_coupon_input")->setText("FULL");
        click(dialog, "enroll_coupon_apply_btn");
        QTRY_COMPARE(dialog->state().appliedCouponCode, std::optional<QString>("FULL"));
        QCOMPARE(plain(shownText(dialog, "enroll_discount_text")), QString("-$99.00"));
    }
    QCOMPARE(shownText(dialog, "enroll_price_text"), QString("FREE"));
    // With nothing to pay, the card option disappears and the wallet button becomes the
    // confirmation.
    QVERIFY(!key(dialog, "enroll_meps_btn")->isVisible());
    QCOMPARE(shownText(dialog, "enroll_wallet_btn"), QString("Confirm Enrollment & Unlock"));
    QPointer<EnrollmentDialog> guard(dialog);
    click(dialog, "enroll_wallet_btn");
    QTRY_VERIFY(!guard);
    // A free enrolment still goes through the normal checkout, with "wallet" as the payment
    // method.
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/checkout").first().json()->value("payment_method", ""),
        std::string("wallet"));
    // Counts one step instead of comparing the whole list, because this test sets up no course
    // details for the refresh to load.
    QTRY_COMPARE(m_pageSteps.count("changed"), 1);
}

void TestEnrollmentDialog::cardPayment_data()
{
    QTest::addColumn<Json>("session");
    QTest::addColumn<bool>("browser");  // the checkout page is opened
    QTest::addColumn<bool>("simulate"); // verification asks for a simulated payment
    QTest::addColumn<bool>("link");     // the re-open link shows

    const std::string page = "https://pay.example.test/checkout/ORD-7";
    // The answer carries a checkout address, but in this mode the browser is not opened by itself;
    // the address is offered through the link.
    QTest::newRow("sandbox") << ok({{"mode", "sandbox"}, {"order_id", "ORD-7"}, {"checkout_url", page}}) << false
                             << true << true;
    QTest::newRow("simulation") << ok({{"mode", "simulation"}, {"order_id", "ORD-7"}, {"checkout_url", page}}) << false
                                << true << true;
    QTest::newRow("live") << ok({{"mode", "live"}, {"order_id", "ORD-7"}, {"checkout_url", page}}) << true << false
                          << true;
    // A missing mode is handled as live: the browser opens and no simulated payment is requested.
    QTest::newRow("no mode is live") << ok({{"order_id", "ORD-7"}, {"checkout_url", page}}) << true << false << true;
    // Without an address there is nothing to open or re-open, yet the order still goes on to
    // verification.
    QTest::newRow("no checkout address") << ok({{"mode", "live"}, {"order_id", "ORD-7"}}) << false << false << false;
    // The link shows because an address is present, but neither the automatic opening nor a click
    // on the link may pass a file address to the system.
    QTest::newRow("another scheme is never opened")
        << ok({{"mode", "live"}, {"order_id", "ORD-7"}, {"checkout_url", "file:///etc/passwd"}}) << false << false
        << true;
}

void TestEnrollmentDialog::cardPayment()
{
    QFETCH(Json, session);
    QFETCH(bool, browser);
    QFETCH(bool, simulate);
    QFETCH(bool, link);
    m_fx.server->on("POST", "/api/payments/meps/initiate").reply(201, session);
    m_fx.server->on("POST", "/api/payments/meps/verify").reply(200, ok());
    EnrollmentDialog *dialog = open(course(149, 99));
    click(dialog, "enroll_meps_btn");
    // Verification starts in each of these modes, whether or not a browser was opened.
    QTRY_VERIFY(dialog->state().isVerificationPhase());

    const Json initiate = *m_fx.server->requestsTo("POST", "/api/payments/meps/initiate").first().json();
    QCOMPARE(initiate.value("course_id", 0), 12);
    QCOMPARE(QString::fromStdString(initiate.value("return_url", "")), EnrollmentDialog::returnAddress());
    QVERIFY(EnrollmentDialog::returnAddress().endsWith("/api/payments/meps/return"));
    QCOMPARE(m_opened.size(), browser ? 1 : 0);
    if (browser)
        QCOMPARE(m_opened.first().toString(), QString::fromStdString(session["checkout_url"].get<std::string>()));
    QCOMPARE(plain(shownText(dialog, "enroll_order_text")), QString("MEPS Order: ORD-7"));
    QCOMPARE(shownText(dialog, "enroll_order_hint").startsWith("Local MEPS sandbox session created."), simulate);
    QCOMPARE(key(dialog, "enroll_reopen_checkout_link")->isVisible(), link);
    QCOMPARE(dialog->state().statusMessage, std::optional<QString>("MEPS session initialized."));
    // Only verification and cancel are left; the coupon is locked.
    QVERIFY(!key(dialog, "enroll_wallet_btn")->isVisible());
    QVERIFY(!key(dialog, "enroll_meps_btn")->isVisible());
    QVERIFY(!key(dialog, "enroll_coupon_input")->isEnabled());
    QVERIFY(!key(dialog, "enroll_coupon_apply_btn")->isEnabled());
    // Expected number of openings after the click: live gives 1 + 1 = 2, sandbox 0 + 1 = 1, and
    // the file address 0 + 0 = 0. Rows without an address skip this block, as they have no
    // checkout_url to read.
    if (link) {
        // The link opens the page again in any mode; an address that is not a web address stays shut.
        const bool web = UrlOpener::isWebAddress(QString::fromStdString(session["checkout_url"].get<std::string>()));
        click(dialog, "enroll_reopen_checkout_link");
        QCOMPARE(m_opened.size(), (browser ? 1 : 0) + (web ? 1 : 0));
    }

    QPointer<EnrollmentDialog> guard(dialog);
    click(dialog, "enroll_verify_btn");
    QTRY_VERIFY(!guard);
    const Json verify = *m_fx.server->requestsTo("POST", "/api/payments/meps/verify").first().json();
    QCOMPARE(verify.value("order_id", ""), std::string("ORD-7"));
    // The check is on the key being present, so a live payment must leave simulate_success out
    // altogether and not send it as false.
    QCOMPARE(verify.contains("simulate_success"), simulate);
    QTRY_COMPARE(m_pageSteps.count("changed"), 1);
    QFrame *notice = NoticeHost::of(m_page.get())->currentNotice();
    QCOMPARE(notice->findChild<QLabel *>("enroll_success_notice_text")->text(),
        QString("MEPS payment verified! Masterclass unlocked in My Learning."));
}

void TestEnrollmentDialog::aFailedVerificationKeepsTheOrder()
{
    // This answer holds neither an order id nor a checkout address.
    m_fx.server->on("POST", "/api/payments/meps/initiate").reply(201, ok({{"mode", "live"}}));
    // The first verification is refused and the second accepted, so one dialog goes through the
    // failure and the retry.
    m_fx.server->on("POST", "/api/payments/meps/verify")
        .reply(402, Json{{"message", "The payment has not been completed yet."}})
        .reply(200, ok());
    EnrollmentDialog *dialog = open(course(149, 99));
    click(dialog, "enroll_meps_btn");
    // An answer without an order id still enters verification, with an empty id sent unchanged.
    QTRY_COMPARE(dialog->state().orderId, std::optional<QString>(""));
    QVERIFY(m_opened.isEmpty());
    click(dialog, "enroll_verify_btn");
    // Read straight after the click, before the answer can be handled, so the button must change
    // its text at once.
    QCOMPARE(shownText(dialog, "enroll_verify_btn"), QString("Verifying..."));
    QTRY_VERIFY(!dialog->state().isProcessing());
    QCOMPARE(dialog->state().statusMessage, std::optional<QString>("The payment has not been completed yet."));
    // The refusal keeps the dialog in verification. Falling back to the payment choice would
    // invite a second order for a payment that may already be under way.
    QVERIFY(dialog->state().isVerificationPhase());
    QCOMPARE(shownText(dialog, "enroll_verify_btn"), QString("Verify MEPS Payment"));
    QVERIFY(m_pageSteps.isEmpty());
    QPointer<EnrollmentDialog> guard(dialog);
    click(dialog, "enroll_verify_btn");
    QTRY_VERIFY(!guard);
    const auto verifies = m_fx.server->requestsTo("POST", "/api/payments/meps/verify");
    QCOMPARE(verifies.size(), 2);
    // The fallback "?" tells a missing key from an empty one: the comparison holds if order_id was
    // sent as an empty string.
    QCOMPARE(verifies.last().json()->value("order_id", "?"), std::string(""));
    // The retry reuses the order already created and does not start a new one.
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/payments/meps/initiate").size(), 1);
}

void TestEnrollmentDialog::aBrowserThatCannotStartRecordsNoOrder()
{
    // Set after init, yet effective, because the handler reads the flag when it is called.
    m_browserStarts = false;
    m_fx.server->on("POST", "/api/payments/meps/initiate")
        .reply(201, ok({{"mode", "live"}, {"order_id", "ORD-9"}, {"checkout_url", "https://pay.example.test/9"}}));
    EnrollmentDialog *dialog = open(course(149, 99));
    click(dialog, "enroll_meps_btn");
    QTRY_VERIFY(!dialog->state().isProcessing());
    QCOMPARE(m_opened.size(), 1);
    // The student never saw the payment page, so there is nothing to verify. Keeping the order
    // would hide the payment buttons and block another attempt.
    QVERIFY(!dialog->state().isVerificationPhase());
    QVERIFY(dialog->state().statusIsError);
    QCOMPARE(dialog->state().statusMessage,
        std::optional<QString>("Your web browser could not be opened for the MEPS payment page."));
    QVERIFY(key(dialog, "enroll_meps_btn")->isEnabled()); // it may be pressed again
}

void TestEnrollmentDialog::lockedWhileACallRuns()
{
    // The 800 ms delay is the window in which the lock is tested. The checks up to the visibility
    // check must finish within it.
    m_fx.server->on("POST", "/api/checkout").reply(200, ok()).delay(800);
    EnrollmentDialog *dialog = open(course(149, 99));
    QPointer<EnrollmentDialog> guard(dialog);
    click(dialog, "enroll_wallet_btn");
    QVERIFY(dialog->state().isProcessing());
    QCOMPARE(shownText(dialog, "enroll_wallet_btn"), QString("Processing..."));
    QVERIFY(key<BusyButton>(dialog, "enroll_wallet_btn")->isBusy());
    for (const char *name : {"enroll_cancel_btn", "enroll_meps_btn", "enroll_coupon_input", "enroll_coupon_apply_btn"})
        QVERIFY2(!key(dialog, name)->isEnabled(), name);
    // Nothing closes it while the call runs: Escape, the window system, a click outside.
    QTest::keyClick(dialog, Qt::Key_Escape);
    // The close request has to be ignored during the call. Closing here would hide the outcome of
    // a payment that the server may still complete.
    dialog->close();
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    // The pointer is tested first, so a dialog that was deleted fails the check without being
    // dereferenced.
    QVERIFY(guard && guard->isVisible());
    QTRY_VERIFY(!guard);
    // One recorded checkout shows that none of the attempts to close the dialog caused the payment
    // to be sent again.
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/checkout").size(), 1);
}

void TestEnrollmentDialog::runCompletesWithHowTheStudentEnrolled_data()
{
    QTest::addColumn<QString>("end"); // "cancel", "wallet", "window gone"
    // The enum travels as an int, so it needs no metatype registration for the data table.
    QTest::addColumn<int>("outcome");
    QTest::newRow("cancelled") << "cancel" << int(EnrolmentOutcome::closed);
    QTest::newRow("paid from the wallet") << "wallet" << int(EnrolmentOutcome::enrolledByWallet);
    // Losing the window gives the same result as cancelling, so the caller handles both in one
    // way.
    QTest::newRow("the page's window went") << "window gone" << int(EnrolmentOutcome::closed);
}

// The seam the course page awaits: it completes once the dialog has closed, however it closed.
void TestEnrollmentDialog::runCompletesWithHowTheStudentEnrolled()
{
    QFETCH(QString, end);
    QFETCH(int, outcome);
    m_fx.server->on("POST", "/api/checkout").reply(200, ok({{"message", "Enrolled."}}));
    QCoro::Task<EnrolmentOutcome> running =
        EnrollmentDialog::run(EnrolmentRequest{m_page.get(), course(149, 99), userWithToken("student-token")});
    EnrollmentDialog *dialog = nullptr;
    // The extra parentheses keep the assignment a single macro argument and mark it as intended.
    // The search repeats until the dialog appears as a child of the page.
    QTRY_VERIFY((dialog = m_page->findChild<EnrollmentDialog *>()));
    if (end == "cancel")
        click(dialog, "enroll_cancel_btn");
    else if (end == "wallet")
        click(dialog, "enroll_wallet_btn");
    else
        m_page.reset();
    // Destroying the page also destroys its child dialog, and the task must still complete, or the
    // page code awaiting it would hang. The ten-second limit bounds the wait.
    QCOMPARE(int(await(std::move(running), std::chrono::seconds(10))), outcome);
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
ORVANA_TEST(TestEnrollmentDialog)
#include "tst_enrollment_dialog.moc"
