#pragma once
// One check of the server's health answer, as the system section shows it.

#include <QString>

struct HealthCheck {
    QString key;    // the entry's key in "checks"
    QString label;  // "label", else the key
    QString status; // "status" as sent, else "warning"
    QString detail; // "detail", else empty

    bool operator==(const HealthCheck &) const = default;
};
