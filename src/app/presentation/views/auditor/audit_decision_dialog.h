#pragma once
// The auditor's confirmation of a decision on a course, with its text: approving (an optional
// quality note, two lines in view) or declining (feedback of at least 5 characters, four lines in
// view; "Enter at least 5 characters of feedback." under the field until the dialog closes).
// Enter in the field starts a new line, Ctrl+Enter presses the dialog's main button, Escape,
// "Cancel" or a click beside the dialog close it and nothing else happens. The text goes to
// `confirmed`, trimmed, only after the main button closed the dialog; it leaves with the dialog.
//
//   AuditDecisionDialog::ask(this, AuditDecisionDialog::Decline, course, isAr,
//       whileAlive(this, [](Page *page, const QString &feedback) { ... }));
//
// Keys: "auditor_approve_dialog" / "auditor_decline_dialog", the field "auditor_approve_notes_field"
// / "auditor_decline_notes_field", its error "auditor_decline_notes_error", the buttons
// "auditor_decision_cancel_btn" and "auditor_confirm_approve_btn" / "auditor_confirm_decline_btn".

#include "presentation/widgets/dialog_frame.h"

#include <QString>

#include <functional>

class AuditCourse;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TextLabel;

class AuditDecisionDialog : public DialogFrame {
    Q_OBJECT
public:
    enum Kind { Approve, Decline };
    using Confirmed = std::function<void(const QString &text)>;

    AuditDecisionDialog(Kind kind, const AuditCourse &course, bool isAr, QWidget *parent);

    // Opens the dialog over `parent` (window-modal, deleted when closed).
    static AuditDecisionDialog *ask(QWidget *parent, Kind kind, const AuditCourse &course, bool isAr, Confirmed confirmed);

    QPlainTextEdit *field() const { return m_field; }
    QPushButton *confirmButton() const { return m_confirm; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _confirm();
    void _fitContent();

    Kind m_kind;
    bool m_isAr = false;
    QScrollArea *m_scroll = nullptr;
    QPlainTextEdit *m_field = nullptr;
    TextLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};
