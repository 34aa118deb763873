#pragma once
// The accountant's audited wallet adjustment: the type (credit first), the amount and the
// mandatory reason. "Apply Adjustment" closes it only with an amount above 0 and a reason of at
// least 3 characters after trimming, else "Enter a positive amount and audit reason." stays under
// the reason; "Cancel", Escape or a click beside the dialog close it and nothing is sent. Every
// opening starts from credit, empty fields and no error; the texts leave with the dialog.
//
//   WalletAdjustDialog::ask(this, wallet, isAr, whileAlive(this, [](Page *page, const Adjustment &a) { ... }));
//
// Keys: "accountant_wallet_adjust_dialog", "accountant_adjust_type_dropdown",
// "accountant_adjust_amount_field", "accountant_adjust_reason_field", "accountant_adjust_error",
// "accountant_adjust_cancel_btn", "accountant_adjust_apply_btn".

#include "presentation/widgets/dialog_frame.h"

#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class TextLabel;
class UserWallet;

class WalletAdjustDialog : public DialogFrame {
    Q_OBJECT
public:
    struct Adjustment {
        qint64 userId = 0;
        QString type; // "credit" or "debit"
        double amount = 0;
        QString reason; // trimmed
    };
    using Confirmed = std::function<void(const Adjustment &)>;

    WalletAdjustDialog(const UserWallet &wallet, bool isAr, QWidget *parent);

    // Opens the dialog over `parent` (window-modal, deleted when closed); nothing for a wallet
    // without a usable user id.
    static WalletAdjustDialog *ask(QWidget *parent, const UserWallet &wallet, bool isAr, Confirmed confirmed);

private:
    void _apply();

    qint64 m_userId = 0;
    bool m_isAr = false;
    QComboBox *m_type = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_reason = nullptr;
    TextLabel *m_error = nullptr;
};
