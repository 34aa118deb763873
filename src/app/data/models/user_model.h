#pragma once
// The signed-in user: identity, bearer token, role flags and the role getters that decide
// every gate of the shell. An immutable value; changed copies come from copyWith.

#include "data/models/json_fwd.h"

#include <QString>

class UserModel {
public:
    UserModel() = default;

    // Reads a user record. Strict about value types: throws jsonread::JsonTypeError when a
    // field holds a value of the wrong kind (null always counts as absent) or when the input
    // is not a JSON object.
    static UserModel fromJson(const Json &json);

    // The record with the keys "id", "name", "email", "studentNumber", "token", "role",
    // "is_superadmin", "is_suspended", "referral_code", "wallet_balance", in that order.
    Json toJson() const;

    // The same user with another token.
    UserModel copyWith(const QString &token) const;

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    const QString &email() const { return m_email; }
    const QString &studentNumber() const { return m_studentNumber; }
    const QString &token() const { return m_token; }
    const QString &role() const { return m_role; }
    bool isSuperadmin() const { return m_isSuperadmin; }
    bool isSuspended() const { return m_isSuspended; }
    const QString &referralCode() const { return m_referralCode; }
    double walletBalance() const { return m_walletBalance; }

    // Role getters; role comparisons are exact (case-sensitive, no trimming).
    bool isSuperAdminUser() const;
    bool isAdmin() const;
    bool isInstructor() const;
    bool isAccountant() const;
    bool isAuditor() const;
    bool canAccessAdmin() const;
    bool canAccessAccountant() const;
    bool canAccessAuditor() const;
    bool canAccessInstructorStudio() const;

    bool operator==(const UserModel &) const = default;

private:
    QString m_id;
    QString m_name = QStringLiteral("User");
    QString m_email;
    QString m_studentNumber = QStringLiteral("#VQ-0000");
    QString m_token;
    QString m_role = QStringLiteral("student");
    bool m_isSuperadmin = false;
    bool m_isSuspended = false;
    QString m_referralCode;
    double m_walletBalance = 0.0;
};
