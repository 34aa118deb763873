#pragma once
// A short question over the window: a title, an optional message, an optional hidden text field
// and two buttons, "Cancel" and the confirming one. Only the confirming button goes on: it closes
// the dialog and hands over the field's trimmed text; "Cancel", Escape or a click beside the
// dialog close it and nothing else happens. "Cancel" is the default button (Enter takes the safe
// way out). The field's text is dropped with the dialog.
//
//   ChoiceDialog::ask(this, {.key = u"admin_mail_reset_dialog"_s, .title = .., .fieldLabel = ..,
//                            .cancelText = .., .confirmText = .., .confirmColor = cyan},
//       [this](const QString &typed) { ... });   // the dialog is the page's child: gone with it
//
// Keys: the dialog's key, and key + "_message", "_field", "_cancel", "_confirm".

#include "presentation/widgets/dialog_frame.h"

#include <QColor>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

class ChoiceDialog : public DialogFrame {
    Q_OBJECT
public:
    struct Spec {
        QString key{};
        QString icon{};           // a glyph of the icon font beside the title
        QColor iconColor{};       // invalid: the theme's highlight
        QString title{};
        QString message{};        // empty: none
        QString fieldLabel{};     // empty: no field; else a field whose text is hidden while typed
        QString cancelText{};
        QString confirmText{};
        QColor confirmColor{};    // the confirming button's fill
        QColor confirmTextColor = Qt::white;
        QColor borderColor{};     // invalid: the dialog's hairline border
        qreal borderWidth = 1;
    };
    using Confirmed = std::function<void(const QString &fieldText)>;

    ChoiceDialog(const Spec &spec, QWidget *parent);

    // Opens a dialog (window-modal, deleted when closed); `confirmed` runs only after the
    // confirming button.
    static ChoiceDialog *ask(QWidget *parent, const Spec &spec, Confirmed confirmed);

    QLineEdit *field() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    QLineEdit *m_field = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};
