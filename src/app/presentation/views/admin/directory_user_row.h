#pragma once
// One account of the users and roles section, as a row of the section's long list: a near-black
// box (red border when suspended) holding the identity block (key "admin_user_row_<id>"): the name
// (+ " (SUSPENDED)" in red) with an open-in-new icon and "<email>  •  Wallet: $<balance>"; and the
// controls: "Profile" (key "admin_user_profile_btn_<id>"), then, when the administrator may change
// the account, the role selector (156 wide) and "Suspend" / "Reinstate" (104 wide), otherwise the
// red "<ROLE> (SUPERADMIN ONLY)" tag. From 560 wide the controls stand at the row's end, narrower
// below the identity (wrapping). The name is keyed "admin_user_name_<id>", the selector
// "admin_user_role_<id>" and the button "admin_user_suspend_btn_<id>".
//
// The identity block and "Profile" open the profile only for an id above 0. The selector and the
// button are disabled while the account's request runs. Choosing another role asks for it; the
// selector keeps showing the row's role until the directory is read again.

#include "data/models/directory_user.h"
#include "presentation/widgets/long_list_row.h"

#include <QStringList>

#include <functional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class TagLabel;
class TextLabel;

class DirectoryUserRow : public LongListRow {
    Q_OBJECT
public:
    // What the section decides and runs for a row.
    struct Host {
        std::function<QStringList()> roleOptions;
        std::function<bool(qint64 id)> isBusy;
        std::function<void(const DirectoryUser &)> openProfile;
        std::function<void(const DirectoryUser &, const QString &role)> changeRole;
        std::function<void(const DirectoryUser &)> toggleSuspend;
    };

    static constexpr int sideBySideFrom = 560;

    explicit DirectoryUserRow(Host host, QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;
    void bind(const DirectoryUser &user);
    void setRowWidth(int width) override;
    const DirectoryUser &user() const { return m_user; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _openProfile();
    void _roleChosen(int index);

    Host m_host;
    DirectoryUser m_user;
    QBoxLayout *m_frame = nullptr;
    QWidget *m_identity = nullptr;
    TextLabel *m_name = nullptr;
    QLabel *m_openIcon = nullptr;
    TextLabel *m_details = nullptr;
    QWidget *m_controls = nullptr;
    QPushButton *m_profile = nullptr;
    QComboBox *m_role = nullptr;
    TagLabel *m_tag = nullptr;
    QPushButton *m_suspend = nullptr;
    QStringList m_shownRoles;
    bool m_shownArabic = false;
    std::optional<bool> m_shownSuspended;
    std::optional<bool> m_sideBySide;
};
