/*
 * Reads the overview answer and supplies the administrator figures. fromJson stores each figure
 * only if the server sent a usable one; the accessors fill the gaps at call time by counting the
 * stored accounts. Each figure falls back on its own, so a sent total can stand beside a counted
 * number of active accounts.
 */
#include "data/models/super_admin_overview.h"

#include "data/models/json_read.h"

#include <algorithm>

using namespace jsonread;

SuperAdminOverview SuperAdminOverview::fromJson(const Json &answer)
{
    Fields f;
    if (!answer.is_object())
        return SuperAdminOverview(std::move(f));
    const Json *lockdown = pick(answer, "emergency_lockdown");
    // The kind is tested before get<bool>, which throws on other kinds; 1 or "true" therefore
    // reads as no lockdown.
    f.emergencyLockdown = lockdown && lockdown->is_boolean() && lockdown->get<bool>();
    if (const Json *admins = pick(answer, "operational_admins"); admins && admins->is_array()) {
        for (const Json &entry : *admins) {
            if (entry.is_object())
                f.admins.push_back(AdminAccount::fromJson(entry));
        }
    }
    if (const Json *metrics = objectValue(answer, "metrics")) {
        f.totalAdmins = scalarText(pick(*metrics, "total_admins"));
        f.activeAdmins = scalarText(pick(*metrics, "active_admins"));
        f.suspendedAdmins = scalarText(pick(*metrics, "suspended_admins"));
        f.totalPlatformUsers = scalarText(pick(*metrics, "total_platform_users"));
    }
    return SuperAdminOverview(std::move(f));
}

// Counted afresh from the list on each call, so there is no stored count to keep in step.
qint64 SuperAdminOverview::_suspendedCount() const
{
    return qint64(std::count_if(
        f_.admins.begin(), f_.admins.end(), [](const AdminAccount &admin) { return admin.isSuspended(); }));
}

QString SuperAdminOverview::totalAdmins() const
{
    return f_.totalAdmins.value_or(QString::number(qint64(f_.admins.size())));
}

QString SuperAdminOverview::activeAdmins() const
{
    // With five accounts listed, two of them suspended, and no figure sent, this gives "3".
    return f_.activeAdmins.value_or(QString::number(qint64(f_.admins.size()) - _suspendedCount()));
}

QString SuperAdminOverview::suspendedAdmins() const
{
    return f_.suspendedAdmins.value_or(QString::number(_suspendedCount()));
}

QString SuperAdminOverview::totalPlatformUsers() const
{
    return f_.totalPlatformUsers.value_or(QStringLiteral("0"));
}
