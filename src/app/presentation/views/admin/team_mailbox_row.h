#pragma once
// One row of the team mail list: the address in bold monospace, the size tag, "PROTECTED" for a
// protected mailbox, and at the row's end "Reset Password" and, unless protected, "Remove"
// (keys "admin_mail_reset_<local part>" and "admin_mail_delete_<local part>"). Both buttons are
// disabled while a mail action runs (isBusy). A row of the team mail's long list: it only shows
// what it is bound to, and those two keys name it while it is on screen.

#include "data/models/team_mailbox.h"

#include "presentation/widgets/long_list_row.h"

#include <functional>

class QLabel;
class QPushButton;
class TagLabel;

class TeamMailboxRow : public LongListRow {
    Q_OBJECT
public:
    explicit TeamMailboxRow(QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;
    void bind(const TeamMailbox &mailbox, bool busy);
    const TeamMailbox &mailbox() const { return m_mailbox; }

    // Whether a mail action runs (the buttons are disabled meanwhile).
    std::function<bool()> isBusy;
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
