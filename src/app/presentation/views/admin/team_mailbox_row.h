#pragma once
// One row of the team mail list: the address in bold monospace, the size tag, "PROTECTED" for a
// protected mailbox, and at the row's end "Reset Password" and, unless protected, "Remove"
// (keys "admin_mail_reset_<local part>" and "admin_mail_delete_<local part>"). Both buttons are
// disabled while a mail action runs. The row only shows what it is bound to.

#include "data/models/team_mailbox.h"

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class TagLabel;

class TeamMailboxRow : public QFrame {
    Q_OBJECT
public:
    explicit TeamMailboxRow(QWidget *parent = nullptr);

    void bind(const TeamMailbox &mailbox, bool busy);
    const TeamMailbox &mailbox() const { return m_mailbox; }

    std::function<void(const QString &localPart)> onReset;
    std::function<void(const QString &localPart)> onRemove;

private:
    TeamMailbox m_mailbox;
    QLabel *m_email = nullptr;
    TagLabel *m_size = nullptr;
    TagLabel *m_protected = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_remove = nullptr;
};
