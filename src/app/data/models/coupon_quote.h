#pragma once
// The academy's answer to a coupon check: the code it applied, the discount and the price left to
// pay.
//
// Both amounts must be JSON numbers and finite; the reader throws jsonread::JsonTypeError (with a
// text fit to show) otherwise, so that a quote is either read whole or not at all. Null counts as
// absent.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class CouponQuote {
public:
    struct Fields {
        QString code;                     // "code" as text, else the code the user typed
        double discountAmount = 0.0;      // "discount_amount", 0 when absent
        std::optional<double> finalPrice; // "final_price"; absent: the course's own price stands

        bool operator==(const Fields &) const = default;
    };

    CouponQuote() = default;
    explicit CouponQuote(Fields fields) : f_(std::move(fields)) { }

    static CouponQuote fromJson(const Json &json, const QString &typedCode);

    const QString &code() const { return f_.code; }
    double discountAmount() const { return f_.discountAmount; }
    const std::optional<double> &finalPrice() const { return f_.finalPrice; }

    bool operator==(const CouponQuote &) const = default;

private:
    Fields f_;
};
