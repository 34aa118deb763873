#include "presentation/views/auth/server_config_dialog.h"

#include "core/constants/api_constants.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/services/api_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using authui::pick;

ServerConfigDialog::ServerConfigDialog(bool isAr, QWidget *parent) : AuthDialogFrame(parent), m_isAr(isAr)
{
    setObjectName(QStringLiteral("server_config_dialog"));
    m_title = addTitleRow(QStringLiteral("dns"));

    auto *content = new QWidget(panel());
    content->setFixedWidth(420);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);

    m_explanation = new QLabel(content);
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setWordWrap(true);
    AppTheme::setTextRole(m_explanation, TextRole::BodyMedium);
    fields->addWidget(m_explanation);

    m_url = authui::makeField(QStringLiteral("server_url_input"), content);
    m_url.edit->setText(ApiConstants::defaultBaseUrl());
    m_url.edit->setPlaceholderText(QStringLiteral("https://your-tunnel.trycloudflare.com"));
    m_url.edit->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    m_url.edit->addAction(MaterialIcons::icon(u"link", AppColors::textMuted), QLineEdit::LeadingPosition);
    authui::useMonospace(m_url.edit);
    fields->addWidget(m_url.container);

    m_defaultLine = new QLabel(content);
    m_defaultLine->setObjectName(QStringLiteral("server_default_line"));
    m_defaultLine->setTextFormat(Qt::PlainText);
    m_defaultLine->setWordWrap(true);
    m_defaultLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fields->addWidget(m_defaultLine);

    column()->addWidget(content);
    m_statusBox = addMessageBox(QStringLiteral("server_status_box"), QStringLiteral("server_status_label"));

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_resetButton = new QPushButton(panel());
    m_resetButton->setObjectName(QStringLiteral("server_url_reset_btn"));
    m_resetButton->setAutoDefault(false);
    AppTheme::setVariant(m_resetButton, QStringLiteral("text"));
    m_testButton = new authui::BusyButton(authui::BusyButton::RingPlace::Icon, AppColors::highlight, panel());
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

    connect(m_testButton, &QPushButton::clicked, this, [this] {
        if (!m_isTesting && !m_isClosing)
            _testConnection(); // catches everything itself
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this] {
        if (!m_isTesting && !m_isClosing)
            _saveAndConnect();
    });
    connect(m_resetButton, &QPushButton::clicked, this, [this] {
        if (!m_isTesting && !m_isClosing)
            _resetDefault();
    });

    setTabOrder(m_url.edit, m_resetButton);
    setTabOrder(m_resetButton, m_testButton);
    setTabOrder(m_testButton, m_saveButton);

    _applyTexts();
    _applyState();
}

ServerConfigDialog::~ServerConfigDialog() = default;

std::optional<QString> ServerConfigDialog::statusMessage() const
{
    if (m_status == Status::None)
        return std::nullopt;
    return m_statusBox.text->text();
}

void ServerConfigDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_isAr = authui::isArabicScreen();
        _applyTexts();
    }
    AuthDialogFrame::changeEvent(event);
}

void ServerConfigDialog::_applyTexts()
{
    const bool ar = m_isAr;
    const QString title =
        pick(ar, QStringLiteral("Server Connection Settings"), QStringLiteral("إعدادات خادم الاتصال"));
    setWindowTitle(title);
    m_title->setText(title);
    const QString tunnel = QStringLiteral("https://your-tunnel.trycloudflare.com");
    const QString live = QStringLiteral("https://academy.example.com");
    // The sample addresses stand on lines of their own, so that they are never broken or reordered.
    m_explanation->setText(ar
            ? QStringLiteral("أدخل عنوان الخادم الخلفي الخارجي، مثل:\n• نفق مؤقت: ") + authui::isolatedLtr(tunnel) +
                QStringLiteral("\n• النطاق المباشر للأكاديمية: ") + authui::isolatedLtr(live)
            : QStringLiteral("Enter the address of the external backend server, for example:\n• a temporary tunnel: ") +
                tunnel + QStringLiteral("\n• the academy's live domain: ") + live);
    m_url.label->setText(pick(ar, QStringLiteral("Server URL"), QStringLiteral("عنوان الخادم (Server URL)")));
    m_defaultLine->setText(pick(ar, QStringLiteral("Bundled default: "), QStringLiteral("الافتراضي المدمج: ")) +
        authui::isolatedLtr(ApiConstants::bundledDefaultBaseUrl()));
    m_defaultLine->setFont(AppTheme::current().labelFont(11));
    m_defaultLine->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted)));
    m_resetButton->setText(
        authui::buttonText(pick(ar, QStringLiteral("Reset Default"), QStringLiteral("استعادة الافتراضي"))));
    m_testButton->setLabel(pick(ar, QStringLiteral("Test Connection"), QStringLiteral("اختبار الاتصال")));
    m_saveButton->setText(
        authui::buttonText(pick(ar, QStringLiteral("Save & Connect"), QStringLiteral("حفظ والاتصال"))));

    std::optional<QString> status;
    switch (m_status) {
    case Status::None:
        break;
    case Status::EmptyAddress:
        status =
            pick(ar, QStringLiteral("Please enter a valid server URL."), QStringLiteral("يرجى إدخال عنوان خادم صالح."));
        break;
    case Status::Passed:
        status = pick(ar, QStringLiteral("Connected successfully ("), QStringLiteral("تم الاتصال بالخادم بنجاح (")) +
            m_testedAddress + QStringLiteral(").");
        break;
    case Status::Failed:
        status = pick(ar, QStringLiteral("Could not reach server ("), QStringLiteral("تعذر الوصول إلى الخادم (")) +
            m_testedAddress +
            pick(ar, QStringLiteral("). Verify the server is online."), QStringLiteral("). تأكد من تشغيل الرابط."));
        break;
    }
    showMessage(m_statusBox, status, !m_lastTestOk);
}

void ServerConfigDialog::_applyState()
{
    const bool idle = !m_isTesting && !m_isClosing;
    m_resetButton->setEnabled(idle);
    m_testButton->setEnabled(idle);
    m_saveButton->setEnabled(idle);
    m_testButton->setBusy(m_isTesting);
    adjustSize();
}

QCoro::Task<void> ServerConfigDialog::_testConnection()
{
    QPointer<ServerConfigDialog> self(this);
    try {
        const QString address = ApiConstants::normalizeBaseUrl(m_url.edit->text());
        if (address.isEmpty()) {
            m_lastTestOk = false;
            m_status = Status::EmptyAddress;
            _applyTexts();
            _applyState();
            co_return;
        }
        m_isTesting = true;
        m_status = Status::None;
        _applyTexts();
        _applyState();

        auto api = std::make_shared<ApiService>();
        bool healthy = false;
        try {
            QCoro::Task<bool> check = api->checkServerHealth(address);
            healthy = co_await std::move(check);
        } catch (...) {
            healthy = false;
        }
        if (!self)
            co_return;
        m_isTesting = false;
        m_lastTestOk = healthy;
        m_testedAddress = address;
        m_status = healthy ? Status::Passed : Status::Failed;
        _applyTexts();
        _applyState();
    } catch (...) {
        if (self) {
            m_isTesting = false;
            _applyState();
        }
    }
}

QCoro::Task<void> ServerConfigDialog::_saveAndConnect()
{
    QPointer<ServerConfigDialog> self(this);
    m_isClosing = true;
    _applyState();
    try {
        // Stored as typed: the override normalises it, and an address that normalises to nothing
        // clears the override instead.
        QCoro::Task<QString> saving = ApiConstants::setRuntimeOverride(m_url.edit->text());
        co_await std::move(saving);
    } catch (...) {
        // A store that cannot be written keeps the address for this run; the dialog still closes.
    }
    if (!self)
        co_return;
    accept();
}

QCoro::Task<void> ServerConfigDialog::_resetDefault()
{
    QPointer<ServerConfigDialog> self(this);
    m_isClosing = true;
    _applyState();
    try {
        QCoro::Task<void> clearing = ApiConstants::clearRuntimeOverride();
        co_await std::move(clearing);
    } catch (...) {
    }
    if (!self)
        co_return;
    accept();
}
