/*
 * Collects the name, email and password for a new administrator and signals when the user wants to
 * appoint. A click on the button and Enter in the password field lead to the same signal, which
 * carries no data: the receiver reads name(), email() and password(). It then reports progress
 * through setCreating(), whose flag decides the button's label and whether Enter may signal again.
 */
#include "presentation/views/superadmin/admin_appointment_form.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/admin_field_row.h"
#include "presentation/widgets/admin_input.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/css_font.h"

#include <QBoxLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Fills the button at full strength, and at 55% opacity while it is disabled.
constexpr QColor appointCyan = AppColors::argb(0xFF00D2FF);
constexpr QColor appointInk = AppColors::argb(0xFF050608);

} // namespace

AdminAppointmentForm::AdminAppointmentForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"sa_appoint_admin_form"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_name = new AdminInput(u"sa_admin_name_input"_s, 1, this);
    m_email = new AdminInput(u"sa_admin_email_input"_s, 1, this);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_password = new AdminInput(u"sa_admin_password_input"_s, 1, this);
    m_password->lineEdit()->setEchoMode(QLineEdit::Password);
    // Set after the echo mode, because setEchoMode() changes some input hints itself.
    // ImhSensitiveData asks the input method not to store what is typed in its dictionaries.
    m_password->lineEdit()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_password->setStyleSheet(u"QLineEdit { lineedit-password-character: 8226; }"_s); // "•"
    m_row = new AdminFieldRow({m_name, m_email, m_password}, this);
    column->addWidget(m_row);

    m_appoint = new BusyButton(BusyButton::RingPlace::Icon, appointInk, this);
    m_appoint->setObjectName(u"sa_appoint_admin_btn"_s);
    m_appoint->setIdleIcon(MaterialIcons::icon(u"person_add", appointInk));
    // Inside a dialog, an auto-default button could be pressed by Enter in any field, and Enter in
    // the first two fields is meant to move the focus.
    m_appoint->setAutoDefault(false);
    m_appoint->setCursor(Qt::PointingHandCursor);
    // The four values go in through a single arg() call, so a percent sign inside an inserted
    // value is not taken for a placeholder. The focus rule brings back a border that the base rule
    // removes, which keeps keyboard focus visible.
    m_appoint->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                             u" padding: 10px 20px; %3 }"
                             u"QPushButton:disabled { background: %4; }"
                             u"QPushButton:focus { border: 2px solid white; }"_s.arg(AppColors::css(appointCyan),
                                 AppColors::css(appointInk), cssFont(AppTheme::current().bodyFont(13, 800)),
                                 AppColors::css(AppColors::withOpacity(appointCyan, 0.55))));
    connect(m_appoint, &QPushButton::clicked, this, &AdminAppointmentForm::appointRequested);
    column->addWidget(m_appoint, 0, Qt::AlignLeading);

    connect(m_name->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_email->lineEdit()->setFocus(); });
    connect(m_email->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_password->lineEdit()->setFocus(); });
    connect(m_password->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Enter does not pass through the button, so disabling the button would not stop a second
        // request; the flag does.
        if (!m_creating)
            emit appointRequested();
    });
    retranslate();
}

// The child widgets still exist here, since QWidget's destructor deletes them after this body has
// run.
AdminAppointmentForm::~AdminAppointmentForm()
{
    // The typed password goes with the form, not later with its memory.
    m_password->lineEdit()->clear();
}

QString AdminAppointmentForm::name() const
{
    return m_name->text();
}

QString AdminAppointmentForm::email() const
{
    return m_email->text();
}

// The returned string belongs to the caller: clear() empties the field, not a copy already taken.
QString AdminAppointmentForm::password() const
{
    return m_password->text();
}

void AdminAppointmentForm::clear()
{
    m_name->setText(QString());
    m_email->setText(QString());
    m_password->setText(QString());
}

// The flag is stored before retranslate(), which reads it to choose between "Creating..." and
// "Appoint Admin".
void AdminAppointmentForm::setCreating(bool creating)
{
    m_creating = creating;
    m_appoint->setBusy(creating);
    retranslate();
}

void AdminAppointmentForm::setCompact(bool compact)
{
    m_row->setNarrow(compact);
}

// Touches labels only, so a language change during typing keeps the fields' contents. The button's
// label follows m_creating, so a running appointment keeps its "Creating..." wording in the new
// language.
void AdminAppointmentForm::retranslate()
{
    m_name->setLabel(lang::pick(u"Full Name *"_s, u"الاسم الكامل *"_s));
    m_email->setLabel(lang::pick(u"Email Address *"_s, u"البريد الإلكتروني *"_s));
    m_password->setLabel(lang::pick(u"Password (min 8) *"_s, u"كلمة المرور (8 أحرف على الأقل) *"_s));
    m_appoint->setLabel(m_creating ? lang::pick(u"Creating..."_s, u"جارٍ الإنشاء..."_s)
                                   : lang::pick(u"Appoint Admin"_s, u"تعيين مدير"_s));
}
