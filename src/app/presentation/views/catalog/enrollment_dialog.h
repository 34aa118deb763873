#pragma once
// EnrollmentDialog: the course page's enrolment dialog. It states the price, applies an optional
// coupon, and enrols by paying from the student's wallet (also the way to confirm a free course)
// or through the hosted card-payment page, opened in the user's browser and verified afterwards.
//
// The course page opens it for a signed-in student (a guest gets the page's sign-in prompt
// instead; open() with no student does nothing):
//
//   EnrollmentDialog::Request request;
//   request.course = m_state.course;                        // the course as the page shows it
//   request.student = activeStudent;                        // whose token pays and verifies
//   request.unlock = [this] { m_state.hasAccess = true; _applyState(); };
//   request.refresh = [this] { return _fetchLiveCourseDetails(); };   // QCoro::Task<void>, awaited
//   request.enrollmentChanged = m_context.onChanged;       // the opener's onEnrollmentChanged
//   EnrollmentDialog::open(this, std::move(request));
//
// Phases: choosing (coupon, wallet, card) -> verification (a card-payment order exists: only
// "Verify MEPS Payment" and "Cancel"). One call runs at a time; while it runs every control is
// disabled and nothing closes the dialog (Cancel, Escape, a click outside, the window system).
// A click outside never closes it. A wallet checkout or a verification that succeeds closes the
// dialog; then, while the page lives: unlock, the awaited refresh (its failure is not shown), one
// notice over the page's window, enrollmentChanged, once.
//
// Sound forms: a coupon is sent at checkout only once the academy accepted it ("Apply"); an
// answer is read whole before anything of it is kept (a price that is not a finite number
// refuses the whole answer and keeps the previous coupon). The checkout address is opened only
// when it is an http or https address (UrlOpener), never through a shell.
//
// A page of the page pattern: the state below is all it shows, _applyState() writes it into the
// widgets, the requests run through trackAction(), and answers that arrive after the dialog has
// gone are dropped.

#include "data/models/course_model.h"
#include "data/models/user_model.h"
#include "presentation/pages/loadable.h"
#include "presentation/widgets/dialog_frame.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ApiService;
class BusyButton;
class InlineBanner;
class QLabel;
class QPushButton;
class QScrollArea;
class TextField;
class TextLabel;

struct EnrollmentDialogState {
    double finalPrice = 0.0; // what the student pays now
    double discountAmount = 0.0;
    std::optional<QString> appliedCouponCode; // set only by an accepted coupon
    std::optional<QString> orderId;           // set: the verification phase
    std::optional<QString> paymentMode;       // the card-payment session's mode
    std::optional<QString> checkoutUrl;       // the hosted payment page's address
    ActionState processing;                   // a call of the dialog runs
    std::optional<QString> statusMessage;     // the last result line
    bool statusIsError = false;

    bool isProcessing() const { return processing.isRunning(); }
    bool isVerificationPhase() const { return orderId.has_value(); }
    // The session only simulates a payment ("sandbox" or "simulation"): no browser is opened and
    // verification asks the academy to simulate the payment.
    bool isSandbox() const;
    bool isFree() const { return !(finalPrice > 0.0); }
};

class EnrollmentDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int maximumWidth = 460;

    struct Request {
        CourseModel course;
        std::shared_ptr<const UserModel> student;
        // Run after a successful enrolment while the page lives, in this order.
        std::function<void()> unlock;
        std::function<QCoro::Task<void>()> refresh;
        std::function<void()> enrollmentChanged;
    };

    // Opens the dialog over the window of `page` (modal, deleted when closed) and returns it; null
    // (and nothing opened) without a student.
    static EnrollmentDialog *open(QWidget *page, Request request);

    // `page`: the page that opened the dialog (its window gets the notice); may be null.
    EnrollmentDialog(QWidget *page, Request request, QWidget *parent = nullptr);
    ~EnrollmentDialog() override;

    const EnrollmentDialogState &state() const { return m_state; }

    // The course's effective price: its discounted price when present and above 0, else its price.
    static double effectivePrice(const CourseModel &course);
    // "$12.50 USD" (isolated, so that it keeps its order in Arabic text).
    static QString usd(double amount);
    // Where the hosted payment page sends the student back: the academy's return address.
    static QString returnAddress();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _build();
    void _applyState();
    void _fitHeight();

    void _applyCoupon();
    void _payWithWallet();
    void _startCardPayment();
    void _verifyCardPayment();
    void _reopenCheckout();
    void _fail(const QString &message);
    // Closes the dialog and runs the page's steps after a success.
    void _succeeded(bool byCard);

    QPointer<QWidget> m_page;
    Request m_request;
    std::shared_ptr<ApiService> m_api;
    EnrollmentDialogState m_state;

    TextLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    TextLabel *m_courseTitle = nullptr;
    TextLabel *m_tuitionLabel = nullptr;
    TextLabel *m_price = nullptr;
    QWidget *m_discountRow = nullptr;
    TextLabel *m_discountLabel = nullptr;
    TextLabel *m_discount = nullptr;
    TextField *m_couponField = nullptr;
    QPushButton *m_applyButton = nullptr;
    QWidget *m_orderBox = nullptr;
    TextLabel *m_orderText = nullptr;
    TextLabel *m_orderHint = nullptr;
    QPushButton *m_reopenLink = nullptr;
    InlineBanner *m_status = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_cardButton = nullptr;
    BusyButton *m_walletButton = nullptr;
    BusyButton *m_verifyButton = nullptr;
};
