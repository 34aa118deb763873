/*
 * Builds the credentials from an action's answer, then formats them as one line in either
 * language.
 */
#include "data/models/mailbox_credentials.h"

#include "data/models/json_read.h"

using namespace jsonread;

MailboxCredentials MailboxCredentials::fromAnswer(const Json &answer, const QString &localPart, const QString &domain)
{
    Fields f;
    const Json *data = answer.is_object() ? objectValue(answer, "data") : nullptr;
    const Json *email = data ? pick(*data, "email") : nullptr;
    f.address = email ? textForm(*email) : localPart + QLatin1Char('@') + domain;
    const Json *password = data ? pick(*data, "password") : nullptr;
    f.password = password ? textForm(*password) : QString();
    return MailboxCredentials(std::move(f));
}

QString MailboxCredentials::line(bool arabic, const QString &webmail) const
{
    if (arabic) {
        // The three texts go into one arg() call, which fills all places in a single pass; with
        // chained calls a password containing "%3" would itself be filled in.
        return QStringLiteral("البريد: %1 | كلمة المرور: %2 | بريد الويب: %3").arg(f_.address, f_.password, webmail);
    }
    return QStringLiteral("Email: %1 | Password: %2 | Webmail: %3").arg(f_.address, f_.password, webmail);
}
