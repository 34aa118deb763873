/*
 * Splits the summary answer into the figures and the tax configuration.
 */
#include "data/models/accountant_finance.h"

#include "data/models/json_read.h"

void AccountantFinance::takeSummaryAnswer(const Json &answer)
{
    // Checked before any assignment, so a throw here leaves the earlier values untouched.
    if (!answer.is_object())
        throw jsonread::JsonTypeError("The financial summary is not a JSON object.");
    const Json *figures = jsonread::objectValue(answer, "summary");
    // A fresh summary replaces figures from an earlier answer.
    summary = figures ? FinanceSummary::fromJson(*figures) : FinanceSummary();
    const Json *config = jsonread::objectValue(answer, "tax_config");
    taxConfig = config && !config->empty() ? std::optional<TaxConfig>(TaxConfig::fromJson(*config)) : std::nullopt;
}
