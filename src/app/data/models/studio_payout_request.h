#pragma once
// StudioPayoutRequest: one of the instructor's payout requests, as the studio's statistics answer
// lists them under "payout_requests", with what the payout history shows of it.
//
// Read leniently (it never fails): "amount" is a finite JSON number or a decimal number sent as
// text, anything else counts as missing (0); the texts take any value's text form.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class StudioPayoutRequest {
public:
    struct Fields {
        double amount = 0.0;                 // USD
        std::optional<QString> payoutMethod; // "payout_method"; none when missing
        std::optional<QString> status;       // "status" as sent; none when missing
        QString createdAt;                   // "created_at", shown as sent
        QString adminNotes;                  // "admin_notes", the staff's note
        bool operator==(const Fields &) const = default;
    };

    StudioPayoutRequest() = default;
    explicit StudioPayoutRequest(Fields fields) : f_(std::move(fields)) { }

    static StudioPayoutRequest fromJson(const Json &request);

    double amount() const { return f_.amount; }
    const std::optional<QString> &payoutMethod() const { return f_.payoutMethod; }
    const std::optional<QString> &status() const { return f_.status; }
    const QString &createdAt() const { return f_.createdAt; }
    const QString &adminNotes() const { return f_.adminNotes; }
    const Fields &fields() const { return f_; }

    bool operator==(const StudioPayoutRequest &) const = default;

private:
    Fields f_;
};
