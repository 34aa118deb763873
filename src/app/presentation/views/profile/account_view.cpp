/*
 * Shows the signed-in user's id, name and e-mail beside a sign-out button, and lets the user
 * change the password. The constructor builds the widgets once, without captions; _applyState then
 * writes texts, field errors and the busy look from m_context, m_state and the current language.
 * Later events change the context or the state first and call _applyState afterwards. A submitted
 * change is checked locally, sent through m_api and tracked in m_state.changingPassword, which
 * also blocks a second submit. Typed passwords live in the three form fields until _wipePasswords
 * empties them.
 */
#include "presentation/views/profile/account_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/utils/password_rules.h"
#include "data/models/json_read.h"
#include "data/services/api_service_session.h"
#include "presentation/pages/page_task.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/password_visibility_toggle.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QHideEvent>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

// m_api is made from the stored m_context, not from the parameter, which has already been moved
// from. This works because the class declares m_context before m_api, and members are initialised
// in declaration order.
AccountView::AccountView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(u"account_view"_s);
    // _build has to come before _applyState, which uses the labels, fields and buttons without
    // null checks.
    _build();
    _applyState();
}

AccountView::~AccountView()
{
    // The fields still exist here: child widgets are deleted by the QWidget base destructor, which
    // runs after this body.
    _wipePasswords();
}

void AccountView::setContext(PageContext context)
{
    // Both comparisons must be made before the move below, which replaces the old context and
    // leaves the parameter in an unspecified state.
    const bool otherPerson = userIdAndToken(m_context) != userIdAndToken(context);
    const bool newUserObject = m_context.user != context.user;
    m_context = std::move(context);
    // A new user object gets a new client even when id and token are the same. In that case the
    // typed passwords and the form state stay, for example when the record was merely reloaded.
    if (newUserObject)
        m_api = m_context.makeClient();
    if (otherPerson) {
        // Nothing typed for the previous user stays, and a change still running for them is
        // forgotten (its answer is dropped).
        _wipePasswords();
        m_state = AccountViewState();
    }
    // Runs for the same person too, so that a changed name or e-mail in the new record appears.
    _applyState();
}

// ----- Building ------------------------------------------------------------------------------

void AccountView::_build()
{
    // The layout is kept in m_column because resizeEvent changes its margins later.
    m_column = scrollingPageColumn(this);
    m_column->setContentsMargins(28, 24, 28, 28);
    m_column->setSpacing(20);
    // The details card comes first because _buildPasswordCard puts m_logout, created here, at the
    // head of the focus chain.
    m_column->addWidget(_buildDetailsCard());
    m_column->addWidget(_buildPasswordCard());
    m_column->addStretch(1);
}

// Creates one caption and value pair and hands both back through the pointer parameters, so that
// _applyState can fill them. The object names derive from the key: "account_name" gives
// "account_name_label" and "account_name_value". The value is plain text, so markup characters in
// a user's name appear literally.
void AccountView::_buildDetailRow(QVBoxLayout *column, const QString &key, TextLabel **label, ElidingLabel **value)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    *label = new TextLabel(TextRole::BodyMedium, column->parentWidget());
    (*label)->setObjectName(key + u"_label"_s);
    *value = new ElidingLabel(column->parentWidget());
    (*value)->setObjectName(key + u"_value"_s);
    (*value)->setTextFormat(Qt::PlainText);
    (*value)->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    (*value)->setFont(AppTheme::current().label(13, 500, 0).font);
    (*value)->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
    row->addWidget(*label);
    // The stretch gives the value the width the caption leaves over, and the trailing alignment
    // puts it at the far edge.
    row->addWidget(*value, 1);
    column->addLayout(row);
}

QWidget *AccountView::_buildDetailsCard()
{
    QFrame *box = cardFrame(this, u"account_details_card"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(12);
    _buildDetailRow(column, u"account_student_id"_s, &m_idLabel, &m_idValue);
    column->addWidget(hairlineDivider(box));
    _buildDetailRow(column, u"account_name"_s, &m_nameLabel, &m_nameValue);
    column->addWidget(hairlineDivider(box));
    _buildDetailRow(column, u"account_email"_s, &m_emailLabel, &m_emailValue);
    m_logout = new QPushButton(box);
    m_logout->setObjectName(u"account_logout_btn"_s);
    m_logout->setIcon(MaterialIcons::icon(u"logout", AppColors::accent));
    // Without this, Enter inside a surrounding dialog could press the button.
    m_logout->setAutoDefault(false);
    m_logout->setCursor(Qt::PointingHandCursor);
    // The accent colour is used for the text at full strength, the fill at 0.08, the border at
    // 0.45 and the hover fill at 0.16.
    m_logout->setStyleSheet(u"QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 10px;"
                            u" padding: 10px 18px; }"
                            u"QPushButton:hover { background: %4; }"_s.arg(AppColors::css(AppColors::accent),
                                AppColors::css(AppColors::withOpacity(AppColors::accent, 0.08)),
                                AppColors::css(AppColors::withOpacity(AppColors::accent, 0.45)),
                                AppColors::css(AppColors::withOpacity(AppColors::accent, 0.16))));
    column->addSpacing(6);
    column->addWidget(m_logout, 0, Qt::AlignLeading);
    // The lambda reads m_context at the time of the click, so it uses the signOut of the latest
    // setContext. A context without one makes the click do nothing.
    connect(m_logout, &QPushButton::clicked, this, [this] {
        if (m_context.signOut)
            m_context.signOut();
    });
    return box;
}

QWidget *AccountView::_buildPasswordCard()
{
    QFrame *box = cardFrame(this, u"change_password_card"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(12);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(decorativeGlyph(box, u"lock", 22, AppColors::highlight));
    m_passwordTitle = new TextLabel(TextRole::TitleLarge, box);
    m_passwordTitle->setObjectName(u"change_password_title"_s);
    m_passwordTitle->setWordWrap(true);
    accessibility::markAsHeading(m_passwordTitle);
    heading->addWidget(m_passwordTitle, 1);
    column->addLayout(heading);
    m_passwordDescription = new TextLabel(TextRole::BodyMedium, box);
    m_passwordDescription->setWordWrap(true);
    column->addWidget(m_passwordDescription);

    // The toggles are stored in field order: 0 for the current password, 1 for the new one, 2 for
    // the confirmation.
    m_current = new FormField(u"change_pw_current_field"_s, box);
    m_toggles[0] = m_current->makePassword(u"change_pw_current_visibility_toggle"_s);
    m_new = new FormField(u"change_pw_new_field"_s, box);
    m_toggles[1] = m_new->makePassword(u"change_pw_new_visibility_toggle"_s);
    m_confirm = new FormField(u"change_pw_confirm_field"_s, box);
    m_toggles[2] = m_confirm->makePassword(u"change_pw_confirm_visibility_toggle"_s);
    for (FormField *field : {m_current, m_new, m_confirm}) {
        column->addWidget(field);
        // Return in any of the three fields takes the same path as the button, including its
        // checks and its guard.
        connect(field->edit(), &QLineEdit::returnPressed, this, &AccountView::_submitChangePassword);
    }
    // A switched toggle needs its texts written again, which _applyState does through applyTexts.
    for (PasswordVisibilityToggle *toggle : m_toggles)
        connect(toggle, &PasswordVisibilityToggle::toggled, this, [this] { _applyState(); });

    m_submit = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, box);
    m_submit->setObjectName(u"change_pw_submit_btn"_s);
    m_submit->setIdleIcon(MaterialIcons::icon(u"key", AppColors::white));
    m_submit->setAutoDefault(false);
    m_submit->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_submit, u"primary"_s);
    column->addSpacing(4);
    column->addWidget(m_submit, 0, Qt::AlignLeading);
    connect(m_submit, &QPushButton::clicked, this, &AccountView::_submitChangePassword);
    // Needs the widgets of both cards, so it stands at the end of the second one.
    focusChain({m_logout, m_current->edit(), m_new->edit(), m_confirm->edit(), m_submit});
    return box;
}

// ----- Applying the state --------------------------------------------------------------------

void AccountView::_applyState()
{
    const AppLocalizations texts = AppLocalizations::current();
    const bool ar = texts.isAr();
    // The context may hold no user; the three values are then shown empty.
    const UserModel *user = m_context.user.get();
    m_idLabel->setText(lang::pick(ar, u"Student ID"_s, u"الرقم الأكاديمي"_s));
    m_nameLabel->setText(lang::pick(ar, u"Account Name"_s, u"اسم الحساب"_s));
    m_emailLabel->setText(lang::pick(ar, u"Account Email"_s, u"البريد الإلكتروني"_s));
    m_idValue->setText(user ? user->studentNumber() : QString());
    m_nameValue->setText(user ? user->name() : QString());
    m_emailValue->setText(user ? user->email() : QString());
    m_logout->setText(buttonText(texts.translate(u"logout")));

    m_passwordTitle->setText(texts.translate(u"auth_change_password_title"));
    m_passwordDescription->setText(texts.translate(u"auth_change_password_desc"));
    m_current->setLabelText(texts.translate(u"auth_current_password"));
    m_new->setLabelText(texts.translate(u"auth_new_password"));
    m_confirm->setLabelText(texts.translate(u"auth_confirm_password"));
    // An empty key means no error and must give an empty message, so it is not looked up in the
    // text table.
    const auto message = [&texts](const QString &key) { return key.isEmpty() ? QString() : texts.translate(key); };
    m_current->setError(message(m_state.currentError));
    m_new->setError(message(m_state.newError));
    m_confirm->setError(message(m_state.confirmError));
    for (PasswordVisibilityToggle *toggle : m_toggles)
        toggle->applyTexts(texts);
    const bool busy = m_state.changingPassword.isRunning();
    m_submit->setLabel(texts.translate(u"auth_update_password_btn"));
    m_submit->setBusy(busy);
}

void AccountView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At a width of 649 the margins are 14, 10, 14 and 28; at 650 they are 28, 24, 28 and 28, the
    // same as _build sets. The bottom margin does not depend on the width.
    const int inset = width() < narrowBelow ? 14 : 28;
    m_column->setContentsMargins(inset, inset - 4, inset, 28);
}

void AccountView::changeEvent(QEvent *event)
{
    // Qt sends this event when the application's translators change; the texts are then picked
    // again without rebuilding the widgets.
    if (event->type() == QEvent::LanguageChange)
        _applyState();
    QWidget::changeEvent(event);
}

void AccountView::hideEvent(QHideEvent *event)
{
    // The page was left (the window's own hiding, such as minimising, is spontaneous and keeps them).
    if (!event->spontaneous())
        _wipePasswords();
    QWidget::hideEvent(event);
}

void AccountView::_wipePasswords()
{
    for (FormField *field : {m_current, m_new, m_confirm}) {
        // The pointers are null until _buildPasswordCard has created the fields.
        if (field)
            field->edit()->wipe();
    }
}

// ----- The password change -------------------------------------------------------------------

void AccountView::_submitChangePassword()
{
    // The guard is needed beside the busy button because Return in a field also leads here.
    if (m_state.changingPassword.isRunning())
        return;
    const QString current = m_current->text();
    const QString next = m_new->text(); // exactly as typed: blanks count
    const QString confirmation = m_confirm->text();
    // An empty current password shares the message key of a new password that is too short. Its
    // length is not checked otherwise, so an old, shorter password can still be replaced.
    m_state.currentError = current.isEmpty() ? u"auth_err_password_short"_s : QString();
    // Length is tested first, so a leading blank followed by "abc" is reported as short, while a
    // leading blank followed by "abcdefgh" has 9 characters and is reported for its edge blank.
    m_state.newError = next.size() < 8      ? u"auth_err_password_short"_s
        : passwordrules::hasEdgeBlank(next) ? u"auth_err_password_edge_blank"_s
                                            : QString();
    m_state.confirmError = confirmation != next ? u"auth_err_password_mismatch"_s : QString();
    // The three errors are set afresh on each submit, so corrected fields lose their old message
    // and several fields can show one at once.
    if (!m_state.currentError.isEmpty() || !m_state.newError.isEmpty() || !m_state.confirmError.isEmpty()) {
        _applyState();
        return;
    }
    const bool ar = lang::isArabic(); // the notice speaks the language of the moment it was sent
    ApiService::PasswordChange change{.currentPassword = current, .newPassword = next, .confirmation = confirmation};
    // The request is tied to m_state.changingPassword, which the guard above and the busy look in
    // _applyState both read. The first lambda handles the answer, the second refreshes the page.
    trackAction(
        this, m_state.changingPassword, m_api->changePassword(std::move(change)),
        [this, ar](const Result<Json> &answer) {
            if (!answer.ok()) {
                NoticeHost::show(this,
                    Notice(answer.error(), AppColors::primary)
                        .withIcon(u"error_outline"_s)
                        .withKey(u"account_password_error_notice"_s));
                // Leaving before the wipe keeps the typed texts, so the user can correct them and
                // submit again.
                return;
            }
            _wipePasswords();
            // The server's own message takes precedence; the built-in sentence is the fallback, in
            // the language captured at submit time.
            const std::optional<QString> message = jsonread::answerMessage(answer.value());
            NoticeHost::show(this,
                Notice(message.value_or(
                           lang::pick(ar, u"Password updated successfully."_s, u"تم تحديث كلمة المرور بنجاح."_s)),
                    AppColors::success)
                    .withIcon(u"check_circle"_s)
                    .withKey(u"account_password_success_notice"_s));
        },
        [this] { _applyState(); });
}
