#pragma once
// Destinations of the shell and the workspace modes: navigation indices, title keys, the sixteen
// page-stack slots, which mode a user works in, where each mode lands and which role each
// destination demands. Everything here is a pure function of its arguments.

#include "core/navigation/role_facts.h"

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <optional>

// The workspace modes, exactly as the server and the scaffold spell them. "guest" means that
// nobody is signed in.
namespace WorkspaceMode {
inline constexpr QLatin1StringView guest{"guest"};
inline constexpr QLatin1StringView student{"student"};
inline constexpr QLatin1StringView instructor{"instructor"};
inline constexpr QLatin1StringView auditor{"auditor"};
inline constexpr QLatin1StringView accountant{"accountant"};
inline constexpr QLatin1StringView admin{"admin"};
inline constexpr QLatin1StringView superadmin{"superadmin"};
} // namespace WorkspaceMode

// One of the 34 places of the shell. Its position in declaration order is not its navigation
// index: the indices run from 0 to 35, 21 and 23 name nothing, and the studio, administration and
// auditor members are not in index order.
class AppDestination {
public:
    enum Member : int {
        home,
        catalog,
        exams,
        about,
        support,
        myCourses,
        assets,
        mentorChat,
        wallet,
        account,
        creatorStudio,
        instructorCourses,
        instructorCommunication,
        instructorEarnings,
        instructorPolicies,
        adminCommand,
        adminUsers,
        adminPolicies,
        adminSystem,
        adminCuration,
        adminCertsInquiries,
        adminMail,
        adminWebsiteSettings,
        adminDivisionCms,
        adminEconomy,
        superAdminSecurity,
        auditorQueue,
        auditorCertificates,
        auditorActivityLog,
        accountantOverview,
        accountantPayouts,
        accountantTaxes,
        accountantWallets,
        accountantChangeLog,
    };
    static constexpr int count = 34;

    constexpr AppDestination(Member member = home) : m_member(member) { }

    // Every member in declaration order.
    static const std::array<AppDestination, count> &values();
    // The first member whose navigation index is `index`; `home` when none is (21, 23, anything
    // outside 0 to 35). Compare the result's navigationIndex() with `index` to know whether the
    // index really names a destination.
    static AppDestination fromIndex(int index);

    constexpr Member member() const { return m_member; }
    int navigationIndex() const;
    // The text-table key of the section title the scaffold shows.
    QString titleKey() const;
    // The member name ("instructorCourses").
    QString name() const;
    // "AppDestination." followed by the member name.
    QString toString() const;

    friend constexpr bool operator==(AppDestination a, AppDestination b) { return a.m_member == b.m_member; }

private:
    Member m_member;
};

namespace navigation {

inline constexpr int stackSlotCount = 16;

// The workspace mode of a user (none = guest). A non-empty `modeOverride` is honoured when the user
// may hold it ("superadmin", "admin", "auditor", "accountant" by their rights; "instructor" and
// "student" always); otherwise the mode follows the user's rights and role.
QString resolveWorkspaceMode(const std::optional<RoleFacts> &user, const QString &modeOverride = {});
QString resolveWorkspaceMode(const UserModel *user, const QString &modeOverride = {});

// True when `mode` is one of the four staff modes and the user lacks the right to hold it.
// "instructor", "student" and any other text are never refused here.
bool staffModeRefused(const RoleFacts &user, const QString &mode);

// The navigation index a mode lands on.
int defaultLandingIndexForMode(const QString &mode);

// The page-stack slot (0 to 15) of a navigation index; 0 (home) for an index naming nothing.
int stackSlotForIndex(int index);

// What the gate decides for a requested navigation index, in the order the checks are applied.
enum class Access {
    allowed,
    needsSignIn,          // a guest asked for an index of 5 or more
    needsSuperAdmin,      // 24
    needsAdmin,           // 11, 12, 16 to 20, 22, 25, 26
    needsAuditor,         // 27, 28, 33
    needsAccountant,      // 29 to 32, 34
    needsInstructorStudio // 10, 13, 14, 15, 35
};
Access accessFor(const std::optional<RoleFacts> &user, int index);
Access accessFor(const UserModel *user, int index);

// The tab or section that the console of a slot receives for the selected navigation index.
// Studio sections are in the order overview, courses, earnings, policies.
int studioSectionForIndex(int index);
int adminTabForIndex(int index);
int auditorTabForIndex(int index);
int accountantTabForIndex(int index);

} // namespace navigation
