/*
 * Builds the sign-in and registration card and drives it from one state struct. Edits flow into
 * m_state through text signals, and _applyState copies m_state, the session holder's busy flag and
 * error, and the texts of the current language back into the widgets. _showTab deletes one form
 * before it builds the other, so a pointer to a form's widget is null unless that form is shown. A
 * submit, by button or by Enter, validates first, then hands trimmed values to m_auth and calls
 * onLoginSuccess when the result is true. The permanent parts from _build must exist before the
 * first _showTab, which puts a form between them.
 */
#include "presentation/views/auth/login_view.h"

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/services/api_service_session.h"
#include "presentation/pages/page_task.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/views/auth/forgot_password_reset_dialog.h"
#include "presentation/views/auth/server_config_dialog.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/password_visibility_toggle.h"
#include "presentation/widgets/plain_tool_tip.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int cardMaxWidth = 480;
// The limit is strict: at 499 the page margins are 12 each, which leaves 475 for the row with the
// card, while at 500 they are 24 each, which leaves 452.
constexpr int narrowWidth = 500;
const QString emailHint = QStringLiteral("name@company.com");

// A one-line label that cuts its text with an ellipsis when it does not fit.
class LoginElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Keeps the whole text apart for painting, and also gives it to QLabel so that the size hint
    // is that of the uncut text. updateGeometry tells the layout that this hint may have changed.
    void setFullText(const QString &text)
    {
        m_full = text;
        setText(text);
        setPlainToolTip(this, text); // an address of the user's or a configuration file's
        updateGeometry();
        update();
    }

    // QLabel's own minimum for unwrapped text is the full text width, which would stop the row
    // from shrinking. Three ellipses are enough here; the height stays QLabel's.
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, QLabel::minimumSizeHint().height()};
    }

protected:
    // Cuts the text at paint time against the current width, so a resize needs no further work:
    // when the label grows, more of m_full appears. visualAlignment mirrors left and right in a
    // right-to-left layout.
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

// Keeps a state text in step with what is typed.
void bindText(FormField *field, QString *target, QObject *context)
{
    // The context is the form, so the connection ends with it, while the target lies in m_state
    // and outlives it. textChanged also fires for setText, so text written by the program reaches
    // the state too.
    QObject::connect(
        field->edit(), &QLineEdit::textChanged, context, [target](const QString &text) { *target = text; });
}

// QLineEdit::setText moves the cursor to the end and drops the undo history even when the text is
// the same. _applyState runs on each change of the session holder, so without this comparison a
// notification could throw the cursor about while the user types.
void setTextIfChanged(FormField *field, const QString &text)
{
    if (field->edit()->text() != text)
        field->edit()->setText(text);
}

} // namespace

// ----- Construction ---------------------------------------------------------------------------------

LoginView::LoginView(AuthViewModel *authViewModel, bool initialRegister, QWidget *parent)
    : LoginView(authViewModel, {}, {}, initialRegister, parent)
{
}

// The other constructor delegates here with empty callbacks. A null view model is accepted: the
// card is then shown without busy state or error, and a submit does nothing. The closing _showTab
// builds the first form even for tab 0, because m_form is still null, and fills in the texts
// through _applyState.
LoginView::LoginView(AuthViewModel *authViewModel, std::function<void()> onLoginSuccessCallback,
    std::function<void()> onContinueAsGuestCallback, bool initialRegister, QWidget *parent)
    : QWidget(parent), onLoginSuccess(std::move(onLoginSuccessCallback)),
      onContinueAsGuest(std::move(onContinueAsGuestCallback)), m_auth(authViewModel), m_initialRegister(initialRegister)
{
    setObjectName(QStringLiteral("login_view"));
    _build();
    if (m_auth)
        connect(m_auth, &AuthViewModel::changed, this, &LoginView::_applyState);
    _showTab(initialRegister ? RegisterTab : SignInTab);
}

LoginView::~LoginView()
{
    // The typed passwords go with the view.
    for (FormField *secret : {m_password, m_registerPassword}) {
        // At most one of the two fields exists, as _showTab nulls the pointers of the form it
        // deletes. The field is still alive here, because QWidget deletes the children only after
        // this destructor body.
        if (secret)
            secret->edit()->wipe();
    }
    m_state.password.clear();
    m_state.registerPassword.clear();
}

// Runs once and creates what both tabs share. Texts are left empty for _applyState, and m_formSlot
// stays empty until _showTab. The guest and server buttons have to be made here, since each form
// builder puts them into its focus chain.
void LoginView::_build()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    // The page follows the width of the viewport, so the card narrows with the window and no
    // horizontal bar is needed. The stretches above and below centre the card when there is spare
    // height; otherwise the page scrolls vertically.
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

    // Logo tile: the product image, or the letters when it cannot be loaded; decoration only.
    m_logo = new QLabel(m_card);
    m_logo->setObjectName(QStringLiteral("login_logo"));
    m_logo->setFixedSize(60, 60);
    m_logo->setAlignment(Qt::AlignCenter);
    accessibility::hideFromScreenReaders(m_logo);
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

    m_title = new TextLabel(TextRole::DisplayMedium, m_card);
    m_title->setObjectName(QStringLiteral("login_title"));
    m_title->setAlignment(Qt::AlignCenter);
    accessibility::markAsHeading(m_title);
    m_tagline = new TextLabel(TextRole::BodyMedium, m_card);
    m_tagline->setAlignment(Qt::AlignCenter);
    m_tagline->setWordWrap(true);
    m_cardLayout->addWidget(m_title);
    m_cardLayout->addWidget(m_tagline);

    m_tabs = new QTabBar(m_card);
    m_tabs->setObjectName(QStringLiteral("login_tab_bar"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setDocumentMode(true);
    // The order of the two tabs must match the Tab enum, because indexes of the bar are used
    // directly as tab values: 0 signs in, 1 registers.
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    // Connected only after both tabs are added: the first addTab makes index 0 current and emits
    // currentChanged, which would run _showTab before the form slot, the banner and the buttons
    // exist.
    connect(m_tabs, &QTabBar::currentChanged, this, &LoginView::_showTab);
    m_cardLayout->addWidget(m_tabs);

    m_formSlot = new QVBoxLayout;
    m_formSlot->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->addLayout(m_formSlot);

    // The holder's error, while it has one.
    m_errorBanner = new InlineBanner(m_card, 12);
    m_errorBanner->setObjectName(QStringLiteral("login_error_banner"));
    m_errorBanner->textLabel()->setObjectName(QStringLiteral("login_error_text"));
    m_cardLayout->addWidget(m_errorBanner);

    m_guestButton = new QPushButton(m_card);
    m_guestButton->setObjectName(QStringLiteral("login_guest_btn"));
    // Inside a dialog a push button is auto-default, so Enter could click it. The buttons of this
    // view switch that off, and eventFilter decides what Enter does in the fields.
    m_guestButton->setAutoDefault(false);
    m_guestButton->setIcon(MaterialIcons::icon(u"explore", AppColors::highlight));
    m_guestButton->setIconSize(QSize(18, 18));
    m_guestButton->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_guestButton, QStringLiteral("text"));
    m_guestButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; }").arg(AppColors::css(AppColors::highlight)));
    // The callback is looked up at the click, not at the connection, so it may be assigned or
    // replaced after construction.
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
    // The page is handed over once its layout is set, as QScrollArea requires, and the scroll area
    // owns it from then on. _applyMargins follows because it needs both the page and the card
    // layout.
    m_scroll->setWidget(page);
    _applyMargins();
}

// Creates the widgets without labels or values; the _applyState at the end of _showTab supplies
// them. Binding the fields does not touch the state, since connecting emits nothing, so an address
// typed earlier is still there to be written back into the new, empty field.
QWidget *LoginView::_buildSignInTab()
{
    auto *form = new QWidget(m_card);
    form->setObjectName(QStringLiteral("login_sign_in_form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(12);

    m_email = new FormField(QStringLiteral("login_email_field"), form);
    m_email->makeEmail();
    column->addWidget(m_email);

    m_password = new FormField(QStringLiteral("login_password_field"), form);
    m_passwordToggle = m_password->makePassword(QStringLiteral("login_password_visibility_toggle"));
    // The choice is kept in the state because the toggle dies with the form; _applyState gives it
    // back to the next one.
    connect(m_passwordToggle, &PasswordVisibilityToggle::toggled, this,
        [this](bool obscured) { m_state.obscurePassword = obscured; });
    column->addWidget(m_password);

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

    m_loginButton = new BusyButton(BusyButton::RingPlace::Label, AppColors::white, form);
    m_loginButton->setObjectName(QStringLiteral("login_submit_btn"));
    m_loginButton->setAutoDefault(false);
    AppTheme::setVariant(m_loginButton, QStringLiteral("primary"));
    connect(m_loginButton, &QPushButton::clicked, this, &LoginView::_handleLogin);
    column->addWidget(m_loginButton);

    bindText(m_email, &m_state.email, form);
    bindText(m_password, &m_state.password, form);
    // The filter sits on the inner edit, not on the FormField, because key events go to the widget
    // with the focus and eventFilter compares against edit().
    for (FormField *field : {m_email, m_password})
        field->edit()->installEventFilter(this);
    // Focus order: the tab bar, the form top to bottom, then the ways out.
    focusChain(
        {m_tabs, m_email->edit(), m_password->edit(), m_forgotButton, m_loginButton, m_guestButton, m_serverButton});
    return form;
}

// Follows the same contract as _buildSignInTab, with bindings to the register members of the
// state. The two forms therefore keep separate e-mail addresses and passwords, and typing in one
// never fills the other.
QWidget *LoginView::_buildRegisterTab()
{
    auto *form = new QWidget(m_card);
    form->setObjectName(QStringLiteral("login_register_form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(12);

    m_registerName = new FormField(QStringLiteral("register_name_field"), form);
    column->addWidget(m_registerName);
    m_registerEmail = new FormField(QStringLiteral("register_email_field"), form);
    m_registerEmail->makeEmail();
    column->addWidget(m_registerEmail);
    m_registerPassword = new FormField(QStringLiteral("register_password_field"), form);
    m_registerPasswordToggle = m_registerPassword->makePassword(QStringLiteral("register_password_visibility_toggle"));
    connect(m_registerPasswordToggle, &PasswordVisibilityToggle::toggled, this,
        [this](bool obscured) { m_state.obscureRegisterPassword = obscured; });
    column->addWidget(m_registerPassword);
    // The referral is optional: it has no error text in the state and _validateRegister does not
    // look at it. As the last field it is the one where Enter submits.
    m_referral = new FormField(QStringLiteral("register_referral_field"), form);
    m_referral->edit()->addAction(
        MaterialIcons::icon(u"card_giftcard", AppColors::highlight), QLineEdit::LeadingPosition);
    m_referral->edit()->setMonospace(true);
    column->addWidget(m_referral);

    m_registerButton = new BusyButton(BusyButton::RingPlace::Label, AppColors::white, form);
    m_registerButton->setObjectName(QStringLiteral("register_submit_btn"));
    m_registerButton->setAutoDefault(false);
    AppTheme::setVariant(m_registerButton, QStringLiteral("primary"));
    connect(m_registerButton, &QPushButton::clicked, this, &LoginView::_handleRegister);
    column->addSpacing(4);
    column->addWidget(m_registerButton);

    bindText(m_registerName, &m_state.registerName, form);
    bindText(m_registerEmail, &m_state.registerEmail, form);
    bindText(m_registerPassword, &m_state.registerPassword, form);
    bindText(m_referral, &m_state.referral, form);
    for (FormField *field : {m_registerName, m_registerEmail, m_registerPassword, m_referral})
        field->edit()->installEventFilter(this);
    focusChain({m_tabs, m_registerName->edit(), m_registerEmail->edit(), m_registerPassword->edit(), m_referral->edit(),
        m_registerButton, m_guestButton, m_serverButton});
    return form;
}

// Lays the labels out inside a push button, so that the line has one click target and one focus
// stop. The stretches at both ends keep the content centred. It needs m_card, and it stores the
// button in m_serverButton for the focus chains.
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
    m_serverLabel = new QLabel(m_serverButton);
    m_serverLabel->setTextFormat(Qt::PlainText);
    m_serverLabel->setStyleSheet(QStringLiteral("color: %1; font-size: %2pt;")
                                     .arg(AppColors::css(AppColors::textMuted))
                                     .arg(AppTheme::pointsForPixels(12)));
    // Held as a plain QLabel pointer, but it must stay a LoginElidingLabel: _applyState casts it
    // back with static_cast, which checks nothing at run time.
    m_serverHost = new LoginElidingLabel(m_serverButton);
    m_serverHost->setObjectName(QStringLiteral("login_server_host"));
    m_serverHost->setTextFormat(Qt::PlainText);
    m_serverHost->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textSecondary)));
    // As wide as the host needs, narrower (with an ellipsis) when the line has less room.
    m_serverHost->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_serverSettingsIcon = new QLabel(m_serverButton);
    MaterialIcons::setOn(m_serverSettingsIcon, u"settings", 14, AppColors::textSubtle);
    for (QLabel *icon : {m_serverIcon, m_serverSettingsIcon})
        accessibility::hideFromScreenReaders(icon);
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

void LoginView::setCurrentTab(int tab)
{
    _showTab(tab);
}

// Both the tab bar and setCurrentTab end here. A value other than RegisterTab counts as SignInTab,
// so -1 or 7 shows sign-in.
void LoginView::_showTab(int tab)
{
    tab = tab == RegisterTab ? RegisterTab : SignInTab;
    // Ends the loop with the tab bar. For setCurrentTab(1) the state becomes 1, the form is built,
    // and _applyState calls setCurrentIndex(1); the bar emits currentChanged, _showTab(1) runs
    // again, finds the form and the same tab, and returns. This works only because m_state.tab is
    // set before _applyState.
    if (m_form && tab == m_state.tab)
        return;
    m_state.tab = tab;
    // Only the selected form exists: the other one goes, and with it its rule messages.
    m_state.emailError.clear();
    m_state.passwordError.clear();
    m_state.registerNameError.clear();
    m_state.registerEmailError.clear();
    m_state.registerPasswordError.clear();
    if (m_form) {
        // Has to be asked before the delete, as the focused field goes with the form. The tab bar
        // outlives both forms and takes the focus, so keyboard users keep their place.
        const bool hadFocus = m_form->isAncestorOf(focusWidget());
        // Deletes at once, not with deleteLater, so this method must not be called from a signal
        // or event of a widget inside the form: that widget would be destroyed while its own code
        // is still running.
        delete m_form;
        // The form's children are gone as well, and eventFilter, the destructor and the reset
        // handler test these pointers for null. A new form field needs its pointer reset here too.
        m_email = m_password = m_registerName = m_registerEmail = m_registerPassword = m_referral = nullptr;
        m_passwordToggle = m_registerPasswordToggle = nullptr;
        m_forgotButton = nullptr;
        m_loginButton = m_registerButton = nullptr;
        if (hadFocus)
            m_tabs->setFocus();
    }
    m_form = tab == SignInTab ? _buildSignInTab() : _buildRegisterTab();
    m_formSlot->addWidget(m_form);
    m_form->show(); // a child made after its parent was shown starts hidden
    _applyState();
}

// The type test also matters during construction: setPalette in _build already sends a palette
// change here, when the widgets that _applyState writes to do not exist yet.
void LoginView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyState();
    QWidget::changeEvent(event);
}

void LoginView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyMargins();
}

// For a width of 800 the card margins are 32 left, 28 top, 32 right and 24 bottom; for 400 they
// are 18, 14, 18 and 10. Runs once from _build and then on each resize.
void LoginView::_applyMargins()
{
    const bool narrow = width() < narrowWidth;
    const int outer = narrow ? 12 : 24;
    const int inner = narrow ? 18 : 32;
    m_pageLayout->setContentsMargins(outer, outer, outer, outer);
    m_cardLayout->setContentsMargins(inner, inner - 4, inner, inner - 8);
}

// Can be repeated at will, since it copies current values and starts no action. The one condition
// is that the form for m_state.tab exists, because the branches below use its widgets without a
// null test.
void LoginView::_applyState()
{
    const AppLocalizations texts = AppLocalizations::current();
    // The state holds keys, not finished messages, so a message on display changes with the
    // language. An empty key gives an empty text, which clears the field's error.
    const auto rule = [&texts](const QString &key) { return key.isEmpty() ? QString() : texts.translate(key); };
    const bool loading = m_auth && m_auth->isLoading();

    m_title->setText(texts.translate(u"app_title"));
    m_tagline->setText(texts.translate(u"app_tagline"));
    m_tabs->setTabText(SignInTab, texts.translate(u"auth_sign_in_tab"));
    m_tabs->setTabText(RegisterTab, texts.translate(u"auth_register_tab"));
    // The bar emits currentChanged only when the index really differs, and the early return in
    // _showTab absorbs that call.
    m_tabs->setCurrentIndex(m_state.tab);

    if (m_state.tab == SignInTab) {
        m_email->setLabelText(texts.translate(u"auth_email"));
        m_email->setHint(emailHint);
        setTextIfChanged(m_email, m_state.email);
        m_email->setError(rule(m_state.emailError));
        m_password->setLabelText(texts.translate(u"auth_password"));
        setTextIfChanged(m_password, m_state.password);
        m_password->setError(rule(m_state.passwordError));
        m_passwordToggle->setObscured(m_state.obscurePassword);
        m_passwordToggle->applyTexts(texts);
        m_forgotButton->setText(buttonText(texts.translate(u"auth_forgot_password")));
        m_loginButton->setLabel(texts.translate(u"auth_login_btn"));
        // The busy flag comes from the shared holder and not from m_state.submit, so the button
        // also turns busy for a request that something else started on the same holder.
        m_loginButton->setBusy(loading);
    } else {
        m_registerName->setLabelText(texts.translate(u"auth_name"));
        m_registerName->setHint(texts.translate(u"auth_name_hint"));
        setTextIfChanged(m_registerName, m_state.registerName);
        m_registerName->setError(rule(m_state.registerNameError));
        m_registerEmail->setLabelText(texts.translate(u"auth_email"));
        m_registerEmail->setHint(emailHint);
        setTextIfChanged(m_registerEmail, m_state.registerEmail);
        m_registerEmail->setError(rule(m_state.registerEmailError));
        m_registerPassword->setLabelText(texts.translate(u"auth_password"));
        setTextIfChanged(m_registerPassword, m_state.registerPassword);
        m_registerPassword->setError(rule(m_state.registerPasswordError));
        m_registerPasswordToggle->setObscured(m_state.obscureRegisterPassword);
        m_registerPasswordToggle->applyTexts(texts);
        m_referral->setLabelText(texts.translate(u"auth_referral"));
        m_referral->setHint(texts.translate(u"auth_referral_hint"));
        setTextIfChanged(m_referral, m_state.referral);
        m_registerButton->setLabel(texts.translate(u"auth_register_btn"));
        m_registerButton->setBusy(loading);
    }

    m_errorBanner->setMessage(m_auth ? m_auth->errorMessage() : std::nullopt);
    m_guestButton->setText(buttonText(texts.translate(u"auth_guest_continue")));

    const bool custom = ApiConstants::hasCustomOverride();
    m_serverLabel->setText(
        lang::pick(texts.isAr(), QStringLiteral("Server"), QStringLiteral("الخادم")) + QStringLiteral(": "));
    m_serverHost->setFont(AppTheme::current().labelFont(12));
    static_cast<LoginElidingLabel *>(m_serverHost)->setFullText(ApiConstants::activeServerHost());
    MaterialIcons::setOn(m_serverIcon, u"dns", 16, custom ? AppColors::highlight : AppColors::textSubtle);
    m_serverIcon->setProperty("customServer", custom);
}

// ----- Validation and submit ----------------------------------------------------------------------

bool LoginView::isValidEmail(const QString &email)
{
    // Unicode properties: "\s" is every blank, not only the ASCII ones.
    static const QRegularExpression pattern(
        QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"), QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(email.trimmed()).hasMatch();
}

// Sets both errors before it returns, so the user sees all broken rules at once, and a rule that
// now holds loses its old message. The password is measured trimmed because that is how it is
// sent: two blanks, "abcdef" and two blanks are 10 characters typed but 6 counted, and fail.
bool LoginView::_validateSignIn()
{
    m_state.emailError = isValidEmail(m_state.email) ? QString() : QStringLiteral("auth_err_invalid_email");
    m_state.passwordError =
        m_state.password.trimmed().size() >= 8 ? QString() : QStringLiteral("auth_err_password_short");
    _applyState();
    return m_state.emailError.isEmpty() && m_state.passwordError.isEmpty();
}

// Works like _validateSignIn, with a third rule for the name: it must hold something besides
// blanks.
bool LoginView::_validateRegister()
{
    m_state.registerNameError =
        m_state.registerName.trimmed().isEmpty() ? QStringLiteral("auth_err_name_required") : QString();
    m_state.registerEmailError =
        isValidEmail(m_state.registerEmail) ? QString() : QStringLiteral("auth_err_invalid_email");
    m_state.registerPasswordError =
        m_state.registerPassword.trimmed().size() >= 8 ? QString() : QStringLiteral("auth_err_password_short");
    _applyState();
    return m_state.registerNameError.isEmpty() && m_state.registerEmailError.isEmpty() &&
        m_state.registerPasswordError.isEmpty();
}

// Receives the events of the fields that the form builders registered. Returning true stops the
// event before the field sees it; whatever is not a plain Enter goes on to the field as usual.
bool LoginView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier, so that bit is masked out before the
        // test. Enter with Shift, Ctrl or Alt is left alone.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Enter moves on to the next field; in a form's last field it submits the form.
            const auto is = [watched](FormField *field) { return field && watched == field->edit(); };
            // The fields of a form are created and nulled together, so a match on m_email means
            // that m_password exists; the same holds for the register fields below.
            if (is(m_email))
                m_password->edit()->setFocus(Qt::TabFocusReason);
            else if (is(m_password))
                _handleLogin();
            else if (is(m_registerName))
                m_registerEmail->edit()->setFocus(Qt::TabFocusReason);
            else if (is(m_registerEmail))
                m_registerPassword->edit()->setFocus(Qt::TabFocusReason);
            else if (is(m_registerPassword))
                m_referral->edit()->setFocus(Qt::TabFocusReason);
            else if (is(m_referral))
                _handleRegister();
            else
                return QWidget::eventFilter(watched, event);
            return true; // handled here, never passed on to an embedding dialog
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The loading test is needed because Enter in the password field comes here without passing the
// button. It stands before the validation, which changes the messages, so a second Enter during a
// request has no effect at all. m_auth is a QPointer and also reads as null once the holder has
// been destroyed.
void LoginView::_handleLogin()
{
    if (!m_auth || m_auth->isLoading() || !_validateSignIn())
        return;
    trackAction(this, m_state.submit, m_auth->login(m_state.email.trimmed(), m_state.password.trimmed()),
        [this](const Result<bool> &signedIn) {
            // A failure shows through the holder's error.
            if (signedIn.ok() && signedIn.value() && onLoginSuccess)
                onLoginSuccess();
        });
}

void LoginView::_handleRegister()
{
    if (!m_auth || m_auth->isLoading() || !_validateRegister())
        return;
    // A field left empty or filled with blanks is passed as nullopt, so it counts as no referral
    // and not as an empty code. " AB12 " is passed as "AB12".
    const QString referral = m_state.referral.trimmed();
    trackAction(this, m_state.submit,
        m_auth->registerUser(m_state.registerEmail.trimmed(), m_state.registerName.trimmed(),
            m_state.registerPassword.trimmed(), referral.isEmpty() ? std::nullopt : std::optional<QString>(referral)),
        [this](const Result<bool> &registered) {
            // ok() comes first, so value() is read only from a successful result. A result that is
            // ok but false does not count as registered.
            if (registered.ok() && registered.value() && onLoginSuccess)
                onLoginSuccess();
        });
}

// ----- Dialogs ------------------------------------------------------------------------------------

void LoginView::_showForgotPasswordDialog()
{
    // The pointer turns null by itself when the dialog is destroyed, so one dialog at a time can
    // be open and a further click is ignored.
    if (m_forgotDialog)
        return;
    const bool ar = lang::isArabic(); // the notice speaks the language of the moment it opened
    auto *dialog = new ForgotPasswordResetDialog(
        AppLocalizations::current(), m_state.email.trimmed(), std::make_shared<ApiService>(), this);
    m_forgotDialog = dialog;
    // The result code is ignored: the address from resetEmail tells whether a reset took place.
    // With none, or an empty one, the view stays as it was.
    connect(dialog, &QDialog::finished, this, [this, dialog, ar](int) {
        const std::optional<QString> email = dialog->resetEmail();
        dialog->deleteLater();
        if (!email || email->isEmpty())
            return;
        m_state.email = *email;
        // The old password no longer applies. Clearing the state matters even when no sign-in form
        // exists, because the next one would be filled from it; the null test below covers that
        // case.
        m_state.password.clear();
        if (m_password)
            m_password->edit()->wipe();
        _applyState();
        const QString done =
            lang::pick(ar, QStringLiteral("Password reset successfully. Sign in with your new password."),
                QStringLiteral("تمت إعادة تعيين كلمة المرور بنجاح. يمكنك تسجيل الدخول الآن."));
        NoticeHost::show(this,
            Notice(done, AppColors::success)
                .withIcon(QStringLiteral("check_circle"))
                .withKey(QStringLiteral("login_reset_notice")));
    });
    // open() returns at once, so the outcome is handled in the finished handler and not after this
    // call.
    dialog->open();
}

void LoginView::_showServerConfigDialog()
{
    // Keeps to one dialog at a time, as with the password reset. Here the result code does decide:
    // after a cancel the server line is left untouched.
    if (m_serverDialog)
        return;
    auto *dialog = new ServerConfigDialog(lang::isArabic(), this);
    m_serverDialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        dialog->deleteLater();
        if (result == QDialog::Accepted)
            _applyState(); // the server line shows the new address and icon colour
    });
    dialog->open();
}
