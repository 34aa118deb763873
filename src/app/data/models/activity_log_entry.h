#pragma once
// One entry of a staff activity log (the auditor's decisions, the accountant's changes): one entry
// of the "logs" list. Absent or null keys are none here; the log view puts its defaults in.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class ActivityLogEntry {
public:
    struct Fields {
        QString action;
        std::optional<QString> actorName;
        std::optional<QString> actorRole;
        QString createdAt; // as the server formatted it
        QString summary;
        bool operator==(const Fields &) const = default;
    };

    ActivityLogEntry() = default;
    explicit ActivityLogEntry(Fields fields) : f_(std::move(fields)) { }
    // Lenient: never throws.
    static ActivityLogEntry fromJson(const Json &object);

    const QString &action() const { return f_.action; }
    const std::optional<QString> &actorName() const { return f_.actorName; }
    const std::optional<QString> &actorRole() const { return f_.actorRole; }
    const QString &createdAt() const { return f_.createdAt; }
    const QString &summary() const { return f_.summary; }

    const Fields &fields() const { return f_; }
    bool operator==(const ActivityLogEntry &) const = default;

private:
    Fields f_;
};
