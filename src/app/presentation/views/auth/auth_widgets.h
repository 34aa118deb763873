#pragma once
// Small building blocks shared by the sign-in view and its two dialogs: a push button that can
// show a spinning ring while a request runs, a labelled text field with its error line, the
// show/hide toggle of a password field and the dark rounded dialog frame.

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace authui {

// The language test of the sign-in screens: the current interface language of the text table.
bool isArabicScreen();

// One of two texts by language.
inline QString pick(bool ar, const QString &en, const QString &arText)
{
    return ar ? arText : en;
}

// A text for a button label: "&" stays a literal ampersand instead of marking a shortcut key.
inline QString buttonText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Wraps left-to-right content (an address) so that it keeps its order inside right-to-left text.
inline QString isolatedLtr(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

// A rotating ring (three quarters of a circle) of `size` pixels at `angle` degrees.
QPixmap ringPixmap(int size, const QColor &color, int angle, qreal devicePixelRatio = 1.0);

// A push button that shows a small spinning ring while it is busy: in place of its label
// (RingPlace::Label) or of its icon (RingPlace::Icon). Busy does not disable the button; the
// owner decides that.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    enum class RingPlace { Label, Icon };

    BusyButton(RingPlace place, const QColor &ringColor, QWidget *parent = nullptr);

    // The label shown while idle (kept while busy and shown again afterwards).
    void setLabel(const QString &label);
    QString label() const { return m_label; }
    // The icon shown while idle.
    void setIdleIcon(const QIcon &icon);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    void _showFrame();
    void _applyIdle();

    RingPlace m_place;
    QColor m_ringColor;
    QString m_label;
    QIcon m_idleIcon;
    bool m_busy = false;
    int m_angle = 0;
    QTimer *m_spin = nullptr;
};

// A label, a line edit and the error line under it, stacked in `container`.
struct FormField {
    QWidget *container = nullptr;
    QLabel *label = nullptr;
    QLineEdit *edit = nullptr;
    QLabel *error = nullptr;
};

// Builds a field; the edit gets `editName` as its key and the error line `editName + "_error"`.
FormField makeField(const QString &editName, QWidget *parent = nullptr);
// Shows `message` under the field and marks the edit, or clears both for an empty message.
void setFieldError(const FormField &field, const QString &message);

// Gives a line edit a monospace face (keeps the theme's size); optional letter spacing in pixels.
void useMonospace(QLineEdit *edit, qreal letterSpacing = 0.0);
// The monospace face only for what is typed: the hint (prose, perhaps Arabic) keeps the body face.
void useMonospaceForInput(QLineEdit *edit);

// Sets a text on a line edit and drops its undo history (a cleared password leaves no trace).
void wipe(QLineEdit *edit);

// The show/hide toggle at the end of a password field. The toggle is a tool button inside the
// field, found by `buttonName`. Hidden is the initial state.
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

private:
    void _apply();

    QPointer<QLineEdit> m_edit;
    QAction *m_action = nullptr;
    QToolButton *m_button = nullptr;
    bool m_obscured = true;
    AppLocalizations m_texts;
};

// A modal dialog drawn as a dark rounded panel with a hairline light border, 420 wide content.
// Escape closes it (reject).
class AuthDialogFrame : public QDialog {
    Q_OBJECT
public:
    explicit AuthDialogFrame(QWidget *parent = nullptr);

protected:
    // The panel's column: title row first, then content, then the action row.
    QVBoxLayout *column() const { return m_column; }
    QFrame *panel() const { return m_panel; }
    // A title row: `icon` glyph in cyan and the title label (returned).
    QLabel *addTitleRow(const QString &iconName);
    // A message box (tinted frame with an icon and a plain-text label); hidden until shown.
    struct MessageBox {
        QFrame *frame = nullptr;
        QLabel *icon = nullptr;
        QLabel *text = nullptr;
    };
    MessageBox addMessageBox(const QString &frameName, const QString &textName);
    static void showMessage(const MessageBox &box, const std::optional<QString> &text, bool isError);

private:
    QFrame *m_panel = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace authui
