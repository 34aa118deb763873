#pragma once
// One account of the administration console's user directory, as the users answer lists it.
//
//   "id"             a number, cut to a whole number; absent or of another kind: 0
//   "name"           text; absent: "User"
//   "email"          text; absent: empty
//   "role"           the role key as sent; absent: "student"
//   "wallet_balance" a number; absent or of another kind: 0
//   "can_manage"     only the boolean true: the administrator may change this account
//   "is_suspended"   only the boolean true

#include "data/models/json_fwd.h"

#include <QString>
#include <QtGlobal>

class DirectoryUser {
public:
    struct Fields {
        qint64 id = 0;
        QString name = QStringLiteral("User");
        QString email;
        QString role = QStringLiteral("student");
        double walletBalance = 0;
        bool canManage = false;
        bool isSuspended = false;
        bool operator==(const Fields &) const = default;
    };

    DirectoryUser() = default;
    explicit DirectoryUser(Fields fields) : f_(std::move(fields)) { }
    // Reads one entry of "users" (an object; anything else reads as the defaults).
    static DirectoryUser fromJson(const Json &json);

    qint64 id() const { return f_.id; }
    const QString &name() const { return f_.name; }
    const QString &email() const { return f_.email; }
    const QString &role() const { return f_.role; }
    double walletBalance() const { return f_.walletBalance; }
    bool canManage() const { return f_.canManage; }
    bool isSuspended() const { return f_.isSuspended; }
    // The row as the server sent it, for the profile dialog's first look.
    const Fields &fields() const { return f_; }
    bool operator==(const DirectoryUser &) const = default;

private:
    Fields f_;
};
