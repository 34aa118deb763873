/*
 * Asks for a wallet adjustment and hands the confirmed values to a callback; it sends nothing
 * itself. ask() creates the dialog, opens it without blocking and reads the fields once it has
 * finished. The Apply button and Enter in either field lead to _apply, which accepts only when
 * adjustmentAmount yields an amount. The finished handler calls the same function again, so both
 * steps agree on what is valid.
 */
#include "presentation/views/accountant/wallet_adjust_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "data/models/user_wallet.h"
#include "presentation/views/accountant/accountant_texts.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>

namespace {

TextLabel *fieldLabel(QWidget *parent, const QString &text)
{
    auto *label = new TextLabel(parent);
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: %1; %2")
                             .arg(AppColors::css(AppColors::textSecondary), cssFont(AppTheme::current().bodyFont(12, 600))));
    return label;
}

} // namespace

WalletAdjustDialog::WalletAdjustDialog(const UserWallet &wallet, bool isAr, QWidget *parent)
    : DialogFrame(parent), m_userId(wallet.userId()), m_isAr(isAr)
{
    const auto tr = [isAr](const char16_t *en, const char16_t *ar) {
        return lang::pick(isAr, QString::fromUtf16(en), QString::fromUtf16(ar));
    };
    setObjectName(QStringLiteral("accountant_wallet_adjust_dialog"));
    setDismissOnClickOutside(true);
    setPanelWidth(420);
    setPanelBorder(accountanttexts::green, 1);
    // A dialog is a window, and Qt does not pass a parent's layout direction on to windows, so it
    // is set here.
    setLayoutDirection(isAr ? Qt::RightToLeft : Qt::LeftToRight);

    TextLabel *title = addTitleRow(QStringLiteral("account_balance_wallet"), accountanttexts::green);
    title->setText(tr(u"Audited Wallet Adjustment — ", u"تعديل رصيد المحفظة الموثّق — ") + lang::isolated(wallet.name()));
    title->setWordWrap(true);

    QWidget *body = panel();
    auto *typeLabel = fieldLabel(body, tr(u"Adjustment Type", u"نوع التعديل"));
    m_type = new QComboBox(body);
    m_type->setObjectName(QStringLiteral("accountant_adjust_type_dropdown"));
    // The item data is the same in both languages; it, not the translated label, becomes
    // Adjustment::type.
    m_type->addItem(tr(u"Credit (+) Add Funds", u"إيداع (+) إضافة رصيد"), QStringLiteral("credit"));
    m_type->addItem(tr(u"Debit (-) Deduct Funds", u"خصم (-) سحب رصيد"), QStringLiteral("debit"));
    typeLabel->setBuddy(m_type);

    auto *amountLabel = fieldLabel(body, tr(u"Amount (USD)", u"المبلغ (دولار أمريكي)"));
    m_amount = new TextField(body);
    m_amount->setObjectName(QStringLiteral("accountant_adjust_amount_field"));
    m_amount->setPlaceholderText(QStringLiteral("50.00"));
    // Only a hint for on-screen keyboards: other text can still be typed or pasted, so _apply has
    // to check it.
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amountLabel->setBuddy(m_amount);

    auto *reasonLabel = fieldLabel(body, tr(u"Mandatory Audit Reason", u"سبب التعديل التدقيقي (إلزامي)"));
    m_reason = new TextField(body);
    m_reason->setObjectName(QStringLiteral("accountant_adjust_reason_field"));
    m_reason->setPlaceholderText(tr(u"Invoice refund / promotional credit", u"استرداد فاتورة / رصيد ترويجي"));
    reasonLabel->setBuddy(m_reason);

    m_error = new TextLabel(body);
    m_error->setObjectName(QStringLiteral("accountant_adjust_error"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1; %2")
                               .arg(AppColors::css(accountanttexts::red), cssFont(AppTheme::current().bodyFont(12))));
    m_error->hide();

    // This order is the order on screen. The list type is spelled out because the pointers differ
    // in type and no common one could be deduced.
    for (QWidget *widget : std::initializer_list<QWidget *>{typeLabel, m_type, amountLabel, m_amount, reasonLabel, m_reason, m_error})
        column()->addWidget(widget);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    auto *cancel = new QPushButton(buttonText(tr(u"Cancel", u"إلغاء")), body);
    cancel->setObjectName(QStringLiteral("accountant_adjust_cancel_btn"));
    AppTheme::setVariant(cancel, QStringLiteral("text"));
    // Push buttons in a dialog are autoDefault unless told otherwise; Enter in a field could then
    // also click one, on top of the returnPressed connections below.
    cancel->setAutoDefault(false);
    auto *apply = new QPushButton(buttonText(tr(u"Apply Adjustment", u"تطبيق التعديل")), body);
    apply->setObjectName(QStringLiteral("accountant_adjust_apply_btn"));
    apply->setAutoDefault(false);
    apply->setCursor(Qt::PointingHandCursor);
    apply->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: #000000; border: none; border-radius: 8px; padding: 8px 16px; %2 }"
                       "QPushButton:focus { border: 2px solid %3; }")
            .arg(AppColors::css(accountanttexts::green), cssFont(AppTheme::current().bodyFont(13, 700)),
                AppColors::css(AppColors::white)));
    actions->addWidget(cancel);
    actions->addWidget(apply);
    column()->addLayout(actions);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &WalletAdjustDialog::_apply);
    connect(m_reason, &QLineEdit::returnPressed, this, &WalletAdjustDialog::_apply);
    connect(m_amount, &QLineEdit::returnPressed, this, &WalletAdjustDialog::_apply);
}

// Returns nullptr for a user id of 0 or below and then never calls confirmed. Otherwise the
// pointer is good only until the dialog has closed, since it deletes itself, and the result
// arrives through the callback.
WalletAdjustDialog *WalletAdjustDialog::ask(QWidget *parent, const UserWallet &wallet, bool isAr, Confirmed confirmed)
{
    if (wallet.userId() <= 0)
        return nullptr;
    auto *dialog = new WalletAdjustDialog(wallet, isAr, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished fires on accepting and on cancelling alike. The fields can still be read here
    // because WA_DeleteOnClose deletes the dialog later, from the event loop; their values are
    // copied before the fields are cleared.
    connect(dialog, &QDialog::finished, dialog, [dialog, confirmed = std::move(confirmed)](int result) {
        const std::optional<double> amount = accountanttexts::adjustmentAmount(dialog->m_amount->text(), dialog->m_reason->text());
        Adjustment adjustment{.userId = dialog->m_userId,
            .type = dialog->m_type->currentData().toString(),
            .amount = amount.value_or(0.0),
            .reason = dialog->m_reason->text().trimmed()};
        dialog->m_amount->clear(); // the texts leave with the dialog
        dialog->m_reason->clear();
        // An amount alone is not enough: cancelling with valid fields still gives one, but the
        // result is Rejected. The 0.0 fallback above cannot reach the callback, as amount has to
        // be set here.
        if (result == QDialog::Accepted && amount && confirmed)
            confirmed(adjustment);
    });
    dialog->open();
    dialog->m_amount->setFocus();
    return dialog;
}

// A refusal leaves the dialog open with its fields as typed. refit() comes after show() because a
// hidden message has no share in the layout.
void WalletAdjustDialog::_apply()
{
    if (!accountanttexts::adjustmentAmount(m_amount->text(), m_reason->text())) {
        m_error->setText(lang::pick(m_isAr, QStringLiteral("Enter a positive amount and audit reason."),
            QStringLiteral("يرجى إدخال مبلغ موجب وسبب تدقيقي واضح.")));
        m_error->show();
        refit();
        return;
    }
    accept();
}
