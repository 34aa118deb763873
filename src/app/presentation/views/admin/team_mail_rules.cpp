/*
 * Pure functions that turn mail data and typed text into labels, colours and values; they keep no
 * state.
 */
#include "presentation/views/admin/team_mail_rules.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "data/models/json_read.h"
#include "data/models/mail_relay_state.h"

using namespace Qt::StringLiterals;

namespace teammail {

QString serviceStatusLabel(const QString &status)
{
    const QString word = status.toLower();
    if (word == u"active")
        return lang::pick(u"active"_s, u"نشط"_s);
    if (word == u"inactive")
        return lang::pick(u"inactive"_s, u"غير نشط"_s);
    if (word == u"failed")
        return lang::pick(u"failed"_s, u"فشل"_s);
    // An unknown status goes out with its original letter case, not as the lowered word.
    return status;
}

QColor serviceStatusColor(const QString &status)
{
    return status == u"active" ? AppColors::argb(0xFF10B981) : AppColors::argb(0xFFFF2A4B);
}

std::optional<QString> newMailboxName(const QString &typed)
{
    const QString name = typed.trimmed().toLower();
    // The length counts after trimming: " Dunor " gives "dunor", while " a " is one character and
    // gives none.
    if (name.size() < 2)
        return std::nullopt;
    return name;
}

int relayPort(const QString &typed)
{
    bool ok = false;
    const int port = typed.trimmed().toInt(&ok);
    // " 2525 " gives 2525; an empty text or "25a" does not parse and gives the default.
    return ok ? port : MailRelayState::defaultPort;
}

QString relayTagText(const MailRelayState &relay)
{
    // Host and port are read only for a configured relay.
    if (!relay.isConfigured())
        return lang::pick(u"NOT CONFIGURED"_s, u"غير مهيّأ"_s);
    return lang::pick(u"ACTIVE: "_s, u"نشط: "_s) + relay.host() + u':' + relay.portText();
}

QColor relayTagColor(const MailRelayState &relay)
{
    return relay.isConfigured() ? AppColors::argb(0xFF10B981) : AppColors::argb(0xFFFFB703);
}

} // namespace teammail
