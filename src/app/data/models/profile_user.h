#pragma once
// The account a user profile describes (its "user" object), or the directory row the profile was
// opened for until the profile has come.
//
//   "id"                      a whole number; absent or of another kind: none (the dialog's id)
//   "name"                    text; absent: none ("User" is shown)
//   "email", "referral_code", "created_at", "bio"   text; absent: empty
//   "role"                    text; absent: "student"
//   "is_suspended", "is_verified_instructor", "email_verified"   only the boolean true
//   "referred_by"             an object with "name" and "email" (each empty when absent), or
//                             none (absent, null or not an object: a direct registration)

#include "data/models/directory_user.h"
#include "data/models/json_fwd.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class ProfileUser {
public:
    struct Referrer {
        QString name;
        QString email;
        bool operator==(const Referrer &) const = default;
    };
    struct Fields {
        std::optional<qint64> id;
        std::optional<QString> name;
        QString email;
        QString role = QStringLiteral("student");
        bool isSuspended = false;
        bool isVerifiedInstructor = false;
        bool emailVerified = false;
        QString referralCode;
        QString createdAt;
        QString bio;
        std::optional<Referrer> referredBy;
        bool operator==(const Fields &) const = default;
    };

    ProfileUser() = default;
    explicit ProfileUser(Fields fields) : f_(std::move(fields)) { }
    static ProfileUser fromJson(const Json &json);
    // The directory row the dialog was opened for.
    static ProfileUser fromDirectoryRow(const DirectoryUser &row);

    const std::optional<qint64> &id() const { return f_.id; }
    const std::optional<QString> &name() const { return f_.name; }
    const QString &email() const { return f_.email; }
    const QString &role() const { return f_.role; }
    bool isSuspended() const { return f_.isSuspended; }
    bool isVerifiedInstructor() const { return f_.isVerifiedInstructor; }
    bool emailVerified() const { return f_.emailVerified; }
    const QString &referralCode() const { return f_.referralCode; }
    const QString &createdAt() const { return f_.createdAt; }
    const QString &bio() const { return f_.bio; }
    const std::optional<Referrer> &referredBy() const { return f_.referredBy; }
    bool operator==(const ProfileUser &) const = default;

private:
    Fields f_;
};
