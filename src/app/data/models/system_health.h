#pragma once
// The server's health answer as the administration console's system section shows it: the
// overall word, the checks in the server's order and, when the answer holds one, the storage
// drive.
//
// "overall_status" absent or not a text reads as "unknown"; "checks" that is not an object reads
// as no checks. A check whose value is not an object is kept with its key as label, the status
// "warning" and no detail, so that a broken entry still shows (in amber).

#include "data/models/health_check.h"
#include "data/models/json_fwd.h"
#include "data/models/storage_drive.h"

#include <QString>

#include <optional>
#include <vector>

class SystemHealth {
public:
    struct Fields {
        QString overallStatus = QStringLiteral("unknown"); // "overall_status"
        std::vector<HealthCheck> checks;                   // "checks", in the server's order
        std::optional<StorageDrive> drive;                 // "server_drive", when it is an object

        bool operator==(const Fields &) const = default;
    };

    SystemHealth() = default;
    explicit SystemHealth(Fields fields) : f_(std::move(fields)) { }

    static SystemHealth fromJson(const Json &answer);

    const QString &overallStatus() const { return f_.overallStatus; }
    const std::vector<HealthCheck> &checks() const { return f_.checks; }
    const std::optional<StorageDrive> &drive() const { return f_.drive; }

    bool operator==(const SystemHealth &) const = default;

private:
    Fields f_;
};
