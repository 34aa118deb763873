#pragma once
// The academy's tax configuration as the accountant's tax form shows it: the "tax_config" object
// of the summary answer or of a tax save, each key read by its own rule (see fromJson).

#include "data/models/json_fwd.h"

#include <QString>

class TaxConfig {
public:
    static inline const QString defaultLabel = QStringLiteral("VAT");
    static inline const QString defaultRate = QStringLiteral("16.00");
    static inline const QString defaultLegalName = QStringLiteral("RO Roded");

    struct Fields {
        bool enabled = false;
        bool exclusive = false; // pricing mode: exclusive, else inclusive
        QString label = defaultLabel;
        QString rate = defaultRate; // two decimals
        QString registrationNumber;
        QString legalName = defaultLegalName;
        bool operator==(const Fields &) const = default;
    };

    TaxConfig() = default;
    explicit TaxConfig(Fields fields) : f_(std::move(fields)) { }
    // "tax_enabled" only the JSON true; "tax_mode" exclusive only for exactly "exclusive";
    // "tax_name" its text, "VAT" when absent or null; "tax_rate_percent" a finite number with two
    // decimals, else "16.00"; "tax_registration_number" its text, empty when absent or null;
    // "company_legal_name" its text, the default name when absent or null. Never throws.
    static TaxConfig fromJson(const Json &config);

    bool enabled() const { return f_.enabled; }
    bool exclusive() const { return f_.exclusive; }
    QString mode() const { return f_.exclusive ? QStringLiteral("exclusive") : QStringLiteral("inclusive"); }
    const QString &label() const { return f_.label; }
    const QString &rate() const { return f_.rate; }
    const QString &registrationNumber() const { return f_.registrationNumber; }
    const QString &legalName() const { return f_.legalName; }

    const Fields &fields() const { return f_; }
    bool operator==(const TaxConfig &) const = default;

private:
    Fields f_;
};
