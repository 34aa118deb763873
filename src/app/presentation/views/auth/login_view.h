#pragma once
// LoginView: the card through which a visitor signs in or creates a student account.
//
//   auto *view = new LoginView(authViewModel, /*initialRegister=*/false, parent);
//   view->onLoginSuccess = [] { ... };      // after a successful sign-in or registration
//   view->onContinueAsGuest = [] { ... };   // the guest button
//
// Two tabs (sign in, create account), each a form validated only when it is submitted (the
// messages show under their fields and nothing is sent while a rule fails); the session holder's
// error in a banner; a guest button; the line with the server address, which opens the
// server-address dialog; the forgot-password link, which opens the password-reset dialog.
//
// The view talks to the server only through the session holder. It keeps no copy of the session:
// the busy state and the error come from the holder's changed() notifications. Results that
// arrive after the view is gone are dropped.

#include "presentation/views/auth/auth_widgets.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AuthViewModel;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTimer;
class QVBoxLayout;
class ForgotPasswordResetDialog;
class ServerConfigDialog;

class LoginView : public QWidget {
    Q_OBJECT
public:
    enum Tab { SignInTab = 0, RegisterTab = 1 };

    LoginView(AuthViewModel *authViewModel, bool initialRegister = false, QWidget *parent = nullptr);
    LoginView(AuthViewModel *authViewModel, std::function<void()> onLoginSuccess,
        std::function<void()> onContinueAsGuest, bool initialRegister = false, QWidget *parent = nullptr);
    ~LoginView() override;

    // Called after a successful sign-in or registration, if the view still exists.
    std::function<void()> onLoginSuccess;
    // Called by the guest button.
    std::function<void()> onContinueAsGuest;

    bool initialRegister() const { return m_initialRegister; }
    int currentTab() const;
    void setCurrentTab(int tab);

    // The open dialogs (null while closed); for the embedding page and for tests.
    ForgotPasswordResetDialog *forgotPasswordDialog() const { return m_forgotDialog; }
    ServerConfigDialog *serverConfigDialog() const { return m_serverDialog; }

    // The shared e-mail rule of both forms, applied to the trimmed text.
    static bool isValidEmail(const QString &email);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    QWidget *_buildSignInTab();
    QWidget *_buildRegisterTab();
    QWidget *_buildServerLine();
    void _applyTexts();
    // Applies the holder's state (busy, error) and the server line.
    void _applyState();
    void _applyMargins();

    bool _validateSignIn();
    bool _validateRegister();
    void _submitSignIn();
    void _submitRegister();
    QCoro::Task<void> _handleLogin();
    QCoro::Task<void> _handleRegister();
    void _showForgotPasswordDialog();
    void _showServerConfigDialog();
    void _showResetNotice(bool ar);

    QPointer<AuthViewModel> m_auth;
    bool m_initialRegister = false;

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QFrame *m_card = nullptr;
    QVBoxLayout *m_cardLayout = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_tagline = nullptr;
    QTabBar *m_tabs = nullptr;
    QWidget *m_signInForm = nullptr;
    QWidget *m_registerForm = nullptr;

    // Sign-in form
    authui::FormField m_email;
    authui::FormField m_password;
    authui::PasswordVisibilityToggle *m_passwordToggle = nullptr;
    QPushButton *m_forgotButton = nullptr;
    authui::BusyButton *m_loginButton = nullptr;
    QString m_emailErrorKey, m_passwordErrorKey;

    // Create-account form
    authui::FormField m_registerName;
    authui::FormField m_registerEmail;
    authui::FormField m_registerPassword;
    authui::FormField m_referral;
    authui::PasswordVisibilityToggle *m_registerPasswordToggle = nullptr;
    authui::BusyButton *m_registerButton = nullptr;
    QString m_registerNameErrorKey, m_registerEmailErrorKey, m_registerPasswordErrorKey;

    QFrame *m_errorBanner = nullptr;
    QLabel *m_errorText = nullptr;
    QFrame *m_notice = nullptr;
    QLabel *m_noticeText = nullptr;
    QTimer *m_noticeTimer = nullptr;
    QPushButton *m_guestButton = nullptr;
    QPushButton *m_serverButton = nullptr;
    QLabel *m_serverIcon = nullptr;
    QLabel *m_serverLabel = nullptr;
    QLabel *m_serverHost = nullptr;
    QLabel *m_serverSettingsIcon = nullptr;

    QPointer<ForgotPasswordResetDialog> m_forgotDialog;
    QPointer<ServerConfigDialog> m_serverDialog;
    std::optional<QString> m_shownError;
};
