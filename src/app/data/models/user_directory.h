#pragma once
// The administration console's user directory: the users answer for one role filter and search.
//
//   "users"            a list of objects (DirectoryUser), in the server's order; absent: none. An
//                      entry that is not an object, or a "users" that is not a list, makes the
//                      answer unreadable (fromJson gives nothing)
//   "counts"           role key -> number of users, each kept in its text form as sent ("all"
//                      too); anything but an object: none
//   "assignable_roles" the roles an administrator may give, each in its text form; absent (or not
//                      a list): "student", "instructor", "auditor", "accountant"
//
// The rows are a shared list: decoded once (off the UI thread when long) and held by the console's
// state and its list model without copies.

#include "data/models/directory_user.h"
#include "data/models/json_fwd.h"
#include "data/models/shared_list.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class UserDirectory {
public:
    UserDirectory() = default;
    UserDirectory(SharedList<DirectoryUser> rows, std::map<QString, QString> counts, QStringList assignableRoles);

    // The directory of a users answer, or nothing when the answer is not of that shape.
    static std::optional<UserDirectory> fromJson(const Json &json);
    // The roles offered when the answer names none.
    static QStringList defaultRoles();

    const SharedList<DirectoryUser> &rows() const { return m_rows; }
    // The count sent for `role`, as text, if any.
    std::optional<QString> count(const QString &role) const;
    const std::map<QString, QString> &counts() const { return m_counts; }
    // The roles the answer offers (possibly empty: the console then keeps the ones it has).
    const QStringList &assignableRoles() const { return m_assignableRoles; }

private:
    SharedList<DirectoryUser> m_rows = emptyList<DirectoryUser>();
    std::map<QString, QString> m_counts;
    QStringList m_assignableRoles;
};
