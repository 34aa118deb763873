/*
 * Builds a modal information box whose texts are picked once, in the constructor, and whose single
 * button accepts it. The static opener creates the box, shows it without waiting for it to close
 * and returns it, while the frame, title row and panel come from the base class.
 */
#include "presentation/views/wallet/wallet_funding_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/text_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WalletFundingDialog::WalletFundingDialog(QWidget *parent) : DialogFrame(parent)
{
    const bool ar = lang::isArabic();
    setObjectName(u"wallet_funding_dialog"_s);
    setDismissOnClickOutside(true);
    setPanelWidth(480);
    TextLabel *title = addTitleRow(u"verified_user"_s, AppColors::success);
    title->setText(lang::pick(ar, u"Verified Funding & MEPS Billing"_s, u"التمويل الموثق وبوابة دفع MEPS"_s));
    // Copies the heading, so it must come after the heading's text is set.
    setWindowTitle(title->text());
    auto *body = new TextLabel(TextRole::BodyLarge, panel());
    body->setObjectName(u"funding_body_text"_s);
    body->setWordWrap(true);
    body->setText(lang::pick(ar,
        u"To protect account integrity, unverified self-deposits are disabled. You can enroll in any course directly "
        u"using MEPS Mastercard Gateway V2 card checkout, or apply earned referral commissions and admin-verified "
        u"credits from your wallet balance."_s,
        u"لحماية سلامة الحسابات، تم تعطيل الإيداع الذاتي غير الموثق. يمكنك التسجيل في أي دورة مباشرة عبر الدفع "
        u"بالبطاقة من خلال بوابة MEPS Mastercard Gateway V2، أو استخدام عمولات الإحالة المكتسبة والأرصدة الموثقة "
        u"من الإدارة من رصيد محفظتك."_s));
    column()->addWidget(body);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *understood = new QPushButton(buttonText(lang::pick(ar, u"Understood"_s, u"فهمت"_s)), panel());
    understood->setObjectName(u"funding_understood_btn"_s);
    // Makes Enter accept the dialog.
    understood->setDefault(true);
    AppTheme::setVariant(understood, u"primary"_s);
    actions->addWidget(understood);
    column()->addLayout(actions);
    connect(understood, &QPushButton::clicked, this, &WalletFundingDialog::accept);
}

WalletFundingDialog *WalletFundingDialog::openOver(QWidget *over)
{
    // The parent is the top-level window and not `over` itself, so the modality covers the whole
    // window. A null `over` gives a dialog without a parent.
    auto *dialog = new WalletFundingDialog(over ? over->window() : nullptr);
    // The pointer returned below is valid only until the dialog closes, so a caller must not keep
    // it unguarded.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
