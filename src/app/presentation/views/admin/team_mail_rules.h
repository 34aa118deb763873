#pragma once
// The team mail section's own rules, apart from its widgets. Texts follow the current language.

#include "data/models/json_fwd.h"

#include <QColor>
#include <QString>

#include <optional>

class MailRelayState;

namespace teammail {

// A mail service's status as shown: "active", "inactive" and "failed" (compared in lower case)
// in the current language; any other status as it came.
QString serviceStatusLabel(const QString &status);
// A service's tag is green only for the exact text "active", else red.
QColor serviceStatusColor(const QString &status);

// The user name of a new mailbox: the text trimmed and in lower case, or none when that has
// fewer than 2 characters.
std::optional<QString> newMailboxName(const QString &typed);

// The relay port: the integer of the trimmed text, else 587.
int relayPort(const QString &typed);

// The relay's tag: "ACTIVE: <host>:<port>" when the server says it is configured, else
// "NOT CONFIGURED".
QString relayTagText(const MailRelayState &relay);
QColor relayTagColor(const MailRelayState &relay);


} // namespace teammail
