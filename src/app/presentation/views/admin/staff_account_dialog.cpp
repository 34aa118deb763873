/*
 * Collects the entries for a new account and hands them to a callback; the dialog itself creates
 * nothing. ask() builds it, connects the closing step and opens it without blocking. The confirm
 * button and Enter in a field both run _create(), which accepts only entries that pass the shared
 * check. Accepting and rejecting both end in finished(), where the entries are copied, the fields
 * cleared and the callback called for an accepted result only.
 */
#include "presentation/views/admin/staff_account_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/admin/admin_user_rules.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor staffCyan = AppColors::argb(0xFF00D2FF);
const QString dialogKey = u"admin_create_user_dialog"_s;

TextLabel *staffFieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new TextLabel(parent);
    label->setText(text);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: %1; %2"_s.arg(
        AppColors::css(AppColors::textSecondary), cssFont(AppTheme::current().bodyFont(12))));
    return label;
}

} // namespace

StaffAccountDialog::StaffAccountDialog(const QStringList &roleOptions, QWidget *parent)
    : DialogFrame(parent), m_roles(roleOptions)
{
    setObjectName(dialogKey);
    const bool ar = lang::isArabic();
    const AppTheme &theme = AppTheme::current();
    setDismissOnClickOutside(true);
    setPanelWidth(460);
    TextLabel *title = addTitleRow(u"person_add"_s, staffCyan);
    title->setObjectName(dialogKey + u"_title"_s);
    title->setStyleSheet(u"color: white; %1"_s.arg(cssFont(theme.bodyFont(16, 700))));
    title->setText(lang::pick(ar, u"Create Departmental Staff / User Account"_s, u"إنشاء حساب موظف قسم / مستخدم"_s));

    // Has no parent yet; scroll->setWidget() below takes ownership of it.
    auto *content = new QWidget;
    content->setMaximumWidth(420);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(6);
    // Adds a caption and its field to the column and returns the field. The helper captures the
    // constructor's locals by reference, so it must not outlive the constructor; the slot
    // connected inside captures only `this` for that reason.
    const auto addField = [&](const QString &label, const QString &key) {
        auto *field = new TextField(content);
        field->setObjectName(dialogKey + key);
        field->setAccessibleName(label);
        TextLabel *caption = staffFieldLabel(label, content);
        // Ties the caption to the field, so that a mnemonic in the caption would move the focus
        // there.
        caption->setBuddy(field);
        fields->addWidget(caption);
        fields->addWidget(field);
        fields->addSpacing(6);
        connect(field, &QLineEdit::returnPressed, this, [this] { _create(); });
        return field;
    };
    m_name = addField(lang::pick(ar, u"Full Name *"_s, u"الاسم الكامل *"_s), u"_name"_s);
    m_email = addField(lang::pick(ar, u"Email Address *"_s, u"البريد الإلكتروني *"_s), u"_email"_s);
    m_password = addField(
        lang::pick(ar, u"Temporary Password (min 8 chars) *"_s, u"كلمة المرور المؤقتة (8 أحرف على الأقل) *"_s),
        u"_password"_s);
    m_password->setEchoMode(QLineEdit::Password);
    // Asks input methods not to predict, capitalise or store what is typed here.
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                    Qt::ImhNoAutoUppercase);

    TextLabel *roleCaption = staffFieldLabel(lang::pick(ar, u"Department Role"_s, u"دور القسم"_s), content);
    m_role = new QComboBox(content);
    m_role->setObjectName(u"admin_create_user_role_dropdown"_s);
    m_role->setAccessibleName(roleCaption->text());
    roleCaption->setBuddy(m_role);
    // The item shows the localized label but carries the raw role as data, so the role handed on
    // does not depend on the language.
    for (const QString &role : m_roles)
        m_role->addItem(adminusers::roleDisplayLabel(role, ar), role);
    // With no options indexOf() gives -1, which leaves the box without a choice and chosenRole()
    // empty.
    m_role->setCurrentIndex(int(m_roles.indexOf(adminusers::defaultStaffRole(m_roles))));
    fields->addWidget(roleCaption);
    fields->addWidget(m_role);
    m_error = new TextLabel(content);
    m_error->setObjectName(dialogKey + u"_error"_s);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::argb(0xFFFF4D6D)), cssFont(theme.bodyFont(12))));
    // A hidden widget takes no room in the layout, so there is no gap under the role field until
    // an error is shown.
    m_error->hide();
    fields->addWidget(m_error);

    auto *scroll = new QScrollArea(panel());
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the scroll area, so with the horizontal bar switched off
    // the captions wrap instead of running out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // Clears the backgrounds of the area and of the content inside its viewport, so the panel's
    // own colour shows through.
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    column()->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    m_cancel = new QPushButton(buttonText(lang::pick(ar, u"Cancel"_s, u"إلغاء"_s)), panel());
    m_cancel->setObjectName(dialogKey + u"_cancel"_s);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then also click one of them. With this off for both buttons, Enter reaches _create() once,
    // through returnPressed.
    m_cancel->setAutoDefault(false);
    AppTheme::setVariant(m_cancel, u"text"_s);
    m_confirm = new QPushButton(buttonText(lang::pick(ar, u"Create Account"_s, u"إنشاء الحساب"_s)), panel());
    m_confirm->setObjectName(dialogKey + u"_confirm"_s);
    m_confirm->setAutoDefault(false);
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setStyleSheet(
        u"QPushButton { background: %1; color: black; border: none; border-radius: 8px; padding: 8px 16px; %2 }"
        u"QPushButton:focus { border: 2px solid white; }"_s.arg(AppColors::css(staffCyan), cssFont(theme.bodyFont(13, 700))));
    actions->addWidget(m_cancel);
    actions->addWidget(m_confirm);
    column()->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] { _create(); });
}

QString StaffAccountDialog::chosenRole() const
{
    return m_role->currentData().toString();
}

// Runs for the button and for Enter. Invalid entries leave the dialog open with everything typed
// still in place; valid ones close it through accept(), and the handler set in ask() does the
// rest.
void StaffAccountDialog::_create()
{
    if (!adminusers::staffEntriesValid(m_name->text(), m_email->text(), m_password->text())) {
        m_error->setText(lang::pick(u"Enter name, valid email, and password (8+ chars)."_s,
            u"أدخل الاسم وبريداً إلكترونياً صالحاً وكلمة مرور (8 أحرف فأكثر)."_s));
        m_error->show();
        // Comes after show(), once the message is visible and needs height.
        refit();
        return;
    }
    accept();
}

// Returns at once, while the dialog is still open. The dialog deletes itself after closing, so a
// caller must not keep the plain pointer beyond that.
StaffAccountDialog *StaffAccountDialog::ask(QWidget *parent, const QStringList &roleOptions, Confirmed confirmed)
{
    auto *dialog = new StaffAccountDialog(roleOptions, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog still exists when finished() is emitted, so its fields can be read here. They
    // must be copied before they are cleared below.
    connect(dialog, &QDialog::finished, dialog, [dialog, confirmed = std::move(confirmed)](int result) {
        Entries entries{dialog->m_name->text().trimmed(), dialog->m_email->text().trimmed(),
            dialog->m_password->text(), dialog->chosenRole()};
        // The password lives only in the field and the one request.
        dialog->m_password->clear();
        dialog->m_name->clear();
        dialog->m_email->clear();
        // The callback gets a reference to a local object and has to copy whatever it needs after
        // it returns. An empty callback is skipped.
        if (result == QDialog::Accepted && confirmed)
            confirmed(entries);
    });
    // open() does not wait as exec() would, so the result arrives only through the handler
    // connected above.
    dialog->open();
    dialog->m_name->setFocus();
    return dialog;
}
