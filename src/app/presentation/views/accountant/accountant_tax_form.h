#pragma once
// AccountantTaxForm: the accountant's tax form as typed. The taxes tab edits it, the tax figure's
// footnote shows it, a successful load or save fills it from the stored configuration. It holds
// the rules on what is typed: the live breakdown of a $100.00 course and the settings a save sends.
//
//   form.breakdown()       // rate 7.5 inclusive: subtotal 93.02, tax 6.98, total 100.00
//   form.settingsBody()    // none unless the rate reads as a number from 0 to 50

#include "data/models/json_fwd.h"
#include "data/models/tax_config.h"

#include <QString>

#include <optional>

struct AccountantTaxForm {
    bool enabled = false;
    bool exclusive = false;
    QString label = TaxConfig::defaultLabel;
    QString rate = TaxConfig::defaultRate;
    QString registrationNumber;
    QString legalName = TaxConfig::defaultLegalName;

    void fill(const TaxConfig &config);

    struct Breakdown {
        double rate = 0; // the rate applied: the typed one clamped to 0..50 (0 when not a number)
        double subtotal = 100;
        double tax = 0;
        double total = 100;
    };
    Breakdown breakdown() const;
    // "Subtotal: $…  •  <label> (<rate>%): $…  •  Total Charged: $…" (the rate "0.00" while the
    // switch is off; the label as typed, "VAT" when empty).
    QString breakdownText(bool isAr) const;

    // The rate typed, read strictly; none when it is not a number from 0 to 50.
    std::optional<double> validRate() const;
    // The settings a save sends, in the academy's key order; none when the rate is not valid.
    std::optional<Json> settingsBody() const;

    bool operator==(const AccountantTaxForm &) const = default;
};
