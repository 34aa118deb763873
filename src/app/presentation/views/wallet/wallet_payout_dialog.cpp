/*
 * Collects an amount, a method and a destination, checks them and sends one payout request at a
 * time. The widgets are built once; after that a change of the request or of the error goes
 * through the state and is drawn by _applyState(). While a request runs the fields are locked and
 * reject() does nothing, so the dialog is still there for the answer. A refusal comes back as an
 * error in the banner; a success closes the dialog first and then calls the owner's callback.
 */
#include "presentation/views/wallet/wallet_payout_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/utils/money_text.h"
#include "core/utils/payout_amount.h"
#include "data/services/api_service_instructor.h"
#include "presentation/pages/page_task.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const std::vector<WalletPayoutDialog::Method> &WalletPayoutDialog::methods()
{
    // The order matters: the first entry is the method chosen when the dialog opens.
    static const std::vector<Method> list = {
        {u"Bank Wire (IBAN)"_s, u"تحويل بنكي (IBAN)"_s},
        {u"PayPal"_s, u"PayPal"_s},
        {u"USDT (TRC-20)"_s, u"USDT (TRC-20)"_s},
    };
    return list;
}

WalletPayoutDialog::WalletPayoutDialog(
    double balance, std::shared_ptr<ApiService> api, std::function<void(const PayoutReceipt &)> onSubmitted, QWidget *parent)
    : DialogFrame(parent), m_ar(lang::isArabic()), m_api(std::move(api)), m_onSubmitted(std::move(onSubmitted))
{
    setObjectName(u"wallet_payout_dialog"_s);
    // Has to match the combo box's first item. The change handler is connected only after the
    // items are added, so it does not report that first selection.
    m_state.method = methods().front().value;
    setDismissOnClickOutside(true);
    setPanelWidth(440);
    // _applyState() uses the widgets that _build() creates, so the order of these two calls is
    // fixed.
    _build(balance);
    _applyState();
}

WalletPayoutDialog *WalletPayoutDialog::openOver(
    QWidget *over, double balance, std::shared_ptr<ApiService> api, std::function<void(const PayoutReceipt &)> onSubmitted)
{
    // The dialog belongs to the window and not to `over`, so it can outlive the widget that opened
    // it.
    auto *dialog =
        new WalletPayoutDialog(balance, std::move(api), std::move(onSubmitted), over ? over->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void WalletPayoutDialog::_build(double balance)
{
    const bool ar = m_ar;
    m_title = addTitleRow(u"outbox"_s, AppColors::warning);
    m_title->setText(lang::pick(ar, u"Request Payout / Withdrawal"_s, u"طلب سحب أرباح"_s));
    setWindowTitle(m_title->text());

    // The limit is taken from the balance given at opening and is not updated while the dialog is
    // open.
    const double maxEligible = payout::maxEligiblePayout(balance);
    const QString maxText = payout::wholeDollars(maxEligible);
    const QString balanceText = moneyText(balance);
    auto *summary = new TextLabel(TextRole::BodyMedium, panel());
    summary->setObjectName(u"payout_balance_text"_s);
    summary->setWordWrap(true);
    // The limit is a whole number of dollars, so ".00" is simply appended: a balance of 250 gives
    // 200 and shows as $200.00.
    summary->setText(lang::pick(ar, u"Wallet Balance: "_s, u"رصيد المحفظة: "_s) + balanceText +
        lang::pick(ar, u" USD • Max Eligible: $"_s, u" USD • الحد الأقصى المؤهل: $"_s) + maxText + u".00"_s);
    column()->addWidget(summary);

    auto *note = new TextLabel(TextRole::BodyMedium, panel());
    note->setWordWrap(true);
    note->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::warning)));
    note->setText(lang::pick(ar, u"Payouts are processed in multiples of $100 USD after executive review."_s,
        u"تتم معالجة طلبات السحب بمضاعفات $100 USD بعد المراجعة الإدارية."_s));
    column()->addWidget(note);

    m_amount = new FormField(u"payout_amount_field"_s, panel());
    m_amount->setLabelText(
        lang::pick(ar, u"Withdrawal Amount (USD, multiple of 100)"_s, u"مبلغ السحب (USD، من مضاعفات 100)"_s));
    m_amount->edit()->addAction(MaterialIcons::icon(u"attach_money", AppColors::textMuted), QLineEdit::LeadingPosition);
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // With a balance of 40 the field opens at 100, the smallest amount the check accepts, and the
    // server decides about the balance.
    m_amount->edit()->setText(maxEligible < 100.0 ? u"100"_s : maxText);
    column()->addWidget(m_amount);

    auto *methodLabel = new TextLabel(panel());
    methodLabel->setRole(u"fieldLabel"_s);
    methodLabel->setText(lang::pick(ar, u"Payout Method"_s, u"طريقة السحب"_s));
    m_method = new QComboBox(panel());
    m_method->setObjectName(u"payout_method_dropdown"_s);
    // The label follows the language, but the item's data is the English value, so the request is
    // the same in both languages.
    for (const Method &method : methods())
        m_method->addItem(ar ? method.arabic : method.value, method.value);
    methodLabel->setBuddy(m_method);
    column()->addWidget(methodLabel);
    column()->addWidget(m_method);
    connect(m_method, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means that nothing is selected; the last chosen method is then kept.
        if (index >= 0)
            m_state.method = m_method->itemData(index).toString();
    });

    m_details = new FormField(u"payout_details_field"_s, panel());
    m_details->setLabelText(lang::pick(
        ar, u"Bank IBAN / PayPal Email / Wallet Address"_s, u"رقم IBAN البنكي / بريد PayPal / عنوان المحفظة"_s));
    column()->addWidget(m_details);

    m_error = new InlineBanner(panel());
    m_error->setObjectName(u"payout_error_banner"_s);
    column()->addWidget(m_error);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = new QPushButton(buttonText(lang::pick(ar, u"Cancel"_s, u"إلغاء"_s)), panel());
    m_cancel->setObjectName(u"payout_cancel_btn"_s);
    m_cancel->setAutoDefault(false);
    AppTheme::setVariant(m_cancel, u"text"_s);
    m_submit = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, panel());
    m_submit->setObjectName(u"payout_submit_btn"_s);
    // Cancel and submit both give up auto-default, so the button that Enter triggers does not
    // change with the focus; the next line makes it the submit button.
    m_submit->setAutoDefault(false);
    m_submit->setDefault(true);
    m_submit->setIdleIcon(MaterialIcons::icon(u"send", AppColors::white));
    AppTheme::setVariant(m_submit, u"primary"_s);
    actions->addWidget(m_cancel);
    actions->addWidget(m_submit);
    column()->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &WalletPayoutDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &WalletPayoutDialog::_submit);
    connect(m_amount->edit(), &QLineEdit::returnPressed, this, &WalletPayoutDialog::_submit);
    connect(m_details->edit(), &QLineEdit::returnPressed, this, &WalletPayoutDialog::_submit);
    // Sets the Tab order explicitly, from the amount down to the submit button.
    focusChain({m_amount->edit(), m_method, m_details->edit(), m_cancel, m_submit});
}

// Draws the whole state again, so it can be called after any change to it. The text fields become
// read-only instead of disabled, which keeps their content selectable while the request runs.
void WalletPayoutDialog::_applyState()
{
    const bool busy = m_state.submitting.isRunning();
    m_submit->setLabel(busy ? lang::pick(m_ar, u"Submitting..."_s, u"جاري الإرسال..."_s)
                            : lang::pick(m_ar, u"Submit Payout Request"_s, u"إرسال طلب السحب"_s));
    m_submit->setBusy(busy);
    m_cancel->setEnabled(!busy);
    m_amount->edit()->setReadOnly(busy);
    m_details->edit()->setReadOnly(busy);
    m_method->setEnabled(!busy);
    m_error->setMessage(m_state.error, InlineBanner::Tone::Error);
    // Comes last because the new label and the banner's message can change the space the content
    // needs.
    refit();
}

void WalletPayoutDialog::_showError(QString text)
{
    m_state.error = std::move(text);
    _applyState();
}

void WalletPayoutDialog::reject()
{
    // Cancel, Escape and the window's close button all end up here. done() does not pass through
    // this check, and the wallet page relies on that to close the dialog when the user changes.
    if (m_state.submitting.isRunning())
        return; // the running request delivers its result here
    DialogFrame::reject();
}

void WalletPayoutDialog::_submit()
{
    // The button and Enter in either field lead here, so a second trigger during a running request
    // must not send another one.
    if (m_state.submitting.isRunning())
        return;
    const double amount = payout::payoutAmount(m_amount->text());
    const QString details = m_details->text().trimmed();
    // The checks stop at the first failure, so the banner shows one problem at a time, the amount
    // before the destination. An amount of 150 fails for not being a multiple of 100.
    if (!payout::isValidPayoutAmount(amount))
        return _showError(lang::pick(m_ar, u"Amount must be at least $100 and a multiple of $100."_s,
            u"يجب أن يكون المبلغ $100 على الأقل ومن مضاعفات $100."_s));
    if (details.isEmpty())
        return _showError(lang::pick(
            m_ar, u"Please enter valid payout destination details."_s, u"يرجى إدخال تفاصيل وجهة التحويل بشكل صحيح."_s));
    // Removes the message of an earlier attempt, so that it does not stand beside the running
    // request.
    m_state.error.reset();
    ApiService::PayoutRequest request{.amount = amount, .payoutMethod = m_state.method, .paymentDetails = details};
    // The first callback handles the answer and the second draws the state afterwards.
    trackAction(
        this, m_state.submitting, m_api->requestPayout(std::move(request)),
        [this](const Result<PayoutReceipt> &answer) {
            // The fields are left as typed, so the user can correct them and submit again.
            if (!answer.ok()) {
                m_state.error = answer.error();
                return;
            }
            const auto onSubmitted = m_onSubmitted; // the dialog goes with accept()
            accept();
            // Runs after accept(), when the dialog is already closed, so the owner can show its
            // own message on the page. An empty callback is allowed.
            if (onSubmitted)
                onSubmitted(answer.value());
        },
        [this] { _applyState(); });
}
