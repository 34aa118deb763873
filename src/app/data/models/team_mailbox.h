#pragma once
// One mailbox of the academy's team mail server, as the console's team mail section lists it.
//
//   "email"        the address shown (absent: empty)
//   "local_part"   the part before the at sign; every action on the row uses it (absent: empty)
//   "size_human"   the size as the server wrote it (absent: "0 B")
//   "is_protected" only the boolean true protects the mailbox (the text "true" does not)

#include "data/models/json_fwd.h"

#include <QString>

class TeamMailbox {
public:
    struct Fields {
        QString email;
        QString localPart;
        QString sizeText = QStringLiteral("0 B");
        bool isProtected = false;

        bool operator==(const Fields &) const = default;
    };

    TeamMailbox() = default;
    explicit TeamMailbox(Fields fields) : f_(std::move(fields)) { }

    // Reads a mailbox object; anything else reads as an empty mailbox.
    static TeamMailbox fromJson(const Json &json);

    const QString &email() const { return f_.email; }
    const QString &localPart() const { return f_.localPart; }
    const QString &sizeText() const { return f_.sizeText; }
    bool isProtected() const { return f_.isProtected; }

    bool operator==(const TeamMailbox &) const = default;

private:
    Fields f_;
};
