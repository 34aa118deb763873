#pragma once
// The outbound SMTP relay as the team mail server reports it (the "relay" object of the mail
// answer). Only the boolean true in "configured" counts as configured (1 or "true" do not); the
// host is a text (absent: empty); the port is shown as received, 587 when absent.

#include "data/models/json_fwd.h"

#include <QString>

class MailRelayState {
public:
    static constexpr int defaultPort = 587;

    struct Fields {
        bool configured = false;
        QString host;
        QString portText = QString::number(defaultPort);

        bool operator==(const Fields &) const = default;
    };

    MailRelayState() = default;
    explicit MailRelayState(Fields fields) : f_(std::move(fields)) { }

    static MailRelayState fromJson(const Json &json);

    bool isConfigured() const { return f_.configured; }
    const QString &host() const { return f_.host; }
    const QString &portText() const { return f_.portText; }

    bool operator==(const MailRelayState &) const = default;

private:
    Fields f_;
};
