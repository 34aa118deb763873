#pragma once
// What the team mail server reports in one answer: its domain and webmail address, the
// mailboxes, the state of each mail service and the outbound relay.
//
//   "domain", "webmail_url"  texts; absent: the deployment's defaults below
//   "mailboxes"              a list; entries that are not objects are skipped; absent: none
//   "services"               an object of service name → status, kept in the server's order, each
//                            status as its text form; absent: none
//   "relay"                  an object (MailRelayState); absent: not configured
//
// "mailboxes" that is not a list, or "services" or "relay" that is not an object, is an answer of
// the wrong shape: fromJson throws jsonread::JsonTypeError with a readable text.

#include "data/models/json_fwd.h"
#include "data/models/mail_relay_state.h"
#include "data/models/team_mailbox.h"

#include <QString>

#include <utility>
#include <vector>

class MailDirectory {
public:
    // The deployment's defaults, shown until an answer names others.
    static const QString &defaultDomain();
    static const QString &defaultWebmail();
    static const QString &defaultRelayHost();

    struct Service {
        QString name;
        QString status; // the status's text form
        bool operator==(const Service &) const = default;
    };

    struct Fields {
        QString domain = defaultDomain();
        QString webmail = defaultWebmail();
        std::vector<TeamMailbox> mailboxes;
        std::vector<Service> services;
        MailRelayState relay;

        bool operator==(const Fields &) const = default;
    };

    MailDirectory() = default;
    explicit MailDirectory(Fields fields) : f_(std::move(fields)) { }

    static MailDirectory fromJson(const Json &answer);

    const QString &domain() const { return f_.domain; }
    const QString &webmail() const { return f_.webmail; }
    const std::vector<TeamMailbox> &mailboxes() const { return f_.mailboxes; }
    const std::vector<Service> &services() const { return f_.services; }
    const MailRelayState &relay() const { return f_.relay; }

    bool operator==(const MailDirectory &) const = default;

private:
    Fields f_;
};
