#pragma once
// A user's wallet as the accountant's wallet list shows it: an entry of the "wallets" list. The
// user id a finite number cut to an integer (0 when absent); the role "student" when absent; the
// balance a finite number, else 0.

#include "data/models/json_fwd.h"

#include <QString>

class UserWallet {
public:
    struct Fields {
        qint64 userId = 0;
        QString name;
        QString role = QStringLiteral("student");
        QString email;
        double balance = 0;
        bool operator==(const Fields &) const = default;
    };

    UserWallet() = default;
    explicit UserWallet(Fields fields) : f_(std::move(fields)) { }
    // Lenient: never throws.
    static UserWallet fromJson(const Json &object);

    qint64 userId() const { return f_.userId; }
    const QString &name() const { return f_.name; }
    const QString &role() const { return f_.role; }
    const QString &email() const { return f_.email; }
    double balance() const { return f_.balance; }

    const Fields &fields() const { return f_; }
    bool operator==(const UserWallet &) const = default;

private:
    Fields f_;
};
