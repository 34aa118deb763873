#pragma once
// What the academy answers to an accountant's change (a payout's status, a tax save, a wallet
// adjustment): the text to show and, after a tax save, the stored tax configuration.

#include "data/models/json_fwd.h"
#include "data/models/tax_config.h"

#include <QString>

#include <optional>

class AccountantActionAnswer {
public:
    AccountantActionAnswer() = default;
    AccountantActionAnswer(std::optional<QString> message, std::optional<TaxConfig> taxConfig)
        : m_message(std::move(message)), m_taxConfig(std::move(taxConfig)) { }
    // Lenient: "message" in its text form, none when absent or null; "tax_config" only when it is
    // an object.
    static AccountantActionAnswer fromJson(const Json &answer);

    const std::optional<QString> &message() const { return m_message; }
    const std::optional<TaxConfig> &taxConfig() const { return m_taxConfig; }

private:
    std::optional<QString> m_message;
    std::optional<TaxConfig> m_taxConfig;
};
