#pragma once
// The accountant's key figures of a period: the "summary" object of the summary answer. Money and
// the share are finite JSON numbers (anything else reads as 0); the two counts are kept as the
// server sent them ("0" when absent), since the tiles show them unchanged.

#include "data/models/json_fwd.h"

#include <QString>

class FinanceSummary {
public:
    struct Fields {
        double grossSales = 0;
        QString completedOrdersCount = QStringLiteral("0");
        double taxCollected = 0;
        double netRevenueExTax = 0;
        double instructorEarningsLiability = 0;
        double instructorSharePercent = 0;
        double platformNetRevenue = 0;
        double pendingPayoutsAmount = 0;
        QString pendingPayoutsCount = QStringLiteral("0");
        bool operator==(const Fields &) const = default;
    };

    FinanceSummary() = default;
    explicit FinanceSummary(Fields fields) : f_(std::move(fields)) { }
    // Lenient: a summary that is not an object gives every figure its default.
    static FinanceSummary fromJson(const Json &summary);

    double grossSales() const { return f_.grossSales; }
    const QString &completedOrdersCount() const { return f_.completedOrdersCount; }
    double taxCollected() const { return f_.taxCollected; }
    double netRevenueExTax() const { return f_.netRevenueExTax; }
    double instructorEarningsLiability() const { return f_.instructorEarningsLiability; }
    double instructorSharePercent() const { return f_.instructorSharePercent; }
    double platformNetRevenue() const { return f_.platformNetRevenue; }
    double pendingPayoutsAmount() const { return f_.pendingPayoutsAmount; }
    const QString &pendingPayoutsCount() const { return f_.pendingPayoutsCount; }

    const Fields &fields() const { return f_; }
    bool operator==(const FinanceSummary &) const = default;

private:
    Fields f_;
};
