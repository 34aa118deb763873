#pragma once
// One administrator of the super-administrator's roster: the name (white, bold) above the e-mail
// address, and the outlined buttons "Suspend" (amber) or "Unsuspend" (green) and "Demote" (red),
// which wrap below the name when the row is short of room. A suspended account's row has a red
// border. The buttons are disabled while a request for the account runs; an account without a
// usable id has none. The row only shows what it is bound to.
//
// Keys: "sa_admin_row_<id>", "sa_admin_name_<id>", "sa_admin_email_<id>", "sa_suspend_admin_<id>"
// and "sa_demote_admin_<id>".

#include "data/models/admin_account.h"

#include <QFrame>

#include <functional>

class QBoxLayout;
class QPushButton;
class TextLabel;

class AdminRosterRow : public QFrame {
    Q_OBJECT
public:
    explicit AdminRosterRow(QWidget *parent = nullptr);

    void bind(const AdminAccount &account, bool busy);
    const AdminAccount &account() const { return m_account; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    std::function<void(const AdminAccount &)> onToggleSuspend;
    std::function<void(const AdminAccount &)> onDemote;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _applyWidth(int width);
    bool _fitsInOneRow(int width) const;

    AdminAccount m_account;
    QBoxLayout *m_layout = nullptr;
    QWidget *m_texts = nullptr;
    QWidget *m_actions = nullptr;
    TextLabel *m_name = nullptr;
    TextLabel *m_email = nullptr;
    QPushButton *m_suspend = nullptr;
    QPushButton *m_demote = nullptr;
};
