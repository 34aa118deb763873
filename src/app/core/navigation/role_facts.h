#pragma once
// The few facts about the signed-in user that navigation decides by: the role text and the role
// getters of the user record. Navigation rules take these instead of the record itself, so they
// stay pure functions that are easy to tabulate.

#include <QString>

#include <memory>
#include <optional>

class UserModel;

struct RoleFacts {
    QString role; // the user's role text, compared exactly
    bool isSuperAdminUser = false;
    bool canAccessAdmin = false;
    bool canAccessAuditor = false;
    bool canAccessAccountant = false;
    bool canAccessInstructorStudio = false;

    friend bool operator==(const RoleFacts &, const RoleFacts &) = default;
};

// The facts of a user record; none for no user (a guest).
RoleFacts roleFactsOf(const UserModel &user);
std::optional<RoleFacts> roleFactsOf(const UserModel *user);
std::optional<RoleFacts> roleFactsOf(const std::shared_ptr<const UserModel> &user);
