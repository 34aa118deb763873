#pragma once
// A platform-wide promo coupon of the administration's coupon list:
//
//   "id"                 cut to an integer; 0 when missing or unreadable (such a coupon cannot
//                        be addressed)
//   "code", "discount_percent"   as sent (their text form)
//   "used_count"         as sent; "0" when missing
//   "max_uses"           as sent; none when missing or null (no limit)

#include "data/models/json_fwd.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

class AdminPromoCoupon {
public:
    struct Fields {
        qint64 id = 0;
        QString code;
        QString discountPercent;
        QString usedCount = QStringLiteral("0");
        std::optional<QString> maxUses;
        bool operator==(const Fields &) const = default;
    };

    AdminPromoCoupon() = default;
    explicit AdminPromoCoupon(Fields fields) : f_(std::move(fields)) { }

    static AdminPromoCoupon fromJson(const Json &json);

    qint64 id() const { return f_.id; }
    const QString &code() const { return f_.code; }
    const QString &discountPercent() const { return f_.discountPercent; }
    const QString &usedCount() const { return f_.usedCount; }
    const std::optional<QString> &maxUses() const { return f_.maxUses; }
    // Only a coupon with an id above 0 can be deleted.
    bool isAddressable() const { return f_.id > 0; }

    bool operator==(const AdminPromoCoupon &) const = default;

private:
    Fields f_;
};
