#pragma once
// PayoutReceipt: the academy's answer to a payout request, as the wallet and the creator studio
// read it: the message to show, when the server sent one.
//
// Read leniently (it never fails): "message" counts only when it is a text that is not blank; any
// other value, or none, leaves the message out (the page shows its own text then).

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class PayoutReceipt {
public:
    PayoutReceipt() = default;
    explicit PayoutReceipt(std::optional<QString> message) : m_message(std::move(message)) { }

    static PayoutReceipt fromJson(const Json &answer);

    const std::optional<QString> &message() const { return m_message; }

    bool operator==(const PayoutReceipt &) const = default;

private:
    std::optional<QString> m_message;
};
