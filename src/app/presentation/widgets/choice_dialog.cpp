/*
 * Builds a small question dialog from a Spec and reports the answer through a callback. The
 * constructor adds the title, the optional message and field, and the buttons in reading order;
 * the buttons end the dialog through reject or accept. ask() wires the finished signal before
 * opening, and there the field is read, cleared and, on acceptance, handed over.
 */
#include "presentation/widgets/choice_dialog.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

ChoiceDialog::ChoiceDialog(const Spec &spec, QWidget *parent) : DialogFrame(parent)
{
    setObjectName(spec.key);
    setDismissOnClickOutside(true);
    setPanelWidth(460);
    // The width counts only together with a valid colour; otherwise both border values of the spec
    // are ignored.
    if (spec.borderColor.isValid())
        setPanelBorder(spec.borderColor, spec.borderWidth);
    const AppTheme &theme = AppTheme::current();

    TextLabel *title = addTitleRow(spec.icon, spec.iconColor);
    title->setText(spec.title);
    title->setObjectName(spec.key + QStringLiteral("_title"));

    if (!spec.message.isEmpty()) {
        auto *message = new TextLabel(panel());
        message->setObjectName(spec.key + QStringLiteral("_message"));
        message->setWordWrap(true);
        message->setText(spec.message);
        message->setStyleSheet(QStringLiteral("color: %1; %2")
                                   .arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(13))));
        column()->addWidget(message);
    }
    if (!spec.fieldLabel.isEmpty()) {
        auto *label = new TextLabel(panel());
        label->setText(spec.fieldLabel);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: %1; %2")
                                 .arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12))));
        m_field = new TextField(panel());
        m_field->setObjectName(spec.key + QStringLiteral("_field"));
        m_field->setEchoMode(QLineEdit::Password);
        m_field->setAccessibleName(spec.fieldLabel);
        label->setBuddy(m_field);
        column()->addWidget(label);
        column()->addWidget(m_field);
    }

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    m_cancel = new QPushButton(buttonText(spec.cancelText), panel());
    m_cancel->setObjectName(spec.key + QStringLiteral("_cancel"));
    AppTheme::setVariant(m_cancel, QStringLiteral("text"));
    m_cancel->setDefault(true);
    m_confirm = new QPushButton(buttonText(spec.confirmText), panel());
    m_confirm->setObjectName(spec.key + QStringLiteral("_confirm"));
    // Push buttons in a QDialog are auto-default unless told otherwise and take over as the
    // default when focused. Turning that off keeps Cancel the default even while this button has
    // the focus.
    m_confirm->setAutoDefault(false);
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 8px 16px; %3 }"
                       "QPushButton:focus { border: 2px solid %4; }")
            .arg(AppColors::css(spec.confirmColor), AppColors::css(spec.confirmTextColor),
                cssFont(theme.bodyFont(13, 700)), AppColors::css(AppColors::white)));
    actions->addWidget(m_cancel);
    actions->addWidget(m_confirm);
    column()->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns at once, without waiting for the answer. The dialog deletes itself after closing, so the
// returned pointer must not be used beyond that.
ChoiceDialog *ChoiceDialog::ask(QWidget *parent, const Spec &spec, Confirmed confirmed)
{
    auto *dialog = new ChoiceDialog(spec, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Deletion on close is deferred to the event loop, so the dialog and its field still exist
    // when this runs. The text is copied before the field is cleared, and the clearing happens on
    // cancel as well. A dialog without a field, or with a blank one, hands over an empty string,
    // which the callback has to expect; an empty callback is skipped.
    connect(dialog, &QDialog::finished, dialog, [dialog, confirmed = std::move(confirmed)](int result) {
        const QString typed = dialog->m_field ? dialog->m_field->text().trimmed() : QString();
        if (dialog->m_field)
            dialog->m_field->clear();
        if (result == QDialog::Accepted && confirmed)
            confirmed(typed);
    });
    dialog->open();
    // The focus goes to the field for typing, while Cancel stays the default button.
    if (dialog->m_field)
        dialog->m_field->setFocus();
    return dialog;
}
