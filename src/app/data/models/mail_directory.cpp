/*
 * Builds the mail directory from the server's answer and supplies the default domain, webmail and
 * relay host. fromJson() is strict about the containers: a wrong kind for the answer, the
 * mailboxes, the services or the relay throws JsonTypeError. Single texts and list entries are
 * treated leniently.
 */
#include "data/models/mail_directory.h"

#include "data/models/json_read.h"

using namespace jsonread;

namespace {

// A value present with the wrong kind makes the whole answer unreadable.
const Json *mailPart(const Json &answer, const char *key, bool list)
{
    const Json *value = pick(answer, key);
    // Null tells the caller that the part was not found, which is no error: the field keeps its
    // initial value.
    if (!value)
        return nullptr;
    if (list ? !value->is_array() : !value->is_object()) {
        const std::string kind = list ? "a list" : "an object";
        throw JsonTypeError("TypeError: \"" + std::string(key) + "\" in the server's answer is not " + kind + ".");
    }
    return value;
}

} // namespace

const QString &MailDirectory::defaultDomain()
{
    // Built once on first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QString domain = QStringLiteral("mail.orvana.academy");
    return domain;
}

const QString &MailDirectory::defaultWebmail()
{
    static const QString webmail = QStringLiteral("https://mail.orvana.academy");
    return webmail;
}

const QString &MailDirectory::defaultRelayHost()
{
    static const QString host = QStringLiteral("smtp-relay.orvana.academy");
    return host;
}

MailDirectory MailDirectory::fromJson(const Json &answer)
{
    if (!answer.is_object())
        throw JsonTypeError("TypeError: the server's answer is not an object.");
    Fields f;
    if (const Json *domain = pick(answer, "domain"))
        f.domain = textForm(*domain);
    if (const Json *webmail = pick(answer, "webmail_url"))
        f.webmail = textForm(*webmail);
    if (const Json *mailboxes = mailPart(answer, "mailboxes", true)) {
        for (const Json &entry : *mailboxes) {
            // An entry that is not an object is skipped, not thrown on: [1, {}] gives one mailbox.
            if (entry.is_object())
                f.mailboxes.push_back(TeamMailbox::fromJson(entry));
        }
    }
    if (const Json *services = mailPart(answer, "services", false)) {
        // Each member becomes a name and status pair, the status turned to text by textForm().
        for (const auto &[name, status] : services->items())
            f.services.push_back({qs(name), textForm(status)});
    }
    if (const Json *relay = mailPart(answer, "relay", false))
        f.relay = MailRelayState::fromJson(*relay);
    return MailDirectory(std::move(f));
}
