#pragma once
// A payout the profiled account asked for (an entry of "payout_requests").
//
//   "amount"               money: a finite number; anything else: 0
//   "payout_method"        text; absent: empty
//   "status"               text; absent: "pending"
//   "created_at"           text; absent: "-"
//   "processed_at"         text; absent or null: none

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class ProfilePayoutRequest {
public:
    struct Fields {
        double amount = 0;
        QString payoutMethod;
        QString status = QStringLiteral("pending");
        QString createdAt = QStringLiteral("-");
        std::optional<QString> processedAt;
        bool operator==(const Fields &) const = default;
    };

    ProfilePayoutRequest() = default;
    explicit ProfilePayoutRequest(Fields fields) : f_(std::move(fields)) { }
    // Reads one entry (an object).
    static ProfilePayoutRequest fromJson(const Json &json);

    double amount() const { return f_.amount; }
    const QString &payoutMethod() const { return f_.payoutMethod; }
    const QString &status() const { return f_.status; }
    const QString &createdAt() const { return f_.createdAt; }
    const std::optional<QString> &processedAt() const { return f_.processedAt; }
    bool operator==(const ProfilePayoutRequest &) const = default;

private:
    Fields f_;
};
