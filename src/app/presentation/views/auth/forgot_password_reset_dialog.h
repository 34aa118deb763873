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
// and the code, the new password and its confirmation appear (there is no way back). A new
// password with blanks at either end is refused: sign-in trims the password, so such a password
// could never be used. The password fields are wiped when the dialog closes or is destroyed, and
// answers that arrive after the dialog is gone are dropped.

#include "core/localization/app_localizations.h"
#include "presentation/views/auth/auth_widgets.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ApiService;
class QLabel;
class QLineEdit;
class QPushButton;

class ForgotPasswordResetDialog : public authui::AuthDialogFrame {
    Q_OBJECT
public:
    ForgotPasswordResetDialog(AppLocalizations localizations, QString initialEmail,
        std::shared_ptr<ApiService> apiService, QWidget *parent = nullptr);
    ~ForgotPasswordResetDialog() override;

    // The e-mail whose password was reset (after an accepted close), else none.
    std::optional<QString> resetEmail() const { return m_resetEmail; }

    bool codeSent() const { return m_codeSent; }
    bool isBusy() const { return m_isBusy; }
    std::optional<QString> message() const { return m_message; }
    bool isError() const { return m_isError; }

    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    QCoro::Task<void> _sendCode();
    QCoro::Task<void> _submitReset();
    void _startSendCode();
    void _startSubmitReset();
    void _applyTexts();
    void _applyState();
    // A local validation error, by text-table key (re-translated on a language change).
    void _showLocalError(const QString &key);
    // Busy, with the message box cleared, while a request runs.
    void _beginRequest();
    void _wipeSecrets();

    AppLocalizations m_texts;
    std::shared_ptr<ApiService> m_api;

    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    authui::FormField m_email;
    authui::FormField m_code;
    authui::FormField m_newPassword;
    authui::FormField m_confirm;
    authui::PasswordVisibilityToggle *m_newToggle = nullptr;
    authui::PasswordVisibilityToggle *m_confirmToggle = nullptr;
    MessageBox m_messageBox;
    QPushButton *m_closeButton = nullptr;
    authui::BusyButton *m_sendButton = nullptr;
    authui::BusyButton *m_resetButton = nullptr;

    bool m_codeSent = false;
    bool m_isBusy = false;
    std::optional<QString> m_message;
    QString m_messageKey; // set when m_message is a text of the table
    bool m_isError = false;
    std::optional<QString> m_resetEmail;
};
