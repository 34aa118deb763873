#pragma once
// The password-recovery dialog of the sign-in view, in two steps: the server mails a six-digit
// code to the account's e-mail address, then the code goes back with a new password.
//
//   auto *dialog = new ForgotPasswordResetDialog(AppLocalizations::current(), email,
//                                                std::make_shared<ApiService>(), parentWidget);
//   connect(dialog, &QDialog::finished, ...);   // dialog->resetEmail() after an accepted close
//   dialog->open();
//
// Step 1 holds the e-mail only; once the server accepted the code request the e-mail is locked
// and the code, the new password and its confirmation appear (there is no way back). While a
// request runs every input and both actions are disabled, and neither Close nor Escape closes the
// dialog, so a reset that succeeds is never lost. A new password with blanks at either end is
// refused: sign-in trims the password, so such a password could never be used. The password
// fields are wiped when the dialog closes or is destroyed, and answers that arrive after the
// dialog is gone are dropped.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "core/localization/app_localizations.h"
#include "presentation/pages/loadable.h"
#include "presentation/widgets/dialog_frame.h"

#include <QString>

#include <memory>
#include <optional>

class ApiService;
class BusyButton;
class FormField;
class InlineBanner;
class PasswordVisibilityToggle;
class QPushButton;
class TextLabel;

struct ForgotPasswordResetViewState {
    bool codeSent = false;             // step 2
    ActionState request;               // the code request or the reset runs
    std::optional<QString> message;    // the message box
    QString messageKey;                // set when the message is a text of the table (follows the language)
    bool isError = false;              // the message box shows an error (else a success)
    std::optional<QString> resetEmail; // after a successful reset
};

class ForgotPasswordResetDialog : public DialogFrame {
    Q_OBJECT
public:
    ForgotPasswordResetDialog(AppLocalizations localizations, QString initialEmail,
        std::shared_ptr<ApiService> apiService, QWidget *parent = nullptr);
    ~ForgotPasswordResetDialog() override;

    const ForgotPasswordResetViewState &state() const { return m_state; }
    // The e-mail whose password was reset (after an accepted close), else none.
    std::optional<QString> resetEmail() const { return m_state.resetEmail; }
    bool codeSent() const { return m_state.codeSent; }
    bool isBusy() const { return m_state.request.isRunning(); }
    std::optional<QString> message() const { return m_state.message; }
    bool isError() const { return m_state.isError; }

    void done(int result) override;
    // Close, Escape and the window's close do nothing while a request runs.
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    void _applyState();
    void _sendCode();
    void _submitReset();
    // A local validation error, by text-table key.
    void _showLocalError(const QString &key);
    void _wipeSecrets();

    AppLocalizations m_texts;
    std::shared_ptr<ApiService> m_api;
    ForgotPasswordResetViewState m_state;

    TextLabel *m_title = nullptr;
    TextLabel *m_body = nullptr;
    FormField *m_email = nullptr;
    FormField *m_code = nullptr;
    FormField *m_newPassword = nullptr;
    FormField *m_confirm = nullptr;
    PasswordVisibilityToggle *m_newToggle = nullptr;
    PasswordVisibilityToggle *m_confirmToggle = nullptr;
    InlineBanner *m_messageBox = nullptr;
    QPushButton *m_closeButton = nullptr;
    BusyButton *m_sendButton = nullptr;
    BusyButton *m_resetButton = nullptr;
};
