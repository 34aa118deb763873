/*
 * Turns a JSON text that stands for a test user into the two forms the navigation functions
 * accept: record() gives the full user record, and user() reduces that record to its RoleFacts. An
 * empty text becomes an empty optional in both, which is how a guest is told from a signed-in
 * user. Keeping users as plain strings lets them sit in QString data columns and be parsed inside
 * the test.
 */
#pragma once
// Users for the navigation tables, written as the JSON of the user record ("" for a guest) and
// read by the real user record, so the tables exercise its role getters too.

#include "core/navigation/role_facts.h"
#include "data/models/json_read.h"
#include "data/models/user_model.h"

#include <QString>

#include <optional>

namespace testusers {

// The role combinations the rules distinguish.
inline const QString guest;
inline const QString student = QStringLiteral(R"({"id":1,"role":"student"})");
inline const QString instructor = QStringLiteral(R"({"id":2,"role":"instructor"})");
inline const QString auditor = QStringLiteral(R"({"id":3,"role":"auditor"})");
inline const QString accountant = QStringLiteral(R"({"id":4,"role":"accountant"})");
inline const QString admin = QStringLiteral(R"({"id":5,"role":"admin"})");
inline const QString superadminRole = QStringLiteral(R"({"id":6,"role":"superadmin"})");
// The role text says student, so the higher standing comes from the flag alone.
inline const QString superadminFlag = QStringLiteral(R"({"id":7,"role":"student","is_superadmin":true})");
inline const QString suspendedStudent = QStringLiteral(R"({"id":8,"role":"student","is_suspended":true})");
inline const QString suspendedInstructor = QStringLiteral(R"({"id":9,"role":"instructor","is_suspended":true})");
inline const QString suspendedAuditor = QStringLiteral(R"({"id":10,"role":"auditor","is_suspended":true})");
inline const QString suspendedAccountant = QStringLiteral(R"({"id":11,"role":"accountant","is_suspended":true})");
inline const QString suspendedAdmin = QStringLiteral(R"({"id":12,"role":"admin","is_suspended":true})");
inline const QString suspendedSuperadmin = QStringLiteral(R"({"id":13,"role":"superadmin","is_suspended":true})");
inline const QString suspendedSuperadminFlag =
    QStringLiteral(R"({"id":14,"role":"student","is_superadmin":true,"is_suspended":true})");
inline const QString capitalisedAdmin = QStringLiteral(R"({"id":15,"role":"Admin"})"); // roles compare exactly
// The mode table expects a role outside the known ones to be treated as a student.
inline const QString unknownRole = QStringLiteral(R"({"id":16,"role":"moderator"})");

inline std::optional<UserModel> record(const QString &json)
{
    // Stops a guest before the parser, since an empty text is not valid JSON.
    if (json.isEmpty())
        return std::nullopt;
    return UserModel::fromJson(Json::parse(json.toStdString()));
}

// Builds on record(), so both forms of a test user come from the same parsed JSON.
inline std::optional<RoleFacts> user(const QString &json)
{
    const auto model = record(json);
    return model ? std::optional<RoleFacts>(roleFactsOf(*model)) : std::nullopt;
}

} // namespace testusers
