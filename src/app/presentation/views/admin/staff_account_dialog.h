#pragma once
// The staff account dialog of the users and roles section (key "admin_create_user_dialog"): on a
// near-black panel with a cyan border, the title "Create Departmental Staff / User Account" and,
// in a content at most 420 wide that scrolls, "Full Name *", "Email Address *", "Temporary
// Password (min 8 chars) *" (hidden) and "Department Role" (key "admin_create_user_role_dropdown":
// the role options by their descriptive labels, "auditor" first chosen when offered, else the
// first option). "Cancel", Escape or a click beside the dialog close it with nothing done; "Create
// Account" (also Enter in a field) checks the entries and either closes the dialog with them or
// keeps it open with "Enter name, valid email, and password (8+ chars)." under the role field.
//
// The password stays in its field only: the field is cleared when the dialog closes, and the
// entries go to `confirmed` (trimmed name and e-mail, the password as typed) only after "Create
// Account". Keys of the parts: key + "_name", "_email", "_password", "_error", "_cancel", "_confirm".

#include "presentation/widgets/dialog_frame.h"

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class TextLabel;

class StaffAccountDialog : public DialogFrame {
    Q_OBJECT
public:
    struct Entries {
        QString name;
        QString email;
        QString password;
        QString role;
    };
    using Confirmed = std::function<void(const Entries &entries)>;

    StaffAccountDialog(const QStringList &roleOptions, QWidget *parent);

    // Opens a dialog (window-modal, deleted when closed) above `parent`; `confirmed` runs only
    // after "Create Account" with valid entries.
    static StaffAccountDialog *ask(QWidget *parent, const QStringList &roleOptions, Confirmed confirmed);

    // The role chosen now.
    QString chosenRole() const;

private:
    void _create();

    QStringList m_roles;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QComboBox *m_role = nullptr;
    TextLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};
