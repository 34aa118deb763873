#pragma once
// One administrator of the super-administrator's roster: the name (white, bold) above the e-mail
// address, and the outlined buttons "Suspend" (amber) or "Unsuspend" (green) and "Demote" (red),
// which wrap below the name when the row is short of room. A suspended account's row has a red
// border. The buttons are disabled while a request for the account runs; an account without a
// usable id has none. A row of the roster's long list: it only shows what it is bound to, and its
// keys name it while it is on screen.
//
// Keys: "sa_admin_row_<id>", "sa_admin_name_<id>", "sa_admin_email_<id>", "sa_suspend_admin_<id>"
// and "sa_demote_admin_<id>".

#include "data/models/admin_account.h"
#include "presentation/widgets/long_list_row.h"

#include <functional>

class QBoxLayout;
class QPushButton;
class TextLabel;

class AdminRosterRow : public LongListRow {
    Q_OBJECT
public:
    explicit AdminRosterRow(QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;
    void bind(const AdminAccount &account, bool busy);
    void setRowWidth(int width) override { _applyWidth(width); }
    const AdminAccount &account() const { return m_account; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Whether a request for the account runs (its buttons are disabled meanwhile).
    std::function<bool(qint64 id)> isBusy;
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
