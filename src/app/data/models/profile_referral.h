#pragma once
// A user the profiled account referred (an entry of "referrals").
//
//   "name"                 text; absent: empty
//   "role"                 text; absent: "student"
//   "email"                text; absent: empty
//   "created_at"           text; absent: empty

#include "data/models/json_fwd.h"

#include <QString>

class ProfileReferral {
public:
    struct Fields {
        QString name;
        QString role = QStringLiteral("student");
        QString email;
        QString createdAt;
        bool operator==(const Fields &) const = default;
    };

    ProfileReferral() = default;
    explicit ProfileReferral(Fields fields) : f_(std::move(fields)) { }
    // Reads one entry (an object).
    static ProfileReferral fromJson(const Json &json);

    const QString &name() const { return f_.name; }
    const QString &role() const { return f_.role; }
    const QString &email() const { return f_.email; }
    const QString &createdAt() const { return f_.createdAt; }
    bool operator==(const ProfileReferral &) const = default;

private:
    Fields f_;
};
