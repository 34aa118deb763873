#include "presentation/views/auth/forgot_password_reset_dialog.h"

#include "core/theme/app_theme.h"
#include "data/services/api_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using authui::pick;

namespace {

bool isSixDigitCode(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    return pattern.match(code).hasMatch();
}

bool hasEdgeBlank(const QString &password)
{
    return !password.isEmpty() && (password.front().isSpace() || password.back().isSpace());
}

} // namespace

ForgotPasswordResetDialog::ForgotPasswordResetDialog(
    AppLocalizations localizations, QString initialEmail, std::shared_ptr<ApiService> apiService, QWidget *parent)
    : AuthDialogFrame(parent), m_texts(std::move(localizations)),
      m_api(apiService ? std::move(apiService) : std::make_shared<ApiService>())
{
    setObjectName(QStringLiteral("forgot_password_dialog"));
    m_title = addTitleRow(QStringLiteral("lock_reset"));

    auto *content = new QWidget(panel());
    content->setFixedWidth(420);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);

    m_body = new QLabel(content);
    m_body->setTextFormat(Qt::PlainText);
    m_body->setWordWrap(true);
    AppTheme::setTextRole(m_body, TextRole::BodyMedium);
    fields->addWidget(m_body);

    m_email = authui::makeField(QStringLiteral("forgot_email_field"), content);
    m_email.edit->setText(initialEmail);
    m_email.edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    fields->addWidget(m_email.container);

    m_code = authui::makeField(QStringLiteral("forgot_code_field"), content);
    m_code.edit->setMaxLength(6);
    m_code.edit->setInputMethodHints(Qt::ImhDigitsOnly);
    authui::useMonospace(m_code.edit, 6.0);
    fields->addWidget(m_code.container);

    m_newPassword = authui::makeField(QStringLiteral("forgot_new_pw_field"), content);
    m_newToggle =
        new authui::PasswordVisibilityToggle(m_newPassword.edit, QStringLiteral("forgot_new_pw_visibility_toggle"));
    fields->addWidget(m_newPassword.container);

    m_confirm = authui::makeField(QStringLiteral("forgot_confirm_pw_field"), content);
    m_confirmToggle =
        new authui::PasswordVisibilityToggle(m_confirm.edit, QStringLiteral("forgot_confirm_pw_visibility_toggle"));
    fields->addWidget(m_confirm.container);
    for (QLineEdit *secret : {m_newPassword.edit, m_confirm.edit})
        secret->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);

    column()->addWidget(content);
    m_messageBox = addMessageBox(QStringLiteral("forgot_message_box"), QStringLiteral("forgot_message_label"));

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_closeButton = new QPushButton(panel());
    m_closeButton->setObjectName(QStringLiteral("forgot_close_btn"));
    m_closeButton->setAutoDefault(false);
    AppTheme::setVariant(m_closeButton, QStringLiteral("text"));
    m_sendButton = new authui::BusyButton(authui::BusyButton::RingPlace::Label, AppColors::white, panel());
    m_sendButton->setObjectName(QStringLiteral("forgot_send_code_btn"));
    AppTheme::setVariant(m_sendButton, QStringLiteral("primary"));
    m_resetButton = new authui::BusyButton(authui::BusyButton::RingPlace::Label, AppColors::white, panel());
    m_resetButton->setObjectName(QStringLiteral("forgot_reset_submit_btn"));
    AppTheme::setVariant(m_resetButton, QStringLiteral("primary"));
    actions->addWidget(m_closeButton);
    actions->addWidget(m_sendButton);
    actions->addWidget(m_resetButton);
    column()->addLayout(actions);

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sendButton, &QPushButton::clicked, this, &ForgotPasswordResetDialog::_startSendCode);
    connect(m_resetButton, &QPushButton::clicked, this, &ForgotPasswordResetDialog::_startSubmitReset);

    setTabOrder(m_email.edit, m_code.edit);
    setTabOrder(m_code.edit, m_newPassword.edit);
    setTabOrder(m_newPassword.edit, m_confirm.edit);
    setTabOrder(m_confirm.edit, m_closeButton);
    setTabOrder(m_closeButton, m_sendButton);
    setTabOrder(m_sendButton, m_resetButton);

    _applyTexts();
    _applyState();
}

ForgotPasswordResetDialog::~ForgotPasswordResetDialog()
{
    _wipeSecrets();
}

void ForgotPasswordResetDialog::done(int result)
{
    // Nothing typed as a password outlives the dialog's time on screen.
    _wipeSecrets();
    AuthDialogFrame::done(result);
}

void ForgotPasswordResetDialog::_wipeSecrets()
{
    authui::wipe(m_newPassword.edit);
    authui::wipe(m_confirm.edit);
    authui::wipe(m_code.edit);
}

void ForgotPasswordResetDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_texts = AppLocalizations::current();
        _applyTexts();
    }
    AuthDialogFrame::changeEvent(event);
}

void ForgotPasswordResetDialog::_applyTexts()
{
    setWindowTitle(m_texts.translate(u"auth_forgot_title"));
    m_title->setText(m_texts.translate(u"auth_forgot_title"));
    m_body->setText(m_texts.translate(u"auth_forgot_body"));
    m_email.label->setText(m_texts.translate(u"auth_email"));
    m_email.edit->setPlaceholderText(QStringLiteral("name@company.com"));
    m_code.label->setText(m_texts.translate(u"auth_reset_code"));
    m_code.edit->setPlaceholderText(QStringLiteral("000000"));
    m_newPassword.label->setText(m_texts.translate(u"auth_new_password"));
    m_confirm.label->setText(m_texts.translate(u"auth_confirm_password"));
    m_newToggle->applyTexts(m_texts);
    m_confirmToggle->applyTexts(m_texts);
    m_closeButton->setText(authui::buttonText(m_texts.translate(u"close")));
    m_sendButton->setLabel(m_texts.translate(u"auth_send_reset_code"));
    m_resetButton->setLabel(m_texts.translate(u"auth_reset_password_btn"));
    if (!m_messageKey.isEmpty())
        m_message = m_texts.translate(m_messageKey);
    showMessage(m_messageBox, m_message, m_isError);
}

void ForgotPasswordResetDialog::_applyState()
{
    m_email.edit->setEnabled(!m_isBusy && !m_codeSent);
    for (const authui::FormField *field : {&m_code, &m_newPassword, &m_confirm}) {
        field->container->setVisible(m_codeSent);
        field->edit->setEnabled(!m_isBusy);
    }
    m_sendButton->setVisible(!m_codeSent);
    m_resetButton->setVisible(m_codeSent);
    m_sendButton->setEnabled(!m_isBusy);
    m_resetButton->setEnabled(!m_isBusy);
    m_sendButton->setBusy(m_isBusy && !m_codeSent);
    m_resetButton->setBusy(m_isBusy && m_codeSent);
    // Enter runs the step's action (a disabled default button ignores it).
    m_sendButton->setDefault(!m_codeSent);
    m_resetButton->setDefault(m_codeSent);
    m_sendButton->setAutoDefault(false);
    m_resetButton->setAutoDefault(false);
    showMessage(m_messageBox, m_message, m_isError);
    adjustSize();
}

void ForgotPasswordResetDialog::_showLocalError(const QString &key)
{
    m_isError = true;
    m_messageKey = key;
    m_message = m_texts.translate(key);
    _applyState();
}

void ForgotPasswordResetDialog::_startSendCode()
{
    if (m_isBusy || m_codeSent)
        return;
    _sendCode(); // catches everything itself
}

void ForgotPasswordResetDialog::_startSubmitReset()
{
    if (m_isBusy || !m_codeSent)
        return;
    _submitReset(); // catches everything itself
}

void ForgotPasswordResetDialog::_beginRequest()
{
    m_isBusy = true;
    m_message.reset();
    m_messageKey.clear();
    m_isError = false;
    _applyState();
}

QCoro::Task<void> ForgotPasswordResetDialog::_sendCode()
{
    QPointer<ForgotPasswordResetDialog> self(this);
    try {
        const QString email = m_email.edit->text().trimmed();
        if (email.isEmpty() || !email.contains(QLatin1Char('@'))) {
            _showLocalError(QStringLiteral("auth_err_invalid_email"));
            co_return;
        }
        _beginRequest();
        const bool ar = authui::isArabicScreen();
        const std::shared_ptr<ApiService> api = m_api;

        std::optional<Json> answer;
        QString failure;
        try {
            QCoro::Task<Json> request = api->requestPasswordResetCode(email);
            answer = co_await std::move(request);
        } catch (...) {
            failure = apiErrorDisplayText(std::current_exception());
        }
        if (!self)
            co_return;
        if (answer) {
            m_codeSent = true;
            m_isError = false;
            const auto entry = answer->is_object() ? answer->find("message") : answer->end();
            if (answer->is_object() && entry != answer->end() && !entry->is_null())
                m_message = jsonread::textForm(*entry);
            else
                m_message = pick(ar, QStringLiteral("Verification code sent."), QStringLiteral("تم إرسال رمز التحقق."));
        } else {
            m_isError = true;
            m_message = failure;
        }
        m_isBusy = false;
        _applyState();
        if (m_codeSent)
            m_code.edit->setFocus();
    } catch (...) {
        // A button action never lets a failure escape.
        if (self) {
            m_isBusy = false;
            _applyState();
        }
    }
}

QCoro::Task<void> ForgotPasswordResetDialog::_submitReset()
{
    QPointer<ForgotPasswordResetDialog> self(this);
    try {
        const QString email = m_email.edit->text().trimmed();
        const QString code = m_code.edit->text().trimmed();
        // Passwords exactly as typed: blanks count.
        const QString password = m_newPassword.edit->text();
        const QString confirmation = m_confirm.edit->text();
        if (!isSixDigitCode(code)) {
            _showLocalError(QStringLiteral("auth_err_code_invalid"));
            co_return;
        }
        if (password.size() < 8) {
            _showLocalError(QStringLiteral("auth_err_password_short"));
            co_return;
        }
        if (hasEdgeBlank(password)) {
            _showLocalError(QStringLiteral("auth_err_password_edge_blank"));
            co_return;
        }
        if (confirmation != password) {
            _showLocalError(QStringLiteral("auth_err_password_mismatch"));
            co_return;
        }
        _beginRequest();
        const std::shared_ptr<ApiService> api = m_api;

        bool reset = false;
        QString failure;
        try {
            ApiService::PasswordReset form{
                .email = email, .code = code, .password = password, .confirmation = confirmation};
            QCoro::Task<Json> request = api->resetPasswordWithCode(std::move(form));
            co_await std::move(request);
            reset = true;
        } catch (...) {
            failure = apiErrorDisplayText(std::current_exception());
        }
        if (!self)
            co_return;
        if (reset) {
            m_resetEmail = email;
            m_isBusy = false;
            accept();
            co_return;
        }
        m_isError = true;
        m_message = failure;
        m_isBusy = false;
        _applyState();
    } catch (...) {
        if (self) {
            m_isBusy = false;
            _applyState();
        }
    }
}
