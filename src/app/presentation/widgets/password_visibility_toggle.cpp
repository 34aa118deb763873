#include "presentation/widgets/password_visibility_toggle.h"

#include "core/constants/app_colors.h"
#include "core/theme/material_icons.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

PasswordVisibilityToggle::PasswordVisibilityToggle(QLineEdit *edit, const QString &buttonName)
    : QObject(edit), m_edit(edit)
{
    m_action = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    for (QObject *object : m_action->associatedObjects()) {
        if (auto *button = qobject_cast<QToolButton *>(object)) {
            m_button = button;
            m_button->setObjectName(buttonName);
            m_button->setCursor(Qt::PointingHandCursor);
        }
    }
    connect(m_action, &QAction::triggered, this, [this] {
        toggle();
        emit toggled(m_obscured);
    });
    _apply();
}

void PasswordVisibilityToggle::setObscured(bool obscured)
{
    m_obscured = obscured;
    _apply();
}

void PasswordVisibilityToggle::applyTexts(const AppLocalizations &texts)
{
    m_texts = texts;
    _apply();
}

void PasswordVisibilityToggle::_apply()
{
    // The toggle is a child of the field, so the field is alive whenever the toggle is.
    m_edit->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
    // An open eye while hidden (press to show), a struck-out eye while shown.
    m_action->setIcon(MaterialIcons::icon(m_obscured ? u"visibility" : u"visibility_off", AppColors::textMuted));
    const QString tip = m_texts.translate(m_obscured ? u"auth_show_password" : u"auth_hide_password");
    m_action->setToolTip(tip);
    m_action->setText(tip);
    if (m_button) {
        m_button->setToolTip(tip);
        m_button->setAccessibleName(tip);
    }
}
