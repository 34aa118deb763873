/*
 * Runs the enrolment dialog for one course, from an optional coupon through a wallet or card
 * payment to the notice shown on the page behind it. The request methods work alike: they check
 * the phase, clear the old status, start a call through trackAction, write the answer into m_state
 * and let _applyState redraw from it. The wallet finishes in one call, while a card payment first
 * stores an order and switches the dialog to a verification phase, where a second call confirms
 * it. Both end in _succeeded, which informs the requester, closes the dialog and leaves the page's
 * follow-up to finishEnrollment, which works on copies and so does not need the dialog.
 */
#include "presentation/views/catalog/enrollment_dialog.h"

#include "core/constants/api_constants.h"
#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/utils/money_text.h"
#include "core/platform/url_opener.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/coupon_quote.h"
#include "data/models/json_read.h"
#include "data/services/api_service_purchase.h"
#include "presentation/pages/dialog_outcome.h"
#include "presentation/pages/page_task.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// What the page does after a success, with the notice that tells the student.
struct AfterSuccess {
    // Guarded, because the page can be destroyed while the refresh is awaited; the pointer then
    // reads as null.
    QPointer<QWidget> page;
    // The three callbacks run in a fixed order: unlock at once, then refresh, which is awaited,
    // then enrollmentChanged last.
    std::function<void()> unlock;
    std::function<QCoro::Task<void>()> refresh;
    std::function<void()> enrollmentChanged;
    // False when the caller reports the result itself, as with run(); the callbacks still run,
    // only the notice is left out.
    bool announce = true;
};

// Runs on its own after the dialog has closed; nothing escapes it (nothing awaits it).
QCoro::Task<void> finishEnrollment(AfterSuccess after, bool byCard)
{
    // The callbacks belong to the page, so none of them is run once it is gone.
    if (!after.page)
        co_return;
    page_detail::callSafely(after.unlock);
    if (after.refresh) {
        // A failed refresh after a success is not shown.
        auto refreshing = resultOf(after.refresh());
        co_await std::move(refreshing);
    }
    // Checked a second time because the co_await above may have suspended for as long as the
    // refresh took, and the page may have closed meanwhile.
    if (!after.page)
        co_return;
    if (!after.announce) {
        page_detail::callSafely(after.enrollmentChanged);
        co_return;
    }
    // The language is read after the wait, so the notice follows a switch made during the refresh.
    const bool ar = lang::isArabic();
    Notice notice = byCard ? Notice(lang::pick(ar, u"MEPS payment verified! Masterclass unlocked in My Learning."_s,
                                        u"تم التحقق من دفعة MEPS وتفعيل الدورة بنجاح."_s),
                                 AppColors::successDeep)
                           : Notice(lang::pick(ar, u"Successfully enrolled via Wallet! Masterclass unlocked."_s,
                                        u"تم الاشتراك بنجاح عبر المحفظة! الدورة نشطة الآن."_s),
                                 AppColors::success);
    NoticeHost::show(after.page, std::move(notice).withIcon(u"verified"_s).withKey(u"enroll_success_notice"_s));
    page_detail::callSafely(after.enrollmentChanged);
}

// The card-payment session as the academy answers it (every value as text).
struct CardSession {
    QString checkoutUrl;
    QString mode;
    QString orderId;
};

// The mode falls back to "live", so an answer that names none is treated as a real payment: the
// browser is opened and verification does not ask for a simulated success.
CardSession readCardSession(const Json &answer)
{
    CardSession session;
    session.checkoutUrl = jsonread::pickText(answer, {"checkout_url"});
    session.mode = jsonread::pickText(answer, {"mode"}, u"live"_s);
    session.orderId = jsonread::pickText(answer, {"order_id"});
    return session;
}

// The match is exact and case-sensitive: "sandbox" and "simulation" count, while "Sandbox" or any
// other word is handled as a live payment.
bool sandboxMode(const QString &mode)
{
    return mode == u"sandbox" || mode == u"simulation";
}

QString browserFailure()
{
    return lang::pick(
        u"Your web browser could not be opened for the MEPS payment page."_s, u"تعذر فتح المتصفح لصفحة دفع MEPS."_s);
}

// The key serves as both object name and style selector. Without the "#key" part the rule would
// also reach frames nested inside, and a QLabel is itself a QFrame, so the labels would get
// borders of their own.
QFrame *box(QWidget *parent, const QString &key, const QColor &tone)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(key);
    frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
        key, AppColors::css(AppColors::sunkenSurface), AppColors::css(AppColors::withOpacity(tone, 0.45))));
    return frame;
}

} // namespace

// False until a card session has been stored, since paymentMode is empty before that.
bool EnrollmentDialogState::isSandbox() const
{
    return paymentMode && sandboxMode(*paymentMode);
}

// Returns without waiting for the student's choice. The dialog deletes itself on closing, so a
// caller must not delete the returned pointer or keep it unguarded; it is null when the request
// carries no student.
EnrollmentDialog *EnrollmentDialog::open(QWidget *page, Request request)
{
    if (!request.student)
        return nullptr; // a guest gets the page's sign-in prompt instead
    // The window becomes the parent, so the dialog covers all of it, while the page is passed
    // separately as the place for the later notice.
    auto *dialog = new EnrollmentDialog(page, std::move(request), page ? page->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qualified because the static open() of this class hides the one inherited from QDialog.
    dialog->QDialog::open();
    return dialog;
}

// Wraps open() for callers that want to await one result. The outcome starts as closed and is
// replaced only if the succeeded callback runs, so cancelling needs no handling of its own.
QCoro::Task<EnrolmentOutcome> EnrollmentDialog::run(EnrolmentRequest request)
{
    const DialogOutcome<EnrolmentOutcome> outcome(EnrolmentOutcome::closed);
    Request dialogRequest;
    dialogRequest.course = std::move(request.course);
    dialogRequest.student = std::move(request.student);
    dialogRequest.announce = false;
    // _succeeded calls this before it closes the dialog, so the result is already recorded when
    // the closing ends the wait below.
    dialogRequest.succeeded = [record = outcome.recorder()](bool byCard) {
        record(byCard ? EnrolmentOutcome::enrolledByCard : EnrolmentOutcome::enrolledByWallet);
    };
    EnrollmentDialog *dialog = open(request.page, std::move(dialogRequest));
    // No dialog was made because there is no student; there is nothing to wait for.
    if (!dialog)
        co_return EnrolmentOutcome::closed;
    // Deleted when it closes, or with the page's window: either way the outcome is known then.
    auto closed = outcome.once(dialog);
    co_return co_await std::move(closed);
}

// The service is built from m_request.student and not from the parameter, which has been moved
// from by then; this needs m_request to be initialised before m_api.
EnrollmentDialog::EnrollmentDialog(QWidget *page, Request request, QWidget *parent)
    : DialogFrame(parent), m_page(page), m_request(std::move(request)),
      m_api(std::make_shared<ApiService>(m_request.student))
{
    setObjectName(u"enroll_dialog"_s);
    // Over a window: the dimming barrier, which never closes it.
    setCoversWindow(true);
    setPanelWidth(maximumWidth);
    // Set before the first _applyState, which shows it. It holds the price without a coupon until
    // an accepted quote replaces it.
    m_state.finalPrice = effectivePrice(m_request.course);
    _build();
    _applyState();
}

EnrollmentDialog::~EnrollmentDialog() = default;

// A discounted price counts only above zero. With a price of 50, a discounted price of 30 gives
// 30, but 0 or a missing value gives 50, so a zero there does not make the course free.
double EnrollmentDialog::effectivePrice(const CourseModel &course)
{
    const std::optional<double> &discounted = course.discountedPrice();
    return discounted && *discounted > 0.0 ? *discounted : course.price();
}

// The isolation keeps the number and the unit in left-to-right order when the text stands inside
// an Arabic line.
QString EnrollmentDialog::usd(double amount)
{
    return lang::isolatedLtr(moneyText(amount) + u" USD"_s);
}

// Sent along when a card session is requested. The dialog does not watch this address; it learns
// of the payment through _verifyCardPayment.
QString EnrollmentDialog::returnAddress()
{
    return ApiConstants::defaultBaseUrl() + u"/api/payments/meps/return"_s;
}

// ----- Building ------------------------------------------------------------------------------

void EnrollmentDialog::_build()
{
    m_title = addTitleRow(u"account_balance_wallet"_s);
    m_title->setObjectName(u"enroll_dialog_title"_s);

    // Created without a parent; the scroll area takes ownership in setWidget further down.
    auto *content = new QWidget;
    content->setObjectName(u"enroll_dialog_content"_s);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(14);

    m_courseTitle = new TextLabel(TextRole::TitleMedium, content);
    m_courseTitle->setObjectName(u"enroll_course_title"_s);
    m_courseTitle->setWordWrap(true);
    body->addWidget(m_courseTitle);

    // The price box.
    QFrame *priceBox = box(content, u"enroll_price_box"_s, AppColors::hairline);
    auto *priceColumn = new QVBoxLayout(priceBox);
    priceColumn->setContentsMargins(16, 14, 16, 14);
    priceColumn->setSpacing(8);
    auto *priceRow = new QHBoxLayout;
    m_tuitionLabel = new TextLabel(TextRole::BodyMedium, priceBox);
    m_tuitionLabel->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textSecondary)));
    m_price = new TextLabel(TextRole::TitleLarge, priceBox);
    m_price->setObjectName(u"enroll_price_text"_s);
    priceRow->addWidget(m_tuitionLabel, 1);
    priceRow->addWidget(m_price);
    priceColumn->addLayout(priceRow);
    m_discountRow = new QWidget(priceBox);
    m_discountRow->setObjectName(u"enroll_discount_row"_s);
    auto *discountRow = new QHBoxLayout(m_discountRow);
    discountRow->setContentsMargins(0, 0, 0, 0);
    m_discountLabel = new TextLabel(TextRole::BodyMedium, m_discountRow);
    m_discountLabel->setObjectName(u"enroll_discount_label"_s);
    m_discount = new TextLabel(TextRole::BodyMedium, m_discountRow);
    m_discount->setObjectName(u"enroll_discount_text"_s);
    for (TextLabel *label : {m_discountLabel, m_discount})
        label->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::success)));
    discountRow->addWidget(m_discountLabel, 1);
    discountRow->addWidget(m_discount);
    priceColumn->addWidget(m_discountRow);
    body->addWidget(priceBox);

    // The coupon row.
    auto *couponRow = new QHBoxLayout;
    couponRow->setSpacing(10);
    m_couponField = new TextField(content);
    m_couponField->setObjectName(u"enroll_coupon_input"_s);
    m_couponField->setMaxLength(64);
    m_couponField->addAction(MaterialIcons::icon(u"sell", AppColors::textMuted), QLineEdit::LeadingPosition);
    m_applyButton = new QPushButton(content);
    m_applyButton->setObjectName(u"enroll_coupon_apply_btn"_s);
    AppTheme::setVariant(m_applyButton, u"outlined"_s);
    couponRow->addWidget(m_couponField, 1);
    couponRow->addWidget(m_applyButton);
    body->addLayout(couponRow);
    // Enter in the field does the same as the Apply button, so _applyCoupon has to check the state
    // itself and cannot rely on the button being disabled.
    connect(m_couponField, &QLineEdit::returnPressed, this, &EnrollmentDialog::_applyCoupon);
    connect(m_applyButton, &QPushButton::clicked, this, &EnrollmentDialog::_applyCoupon);

    // The order box of the verification phase.
    QFrame *orderBox = box(content, u"enroll_order_box"_s, AppColors::highlight);
    m_orderBox = orderBox;
    auto *orderColumn = new QVBoxLayout(orderBox);
    orderColumn->setContentsMargins(16, 14, 16, 14);
    orderColumn->setSpacing(8);
    m_orderText = new TextLabel(TextRole::TitleMedium, orderBox);
    m_orderText->setObjectName(u"enroll_order_text"_s);
    m_orderText->setWordWrap(true);
    // Lets the student select and copy the order number.
    m_orderText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_orderHint = new TextLabel(TextRole::BodyMedium, orderBox);
    m_orderHint->setObjectName(u"enroll_order_hint"_s);
    m_orderHint->setWordWrap(true);
    m_orderHint->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textSecondary)));
    m_reopenLink = new QPushButton(orderBox);
    m_reopenLink->setObjectName(u"enroll_reopen_checkout_link"_s);
    m_reopenLink->setCursor(Qt::PointingHandCursor);
    m_reopenLink->setAutoDefault(false);
    QFont linkFont = AppTheme::current().bodyFont(13, 600);
    linkFont.setUnderline(true);
    m_reopenLink->setStyleSheet(
        u"QPushButton { %1 text-decoration: underline; color: %2; background: transparent; border: none;"
        " padding: 2px 0px; text-align: left; }"
        " QPushButton:focus { border: 1px solid %2; }"_s.arg(cssFont(linkFont), AppColors::css(AppColors::highlight)));
    orderColumn->addWidget(m_orderText);
    orderColumn->addWidget(m_orderHint);
    orderColumn->addWidget(m_reopenLink, 0, Qt::AlignLeading);
    body->addWidget(orderBox);
    connect(m_reopenLink, &QPushButton::clicked, this, &EnrollmentDialog::_reopenCheckout);

    m_status = new InlineBanner(content);
    m_status->setObjectName(u"enroll_status_banner"_s);
    body->addWidget(m_status);
    body->addStretch(1);

    m_scroll = new QScrollArea(panel());
    m_scroll->setObjectName(u"enroll_dialog_scroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the content widget inside the viewport, so the panel's own
    // background shows through both.
    m_scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    m_scroll->setWidget(content);
    m_scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    column()->addWidget(m_scroll, 1);

    // Actions.
    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    m_cancelButton = new QPushButton(panel());
    m_cancelButton->setObjectName(u"enroll_cancel_btn"_s);
    AppTheme::setVariant(m_cancelButton, u"text"_s);
    m_cardButton = new QPushButton(panel());
    m_cardButton->setObjectName(u"enroll_meps_btn"_s);
    m_cardButton->setIcon(MaterialIcons::icon(u"credit_card", AppColors::highlight));
    AppTheme::setVariant(m_cardButton, u"outlined"_s);
    m_walletButton = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, panel());
    m_walletButton->setObjectName(u"enroll_wallet_btn"_s);
    m_walletButton->setIdleIcon(MaterialIcons::icon(u"account_balance_wallet", AppColors::white));
    AppTheme::setVariant(m_walletButton, u"primary"_s);
    m_verifyButton = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, panel());
    m_verifyButton->setObjectName(u"enroll_verify_btn"_s);
    m_verifyButton->setIdleIcon(MaterialIcons::icon(u"verified", AppColors::white));
    // The focus rule trades padding for border: 12 + 2 and 18 + 2 pixels equal the usual 14 and
    // 20, so the button keeps its size when it gains focus.
    m_verifyButton->setStyleSheet(
        u"QPushButton { %1 background: %2; color: white; border: none; border-radius: 8px; padding: 14px 20px; }"
        " QPushButton:hover { background: %3; }"
        " QPushButton:focus { border: 2px solid %4; padding: 12px 18px; }"
        " QPushButton:disabled { background: %5; color: %6; }"_s.arg(cssFont(AppTheme::current().bodyFont(14, 600)),
            AppColors::css(AppColors::successDeep), AppColors::css(AppColors::success),
            AppColors::css(AppColors::highlight), AppColors::css(AppColors::withOpacity(AppColors::successDeep, 0.45)),
            AppColors::css(AppColors::textMuted)));
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QPushButton *button : {m_cancelButton, m_cardButton, static_cast<QPushButton *>(m_walletButton),
             static_cast<QPushButton *>(m_verifyButton), m_applyButton}) {
        // Push buttons in a QDialog are auto-default, so Enter in the coupon field could otherwise
        // also press one of them, at worst a payment button.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
    }
    actions->addStretch(1);
    actions->addWidget(m_cancelButton);
    actions->addWidget(m_cardButton);
    actions->addWidget(m_walletButton);
    actions->addWidget(m_verifyButton);
    column()->addLayout(actions);
    connect(m_cancelButton, &QPushButton::clicked, this, &EnrollmentDialog::reject);
    connect(m_cardButton, &QPushButton::clicked, this, &EnrollmentDialog::_startCardPayment);
    connect(m_walletButton, &QPushButton::clicked, this, &EnrollmentDialog::_payWithWallet);
    connect(m_verifyButton, &QPushButton::clicked, this, &EnrollmentDialog::_verifyCardPayment);

    // Follows the order on screen from top to bottom. Buttons of the other phase can stay in the
    // chain, since Qt passes over hidden and disabled widgets when tabbing.
    focusChain(
        {m_couponField, m_applyButton, m_reopenLink, m_cancelButton, m_cardButton, m_walletButton, m_verifyButton});
}

// ----- Applying the state --------------------------------------------------------------------

void EnrollmentDialog::_applyState()
{
    // Rewrites every text, visibility and enabled flag from m_state and the current language, so
    // it can be called at any time and as often as needed. Code that changes m_state must see to
    // it that this runs afterwards, or the change stays invisible.
    const AppLocalizations texts = AppLocalizations::current();
    const bool ar = texts.isAr();
    const bool busy = m_state.isProcessing();
    const bool verifying = m_state.isVerificationPhase();

    const QString title = texts.translate(u"detail_enroll_title");
    setWindowTitle(title);
    m_title->setText(title);
    m_courseTitle->setText(m_request.course.localizedTitle(ar));

    m_tuitionLabel->setText(texts.translate(u"detail_tuition_label"));
    m_price->setText(m_state.isFree() ? lang::pick(ar, u"FREE"_s, u"مجاني"_s) : usd(m_state.finalPrice));
    m_price->setStyleSheet(
        u"color: %1;"_s.arg(AppColors::css(m_state.isFree() ? AppColors::success : AppColors::textPrimary)));
    const bool discounted = m_state.discountAmount > 0.0;
    m_discountRow->setVisible(discounted);
    if (discounted) {
        const QString code = m_state.appliedCouponCode.value_or(QString());
        m_discountLabel->setText(lang::pick(ar, u"Coupon (%1)"_s, u"كوبون (%1)"_s).arg(lang::isolatedLtr(code)));
        // Two decimals are always written, so 12.5 shows as "-$12.50".
        m_discount->setText(lang::isolatedLtr(u"-$"_s + QString::number(m_state.discountAmount, 'f', 2)));
    }

    // The coupon is closed while a call runs, and also during verification, because the order was
    // already created with the coupon sent at that time.
    const bool couponOpen = !busy && !verifying;
    m_couponField->setPlaceholderText(lang::pick(ar, u"Promo coupon code (optional)"_s, u"أدخل رمز الخصم (اختياري)"_s));
    m_couponField->setEnabled(couponOpen);
    m_applyButton->setText(lang::pick(ar, u"Apply"_s, u"تطبيق"_s));
    m_applyButton->setEnabled(couponOpen);

    m_orderBox->setVisible(verifying);
    if (verifying) {
        // Reading orderId without a check relies on the verification phase implying that an order
        // is stored.
        m_orderText->setText(
            lang::pick(ar, u"MEPS Order: %1"_s, u"طلب MEPS: %1"_s).arg(lang::isolatedLtr(*m_state.orderId)));
        m_orderHint->setText(m_state.isSandbox()
                ? lang::pick(ar,
                      u"Local MEPS sandbox session created. Click \"Verify MEPS Payment\" below to complete server verification."_s,
                      u"تم إنشاء جلسة اختبار MEPS محلية. انقر على \"التحقق من دفع MEPS\" أدناه لإتمام التحقق من الخادم."_s)
                : lang::pick(ar,
                      u"Complete your payment in the opened MEPS gateway browser tab, then click \"Verify MEPS Payment\"."_s,
                      u"أكمل عملية الدفع في نافذة بوابة MEPS المفتوحة، ثم انقر على \"التحقق من دفع MEPS\"."_s));
        m_reopenLink->setText(lang::pick(ar, u"Re-open MEPS Payment Page"_s, u"إعادة فتح صفحة دفع MEPS"_s));
        // A session that came without an address has nothing to open again, so the link is hidden.
        m_reopenLink->setVisible(!m_state.checkoutUrl.value_or(QString()).isEmpty());
        m_reopenLink->setEnabled(!busy);
    }

    if (m_state.statusMessage)
        m_status->setMessage(
            m_state.statusMessage, m_state.statusIsError ? InlineBanner::Tone::Error : InlineBanner::Tone::Success);
    else
        m_status->setMessage(std::nullopt);

    m_cancelButton->setText(texts.translate(u"detail_cancel"));
    m_cancelButton->setEnabled(!busy);

    // A free course has nothing to charge to a card, which leaves the wallet button as the only
    // way to enrol.
    m_cardButton->setVisible(!verifying && !m_state.isFree());
    m_cardButton->setText(lang::pick(ar, u"Pay with MEPS"_s, u"الدفع عبر MEPS"_s));
    m_cardButton->setEnabled(!busy);

    m_walletButton->setVisible(!verifying);
    // For a free course the same button reads as a plain confirmation, yet it still goes through
    // _payWithWallet.
    m_walletButton->setLabel(busy ? lang::pick(ar, u"Processing..."_s, u"جاري المعالجة..."_s)
            : m_state.isFree()    ? texts.translate(u"detail_confirm_enroll")
                                  : lang::pick(ar, u"Pay with Wallet"_s, u"الدفع من المحفظة"_s));
    // Coupon, wallet and card calls share one processing flag, so this button shows as busy for
    // any of them; the phase decides whether the ring appears here or on the verify button.
    m_walletButton->setBusy(busy && !verifying);

    m_verifyButton->setVisible(verifying);
    m_verifyButton->setLabel(busy ? lang::pick(ar, u"Verifying..."_s, u"جاري التحقق..."_s)
                                  : lang::pick(ar, u"Verify MEPS Payment"_s, u"التحقق من دفع MEPS"_s));
    m_verifyButton->setBusy(busy && verifying);
    // Last, because the rows shown and the texts set above decide how tall the content is.
    _fitHeight();
}

void EnrollmentDialog::_fitHeight()
{
    // The content takes its own height, and scrolls only when the window cannot hold it.
    QWidget *content = m_scroll->widget();
    content->adjustSize();
    // Before the dialog is shown the viewport has no real width yet, so the width is derived from
    // the panel's maximum instead; 200 is the floor in either case.
    const int width =
        std::max(200, panel()->width() > 0 && isVisible() ? m_scroll->viewport()->width() : maximumWidth - 48);
    QLayout *layout = content->layout();
    // Brings the layout up to date with rows just shown or hidden, so the height asked for next is
    // not a stale one.
    layout->activate();
    // Wrapped labels grow taller as the width shrinks, so the height is asked for at the width
    // found above whenever the layout supports it.
    const int wanted = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : content->sizeHint().height();
    const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    // For a window 800 high the room is 540: content wanting 300 gets 300, content wanting 700
    // gets 540 and scrolls. A window 400 high would leave 140, which is raised to 160. Without a
    // parent window the limit is 560.
    const int room = window ? std::max(160, window->height() - 260) : 560;
    m_scroll->setMinimumHeight(std::min(wanted, room));
    refit();
}

void EnrollmentDialog::changeEvent(QEvent *event)
{
    // All fixed texts are set in _applyState, so running it again retranslates the dialog without
    // touching what was typed or applied.
    if (event->type() == QEvent::LanguageChange)
        _applyState();
    DialogFrame::changeEvent(event);
}

void EnrollmentDialog::reject()
{
    // Both the Cancel button and the Escape key arrive here. Ignoring them during a call keeps the
    // dialog open to receive the answer, which matters most when that call is a payment.
    if (!m_state.isProcessing())
        DialogFrame::reject();
}

void EnrollmentDialog::closeEvent(QCloseEvent *event)
{
    // A close from outside (the window system, close()) waits for a running call like Cancel.
    if (m_state.isProcessing()) {
        event->ignore();
        return;
    }
    DialogFrame::closeEvent(event);
}

// ----- Requests ------------------------------------------------------------------------------

void EnrollmentDialog::_fail(const QString &message)
{
    // Only records the message; the closing callback handed to trackAction redraws. Coupon, price
    // and order are left as they were, so the student can try again from the same point.
    m_state.statusIsError = true;
    m_state.statusMessage = message;
}

void EnrollmentDialog::_applyCoupon()
{
    if (m_state.isProcessing() || m_state.isVerificationPhase())
        return;
    // Surrounding spaces are dropped, and an empty field ends here without a request or a message.
    const QString code = m_couponField->text().trimmed();
    if (code.isEmpty())
        return;
    m_state.statusMessage.reset();
    // The answer is read whole before anything of it is kept: a refused answer keeps the coupon,
    // discount and price that were applied before.
    trackAction(
        this, m_state.processing, m_api->validateCoupon({.code = code, .courseId = m_request.course.id()}),
        [this, code](const Result<Json> &answer) {
            if (!answer.ok()) {
                _fail(answer.error());
                return;
            }
            // Reading the quote may throw on an answer of the wrong shape; resultOfCall turns that
            // into an error shown like a refused coupon.
            const Result<CouponQuote> read =
                resultOfCall([&] { return CouponQuote::fromJson(answer.value(), code); });
            if (!read.ok()) {
                _fail(read.error());
                return;
            }
            const CouponQuote &quote = read.value();
            // The code is taken from the quote, not from the field, and it is the one sent with a
            // later payment.
            m_state.appliedCouponCode = quote.code();
            m_state.discountAmount = quote.discountAmount();
            // A quote that names no final price puts the total back to the course's own price, so
            // the figure of an earlier coupon does not linger.
            m_state.finalPrice = quote.finalPrice().value_or(effectivePrice(m_request.course));
            m_state.statusIsError = false;
            m_state.statusMessage = lang::pick(u"Coupon %1 applied."_s, u"تم تطبيق الكوبون %1 بنجاح."_s)
                                        .arg(lang::isolatedLtr(quote.code()));
        },
        [this] { _applyState(); });
}

void EnrollmentDialog::_payWithWallet()
{
    // The same guard as in the other requests: no second call while one runs, and no wallet
    // payment once a card order is waiting to be verified.
    if (m_state.isProcessing() || m_state.isVerificationPhase())
        return;
    m_state.statusMessage.reset();
    // Only an accepted coupon is sent; a code typed but not applied is not.
    trackAction(
        this, m_state.processing,
        m_api->checkoutWithWallet({.courseId = m_request.course.id(), .couponCode = m_state.appliedCouponCode}),
        [this](const Result<Json> &answer) {
            if (!answer.ok()) {
                _fail(answer.error());
                return;
            }
            _succeeded(false);
        },
        [this] { _applyState(); });
}

void EnrollmentDialog::_startCardPayment()
{
    // Besides the usual guard this turns away a free course, matching the card button that
    // _applyState hides for it.
    if (m_state.isProcessing() || m_state.isVerificationPhase() || m_state.isFree())
        return;
    m_state.statusMessage.reset();
    trackAction(
        this, m_state.processing,
        m_api->initiateMepsCheckout(
            {.courseId = m_request.course.id(), .couponCode = m_state.appliedCouponCode, .returnUrl = returnAddress()}),
        [this](const Result<Json> &answer) {
            if (!answer.ok()) {
                _fail(answer.error());
                return;
            }
            const CardSession session = readCardSession(answer.value());
            // A sandbox session simulates the payment: no browser. Only a web address is opened;
            // another one is kept and shown, never opened.
            if (!session.checkoutUrl.isEmpty() && !sandboxMode(session.mode) &&
                UrlOpener::open(session.checkoutUrl) == UrlOpener::Outcome::Failed) {
                // Leaves before the session is stored, so the dialog stays in the payment phase:
                // the wallet is still on offer and pressing the card button again requests a new
                // session.
                _fail(browserFailure());
                return;
            }
            // These three values are kept together from one answer. The order is what gets
            // verified, the mode selects the hint and the simulated success, and the address feeds
            // the re-open link. With mode "simulation", for example, no browser was opened and
            // verification will ask for a simulated success.
            m_state.orderId = session.orderId;
            m_state.paymentMode = session.mode;
            m_state.checkoutUrl = session.checkoutUrl;
            m_state.statusIsError = false;
            m_state.statusMessage = lang::pick(u"MEPS session initialized."_s, u"تم تهيئة جلسة دفع MEPS."_s);
        },
        [this] { _applyState(); });
}

void EnrollmentDialog::_verifyCardPayment()
{
    // Also protects the unchecked read of orderId in the request below.
    if (m_state.isProcessing() || !m_state.isVerificationPhase())
        return;
    m_state.statusMessage.reset();
    trackAction(
        this, m_state.processing,
        m_api->verifyMepsPayment(
            {.courseId = m_request.course.id(), .orderId = *m_state.orderId, .simulateSuccess = m_state.isSandbox()}),
        [this](const Result<Json> &answer) {
            if (!answer.ok()) {
                _fail(answer.error()); // the order stays: pay and verify again
                return;
            }
            _succeeded(true);
        },
        [this] { _applyState(); });
}

void EnrollmentDialog::_reopenCheckout()
{
    // Empty until a card session has been stored, in which case nothing happens.
    if (m_state.checkoutUrl)
        UrlOpener::open(*m_state.checkoutUrl); // a failure here is not reported
}

void EnrollmentDialog::_succeeded(bool byCard)
{
    // Told first, while the dialog still exists, because run() ends its wait when the dialog goes
    // and needs the result recorded by then.
    if (m_request.succeeded)
        m_request.succeeded(byCard);
    // Copies everything the follow-up needs, since the dialog and its m_request are about to be
    // deleted.
    AfterSuccess after{m_page, m_request.unlock, m_request.refresh, m_request.enrollmentChanged, m_request.announce};
    m_state.processing.finish(); // closing is allowed again
    // With WA_DeleteOnClose the deletion is left to the event loop, so the rest of this method
    // still runs on a living object.
    accept();
    // A QCoro task starts running when called and goes on after its handle is dropped. The unlock
    // callback therefore runs right here, after the dialog has closed, and the remainder follows
    // once the refresh is done.
    auto running = finishEnrollment(std::move(after), byCard);
    Q_UNUSED(running);
}
