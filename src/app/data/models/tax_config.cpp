/*
 * Reads the tax settings from JSON, giving each unusable value its own default.
 */
#include "data/models/tax_config.h"

#include "data/models/json_read.h"

using namespace jsonread;

TaxConfig TaxConfig::fromJson(const Json &config)
{
    Fields f;
    if (!config.is_object())
        return TaxConfig(std::move(f));
    const Json *enabled = pick(config, "tax_enabled");
    f.enabled = enabled && enabled->is_boolean() && enabled->get<bool>();
    // Any other mode, or none, counts as not exclusive.
    f.exclusive = pickText(config, {"tax_mode"}) == QLatin1String("exclusive");
    f.label = pickText(config, {"tax_name"}, defaultLabel);
    const std::optional<double> rate = numberValue(pick(config, "tax_rate_percent"));
    // A sent rate gets two decimals, 15 becoming "15.00"; a sent 0 gives "0.00" and does not take
    // the default.
    f.rate = rate ? QString::number(*rate, 'f', 2) : defaultRate;
    f.registrationNumber = pickText(config, {"tax_registration_number"});
    f.legalName = pickText(config, {"company_legal_name"}, defaultLegalName);
    return TaxConfig(std::move(f));
}
