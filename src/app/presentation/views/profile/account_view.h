#pragma once
// AccountView: the signed-in user's account: the identity of the user record (student number,
// name, e-mail), the sign-out button and the password change form. Loads nothing.
//
// Sign-out calls the context's signOut and nothing else; the gate signs out.
//
// The password form checks its fields only when it is submitted: the current password must not be
// empty, the new one must have at least 8 characters as typed (blanks count) and may not begin or
// end with a blank (sign-in trims passwords, so such a password could never be used), and the
// confirmation must equal it exactly. The three texts go to the server exactly as typed. A success
// empties the fields; a failure keeps them. Typed passwords are wiped from the fields when the page
// is left (hidden) and when it is handed a user with another id or token.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"

#include <QString>
#include <QWidget>

#include <memory>

class ApiService;
class BusyButton;
class ElidingLabel;
class FormField;
class PasswordVisibilityToggle;
class QPushButton;
class QVBoxLayout;
class TextLabel;

struct AccountViewState {
    ActionState changingPassword; // isChangingPassword
    // The text-table keys of the messages under the three fields (empty: none).
    QString currentError;
    QString newError;
    QString confirmError;
};

class AccountView : public QWidget {
    Q_OBJECT
public:
    // The page is narrow below this width (smaller insets).
    static constexpr int narrowBelow = 650;

    explicit AccountView(PageContext context, QWidget *parent = nullptr);
    ~AccountView() override;

    void setContext(PageContext context);
    const AccountViewState &state() const { return m_state; }

protected:
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    QWidget *_buildDetailsCard();
    QWidget *_buildPasswordCard();
    void _buildDetailRow(QVBoxLayout *column, const QString &key, TextLabel **label, ElidingLabel **value);
    void _applyState();
    void _submitChangePassword();
    void _wipePasswords();

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    AccountViewState m_state;

    QVBoxLayout *m_column = nullptr;
    TextLabel *m_idLabel = nullptr;
    ElidingLabel *m_idValue = nullptr;
    TextLabel *m_nameLabel = nullptr;
    ElidingLabel *m_nameValue = nullptr;
    TextLabel *m_emailLabel = nullptr;
    ElidingLabel *m_emailValue = nullptr;
    QPushButton *m_logout = nullptr;

    TextLabel *m_passwordTitle = nullptr;
    TextLabel *m_passwordDescription = nullptr;
    FormField *m_current = nullptr;
    FormField *m_new = nullptr;
    FormField *m_confirm = nullptr;
    PasswordVisibilityToggle *m_toggles[3] = {};
    BusyButton *m_submit = nullptr;
};
