#pragma once
// Users for the navigation tables, written as the JSON of the user record ("" for a guest).

#include "core/navigation/role_facts.h"
#include "data/models/json_read.h"

#include <QString>

#include <optional>

namespace testusers {

// The role combinations the rules distinguish.
inline const QString guest;
inline const QString student = QStringLiteral(R"({"role":"student"})");
inline const QString instructor = QStringLiteral(R"({"role":"instructor"})");
inline const QString auditor = QStringLiteral(R"({"role":"auditor"})");
inline const QString accountant = QStringLiteral(R"({"role":"accountant"})");
inline const QString admin = QStringLiteral(R"({"role":"admin"})");
inline const QString superadminRole = QStringLiteral(R"({"role":"superadmin"})");
inline const QString superadminFlag = QStringLiteral(R"({"role":"student","is_superadmin":true})");
inline const QString suspendedStudent = QStringLiteral(R"({"role":"student","is_suspended":true})");
inline const QString suspendedInstructor = QStringLiteral(R"({"role":"instructor","is_suspended":true})");
inline const QString suspendedAuditor = QStringLiteral(R"({"role":"auditor","is_suspended":true})");
inline const QString suspendedAccountant = QStringLiteral(R"({"role":"accountant","is_suspended":true})");
inline const QString suspendedAdmin = QStringLiteral(R"({"role":"admin","is_suspended":true})");
inline const QString suspendedSuperadmin = QStringLiteral(R"({"role":"superadmin","is_suspended":true})");
inline const QString suspendedSuperadminFlag =
    QStringLiteral(R"({"role":"student","is_superadmin":true,"is_suspended":true})");
inline const QString capitalisedAdmin = QStringLiteral(R"({"role":"Admin"})"); // roles compare exactly
inline const QString unknownRole = QStringLiteral(R"({"role":"moderator"})");

inline std::optional<RoleFacts> user(const QString &json)
{
    if (json.isEmpty())
        return std::nullopt;
    const Json doc = Json::parse(json.toStdString());
    const QString role = QString::fromStdString(doc.value("role", std::string("student")));
    const bool superFlag = doc.value("is_superadmin", role == QLatin1String("superadmin"));
    const bool suspended = doc.value("is_suspended", false);
    const bool isSuper = superFlag || role == QLatin1String("superadmin");
    const bool isAdmin = role == QLatin1String("admin") || isSuper;
    RoleFacts facts;
    facts.role = role;
    facts.isSuperAdminUser = isSuper;
    facts.canAccessAdmin = (isAdmin && !suspended) || isSuper;
    facts.canAccessAccountant = isSuper || (!suspended && (role == QLatin1String("accountant") || isAdmin));
    facts.canAccessAuditor = isSuper || (!suspended && (role == QLatin1String("auditor") || isAdmin));
    facts.canAccessInstructorStudio = role == QLatin1String("instructor") || facts.canAccessAdmin
        || facts.canAccessAuditor || facts.canAccessAccountant;
    return facts;
}

} // namespace testusers
