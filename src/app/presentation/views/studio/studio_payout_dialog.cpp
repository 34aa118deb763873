/*
 * Collects and checks a payout request, then hands it out through the submitted signal without
 * sending it itself. The constructor builds the fields; from then on m_state holds the chosen
 * method, whether a request runs, and the error. Methods that change the running flag or the error
 * edit m_state and call _applyState, which brings the buttons and the error line in step with it.
 * After submitted, the dialog stays busy until finishSubmitting or setSubmitting(false) is called.
 */
#include "presentation/views/studio/studio_payout_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/utils/money_text.h"
#include "core/utils/payout_amount.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor payoutGreen = AppColors::argb(0xFF10B981);
constexpr QColor payoutErrorRed = AppColors::argb(0xFFFF4D6D);

// A scroll area as high as its content asks for: the dialog's layout gives it less when the
// window is lower, and it scrolls then.
class PayoutFormScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea caps its own hint by the font height, which could make the form scroll even in a
    // tall window. This one passes on the form's full size plus the frame on both sides: a form of
    // 390 by 500 with no frame asks for 390 by 500.
    QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return content + QSize(2 * frameWidth(), 2 * frameWidth());
    }
    QSize minimumSizeHint() const override { return QSize(0, 120); }

protected:
    // No filter is installed here because QScrollArea::setWidget already makes the area watch its
    // widget. The base call must stay: it follows the form's resizes to keep the scroll bars
    // right.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The form grew or shrank (the error line came or went): ask the dialog for its new height.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

QWidget *payoutDialogContent()
{
    auto *content = new QFrame;
    content->setObjectName(u"studio_payout_content"_s);
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(u"QFrame#studio_payout_content { background: %1; border: 1px solid %2; border-radius: 16px; }"_s.arg(
        AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    return content;
}

} // namespace

const std::vector<StudioPayoutDialog::Method> &StudioPayoutDialog::methods()
{
    // The order counts: the first entry is the default, and _applyTexts matches the combo box rows
    // to this list by index.
    static const std::vector<Method> list = {
        {u"Bank Wire (IBAN)"_s, u"تحويل بنكي (IBAN)"_s},
        {u"PayPal"_s, u"PayPal"_s},
        {u"USDT (TRC-20)"_s, u"USDT (TRC-20)"_s},
    };
    return list;
}

StudioPayoutDialog::StudioPayoutDialog(double walletBalance, QWidget *parent)
    : ModalDialog(payoutDialogContent(), Options{.maximumWidth = maximumWidth, .dismissible = true, .cornerRadius = 16},
          parent),
      m_balance(walletBalance), m_eligible(payout::maxEligiblePayout(walletBalance))
{
    setObjectName(u"studio_payout_dialog"_s);
    // Set by hand because _build connects the combo box only after filling it, so its move to row
    // 0 is not reported. Both then stand for the first method.
    m_state.method = methods().front().value;
    _build();
    _applyTexts();
    // Comes last because it refits the dialog, which needs the final texts to measure.
    _applyState();
}

StudioPayoutDialog *StudioPayoutDialog::openOver(QWidget *over, double walletBalance)
{
    // open() returns at once, so the caller can still connect to submitted. The returned pointer
    // dangles once the dialog has closed and must not be used after that.
    auto *dialog = new StudioPayoutDialog(walletBalance, over ? over->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void StudioPayoutDialog::_build()
{
    auto *outer = new QVBoxLayout(content());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *form = new QWidget;
    auto *scroll = new PayoutFormScrollArea(content());
    scroll->setObjectName(u"studio_payout_scroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    outer->addWidget(scroll);

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 22, 24, 22);
    column->setSpacing(14);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(decorativeGlyph(form, u"payments", 24, payoutGreen), 0, Qt::AlignVCenter);
    m_title = new TextLabel(TextRole::TitleLarge, form);
    m_title->setObjectName(u"studio_payout_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);

    m_balanceText = new TextLabel(TextRole::BodyMedium, form);
    m_balanceText->setObjectName(u"studio_payout_balance_text"_s);
    m_balanceText->setWordWrap(true);
    column->addWidget(m_balanceText);

    m_amount = new FormField(u"studio_payout_amount_field"_s, form);
    m_amount->edit()->addAction(MaterialIcons::icon(u"attach_money", AppColors::textMuted), QLineEdit::LeadingPosition);
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A balance of 350 gives an eligible amount of 300, and the field starts at "300"; a balance
    // of 80 gives less than 100, and it starts at "100", the smallest amount _submit accepts.
    m_amount->edit()->setText(m_eligible < 100.0 ? u"100"_s : payout::wholeDollars(m_eligible));
    column->addWidget(m_amount);

    m_methodLabel = new TextLabel(form);
    m_methodLabel->setRole(u"fieldLabel"_s);
    m_method = new QComboBox(form);
    m_method->setObjectName(u"studio_payout_method_dropdown"_s);
    // Each item carries the English value as its data as well as its label. _applyTexts later
    // replaces only the label, so the handler below reads the same value in both languages.
    for (const Method &method : methods())
        m_method->addItem(method.value, method.value);
    m_methodLabel->setBuddy(m_method);
    column->addWidget(m_methodLabel);
    column->addWidget(m_method);
    connect(m_method, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_state.method = m_method->itemData(index).toString();
    });

    m_details = new FormField(u"studio_payout_details_field"_s, form);
    column->addWidget(m_details);

    m_error = new TextLabel(TextRole::BodyMedium, form);
    m_error->setObjectName(u"studio_payout_error_text"_s);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(payoutErrorRed)));
    column->addWidget(m_error);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = new QPushButton(form);
    m_cancel->setObjectName(u"studio_payout_cancel_btn"_s);
    // Enter in a field already runs _submit through returnPressed. An auto-default button in a
    // dialog can be clicked by the same key, so Enter could also press Cancel.
    m_cancel->setAutoDefault(false);
    AppTheme::setVariant(m_cancel, u"text"_s);
    m_submit = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, form);
    m_submit->setObjectName(u"studio_payout_submit_btn"_s);
    m_submit->setAutoDefault(false);
    m_submit->setIdleIcon(MaterialIcons::icon(u"send", AppColors::white));
    // The focus border adds no size: 12 + 0 pixels of padding and border become 10 + 2, and 18 + 0
    // become 16 + 2, so the buttons do not jump.
    m_submit->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 12px 18px; font-weight: 700; }"
        u" QPushButton:hover { background: %3; } QPushButton:focus { border: 2px solid %4; padding: 10px 16px; }"
        u" QPushButton:disabled { background: %5; color: %6; }"_s.arg(AppColors::css(payoutGreen),
            AppColors::css(AppColors::white), AppColors::css(AppColors::argb(0xFF059669)),
            AppColors::css(AppColors::white), AppColors::css(AppColors::withOpacity(payoutGreen, 0.35)),
            AppColors::css(AppColors::textMuted)));
    actions->addWidget(m_cancel);
    actions->addWidget(m_submit);
    column->addLayout(actions);
    // The form goes in after its layout is complete, as QScrollArea expects, and belongs to the
    // scroll area from here on.
    scroll->setWidget(form);

    connect(m_cancel, &QPushButton::clicked, this, &StudioPayoutDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &StudioPayoutDialog::_submit);
    connect(m_amount->edit(), &QLineEdit::returnPressed, this, &StudioPayoutDialog::_submit);
    connect(m_details->edit(), &QLineEdit::returnPressed, this, &StudioPayoutDialog::_submit);
    focusChain({m_amount->edit(), m_method, m_details->edit(), m_cancel, m_submit});
    m_amount->edit()->setFocus();
}

void StudioPayoutDialog::_applyTexts()
{
    const bool ar = lang::isArabic();
    m_title->setText(lang::pick(ar, u"Request Instructor Payout"_s, u"طلب سحب أرباح المدرب"_s));
    setWindowTitle(m_title->text());
    const QString eligible = payout::wholeDollars(m_eligible);
    m_balanceText->setText(lang::pick(ar,
        u"Available Wallet Balance: "_s + moneyText(m_balance) + u" USD • Max Eligible: $"_s + eligible + u".00"_s,
        u"رصيد المحفظة المتاح: "_s + moneyText(m_balance) + u" USD • الحد الأقصى المؤهل: $"_s + eligible + u".00"_s));
    m_amount->setLabelText(lang::pick(ar, u"Amount (Multiples of $100 USD)"_s, u"المبلغ (بمضاعفات $100 USD)"_s));
    m_methodLabel->setText(lang::pick(ar, u"Payout Method"_s, u"طريقة السحب"_s));
    for (int i = 0; i < m_method->count() && i < int(methods().size()); ++i)
        m_method->setItemText(i, ar ? methods()[std::size_t(i)].arabic : methods()[std::size_t(i)].value);
    m_details->setLabelText(lang::pick(
        ar, u"Destination IBAN / PayPal / Wallet Address"_s, u"رقم IBAN / حساب PayPal / عنوان المحفظة"_s));
    m_cancel->setText(buttonText(lang::pick(ar, u"Cancel"_s, u"إلغاء"_s)));
}

void StudioPayoutDialog::_applyState()
{
    const bool ar = lang::isArabic();
    const bool busy = m_state.submitting;
    m_submit->setLabel(busy ? lang::pick(ar, u"Submitting..."_s, u"جارٍ الإرسال..."_s)
                            : lang::pick(ar, u"Submit Payout Request"_s, u"إرسال طلب السحب"_s));
    m_submit->setBusy(busy);
    m_cancel->setEnabled(!busy);
    m_error->setText(m_state.error.value_or(QString()));
    m_error->setVisible(m_state.error.has_value());
    // Showing or hiding the error line changes the form's height, so the refit follows it.
    refit();
}

void StudioPayoutDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The submit button's label depends on the busy flag and is set in _applyState, so a
        // change of language needs both calls.
        _applyTexts();
        _applyState();
    }
    ModalDialog::changeEvent(event);
}

void StudioPayoutDialog::setSubmitting(bool submitting)
{
    if (m_state.submitting == submitting)
        return;
    m_state.submitting = submitting;
    _applyState();
}

void StudioPayoutDialog::finishSubmitting(std::optional<QString> failure)
{
    // Without a failure this clears the error line and ends the busy state; closing the dialog is
    // left to the caller.
    m_state.submitting = false;
    m_state.error = std::move(failure);
    _applyState();
}

void StudioPayoutDialog::_submit()
{
    // Enter in a field still leads here while a request runs, so the button's busy state alone
    // would not stop a second submission.
    if (m_state.submitting)
        return;
    const bool ar = lang::isArabic();
    const double amount = payout::payoutAmount(m_amount->text());
    // 300 passes, while 50 and 250 stop here with submitting still false, so the user can correct
    // the amount and try again.
    if (!payout::isValidPayoutAmount(amount)) {
        m_state.error = lang::pick(ar, u"Amount must be at least $100 and a multiple of $100."_s,
            u"يجب أن يكون المبلغ $100 على الأقل ومن مضاعفات $100."_s);
        return _applyState();
    }
    const QString details = m_details->text().trimmed();
    if (details.isEmpty()) {
        m_state.error =
            lang::pick(ar, u"Please provide payment destination details."_s, u"يرجى إدخال تفاصيل وجهة الدفع."_s);
        return _applyState();
    }
    m_state.error.reset();
    // The busy state is set before the signal, so a receiver that calls finishSubmitting straight
    // away has the last word. Set afterwards, the flag would leave the dialog busy with no request
    // running.
    m_state.submitting = true;
    _applyState();
    emit submitted(Submission{.amount = amount, .method = m_state.method, .details = details});
}
