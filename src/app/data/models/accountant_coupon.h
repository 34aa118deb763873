#pragma once
// A promo coupon of the accountant's coupon manager: an entry of the coupons list. The id a
// finite number cut to an integer (0 when absent); the code as sent; the value a finite number,
// else 0; the usage count and limit as sent ("0" and none when absent or null).

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class AccountantCoupon {
public:
    struct Fields {
        qint64 id = 0;
        QString code;
        double value = 0;
        QString usageCount = QStringLiteral("0");
        std::optional<QString> usageLimit;
        bool operator==(const Fields &) const = default;
    };

    AccountantCoupon() = default;
    explicit AccountantCoupon(Fields fields) : f_(std::move(fields)) { }
    // Lenient: never throws.
    static AccountantCoupon fromJson(const Json &object);

    qint64 id() const { return f_.id; }
    const QString &code() const { return f_.code; }
    double value() const { return f_.value; }
    const QString &usageCount() const { return f_.usageCount; }
    const std::optional<QString> &usageLimit() const { return f_.usageLimit; }

    const Fields &fields() const { return f_; }
    bool operator==(const AccountantCoupon &) const = default;

private:
    Fields f_;
};
