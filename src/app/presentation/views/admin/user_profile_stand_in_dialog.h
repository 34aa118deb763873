#pragma once
// Until the full profile dialog is built: a dialog (key "admin_user_profile_dialog") that lists the
// directory row it was opened for (its id, name, e-mail, role, wallet balance and standing), with
// "Close". Escape or a click beside it close it.

#include "data/models/directory_user.h"
#include "presentation/widgets/dialog_frame.h"

class UserProfileStandInDialog : public DialogFrame {
    Q_OBJECT
public:
    UserProfileStandInDialog(const DirectoryUser &seedUser, QWidget *parent);

    // Opens it (window-modal, deleted when closed) above `parent`.
    static UserProfileStandInDialog *open(QWidget *parent, const DirectoryUser &seedUser);
};
