#pragma once
// The appointment form of the super-administrator console: "Full Name *", "Email Address *" and
// "Password (min 8) *" (hidden) side by side, stacked when compact, and "Appoint Admin" below
// them ("Creating..." and disabled while an appointment runs). Enter moves from field to field;
// in the password field it appoints. The password stays in its field: it is read once for the
// request and cleared after a successful appointment and when the form goes.
//
// Keys: "sa_admin_name_input", "sa_admin_email_input", "sa_admin_password_input" (each with
// "_label") and "sa_appoint_admin_btn".

#include <QWidget>

class AdminFieldRow;
class AdminInput;
class BusyButton;

class AdminAppointmentForm : public QWidget {
    Q_OBJECT
public:
    explicit AdminAppointmentForm(QWidget *parent = nullptr);
    ~AdminAppointmentForm() override;

    QString name() const;
    QString email() const;
    QString password() const;
    // Empties the three fields (after a successful appointment).
    void clear();

    void setCreating(bool creating);
    void setCompact(bool compact);
    void retranslate();

    AdminFieldRow *fieldRow() const { return m_row; }

signals:
    void appointRequested();

private:
    AdminInput *m_name = nullptr;
    AdminInput *m_email = nullptr;
    AdminInput *m_password = nullptr;
    AdminFieldRow *m_row = nullptr;
    BusyButton *m_appoint = nullptr;
    bool m_creating = false;
};
