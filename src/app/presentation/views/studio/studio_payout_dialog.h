#pragma once
// StudioPayoutDialog: the instructor's payout request, opened from the studio's header.
//
// Opens with the amount field at the eligible amount (the wallet balance truncated to a multiple
// of 100; "100" when that is below 100), "Bank Wire (IBAN)" and an empty destination. Submitting
// checks the amount first (the trimmed text read as a number: at least 100 and a whole multiple of
// 100; it is not compared with the balance, the server decides), then the destination (not blank);
// only then it emits the request (the amount as a number, the method's English value, the trimmed
// destination) as `submitted`. The studio runs the request: it may outlive the dialog.
//
// A click outside, Escape and Cancel close the dialog at any time, also while a request runs; the
// dialog and its fields are deleted when it closes. Enter in a field submits. The texts follow the
// dialog's own language test (the current language when it is made and after a language change).
//
// Keys: "studio_payout_dialog", "studio_payout_balance_text", "studio_payout_amount_field",
// "studio_payout_method_dropdown", "studio_payout_details_field", "studio_payout_error_text",
// "studio_payout_cancel_btn", "studio_payout_submit_btn".

#include "presentation/widgets/modal_dialog.h"

#include <QString>

#include <optional>
#include <vector>

class BusyButton;
class FormField;
class QComboBox;
class QPushButton;
class TextLabel;

struct StudioPayoutDialogState {
    QString method;    // the English value, as sent
    bool submitting = false;
    std::optional<QString> error;
};

class StudioPayoutDialog : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int maximumWidth = 440;

    // The payout methods: the value kept and sent, and its Arabic label (the value is its English
    // label).
    struct Method {
        QString value;
        QString arabic;
    };
    static const std::vector<Method> &methods();

    // What a valid submission asks for.
    struct Submission {
        double amount = 0.0;
        QString method;
        QString details;
    };

    StudioPayoutDialog(double walletBalance, QWidget *parent = nullptr);

    // Opens the dialog over the window of `over` (window-modal, deleted when it closes).
    static StudioPayoutDialog *openOver(QWidget *over, double walletBalance);

    // The request ended: `failure` is the text to show (none: it succeeded; the studio closes the
    // dialog then). The fields keep what was typed.
    void finishSubmitting(std::optional<QString> failure);
    // Another request of the studio runs: the buttons wait for it.
    void setSubmitting(bool submitting);

    const StudioPayoutDialogState &state() const { return m_state; }
    double eligibleAmount() const { return m_eligible; }

signals:
    // A valid submission; the dialog then shows that it is submitting.
    void submitted(const StudioPayoutDialog::Submission &submission);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    void _applyTexts();
    void _applyState();
    void _submit();

    const double m_balance;
    const double m_eligible; // computed when the dialog opened
    StudioPayoutDialogState m_state;

    TextLabel *m_title = nullptr;
    TextLabel *m_balanceText = nullptr;
    FormField *m_amount = nullptr;
    TextLabel *m_methodLabel = nullptr;
    QComboBox *m_method = nullptr;
    FormField *m_details = nullptr;
    TextLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_submit = nullptr;
};
