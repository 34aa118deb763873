/*
 * Reads the key figures one at a time through two small helpers, so an unusable value costs only
 * its own figure and the rest still load.
 */
#include "data/models/finance_summary.h"

#include "data/models/json_read.h"

using namespace jsonread;

namespace {

// A missing key and a value of the wrong kind both end as 0.0, so callers cannot tell them from a
// real zero.
double money(const Json &summary, const char *key)
{
    return numberValue(pick(summary, key)).value_or(0.0);
}

QString count(const Json &summary, const char *key)
{
    return scalarText(pick(summary, key)).value_or(QStringLiteral("0"));
}

} // namespace

FinanceSummary FinanceSummary::fromJson(const Json &summary)
{
    Fields f;
    // Returning here leaves the initial values of Fields in force: zero amounts and "0" counts.
    if (!summary.is_object())
        return FinanceSummary(std::move(f));
    f.grossSales = money(summary, "gross_sales");
    f.completedOrdersCount = count(summary, "completed_orders_count");
    f.taxCollected = money(summary, "tax_collected");
    f.netRevenueExTax = money(summary, "net_revenue_ex_tax");
    f.instructorEarningsLiability = money(summary, "instructor_earnings_liability");
    f.instructorSharePercent = money(summary, "instructor_share_percent");
    f.platformNetRevenue = money(summary, "platform_net_revenue");
    f.pendingPayoutsAmount = money(summary, "pending_payouts_amount");
    f.pendingPayoutsCount = count(summary, "pending_payouts_count");
    return FinanceSummary(std::move(f));
}
