#pragma once
// A sale of one of the profiled account's courses (an entry of "sales").
//
//   "course_title"         text; absent: empty
//   "buyer_name"           text; absent: empty
//   "buyer_email"          text; absent: empty
//   "payment_provider"     text; absent: empty
//   "purchased_at"         text; absent: empty
//   "amount_paid"          money: a finite number; anything else: 0
//   "status"               text; absent: "completed"

#include "data/models/json_fwd.h"

#include <QString>

class ProfileSale {
public:
    struct Fields {
        QString courseTitle;
        QString buyerName;
        QString buyerEmail;
        QString paymentProvider;
        QString purchasedAt;
        double amountPaid = 0;
        QString status = QStringLiteral("completed");
        bool operator==(const Fields &) const = default;
    };

    ProfileSale() = default;
    explicit ProfileSale(Fields fields) : f_(std::move(fields)) { }
    // Reads one entry (an object).
    static ProfileSale fromJson(const Json &json);

    const QString &courseTitle() const { return f_.courseTitle; }
    const QString &buyerName() const { return f_.buyerName; }
    const QString &buyerEmail() const { return f_.buyerEmail; }
    const QString &paymentProvider() const { return f_.paymentProvider; }
    const QString &purchasedAt() const { return f_.purchasedAt; }
    double amountPaid() const { return f_.amountPaid; }
    const QString &status() const { return f_.status; }
    bool operator==(const ProfileSale &) const = default;

private:
    Fields f_;
};
