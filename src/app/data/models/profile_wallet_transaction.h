#pragma once
// A movement of the profiled account's wallet (an entry of "wallet_transactions").
//
//   "type"                 text; absent: "credit"
//   "description"          text; absent: empty
//   "amount"               money: a finite number; anything else: 0
//   "created_at"           text; absent: empty

#include "data/models/json_fwd.h"

#include <QString>

class ProfileWalletTransaction {
public:
    struct Fields {
        QString type = QStringLiteral("credit");
        QString description;
        double amount = 0;
        QString createdAt;
        bool operator==(const Fields &) const = default;
    };

    ProfileWalletTransaction() = default;
    explicit ProfileWalletTransaction(Fields fields) : f_(std::move(fields)) { }
    // Reads one entry (an object).
    static ProfileWalletTransaction fromJson(const Json &json);

    const QString &type() const { return f_.type; }
    const QString &description() const { return f_.description; }
    double amount() const { return f_.amount; }
    const QString &createdAt() const { return f_.createdAt; }
    bool operator==(const ProfileWalletTransaction &) const = default;

private:
    Fields f_;
};
