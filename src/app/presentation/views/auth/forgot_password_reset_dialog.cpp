/*
 * Runs a password reset in two steps from a single view state. The two button handlers check the
 * input, change m_state and start a request through trackAction; _applyState then derives texts,
 * visibility, enabled flags and the default button from that state. Because nothing else decides
 * what is shown, a handler that changes the state must be followed by _applyState. Both ways of
 * closing pass through done, which wipes the code and the passwords.
 */
#include "presentation/views/auth/forgot_password_reset_dialog.h"

#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/utils/password_rules.h"
#include "data/models/json_read.h"
#include "data/services/api_service_session.h"
#include "presentation/pages/page_task.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/password_visibility_toggle.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Accepts ASCII digits only: "012345" passes, while "12345" and digits of other scripts do not.
bool isSixDigitCode(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    return pattern.match(code).hasMatch();
}

} // namespace

// A null service is replaced by a new one, so m_api can be used without a check. The widgets must
// be built before the e-mail is filled in and the state applied, since both reach through their
// pointers.
ForgotPasswordResetDialog::ForgotPasswordResetDialog(
    AppLocalizations localizations, QString initialEmail, std::shared_ptr<ApiService> apiService, QWidget *parent)
    : DialogFrame(parent), m_texts(std::move(localizations)),
      m_api(apiService ? std::move(apiService) : std::make_shared<ApiService>())
{
    setObjectName(QStringLiteral("forgot_password_dialog"));
    _build();
    m_email->edit()->setText(initialEmail);
    _applyState();
}

// Covers a dialog destroyed without being closed. The fields still exist here, as Qt deletes child
// widgets only in the base destructor.
ForgotPasswordResetDialog::~ForgotPasswordResetDialog()
{
    _wipeSecrets();
}

// Creates the widgets without their texts, which _applyState sets so that a change of language
// needs no rebuild.
void ForgotPasswordResetDialog::_build()
{
    m_title = addTitleRow(QStringLiteral("lock_reset"));

    auto *content = new QWidget(panel());
    content->setFixedWidth(420);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);

    m_body = new TextLabel(TextRole::BodyMedium, content);
    m_body->setWordWrap(true);
    fields->addWidget(m_body);

    m_email = new FormField(QStringLiteral("forgot_email_field"), content);
    m_email->makeEmail();
    fields->addWidget(m_email);

    m_code = new FormField(QStringLiteral("forgot_code_field"), content);
    m_code->edit()->setMaxLength(6);
    // Only a hint for on-screen keyboards; letters can still be typed, so _submitReset checks the
    // code again.
    m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_code->edit()->setMonospace(true, 6.0);
    fields->addWidget(m_code);

    m_newPassword = new FormField(QStringLiteral("forgot_new_pw_field"), content);
    m_newToggle =
        new PasswordVisibilityToggle(m_newPassword->edit(), QStringLiteral("forgot_new_pw_visibility_toggle"));
    fields->addWidget(m_newPassword);

    m_confirm = new FormField(QStringLiteral("forgot_confirm_pw_field"), content);
    m_confirmToggle = m_confirm->makePassword(QStringLiteral("forgot_confirm_pw_visibility_toggle"));
    fields->addWidget(m_confirm);

    column()->addWidget(content);
    m_messageBox = new InlineBanner(panel());
    m_messageBox->setObjectName(QStringLiteral("forgot_message_box"));
    m_messageBox->textLabel()->setObjectName(QStringLiteral("forgot_message_label"));
    column()->addWidget(m_messageBox);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_closeButton = new QPushButton(panel());
    m_closeButton->setObjectName(QStringLiteral("forgot_close_btn"));
    // QDialog makes a focused auto-default button the default one. Turning that off on all three
    // buttons keeps Enter on the action chosen in _applyState, even while Close has the focus.
    m_closeButton->setAutoDefault(false);
    AppTheme::setVariant(m_closeButton, QStringLiteral("text"));
    m_sendButton = new BusyButton(BusyButton::RingPlace::Label, AppColors::white, panel());
    m_sendButton->setObjectName(QStringLiteral("forgot_send_code_btn"));
    m_sendButton->setAutoDefault(false);
    AppTheme::setVariant(m_sendButton, QStringLiteral("primary"));
    m_resetButton = new BusyButton(BusyButton::RingPlace::Label, AppColors::white, panel());
    m_resetButton->setObjectName(QStringLiteral("forgot_reset_submit_btn"));
    m_resetButton->setAutoDefault(false);
    AppTheme::setVariant(m_resetButton, QStringLiteral("primary"));
    actions->addWidget(m_closeButton);
    actions->addWidget(m_sendButton);
    actions->addWidget(m_resetButton);
    column()->addLayout(actions);

    connect(m_closeButton, &QPushButton::clicked, this, &ForgotPasswordResetDialog::reject);
    // The state is tested again in the handler, so each button acts only in its own step and no
    // second request starts while one runs.
    connect(m_sendButton, &QPushButton::clicked, this, [this] {
        if (!isBusy() && !m_state.codeSent)
            _sendCode();
    });
    connect(m_resetButton, &QPushButton::clicked, this, [this] {
        if (!isBusy() && m_state.codeSent)
            _submitReset();
    });

    // Fields of the second step are listed from the start; Tab passes over widgets that are hidden
    // or disabled.
    focusChain({m_email->edit(), m_code->edit(), m_newPassword->edit(), m_confirm->edit(), m_closeButton, m_sendButton,
        m_resetButton});
}

// Accepting and rejecting both end here. Wiping comes before the base call, so code that reacts to
// the finished signal already finds the fields empty.
void ForgotPasswordResetDialog::done(int result)
{
    // Nothing typed as a password outlives the dialog's time on screen.
    _wipeSecrets();
    DialogFrame::done(result);
}

// Blocks only the user's ways out. A successful reset closes through accept, which does not pass
// through here.
void ForgotPasswordResetDialog::reject()
{
    if (isBusy())
        return; // a running reset must be able to deliver its result
    DialogFrame::reject();
}

// The mailed code counts as a secret as well; the e-mail is left in its field.
void ForgotPasswordResetDialog::_wipeSecrets()
{
    for (FormField *secret : {m_newPassword, m_confirm, m_code})
        secret->edit()->wipe();
}

// Until the first change of language the texts are those given to the constructor; from then on
// the current table is used.
void ForgotPasswordResetDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_texts = AppLocalizations::current();
        _applyState();
    }
    DialogFrame::changeEvent(event);
}

// Can be called at any time and any number of times, as it only reads the state, apart from
// translating the message again.
void ForgotPasswordResetDialog::_applyState()
{
    const AppLocalizations &texts = m_texts;
    setWindowTitle(texts.translate(u"auth_forgot_title"));
    m_title->setText(texts.translate(u"auth_forgot_title"));
    m_body->setText(texts.translate(u"auth_forgot_body"));
    m_email->setLabelText(texts.translate(u"auth_email"));
    m_email->setHint(QStringLiteral("name@company.com"));
    m_code->setLabelText(texts.translate(u"auth_reset_code"));
    m_code->setHint(QStringLiteral("000000"));
    m_newPassword->setLabelText(texts.translate(u"auth_new_password"));
    m_confirm->setLabelText(texts.translate(u"auth_confirm_password"));
    m_newToggle->applyTexts(texts);
    m_confirmToggle->applyTexts(texts);
    m_closeButton->setText(buttonText(texts.translate(u"close")));
    m_sendButton->setLabel(texts.translate(u"auth_send_reset_code"));
    m_resetButton->setLabel(texts.translate(u"auth_reset_password_btn"));
    // A message with a key is translated anew on each pass and so follows the language. Server
    // messages have no key and stay as they arrived.
    if (!m_state.messageKey.isEmpty())
        m_state.message = texts.translate(m_state.messageKey);
    m_messageBox->setMessage(
        m_state.message, m_state.isError ? InlineBanner::Tone::Error : InlineBanner::Tone::Success);

    const bool busy = isBusy();
    const bool codeSent = m_state.codeSent;
    // The e-mail stays locked in the second step because _submitReset reads it from the field
    // again: the code must go back with the address it was requested for.
    m_email->edit()->setEnabled(!busy && !codeSent);
    for (FormField *field : {m_code, m_newPassword, m_confirm}) {
        field->setVisible(codeSent);
        field->edit()->setEnabled(!busy);
    }
    m_closeButton->setEnabled(!busy);
    m_sendButton->setVisible(!codeSent);
    m_resetButton->setVisible(codeSent);
    // The request state is shared by both steps, so codeSent decides which button shows the ring.
    m_sendButton->setBusy(busy && !codeSent);
    m_resetButton->setBusy(busy && codeSent);
    m_sendButton->setEnabled(!busy);
    m_resetButton->setEnabled(!busy);
    // Enter runs the step's action (a disabled default button ignores it).
    m_sendButton->setDefault(!codeSent);
    m_resetButton->setDefault(codeSent);
    // Three fields appear with the second step and the message box comes and goes, so the window
    // is fitted to its content again.
    adjustSize();
}

// Sets only the key; _applyState turns it into the message text. No request has started at this
// point, so the inputs stay usable.
void ForgotPasswordResetDialog::_showLocalError(const QString &key)
{
    m_state.isError = true;
    m_state.messageKey = key;
    _applyState();
}

void ForgotPasswordResetDialog::_sendCode()
{
    // A rough check that catches an empty or plainly wrong entry before a request is made: "name"
    // is refused, "name@" is sent.
    const QString email = m_email->text().trimmed();
    if (email.isEmpty() || !email.contains(QLatin1Char('@'))) {
        _showLocalError(QStringLiteral("auth_err_invalid_email"));
        return;
    }
    // The key has to go together with the message, or _applyState would bring the old local error
    // back.
    m_state.message.reset();
    m_state.messageKey.clear();
    m_state.isError = false;
    const bool ar = lang::isArabic(); // the default text speaks the language of the moment it was sent
    // The first callback only records the answer in the state and the second one redraws. On an
    // error codeSent stays false, so the dialog remains in the first step and the code can be
    // requested again.
    trackAction(
        this, m_state.request, m_api->requestPasswordResetCode(email),
        [this, ar](const Result<Json> &answer) {
            if (!answer.ok()) {
                m_state.isError = true;
                m_state.message = answer.error();
                return;
            }
            m_state.codeSent = true;
            m_state.isError = false;
            // The server's own message comes first; the built-in sentence is used only when the
            // answer has none.
            m_state.message = jsonread::answerMessage(answer.value())
                                  .value_or(lang::pick(ar, QStringLiteral("Verification code sent."),
                                      QStringLiteral("تم إرسال رمز التحقق.")));
        },
        [this] {
            // The code field is hidden and disabled until _applyState has run, and such a field
            // cannot take the focus, so the order matters. The busy test keeps the focus call away
            // from a field that is still disabled.
            _applyState();
            if (m_state.codeSent && !isBusy())
                m_code->edit()->setFocus();
        });
}

// The checks run in a fixed order and stop at the first failure, so one error is shown at a time:
// with the code "12345" and a short password, only the code is reported.
void ForgotPasswordResetDialog::_submitReset()
{
    const QString email = m_email->text().trimmed();
    const QString code = m_code->text().trimmed();
    // Passwords exactly as typed: blanks count.
    const QString password = m_newPassword->text();
    const QString confirmation = m_confirm->text();
    if (!isSixDigitCode(code))
        return _showLocalError(QStringLiteral("auth_err_code_invalid"));
    // Seven characters such as "abcd123" stop here; "abcd1234" goes on to the next check.
    if (password.size() < 8)
        return _showLocalError(QStringLiteral("auth_err_password_short"));
    if (passwordrules::hasEdgeBlank(password))
        return _showLocalError(QStringLiteral("auth_err_password_edge_blank"));
    if (confirmation != password)
        return _showLocalError(QStringLiteral("auth_err_password_mismatch"));
    // Clears the success message of the first step or an earlier error, so that neither stands
    // beside the running request.
    m_state.message.reset();
    m_state.messageKey.clear();
    m_state.isError = false;
    ApiService::PasswordReset form{.email = email, .code = code, .password = password, .confirmation = confirmation};
    trackAction(
        this, m_state.request, m_api->resetPasswordWithCode(std::move(form)),
        [this, email](const Result<Json> &reset) {
            if (reset.ok()) {
                // Must be set before accept, because the owner reads resetEmail once the dialog
                // reports that it has finished.
                m_state.resetEmail = email;
                accept();
                return;
            }
            // After a refusal the dialog stays in the second step with code and passwords as
            // typed, since only closing wipes them, so the user can correct one field and send
            // again.
            m_state.isError = true;
            m_state.message = reset.error();
        },
        [this] { _applyState(); });
}
