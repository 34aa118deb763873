/*
 * Stacks a label, an input and an error line, and keeps what is seen in step with what screen
 * readers are told. setLabelText() and setError() each write their text twice, to the visible
 * label and to the input's accessible name or description. makeEmail() and makePassword() adapt
 * the same plain input to a special use.
 */
#include "presentation/widgets/form_field.h"

#include "core/theme/app_theme.h"
#include "presentation/widgets/password_visibility_toggle.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QVBoxLayout>

FormField::FormField(const QString &key, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = new TextLabel(this);
    m_label->setRole(QStringLiteral("fieldLabel"));
    m_edit = new TextField(this);
    m_edit->setObjectName(key);
    m_label->setBuddy(m_edit);
    m_error = new TextLabel(this);
    m_error->setObjectName(key + QStringLiteral("_error"));
    m_error->setWordWrap(true);
    m_error->setRole(QStringLiteral("fieldError"));
    m_error->hide();
    column->addWidget(m_label);
    column->addWidget(m_edit);
    column->addWidget(m_error);
}

void FormField::makeEmail()
{
    m_edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
}

PasswordVisibilityToggle *FormField::makePassword(const QString &toggleKey)
{
    // This replaces the whole set of hints, so those of an earlier makeEmail() are lost.
    m_edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return new PasswordVisibilityToggle(m_edit, toggleKey);
}

QString FormField::text() const
{
    return m_edit->text();
}

void FormField::setLabelText(const QString &text)
{
    m_label->setText(text);
    m_edit->setAccessibleName(text);
}

void FormField::setHint(const QString &hint)
{
    m_edit->setPlaceholderText(hint);
}

void FormField::setError(const QString &message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    m_edit->setAccessibleDescription(message);
    AppTheme::setError(m_edit, !message.isEmpty());
}

QString FormField::error() const
{
    // isHidden() tells the line's own state, so a message set before the form is on screen is
    // still returned.
    return m_error->isHidden() ? QString() : m_error->text();
}
