#pragma once
// An instructor's payout request as the accountant settles it: an entry of the payouts list.
// The id a finite number cut to an integer (0 when absent or unusable); the status its text,
// "pending" when absent or null; the processor's name none when absent.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class PayoutRequest {
public:
    struct Fields {
        qint64 id = 0;
        QString status = QStringLiteral("pending");
        std::optional<QString> instructorName;
        double amount = 0;
        QString instructorEmail;
        QString method = QStringLiteral("bank");
        QString createdAt;
        std::optional<QString> processedByName;
        QString processedByRole = QStringLiteral("staff");
        std::optional<QString> processedAt;
        bool operator==(const Fields &) const = default;
    };

    PayoutRequest() = default;
    explicit PayoutRequest(Fields fields) : f_(std::move(fields)) { }
    // Lenient: never throws.
    static PayoutRequest fromJson(const Json &object);

    qint64 id() const { return f_.id; }
    const QString &status() const { return f_.status; }
    const std::optional<QString> &instructorName() const { return f_.instructorName; }
    double amount() const { return f_.amount; }
    const QString &instructorEmail() const { return f_.instructorEmail; }
    const QString &method() const { return f_.method; }
    const QString &createdAt() const { return f_.createdAt; }
    const std::optional<QString> &processedByName() const { return f_.processedByName; }
    const QString &processedByRole() const { return f_.processedByRole; }
    const std::optional<QString> &processedAt() const { return f_.processedAt; }

    const Fields &fields() const { return f_; }
    bool operator==(const PayoutRequest &) const = default;

private:
    Fields f_;
};
