/*
 * Copies a user record's role text and getters into a value, turning a null pointer into none.
 */
#include "core/navigation/role_facts.h"

#include "data/models/user_model.h"

RoleFacts roleFactsOf(const UserModel &user)
{
    // The order must match RoleFacts: swapped bools would still compile.
    return RoleFacts{user.role(), user.isSuperAdminUser(), user.canAccessAdmin(), user.canAccessAuditor(),
        user.canAccessAccountant(), user.canAccessInstructorStudio()};
}

std::optional<RoleFacts> roleFactsOf(const UserModel *user)
{
    if (!user)
        return std::nullopt;
    return roleFactsOf(*user);
}

std::optional<RoleFacts> roleFactsOf(const std::shared_ptr<const UserModel> &user)
{
    return roleFactsOf(user.get());
}
