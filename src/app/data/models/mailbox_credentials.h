#pragma once
// The address and password of a mailbox that was just created or whose password was just reset,
// read from the "data" object of the action's answer: "email", else "<name>@<domain>"; the text
// form of "password", else empty. The password lives only in the console's state: it is never
// logged, stored or put into a notice.

#include "data/models/json_fwd.h"

#include <QString>

class MailboxCredentials {
public:
    struct Fields {
        QString address;
        QString password;
        bool operator==(const Fields &) const = default;
    };

    MailboxCredentials() = default;
    explicit MailboxCredentials(Fields fields) : f_(std::move(fields)) { }

    // `localPart` and `domain` make the address when the answer names none.
    static MailboxCredentials fromAnswer(const Json &answer, const QString &localPart, const QString &domain);

    const QString &address() const { return f_.address; }
    const QString &password() const { return f_.password; }

    // "Email: <address> | Password: <password> | Webmail: <webmail>", or its Arabic twin.
    QString line(bool arabic, const QString &webmail) const;

    bool operator==(const MailboxCredentials &) const = default;

private:
    Fields f_;
};
