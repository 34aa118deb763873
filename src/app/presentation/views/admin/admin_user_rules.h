#pragma once
// The users and roles section's texts and rules, apart from its widgets.
//
//   adminusers::roleShortLabel(u"Auditor"_s, false)        // "AUDITOR" (any case of the key)
//   adminusers::roleDisplayLabel(u"instructor"_s, false)   // "Instructor (Course Creator)"
//   adminusers::chipLabel(u"auditor"_s, directory, false)  // "Auditors (3)"
//   adminusers::selectorRoles(options, u"admin"_s)         // the options, then "admin"
//   adminusers::managerOnlyTag(u"admin"_s, false)          // "ADMIN (SUPERADMIN ONLY)"
//   adminusers::staffEntriesValid(name, email, password)   // the staff dialog's check

#include "data/models/user_directory.h"

#include <QString>
#include <QStringList>

namespace adminusers {

// The filter chips' role keys, in their order ("all" first).
const QStringList &chipKeys();

// The short label of a role (the key lower-cased; an unknown key upper-cased as it came).
QString roleShortLabel(const QString &role, bool arabic);
// The descriptive label of the staff dialog's roles (exact keys; any other is "Student").
QString roleDisplayLabel(const QString &role, bool arabic);
// "<title> (<count>)": the count as sent, missing 0; "All" falls back to the number of rows.
QString chipLabel(const QString &key, const UserDirectory &directory, bool arabic);
// The role selector's entries: the options, then the row's own role when they lack it.
QStringList selectorRoles(const QStringList &options, const QString &rowRole);
// The tag of a row the administrator may not change.
QString managerOnlyTag(const QString &role, bool arabic);
// "<email>  •  Wallet: $<balance>".
QString walletLine(const QString &email, double balance, bool arabic);
// The staff dialog's check: a name and an e-mail address that are not blank once trimmed, and a
// password of at least 8 characters as typed.
bool staffEntriesValid(const QString &name, const QString &email, const QString &password);
// The role the staff dialog starts on: "auditor" when offered, else the first option.
QString defaultStaffRole(const QStringList &options);

} // namespace adminusers
