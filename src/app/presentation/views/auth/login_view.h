#pragma once
// LoginView: the card through which a visitor signs in or creates a student account.
//
//   auto *view = new LoginView(authViewModel, /*initialRegister=*/false, parent);
//   view->onLoginSuccess = [] { ... };      // after a successful sign-in or registration
//   view->onContinueAsGuest = [] { ... };   // the guest button
//
// Two tabs (sign in, create account); only the selected tab's form exists, so switching the tab
// drops the other form's rule messages (the typed texts stay in the state). Each form is validated
// only when it is submitted (the messages show under their fields and nothing is sent while a rule
// fails); the session holder's error shows in a banner; a guest button; the line with the server
// address, which opens the server-address dialog; the forgot-password link, which opens the
// password-reset dialog.
//
// A page of the page pattern (presentation/pages/page_task.h): LoginViewState is what it shows,
// _applyState() the one place that writes it into the widgets. The server is reached only through
// the session holder (a view model); the busy state and the error come from its changed()
// notifications. Results that arrive after the view is gone are dropped.

#include "presentation/pages/loadable.h"
#include "presentation/views/auth/forgot_password_reset_dialog.h"
#include "presentation/views/auth/server_config_dialog.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AuthViewModel;
class BusyButton;
class FormField;
class InlineBanner;
class PasswordVisibilityToggle;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabBar;
class QVBoxLayout;
class TextLabel;

struct LoginViewState {
    int tab = 0; // LoginView::Tab
    // What was typed, kept while the other tab's form is shown.
    QString email;
    QString password;
    bool obscurePassword = true;
    QString registerName;
    QString registerEmail;
    QString registerPassword;
    QString referral;
    bool obscureRegisterPassword = true;
    // The failed rules of the shown form, as text-table keys (empty: none).
    QString emailError;
    QString passwordError;
    QString registerNameError;
    QString registerEmailError;
    QString registerPasswordError;
    // The sign-in or registration this view started.
    ActionState submit;
};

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

    const LoginViewState &state() const { return m_state; }
    bool initialRegister() const { return m_initialRegister; }
    int currentTab() const { return m_state.tab; }
    void setCurrentTab(int tab);

    // The open dialogs (null while closed); for the embedding page and for tests.
    ForgotPasswordResetDialog *forgotPasswordDialog() const { return m_forgotDialog; }
    ServerConfigDialog *serverConfigDialog() const { return m_serverDialog; }

    // The shared e-mail rule of both forms, applied to the trimmed text: no blank of any script
    // (U+00A0, U+2003, U+3000, ...) inside.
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
    void _showTab(int tab);
    void _applyState();
    void _applyMargins();

    bool _validateSignIn();
    bool _validateRegister();
    void _handleLogin();
    void _handleRegister();
    void _showForgotPasswordDialog();
    void _showServerConfigDialog();

    QPointer<AuthViewModel> m_auth;
    bool m_initialRegister = false;
    LoginViewState m_state;

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QFrame *m_card = nullptr;
    QVBoxLayout *m_cardLayout = nullptr;
    QLabel *m_logo = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_tagline = nullptr;
    QTabBar *m_tabs = nullptr;
    QVBoxLayout *m_formSlot = nullptr;
    QWidget *m_form = nullptr; // the selected tab's form, the only one that exists

    // Sign-in form (null while the create-account tab is shown)
    FormField *m_email = nullptr;
    FormField *m_password = nullptr;
    PasswordVisibilityToggle *m_passwordToggle = nullptr;
    QPushButton *m_forgotButton = nullptr;
    BusyButton *m_loginButton = nullptr;

    // Create-account form (null while the sign-in tab is shown)
    FormField *m_registerName = nullptr;
    FormField *m_registerEmail = nullptr;
    FormField *m_registerPassword = nullptr;
    FormField *m_referral = nullptr;
    PasswordVisibilityToggle *m_registerPasswordToggle = nullptr;
    BusyButton *m_registerButton = nullptr;

    InlineBanner *m_errorBanner = nullptr;
    QPushButton *m_guestButton = nullptr;
    QPushButton *m_serverButton = nullptr;
    QLabel *m_serverIcon = nullptr;
    QLabel *m_serverLabel = nullptr;
    QLabel *m_serverHost = nullptr;
    QLabel *m_serverSettingsIcon = nullptr;

    QPointer<ForgotPasswordResetDialog> m_forgotDialog;
    QPointer<ServerConfigDialog> m_serverDialog;
};
