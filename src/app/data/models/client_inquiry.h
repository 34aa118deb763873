#pragma once
// An inquiry a client sent to the academy, as the administration console's inbox lists it: one
// entry of the administration's inquiry list. An absent or null name is none here (the console
// shows its own default in the current language).

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class ClientInquiry {
public:
    struct Fields {
        std::optional<QString> name;          // "name"
        QString email;                        // "email"
        QString status = QStringLiteral("new"); // "status" as sent
        QString message;                      // "message"
        bool operator==(const Fields &) const = default;
    };

    ClientInquiry() = default;
    explicit ClientInquiry(Fields fields) : f_(std::move(fields)) { }
    // Lenient: never throws; anything but an object reads as an entry of defaults.
    static ClientInquiry fromJson(const Json &object);

    const std::optional<QString> &name() const { return f_.name; }
    const QString &email() const { return f_.email; }
    const QString &status() const { return f_.status; }
    const QString &message() const { return f_.message; }

    bool operator==(const ClientInquiry &) const = default;

private:
    Fields f_;
};
