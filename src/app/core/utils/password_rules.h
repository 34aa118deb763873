#pragma once
// Rules that every form setting a new password shares. Sign-in sends the password trimmed, so a
// new password that begins or ends with a blank could never be used to sign in: such a password is
// refused where it is set (message key "auth_err_password_edge_blank").

#include <QString>

namespace passwordrules {

// True when the password begins or ends with white space.
inline bool hasEdgeBlank(const QString &password)
{
    return !password.isEmpty() && (password.front().isSpace() || password.back().isSpace());
}

} // namespace passwordrules
