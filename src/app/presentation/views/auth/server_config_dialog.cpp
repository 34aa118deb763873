/*
 * Edits the backend address in a dialog whose visible texts, banner and button states are derived
 * from m_state and m_isAr. _build() creates the widgets once, and _applyState() writes the current
 * state into them after each change. A click passes the idle check and then starts a task through
 * trackAction(), tracked by one of two ActionStates. A task under m_state.test records its outcome
 * and leaves the dialog open, while one under m_state.closing ends in accept().
 */
#include "presentation/views/auth/server_config_dialog.h"

#include "core/constants/api_constants.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/services/api_service_session.h"
#include "presentation/pages/page_task.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using lang::pick;
using Status = ServerConfigViewState::Status;

namespace {
// Both samples are only shown, in the explanation and as the placeholder; neither is ever put into
// the field as its value.
const QString tunnelSample = QStringLiteral("https://your-tunnel.trycloudflare.com");
const QString liveSample = QStringLiteral("https://academy.example.com");
} // namespace

// _build() has to run before _applyState(), which dereferences the widgets created there.
ServerConfigDialog::ServerConfigDialog(bool isAr, QWidget *parent) : DialogFrame(parent), m_isAr(isAr)
{
    setObjectName(QStringLiteral("server_config_dialog"));
    _build();
    _applyState();
}

ServerConfigDialog::~ServerConfigDialog() = default;

// Creates the widgets without their translated texts. Those are set in _applyState(), so that a
// language change can replace them without building anything again.
void ServerConfigDialog::_build()
{
    m_title = addTitleRow(QStringLiteral("dns"));

    auto *content = new QWidget(panel());
    // The explanation and the default line wrap at this width in either language, so a longer
    // translation makes the dialog taller, not wider.
    content->setFixedWidth(420);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);

    m_explanation = new TextLabel(TextRole::BodyMedium, content);
    m_explanation->setWordWrap(true);
    fields->addWidget(m_explanation);

    m_url = new FormField(QStringLiteral("server_url_input"), content);
    TextField *url = m_url->edit();
    // The field is filled only here. _applyState() leaves its content alone, so a language change
    // or a finished test keeps what the user has typed.
    url->setText(ApiConstants::defaultBaseUrl());
    url->setPlaceholderText(tunnelSample);
    // These hints steer on-screen keyboards and validate nothing, which is why _testConnection()
    // still normalises the text and checks it for being empty.
    url->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    url->addAction(MaterialIcons::icon(u"link", AppColors::textMuted), QLineEdit::LeadingPosition);
    url->setMonospace(true);
    fields->addWidget(m_url);

    m_defaultLine = new TextLabel(content);
    m_defaultLine->setObjectName(QStringLiteral("server_default_line"));
    m_defaultLine->setWordWrap(true);
    m_defaultLine->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted)));
    fields->addWidget(m_defaultLine);

    column()->addWidget(content);
    m_statusBox = new InlineBanner(panel());
    m_statusBox->setObjectName(QStringLiteral("server_status_box"));
    m_statusBox->textLabel()->setObjectName(QStringLiteral("server_status_label"));
    column()->addWidget(m_statusBox);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_resetButton = new QPushButton(panel());
    m_resetButton->setObjectName(QStringLiteral("server_url_reset_btn"));
    // Push buttons in a Qt dialog are auto-default unless told otherwise, and the focused one
    // would then take Enter away from Save. All three buttons switch this off.
    m_resetButton->setAutoDefault(false);
    AppTheme::setVariant(m_resetButton, QStringLiteral("text"));
    m_testButton = new BusyButton(BusyButton::RingPlace::Icon, AppColors::highlight, panel());
    m_testButton->setObjectName(QStringLiteral("server_url_test_btn"));
    m_testButton->setAutoDefault(false);
    m_testButton->setIdleIcon(MaterialIcons::icon(u"network_check", AppColors::highlight));
    AppTheme::setVariant(m_testButton, QStringLiteral("outlined"));
    m_saveButton = new QPushButton(panel());
    m_saveButton->setObjectName(QStringLiteral("server_url_save_btn"));
    m_saveButton->setAutoDefault(false);
    m_saveButton->setDefault(true); // Enter saves, as the dialog's main action
    AppTheme::setVariant(m_saveButton, QStringLiteral("primary"));
    actions->addWidget(m_resetButton);
    actions->addStretch(1);
    actions->addWidget(m_testButton);
    actions->addWidget(m_saveButton);
    column()->addLayout(actions);

    // A test and a save or reset exclude each other. The check is made at click time as well as
    // through the enabled flags in _applyState(), so a second task cannot start even if a click
    // arrives before the buttons have been disabled.
    const auto idle = [this] { return !m_state.test.isRunning() && !m_state.closing.isRunning(); };
    connect(m_testButton, &QPushButton::clicked, this, [this, idle] {
        if (idle())
            _testConnection();
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this, idle] {
        if (idle())
            _saveAndConnect();
    });
    connect(m_resetButton, &QPushButton::clicked, this, [this, idle] {
        if (idle())
            _resetDefault();
    });

    // Keyboard focus follows the layout: the address first, then the buttons in the order in which
    // they stand in their row.
    focusChain({url, m_resetButton, m_testButton, m_saveButton});
}

std::optional<QString> ServerConfigDialog::statusMessage() const
{
    return _statusText();
}

void ServerConfigDialog::reject()
{
    // Only a running save or reset blocks closing; a running test does not hold the dialog open.
    if (m_state.closing.isRunning())
        return; // the dialog closes with its result once the address is written
    DialogFrame::reject();
}

void ServerConfigDialog::changeEvent(QEvent *event)
{
    // The language given to the constructor holds only until the first language change; from then
    // on the application's current language decides.
    if (event->type() == QEvent::LanguageChange) {
        m_isAr = lang::isArabic();
        _applyState();
    }
    DialogFrame::changeEvent(event);
}

std::optional<QString> ServerConfigDialog::_statusText() const
{
    const bool ar = m_isAr;
    // There is no default label, so a compiler can warn when a Status is added without a text.
    switch (m_state.status) {
    case Status::None:
        return std::nullopt;
    case Status::EmptyAddress:
        return pick(
            ar, QStringLiteral("Please enter a valid server URL."), QStringLiteral("يرجى إدخال عنوان خادم صالح."));
    case Status::Passed:
        return pick(ar, QStringLiteral("Connected successfully ("), QStringLiteral("تم الاتصال بالخادم بنجاح (")) +
            m_state.testedAddress + QStringLiteral(").");
    case Status::Failed:
        return pick(ar, QStringLiteral("Could not reach server ("), QStringLiteral("تعذر الوصول إلى الخادم (")) +
            m_state.testedAddress +
            pick(ar, QStringLiteral("). Verify the server is online."), QStringLiteral("). تأكد من تشغيل الرابط."));
    }
    return std::nullopt;
}

// Writes the whole state into the widgets, whatever has changed, and so can be called any number
// of times. Code that changes m_state or m_isAr must see to it that this runs afterwards, or the
// dialog keeps showing the old state.
void ServerConfigDialog::_applyState()
{
    const bool ar = m_isAr;
    const QString title =
        pick(ar, QStringLiteral("Server Connection Settings"), QStringLiteral("إعدادات خادم الاتصال"));
    setWindowTitle(title);
    m_title->setText(title);
    // The sample addresses stand on lines of their own, so that they are never broken or reordered.
    m_explanation->setText(ar
            ? QStringLiteral("أدخل عنوان الخادم الخلفي الخارجي، مثل:\n• نفق مؤقت: ") + lang::isolatedLtr(tunnelSample) +
                QStringLiteral("\n• النطاق المباشر للأكاديمية: ") + lang::isolatedLtr(liveSample)
            : QStringLiteral("Enter the address of the external backend server, for example:\n"
                             "• a temporary tunnel: ") +
                tunnelSample + QStringLiteral("\n• the academy's live domain: ") + liveSample);
    m_url->setLabelText(pick(ar, QStringLiteral("Server URL"), QStringLiteral("عنوان الخادم (Server URL)")));
    m_defaultLine->setText(pick(ar, QStringLiteral("Bundled default: "), QStringLiteral("الافتراضي المدمج: ")) +
        lang::isolatedLtr(ApiConstants::bundledDefaultBaseUrl()));
    m_defaultLine->setFont(AppTheme::current().labelFont(11));
    m_resetButton->setText(buttonText(pick(ar, QStringLiteral("Reset Default"), QStringLiteral("استعادة الافتراضي"))));
    m_testButton->setLabel(pick(ar, QStringLiteral("Test Connection"), QStringLiteral("اختبار الاتصال")));
    m_saveButton->setText(buttonText(pick(ar, QStringLiteral("Save & Connect"), QStringLiteral("حفظ والاتصال"))));
    // EmptyAddress and Failed both go with lastTestOk == false and get the error tone. While the
    // status is None there is no message, so a lastTestOk kept from an earlier test has no visible
    // effect here.
    m_statusBox->setMessage(
        _statusText(), m_state.lastTestOk ? InlineBanner::Tone::Success : InlineBanner::Tone::Error);

    const bool testing = m_state.test.isRunning();
    const bool idle = !testing && !m_state.closing.isRunning();
    // Only a test shows the busy ring; a save or reset just disables the three buttons.
    m_testButton->setBusy(testing);
    m_testButton->setEnabled(idle);
    m_resetButton->setEnabled(idle);
    m_saveButton->setEnabled(idle);
    // The wrapped texts and the banner change the height that is needed, so the dialog is resized
    // after they are set.
    adjustSize();
}

void ServerConfigDialog::_testConnection()
{
    const QString address = ApiConstants::normalizeBaseUrl(m_url->text());
    // This path starts no task, so no callback would refresh the widgets; it calls _applyState()
    // itself.
    if (address.isEmpty()) {
        m_state.lastTestOk = false;
        m_state.status = Status::EmptyAddress;
        _applyState();
        return;
    }
    // Removes the previous verdict, which would otherwise stand beside the new address while the
    // test runs.
    m_state.status = Status::None;
    // A new client for every test; the callback keeps it until the test has ended.
    auto api = std::make_shared<ApiService>();
    // The address is captured because the field stays editable during the test: the message must
    // name the address that was tested, not the one typed since.
    trackAction(
        this, m_state.test, api->checkServerHealth(address),
        [this, api, address](const Result<bool> &healthy) {
            // value() is read only when the request succeeded. A failed request and a reply of
            // false both end as Failed.
            m_state.lastTestOk = healthy.ok() && healthy.value();
            m_state.testedAddress = address;
            m_state.status = m_state.lastTestOk ? Status::Passed : Status::Failed;
        },
        [this] { _applyState(); });
}

// Does not look at lastTestOk: an address that was never tested, or whose test failed, can be
// saved as well.
void ServerConfigDialog::_saveAndConnect()
{
    // Stored as typed: the override normalises it, and an address that normalises to nothing clears
    // the override instead. A store that cannot be written keeps the address for this run; the
    // dialog closes either way.
    trackAction(
        this, m_state.closing, ApiConstants::setRuntimeOverride(m_url->text()),
        [this](const Result<QString> &) { accept(); }, [this] { _applyState(); });
}

// Shares m_state.closing with _saveAndConnect(), so the idle check and reject() treat a reset just
// like a save. The text in the field plays no part.
void ServerConfigDialog::_resetDefault()
{
    trackAction(
        this, m_state.closing, ApiConstants::clearRuntimeOverride(), [this](const Result<void> &) { accept(); },
        [this] { _applyState(); });
}
