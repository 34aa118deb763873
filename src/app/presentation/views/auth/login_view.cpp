#include "presentation/views/auth/login_view.h"

#include "core/constants/api_constants.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/services/api_service.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/views/auth/forgot_password_reset_dialog.h"
#include "presentation/views/auth/server_config_dialog.h"

#include <QAccessible>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

using authui::pick;

namespace {

constexpr int cardMaxWidth = 480;
constexpr int narrowWidth = 500;
constexpr int noticeMs = 4000;
const QString emailHint = QStringLiteral("name@company.com");

// A one-line label that cuts its text with an ellipsis when it does not fit.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

    void setFullText(const QString &text)
    {
        m_full = text;
        setText(text);
        setToolTip(text);
        updateGeometry();
        update();
    }
    QString fullText() const { return m_full; }

    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, area.width());
        painter.drawText(
            area, int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextSingleLine, shown);
    }

private:
    QString m_full;
};

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// ----- Construction ---------------------------------------------------------------------------------

LoginView::LoginView(AuthViewModel *authViewModel, bool initialRegister, QWidget *parent)
    : LoginView(authViewModel, {}, {}, initialRegister, parent)
{
}

LoginView::LoginView(AuthViewModel *authViewModel, std::function<void()> onLoginSuccessCallback,
    std::function<void()> onContinueAsGuestCallback, bool initialRegister, QWidget *parent)
    : QWidget(parent), onLoginSuccess(std::move(onLoginSuccessCallback)),
      onContinueAsGuest(std::move(onContinueAsGuestCallback)), m_auth(authViewModel), m_initialRegister(initialRegister)
{
    setObjectName(QStringLiteral("login_view"));
    _build();
    setCurrentTab(initialRegister ? RegisterTab : SignInTab);
    if (m_auth)
        connect(m_auth, &AuthViewModel::changed, this, &LoginView::_applyState);
    _applyTexts();
    _applyState();
}

LoginView::~LoginView()
{
    // The typed passwords go with the view.
    authui::wipe(m_password.edit);
    authui::wipe(m_registerPassword.edit);
}

void LoginView::_build()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    root->addWidget(m_scroll);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("login_page"));
    page->setStyleSheet(
        QStringLiteral("QWidget#login_page { background: %1; }").arg(AppColors::css(AppColors::background)));
    m_pageLayout = new QVBoxLayout(page);
    m_pageLayout->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);

    m_card = new QFrame(page);
    m_card->setObjectName(QStringLiteral("login_card"));
    AppTheme::setVariant(m_card, QStringLiteral("card"));
    m_card->setMaximumWidth(cardMaxWidth);
    m_card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setSpacing(14);

    // Logo tile: the product image, or the letters when it cannot be loaded.
    m_logo = new QLabel(m_card);
    m_logo->setObjectName(QStringLiteral("login_logo"));
    m_logo->setFixedSize(60, 60);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setAccessibleName(QString()); // decoration only
    const QPixmap logo(QStringLiteral(":/assets/images/logo.png"));
    if (!logo.isNull()) {
        m_logo->setPixmap(logo.scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        m_logo->setTextFormat(Qt::PlainText);
        m_logo->setText(QStringLiteral("VQ"));
        m_logo->setFont(AppTheme::current().headingFont(20, 900));
        m_logo->setStyleSheet(
            QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 14px; }")
                .arg(AppColors::css(AppColors::accent), AppColors::css(AppColors::sunkenSurface),
                    AppColors::css(AppColors::withOpacity(AppColors::accent, 0.45))));
    }
    m_cardLayout->addWidget(m_logo, 0, Qt::AlignHCenter);

    m_title = plainLabel(m_card);
    m_title->setObjectName(QStringLiteral("login_title"));
    m_title->setAlignment(Qt::AlignCenter);
    AppTheme::setTextRole(m_title, TextRole::DisplayMedium);
    m_title->setAccessibleDescription(QStringLiteral("heading"));
    m_tagline = plainLabel(m_card);
    m_tagline->setAlignment(Qt::AlignCenter);
    m_tagline->setWordWrap(true);
    AppTheme::setTextRole(m_tagline, TextRole::BodyMedium);
    m_cardLayout->addWidget(m_title);
    m_cardLayout->addWidget(m_tagline);

    m_tabs = new QTabBar(m_card);
    m_tabs->setObjectName(QStringLiteral("login_tab_bar"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    m_cardLayout->addWidget(m_tabs);

    m_signInForm = _buildSignInTab();
    m_registerForm = _buildRegisterTab();
    m_cardLayout->addWidget(m_signInForm);
    m_cardLayout->addWidget(m_registerForm);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_signInForm->setVisible(index == SignInTab);
        m_registerForm->setVisible(index == RegisterTab);
    });

    // The holder's error, while it has one.
    m_errorBanner = new QFrame(m_card);
    m_errorBanner->setObjectName(QStringLiteral("login_error_banner"));
    m_errorBanner->setStyleSheet(
        QStringLiteral("QFrame#login_error_banner { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(AppColors::css(AppColors::withOpacity(AppColors::danger, 0.10)),
                AppColors::css(AppColors::withOpacity(AppColors::danger, 0.45))));
    auto *bannerRow = new QHBoxLayout(m_errorBanner);
    bannerRow->setContentsMargins(12, 10, 12, 10);
    bannerRow->setSpacing(10);
    auto *bannerIcon = new QLabel(m_errorBanner);
    MaterialIcons::setOn(bannerIcon, u"error_outline", 18, AppColors::danger);
    m_errorText = plainLabel(m_errorBanner); // server text: never markup
    m_errorText->setObjectName(QStringLiteral("login_error_text"));
    m_errorText->setWordWrap(true);
    m_errorText->setStyleSheet(QStringLiteral("color: %1; font-size: %2pt;")
                                   .arg(AppColors::css(AppColors::danger))
                                   .arg(AppTheme::pointsForPixels(12)));
    bannerRow->addWidget(bannerIcon, 0, Qt::AlignTop);
    bannerRow->addWidget(m_errorText, 1);
    m_errorBanner->hide();
    m_cardLayout->addWidget(m_errorBanner);

    // The transient notice after a password reset.
    m_notice = new QFrame(m_card);
    m_notice->setObjectName(QStringLiteral("login_reset_notice"));
    m_notice->setStyleSheet(QStringLiteral("QFrame#login_reset_notice { background: %1; border-radius: 10px; }")
                                .arg(AppColors::css(AppColors::success)));
    auto *noticeRow = new QHBoxLayout(m_notice);
    noticeRow->setContentsMargins(14, 10, 14, 10);
    auto *noticeIcon = new QLabel(m_notice);
    MaterialIcons::setOn(noticeIcon, u"check_circle", 18, AppColors::white);
    m_noticeText = plainLabel(m_notice);
    m_noticeText->setObjectName(QStringLiteral("login_reset_notice_text"));
    m_noticeText->setWordWrap(true);
    AppTheme::setTextRole(m_noticeText, QStringLiteral("notice"));
    noticeRow->addWidget(noticeIcon, 0, Qt::AlignTop);
    noticeRow->addWidget(m_noticeText, 1);
    m_notice->hide();
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    m_noticeTimer->setInterval(noticeMs);
    connect(m_noticeTimer, &QTimer::timeout, m_notice, &QWidget::hide);
    m_cardLayout->addWidget(m_notice);

    m_guestButton = new QPushButton(m_card);
    m_guestButton->setObjectName(QStringLiteral("login_guest_btn"));
    m_guestButton->setAutoDefault(false);
    m_guestButton->setIcon(MaterialIcons::icon(u"explore", AppColors::highlight));
    m_guestButton->setIconSize(QSize(18, 18));
    m_guestButton->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_guestButton, QStringLiteral("text"));
    m_guestButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; }").arg(AppColors::css(AppColors::highlight)));
    connect(m_guestButton, &QPushButton::clicked, this, [this] {
        if (onContinueAsGuest)
            onContinueAsGuest();
    });
    m_cardLayout->addWidget(m_guestButton, 0, Qt::AlignHCenter);

    m_cardLayout->addWidget(_buildServerLine());

    centre->addWidget(m_card, 100); // as wide as allowed, the margins take the rest
    centre->addStretch(1);
    m_pageLayout->addLayout(centre);
    m_pageLayout->addStretch(1);
    m_scroll->setWidget(page);

    // Focus order: the tab bar, the shown form top to bottom, then the ways out.
    setTabOrder(m_tabs, m_email.edit);
    setTabOrder(m_email.edit, m_password.edit);
    setTabOrder(m_password.edit, m_forgotButton);
    setTabOrder(m_forgotButton, m_loginButton);
    setTabOrder(m_loginButton, m_registerName.edit);
    setTabOrder(m_registerName.edit, m_registerEmail.edit);
    setTabOrder(m_registerEmail.edit, m_registerPassword.edit);
    setTabOrder(m_registerPassword.edit, m_referral.edit);
    setTabOrder(m_referral.edit, m_registerButton);
    setTabOrder(m_registerButton, m_guestButton);
    setTabOrder(m_guestButton, m_serverButton);

    for (QLineEdit *edit : {m_email.edit, m_password.edit, m_registerName.edit, m_registerEmail.edit,
             m_registerPassword.edit, m_referral.edit})
        edit->installEventFilter(this);
    _applyMargins();
}

QWidget *LoginView::_buildSignInTab()
{
    auto *form = new QWidget(m_card);
    form->setObjectName(QStringLiteral("login_sign_in_form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(12);

    m_email = authui::makeField(QStringLiteral("login_email_field"), form);
    m_email.edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    column->addWidget(m_email.container);

    m_password = authui::makeField(QStringLiteral("login_password_field"), form);
    m_password.edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_passwordToggle =
        new authui::PasswordVisibilityToggle(m_password.edit, QStringLiteral("login_password_visibility_toggle"));
    column->addWidget(m_password.container);

    m_forgotButton = new QPushButton(form);
    m_forgotButton->setObjectName(QStringLiteral("login_forgot_password_btn"));
    m_forgotButton->setAutoDefault(false);
    m_forgotButton->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_forgotButton, QStringLiteral("text"));
    m_forgotButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: %2pt; padding: 4px 6px; }"
                                                 "QPushButton:focus { padding: 2px 4px; }")
                                      .arg(AppColors::css(AppColors::highlight))
                                      .arg(AppTheme::pointsForPixels(12)));
    connect(m_forgotButton, &QPushButton::clicked, this, &LoginView::_showForgotPasswordDialog);
    column->addWidget(m_forgotButton, 0, Qt::AlignTrailing);

    m_loginButton = new authui::BusyButton(authui::BusyButton::RingPlace::Label, AppColors::white, form);
    m_loginButton->setObjectName(QStringLiteral("login_submit_btn"));
    m_loginButton->setAutoDefault(false);
    AppTheme::setVariant(m_loginButton, QStringLiteral("primary"));
    connect(m_loginButton, &QPushButton::clicked, this, &LoginView::_submitSignIn);
    column->addWidget(m_loginButton);
    return form;
}

QWidget *LoginView::_buildRegisterTab()
{
    auto *form = new QWidget(m_card);
    form->setObjectName(QStringLiteral("login_register_form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(12);

    m_registerName = authui::makeField(QStringLiteral("register_name_field"), form);
    column->addWidget(m_registerName.container);
    m_registerEmail = authui::makeField(QStringLiteral("register_email_field"), form);
    m_registerEmail.edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    column->addWidget(m_registerEmail.container);
    m_registerPassword = authui::makeField(QStringLiteral("register_password_field"), form);
    m_registerPassword.edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_registerPasswordToggle = new authui::PasswordVisibilityToggle(
        m_registerPassword.edit, QStringLiteral("register_password_visibility_toggle"));
    column->addWidget(m_registerPassword.container);
    m_referral = authui::makeField(QStringLiteral("register_referral_field"), form);
    m_referral.edit->addAction(MaterialIcons::icon(u"card_giftcard", AppColors::highlight), QLineEdit::LeadingPosition);
    authui::useMonospaceForInput(m_referral.edit);
    column->addWidget(m_referral.container);

    m_registerButton = new authui::BusyButton(authui::BusyButton::RingPlace::Label, AppColors::white, form);
    m_registerButton->setObjectName(QStringLiteral("register_submit_btn"));
    m_registerButton->setAutoDefault(false);
    AppTheme::setVariant(m_registerButton, QStringLiteral("primary"));
    connect(m_registerButton, &QPushButton::clicked, this, &LoginView::_submitRegister);
    column->addSpacing(4);
    column->addWidget(m_registerButton);
    return form;
}

QWidget *LoginView::_buildServerLine()
{
    m_serverButton = new QPushButton(m_card);
    m_serverButton->setObjectName(QStringLiteral("login_server_settings_btn"));
    m_serverButton->setAutoDefault(false);
    m_serverButton->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_serverButton, QStringLiteral("text"));
    auto *row = new QHBoxLayout(m_serverButton);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    m_serverIcon = new QLabel(m_serverButton);
    m_serverIcon->setObjectName(QStringLiteral("login_server_icon"));
    m_serverLabel = plainLabel(m_serverButton);
    m_serverLabel->setStyleSheet(QStringLiteral("color: %1; font-size: %2pt;")
                                     .arg(AppColors::css(AppColors::textMuted))
                                     .arg(AppTheme::pointsForPixels(12)));
    auto *host = new ElidingLabel(m_serverButton);
    m_serverHost = host;
    m_serverHost->setObjectName(QStringLiteral("login_server_host"));
    m_serverHost->setTextFormat(Qt::PlainText);
    m_serverHost->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textSecondary)));
    // As wide as the host needs, narrower (with an ellipsis) when the line has less room.
    m_serverHost->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_serverSettingsIcon = new QLabel(m_serverButton);
    MaterialIcons::setOn(m_serverSettingsIcon, u"settings", 14, AppColors::textSubtle);
    for (QLabel *label : {m_serverIcon, m_serverLabel, m_serverHost, m_serverSettingsIcon})
        label->setAttribute(Qt::WA_TransparentForMouseEvents); // the whole line is the button
    row->addStretch(1);
    row->addWidget(m_serverIcon);
    row->addWidget(m_serverLabel);
    row->addWidget(m_serverHost);
    row->addWidget(m_serverSettingsIcon);
    row->addStretch(1);
    connect(m_serverButton, &QPushButton::clicked, this, &LoginView::_showServerConfigDialog);
    return m_serverButton;
}

// ----- State --------------------------------------------------------------------------------------

int LoginView::currentTab() const
{
    return m_tabs->currentIndex();
}

void LoginView::setCurrentTab(int tab)
{
    m_tabs->setCurrentIndex(tab == RegisterTab ? RegisterTab : SignInTab);
    m_signInForm->setVisible(m_tabs->currentIndex() == SignInTab);
    m_registerForm->setVisible(m_tabs->currentIndex() == RegisterTab);
}

void LoginView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyTexts();
    QWidget::changeEvent(event);
}

void LoginView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyMargins();
}

void LoginView::_applyMargins()
{
    const bool narrow = width() < narrowWidth;
    const int outer = narrow ? 12 : 24;
    const int inner = narrow ? 18 : 32;
    m_pageLayout->setContentsMargins(outer, outer, outer, outer);
    m_cardLayout->setContentsMargins(inner, inner - 4, inner, inner - 8);
}

void LoginView::_applyTexts()
{
    const AppLocalizations texts = AppLocalizations::current();
    const bool ar = texts.isAr();
    m_title->setText(texts.translate(u"app_title"));
    m_tagline->setText(texts.translate(u"app_tagline"));
    m_tabs->setTabText(SignInTab, texts.translate(u"auth_sign_in_tab"));
    m_tabs->setTabText(RegisterTab, texts.translate(u"auth_register_tab"));

    m_email.label->setText(texts.translate(u"auth_email"));
    m_email.edit->setPlaceholderText(emailHint);
    m_password.label->setText(texts.translate(u"auth_password"));
    m_passwordToggle->applyTexts(texts);
    m_forgotButton->setText(authui::buttonText(texts.translate(u"auth_forgot_password")));
    m_loginButton->setLabel(texts.translate(u"auth_login_btn"));

    m_registerName.label->setText(texts.translate(u"auth_name"));
    m_registerName.edit->setPlaceholderText(texts.translate(u"auth_name_hint"));
    m_registerEmail.label->setText(texts.translate(u"auth_email"));
    m_registerEmail.edit->setPlaceholderText(emailHint);
    m_registerPassword.label->setText(texts.translate(u"auth_password"));
    m_registerPasswordToggle->applyTexts(texts);
    m_referral.label->setText(texts.translate(u"auth_referral"));
    m_referral.edit->setPlaceholderText(texts.translate(u"auth_referral_hint"));
    m_registerButton->setLabel(texts.translate(u"auth_register_btn"));

    // Validation messages shown now follow the language.
    const auto error = [&texts](const QString &key) { return key.isEmpty() ? QString() : texts.translate(key); };
    authui::setFieldError(m_email, error(m_emailErrorKey));
    authui::setFieldError(m_password, error(m_passwordErrorKey));
    authui::setFieldError(m_registerName, error(m_registerNameErrorKey));
    authui::setFieldError(m_registerEmail, error(m_registerEmailErrorKey));
    authui::setFieldError(m_registerPassword, error(m_registerPasswordErrorKey));

    m_guestButton->setText(authui::buttonText(texts.translate(u"auth_guest_continue")));
    m_serverLabel->setText(pick(ar, QStringLiteral("Server"), QStringLiteral("الخادم")) + QStringLiteral(": "));
    m_serverHost->setFont(AppTheme::current().labelFont(12));
    _applyState();
}

void LoginView::_applyState()
{
    const bool loading = m_auth && m_auth->isLoading();
    m_loginButton->setEnabled(!loading);
    m_loginButton->setBusy(loading);
    m_registerButton->setEnabled(!loading);
    m_registerButton->setBusy(loading);

    const std::optional<QString> error = m_auth ? m_auth->errorMessage() : std::nullopt;
    if (error) {
        m_errorText->setText(*error);
        if (!m_errorBanner->isVisible() || m_shownError != error) {
            m_errorBanner->show();
            QAccessibleEvent alert(m_errorBanner, QAccessible::Alert); // a live region for screen readers
            QAccessible::updateAccessibility(&alert);
        }
    } else {
        m_errorBanner->hide();
        m_errorText->clear();
    }
    m_shownError = error;

    const bool custom = ApiConstants::hasCustomOverride();
    MaterialIcons::setOn(m_serverIcon, u"dns", 16, custom ? AppColors::highlight : AppColors::textSubtle);
    m_serverIcon->setProperty("customServer", custom);
    static_cast<ElidingLabel *>(m_serverHost)->setFullText(ApiConstants::activeServerHost());
}

// ----- Validation and submit ----------------------------------------------------------------------

bool LoginView::isValidEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(email.trimmed()).hasMatch();
}

bool LoginView::_validateSignIn()
{
    m_emailErrorKey = isValidEmail(m_email.edit->text()) ? QString() : QStringLiteral("auth_err_invalid_email");
    m_passwordErrorKey =
        m_password.edit->text().trimmed().size() >= 8 ? QString() : QStringLiteral("auth_err_password_short");
    _applyTexts();
    return m_emailErrorKey.isEmpty() && m_passwordErrorKey.isEmpty();
}

bool LoginView::_validateRegister()
{
    m_registerNameErrorKey =
        m_registerName.edit->text().trimmed().isEmpty() ? QStringLiteral("auth_err_name_required") : QString();
    m_registerEmailErrorKey =
        isValidEmail(m_registerEmail.edit->text()) ? QString() : QStringLiteral("auth_err_invalid_email");
    m_registerPasswordErrorKey =
        m_registerPassword.edit->text().trimmed().size() >= 8 ? QString() : QStringLiteral("auth_err_password_short");
    _applyTexts();
    return m_registerNameErrorKey.isEmpty() && m_registerEmailErrorKey.isEmpty() &&
        m_registerPasswordErrorKey.isEmpty();
}

bool LoginView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Enter moves on to the next field; in a form's last field it submits the form.
            if (watched == m_email.edit)
                m_password.edit->setFocus(Qt::TabFocusReason);
            else if (watched == m_password.edit)
                _submitSignIn();
            else if (watched == m_registerName.edit)
                m_registerEmail.edit->setFocus(Qt::TabFocusReason);
            else if (watched == m_registerEmail.edit)
                m_registerPassword.edit->setFocus(Qt::TabFocusReason);
            else if (watched == m_registerPassword.edit)
                m_referral.edit->setFocus(Qt::TabFocusReason);
            else if (watched == m_referral.edit)
                _submitRegister();
            else
                return QWidget::eventFilter(watched, event);
            return true; // handled here, never passed on to an embedding dialog
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LoginView::_submitSignIn()
{
    if (!m_auth || m_auth->isLoading())
        return;
    _handleLogin(); // catches everything itself
}

void LoginView::_submitRegister()
{
    if (!m_auth || m_auth->isLoading())
        return;
    _handleRegister(); // catches everything itself
}

QCoro::Task<void> LoginView::_handleLogin()
{
    QPointer<LoginView> self(this);
    try {
        if (!_validateSignIn())
            co_return;
        const QPointer<AuthViewModel> holder = m_auth;
        if (!holder)
            co_return;
        // Arguments in locals first: temporaries inside a co_await expression are not safe with GCC 12.
        QString email = m_email.edit->text().trimmed();
        QString password = m_password.edit->text().trimmed();
        QCoro::Task<bool> attempt = holder->login(std::move(email), std::move(password));
        const bool ok = co_await std::move(attempt);
        if (!self || !ok)
            co_return; // a failure shows through the holder's error
        if (onLoginSuccess)
            onLoginSuccess();
    } catch (...) {
        // A submit never lets a failure escape; the holder reports its own.
    }
}

QCoro::Task<void> LoginView::_handleRegister()
{
    QPointer<LoginView> self(this);
    try {
        if (!_validateRegister())
            co_return;
        const QPointer<AuthViewModel> holder = m_auth;
        if (!holder)
            co_return;
        QString email = m_registerEmail.edit->text().trimmed();
        QString name = m_registerName.edit->text().trimmed();
        QString password = m_registerPassword.edit->text().trimmed();
        const QString referralText = m_referral.edit->text().trimmed();
        std::optional<QString> referral;
        if (!referralText.isEmpty())
            referral = referralText;
        QCoro::Task<bool> attempt =
            holder->registerUser(std::move(email), std::move(name), std::move(password), std::move(referral));
        const bool ok = co_await std::move(attempt);
        if (!self || !ok)
            co_return;
        if (onLoginSuccess)
            onLoginSuccess();
    } catch (...) {
    }
}

// ----- Dialogs ------------------------------------------------------------------------------------

void LoginView::_showForgotPasswordDialog()
{
    if (m_forgotDialog)
        return;
    const bool ar = authui::isArabicScreen(); // the notice speaks the language of the moment it opened
    auto *dialog = new ForgotPasswordResetDialog(
        AppLocalizations::current(), m_email.edit->text().trimmed(), std::make_shared<ApiService>(), this);
    m_forgotDialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog, ar](int) {
        const std::optional<QString> email = dialog->resetEmail();
        dialog->deleteLater();
        if (email && !email->isEmpty()) {
            m_email.edit->setText(*email);
            authui::wipe(m_password.edit);
            _showResetNotice(ar);
        }
    });
    dialog->open();
}

void LoginView::_showResetNotice(bool ar)
{
    m_noticeText->setText(pick(ar, QStringLiteral("Password reset successfully. Sign in with your new password."),
        QStringLiteral("تمت إعادة تعيين كلمة المرور بنجاح. يمكنك تسجيل الدخول الآن.")));
    m_notice->show();
    m_noticeTimer->start();
}

void LoginView::_showServerConfigDialog()
{
    if (m_serverDialog)
        return;
    auto *dialog = new ServerConfigDialog(authui::isArabicScreen(), this);
    m_serverDialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        dialog->deleteLater();
        if (result == QDialog::Accepted)
            _applyState(); // the server line shows the new address and icon colour
    });
    dialog->open();
}
