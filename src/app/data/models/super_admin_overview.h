#pragma once
// The super-administrator's overview: the emergency lockdown, the administrator accounts and the
// platform's figures about them.
//
//   "emergency_lockdown"  only the boolean true means active
//   "operational_admins"  a list of administrator objects (AdminAccount), in the server's order;
//                         entries that are not objects are left out; absent or not a list: none
//   "metrics"             an object; each figure is shown as received (a number or a text), and
//                         one that is absent (or null, a list, an object) falls back to a count
//                         of the list:
//     "total_admins"          every account
//     "active_admins"         the accounts not suspended
//     "suspended_admins"      the suspended accounts
//     "total_platform_users"  0

#include "data/models/admin_account.h"
#include "data/models/json_fwd.h"

#include <QString>

#include <optional>
#include <vector>

class SuperAdminOverview {
public:
    struct Fields {
        bool emergencyLockdown = false;
        std::vector<AdminAccount> admins;
        // The figures as sent, in their text form; none when absent or not a number or text.
        std::optional<QString> totalAdmins;
        std::optional<QString> activeAdmins;
        std::optional<QString> suspendedAdmins;
        std::optional<QString> totalPlatformUsers;

        bool operator==(const Fields &) const = default;
    };

    SuperAdminOverview() = default;
    explicit SuperAdminOverview(Fields fields) : f_(std::move(fields)) { }

    static SuperAdminOverview fromJson(const Json &answer);

    bool emergencyLockdown() const { return f_.emergencyLockdown; }
    const std::vector<AdminAccount> &admins() const { return f_.admins; }

    // The four figures as shown: the server's, else the fallback from the list.
    QString totalAdmins() const;
    QString activeAdmins() const;
    QString suspendedAdmins() const;
    QString totalPlatformUsers() const;

    bool operator==(const SuperAdminOverview &) const = default;

private:
    qint64 _suspendedCount() const;

    Fields f_;
};
