#pragma once
// WalletPayoutDialog: asks the academy to pay out part of the wallet (instructors and staff).
//
// Opens with the amount field at the largest multiple of 100 the balance covers (100 when that is
// less than 100), an empty destination and "Bank Wire (IBAN)". Submitting checks the amount (at
// least 100 and a multiple of 100) and then the destination (not empty after trimming); only then
// the request goes out, with the trimmed amount read as a number, the chosen method's English
// value and the trimmed destination. The server judges the amount against the balance. A refusal
// stays in the dialog for another try; a success closes it and hands the answer to `onSubmitted`.
// The dialog keeps the language it was opened in; it is deleted when it closes.

#include "presentation/pages/loadable.h"
#include "presentation/widgets/dialog_frame.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ApiService;
class PayoutReceipt;
class BusyButton;
class FormField;
class InlineBanner;
class QComboBox;
class QPushButton;
class TextLabel;

struct WalletPayoutDialogState {
    QString method;
    ActionState submitting;
    std::optional<QString> error;
};

class WalletPayoutDialog : public DialogFrame {
    Q_OBJECT
public:
    // The payout methods: the value sent, and its Arabic label (the value is its English label).
    struct Method {
        QString value;
        QString arabic;
    };
    static const std::vector<Method> &methods();

    WalletPayoutDialog(double balance, std::shared_ptr<ApiService> api, std::function<void(const PayoutReceipt &)> onSubmitted,
        QWidget *parent = nullptr);

    // Opens the dialog over the window of `over` (window-modal, deleted when it closes).
    static WalletPayoutDialog *openOver(
        QWidget *over, double balance, std::shared_ptr<ApiService> api, std::function<void(const PayoutReceipt &)> onSubmitted);

    const WalletPayoutDialogState &state() const { return m_state; }

public slots:
    void reject() override; // not while a request runs

private:
    void _build(double balance);
    void _applyState();
    void _submit();
    void _showError(QString text);

    const bool m_ar; // the language of the dialog's whole life
    std::shared_ptr<ApiService> m_api;
    std::function<void(const PayoutReceipt &)> m_onSubmitted;
    WalletPayoutDialogState m_state;

    TextLabel *m_title = nullptr;
    FormField *m_amount = nullptr;
    QComboBox *m_method = nullptr;
    FormField *m_details = nullptr;
    InlineBanner *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_submit = nullptr;
};
