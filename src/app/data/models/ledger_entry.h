#pragma once
// One sale of the accountant's ledger: an entry of the "entries" list. Texts as sent (the date
// unformatted), the course and student none when absent; amounts finite JSON numbers, else 0.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class LedgerEntry {
public:
    struct Fields {
        std::optional<QString> courseTitle;
        std::optional<QString> studentName;
        QString reference;
        QString provider;
        QString date;
        double amountPaid = 0;
        double taxAmount = 0;
        double platformShare = 0;
        bool operator==(const Fields &) const = default;
    };

    LedgerEntry() = default;
    explicit LedgerEntry(Fields fields) : f_(std::move(fields)) { }
    // Lenient: never throws.
    static LedgerEntry fromJson(const Json &object);

    const std::optional<QString> &courseTitle() const { return f_.courseTitle; }
    const std::optional<QString> &studentName() const { return f_.studentName; }
    const QString &reference() const { return f_.reference; }
    const QString &provider() const { return f_.provider; }
    const QString &date() const { return f_.date; }
    double amountPaid() const { return f_.amountPaid; }
    double taxAmount() const { return f_.taxAmount; }
    double platformShare() const { return f_.platformShare; }

    const Fields &fields() const { return f_; }
    bool operator==(const LedgerEntry &) const = default;

private:
    Fields f_;
};
