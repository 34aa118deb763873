#pragma once
// One administrator account of the super-administrator's roster.
//
//   "id"            a number cut toward zero (a text of digits too); absent or unreadable: 0, an
//                   account the page cannot act on
//   "name"          its text (absent or null: none; the page shows "Admin" / "مدير" instead)
//   "email"         its text (absent: empty)
//   "is_suspended"  only the boolean true suspends (1 or "true" count as active)

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class AdminAccount {
public:
    struct Fields {
        qint64 id = 0;
        std::optional<QString> name;
        QString email;
        bool isSuspended = false;

        bool operator==(const Fields &) const = default;
    };

    AdminAccount() = default;
    explicit AdminAccount(Fields fields) : f_(std::move(fields)) { }

    // Reads an administrator object; anything else reads as an empty account (id 0).
    static AdminAccount fromJson(const Json &json);

    qint64 id() const { return f_.id; }
    // True when the page may send requests for the account (a positive id).
    bool hasUsableId() const { return f_.id > 0; }
    const std::optional<QString> &name() const { return f_.name; }
    // The account's name, else `fallback` (the page's "Admin" in the interface's language).
    QString nameOr(const QString &fallback) const { return f_.name.value_or(fallback); }
    const QString &email() const { return f_.email; }
    bool isSuspended() const { return f_.isSuspended; }

    bool operator==(const AdminAccount &) const = default;

private:
    Fields f_;
};
