/*
 * Reads and writes the user record and derives the access gates from it. The reader fills gaps
 * with defaults, some of them taken from fields read just before. The gates combine three stored
 * values: the role text, the superadmin flag and the suspension flag. The area gates build on the
 * role getters, so a change to isAdmin() or isSuperAdminUser() reaches several gates at once.
 */
#include "data/models/user_model.h"

#include "data/models/json_read.h"

using namespace jsonread;

UserModel UserModel::fromJson(const Json &json)
{
    if (!json.is_object())
        throw JsonTypeError("a user record is not a JSON object");
    UserModel user;
    user.m_id = textForm(pick(json, "id"));
    user.m_name = strictText(json, "name").value_or(QStringLiteral("User"));
    user.m_email = strictText(json, "email").value_or(QString());
    // Needs m_id read first: without a sent number, id 42 gives "#VQ-42" and an empty id gives
    // "#VQ-0000".
    user.m_studentNumber =
        strictText(json, "studentNumber")
            .value_or(user.m_id.isEmpty() ? QStringLiteral("#VQ-0000") : QStringLiteral("#VQ-") + user.m_id);
    user.m_token = strictText(json, "token").value_or(QString());
    user.m_role = strictText(json, "role").value_or(QStringLiteral("student"));
    // The role decides only when the flag is absent. A sent false is stored as false even for the
    // role "superadmin", though isSuperAdminUser() still says yes through the role.
    user.m_isSuperadmin = strictBool(json, "is_superadmin").value_or(user.m_role == QLatin1String("superadmin"));
    user.m_isSuspended = strictBool(json, "is_suspended").value_or(false);
    user.m_referralCode = strictText(json, {"referral_code", "referralCode"}).value_or(QString());
    user.m_walletBalance = strictNumber(json, {"wallet_balance", "walletBalance"}).value_or(0.0);
    return user;
}

// Writes the first spelling that fromJson looks up for each key, so a stored record reads back
// through the same function.
Json UserModel::toJson() const
{
    Json json = Json::object();
    json["id"] = ss(m_id);
    json["name"] = ss(m_name);
    json["email"] = ss(m_email);
    json["studentNumber"] = ss(m_studentNumber);
    json["token"] = ss(m_token);
    json["role"] = ss(m_role);
    json["is_superadmin"] = m_isSuperadmin;
    json["is_suspended"] = m_isSuspended;
    json["referral_code"] = ss(m_referralCode);
    json["wallet_balance"] = m_walletBalance;
    return json;
}

// An empty token also replaces the old one.
UserModel UserModel::copyWith(const QString &token) const
{
    UserModel copy = *this;
    copy.m_token = token;
    return copy;
}

bool UserModel::isSuperAdminUser() const
{
    return m_isSuperadmin || m_role == QLatin1String("superadmin");
}

bool UserModel::isAdmin() const
{
    return m_role == QLatin1String("admin") || m_isSuperadmin || m_role == QLatin1String("superadmin");
}

bool UserModel::isInstructor() const
{
    return m_role == QLatin1String("instructor");
}
bool UserModel::isAccountant() const
{
    return m_role == QLatin1String("accountant");
}
bool UserModel::isAuditor() const
{
    return m_role == QLatin1String("auditor");
}

// Suspension shuts out a plain admin but not a superadmin, who passes through the second test.
bool UserModel::canAccessAdmin() const
{
    return (isAdmin() && !m_isSuspended) || isSuperAdminUser();
}

// The superadmin test must come before the suspension test, or a suspended superadmin would be
// refused here.
bool UserModel::canAccessAccountant() const
{
    if (isSuperAdminUser())
        return true;
    if (m_isSuspended)
        return false;
    return m_role == QLatin1String("accountant") || isAdmin();
}

bool UserModel::canAccessAuditor() const
{
    if (isSuperAdminUser())
        return true;
    if (m_isSuspended)
        return false;
    return m_role == QLatin1String("auditor") || isAdmin();
}

// Whoever passes another area's gate also enters the studio, so loosening one of those gates opens
// this one too.
bool UserModel::canAccessInstructorStudio() const
{
    return isInstructor() || canAccessAdmin() || canAccessAuditor() || canAccessAccountant();
}
