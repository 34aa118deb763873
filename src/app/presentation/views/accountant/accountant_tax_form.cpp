/*
 * Keeps the form's fields as typed and derives two things from them: a preview for a price of 100
 * and the body of a save. Both read the rate through accountanttexts::typedReal(), but the preview
 * bends a bad rate into range while the save refuses it.
 */
#include "presentation/views/accountant/accountant_tax_form.h"

#include "core/localization/language.h"
#include "core/utils/money_text.h"
#include "data/models/json_read.h"
#include "presentation/views/accountant/accountant_texts.h"

#include <algorithm>

// Overwrites every field, so edits not yet saved are lost.
void AccountantTaxForm::fill(const TaxConfig &config)
{
    enabled = config.enabled();
    exclusive = config.exclusive();
    label = config.label();
    rate = config.rate();
    registrationNumber = config.registrationNumber();
    legalName = config.legalName();
}

// With the switch off or a zero rate the defaults stand: subtotal 100, tax 0, total 100.
AccountantTaxForm::Breakdown AccountantTaxForm::breakdown() const
{
    Breakdown result;
    result.rate = std::clamp(accountanttexts::typedReal(rate).value_or(0.0), 0.0, 50.0);
    if (!enabled || result.rate <= 0)
        return result;
    // At 16 percent, exclusive adds tax 16 for a total of 116; inclusive splits 100 into 86.21 and
    // 13.79. The inclusive tax is taken as the remainder, so the parts add up to the total.
    if (exclusive) {
        result.tax = 100 * (result.rate / 100);
        result.total = 100 + result.tax;
    } else {
        result.subtotal = 100 / (1 + result.rate / 100);
        result.tax = 100 - result.subtotal;
    }
    return result;
}

QString AccountantTaxForm::breakdownText(bool isAr) const
{
    const Breakdown figures = breakdown();
    const QString shownLabel = label.isEmpty() ? TaxConfig::defaultLabel : label;
    // Shows the clamped rate, so a typed 60 reads "50.00".
    const QString shownRate = enabled ? QString::number(figures.rate, 'f', 2) : QStringLiteral("0.00");
    const QString bullet = QStringLiteral("  •  ");
    const QString taxPart = lang::isolated(shownLabel) + QStringLiteral(" (") + shownRate + QStringLiteral("%): ") +
                            moneyText(figures.tax);
    if (isAr)
        return QStringLiteral("المجموع الفرعي: ") + moneyText(figures.subtotal) + bullet + taxPart + bullet +
               QStringLiteral("الإجمالي المستحق: ") + moneyText(figures.total);
    return QStringLiteral("Subtotal: ") + moneyText(figures.subtotal) + bullet + taxPart + bullet +
           QStringLiteral("Total Charged: ") + moneyText(figures.total);
}

// Does not clamp: 60 gives none here, though breakdown() previews it as 50.
std::optional<double> AccountantTaxForm::validRate() const
{
    const std::optional<double> value = accountanttexts::typedReal(rate);
    if (!value || *value < 0 || *value > 50)
        return std::nullopt;
    return value;
}

std::optional<Json> AccountantTaxForm::settingsBody() const
{
    const std::optional<double> percent = validRate();
    if (!percent)
        return std::nullopt;
    const QString name = label.trimmed();
    const QString legal = legalName.trimmed();
    Json body = Json::object();
    body["tax_enabled"] = enabled;
    // A blank name is sent as the default, never as an empty text.
    body["tax_name"] = jsonread::ss(name.isEmpty() ? TaxConfig::defaultLabel : name);
    body["tax_rate_percent"] = double(*percent);
    body["tax_mode"] = exclusive ? "exclusive" : "inclusive";
    body["tax_registration_number"] = jsonread::ss(registrationNumber.trimmed());
    body["company_legal_name"] = jsonread::ss(legal.isEmpty() ? TaxConfig::defaultLegalName : legal);
    return body;
}
