#pragma once

#include <QString>
#include <QWidget>

class PasswordVisibilityToggle;
class TextField;
class TextLabel;

// A labelled input with the error line under it, stacked. The input is found by the key given
// (its objectName), the error line by the key + "_error". Forms validate when submitted and show
// a failed rule's message here.
class FormField : public QWidget {
    Q_OBJECT
public:
    explicit FormField(const QString &key, QWidget *parent = nullptr);

    TextLabel *label() const { return m_label; }
    TextField *edit() const { return m_edit; }
    TextLabel *errorLabel() const { return m_error; }

    // Makes the input an e-mail input (keyboard hints).
    void makeEmail();
    // Makes the input a password input: hidden, no prediction, with the show/hide toggle found by
    // `toggleKey`.
    PasswordVisibilityToggle *makePassword(const QString &toggleKey);

    QString text() const;
    void setLabelText(const QString &text);
    void setHint(const QString &hint);

    // Shows `message` under the field and marks the input, or clears both for an empty message.
    void setError(const QString &message);
    QString error() const;

private:
    TextLabel *m_label = nullptr;
    TextField *m_edit = nullptr;
    TextLabel *m_error = nullptr;
};
