#pragma once

#include "core/localization/app_localizations.h"

#include <QObject>

class QAction;
class QLineEdit;
class QToolButton;

// The show/hide toggle at the end of a password field: a tool button inside the field, found by
// `buttonName`. Hidden is the initial state. Lives as long as the field.
class PasswordVisibilityToggle : public QObject {
    Q_OBJECT
public:
    PasswordVisibilityToggle(QLineEdit *edit, const QString &buttonName);

    bool isObscured() const { return m_obscured; }
    void setObscured(bool obscured);
    void toggle() { setObscured(!m_obscured); }
    QToolButton *button() const { return m_button; }
    // Tooltip in the given language ("auth_show_password" while hidden, else "auth_hide_password").
    void applyTexts(const AppLocalizations &texts);

signals:
    void toggled(bool obscured);

private:
    void _apply();

    QLineEdit *m_edit = nullptr;
    QAction *m_action = nullptr;
    QToolButton *m_button = nullptr;
    bool m_obscured = true;
    AppLocalizations m_texts;
};
