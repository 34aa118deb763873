#pragma once
// What the wallet page makes of the server's wallet answer: the ledger rows, the balance and the
// referral code, and the sums and texts it shows of them.
//
// An amount or balance that is not a finite number (an answer such as 1e999) is kept as it came
// and shown as unavailable; sums skip it and nothing converts it to an integer.

#include "data/models/json_read.h"
#include "data/models/shared_list.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <vector>

// One row of the ledger, made from a transaction object of the wallet answer.
struct WalletLedgerRow {
    QString id;    // "TX-" + the transaction's "id" ("TX-" alone without one)
    QString title; // the description as sent, else "Wallet Credit" / "Wallet Debit"
    bool hasDescription = false;
    QString date;         // "created_at" as text
    bool isInflow = true; // "credit" or "inflow" (any case); every other type is an outflow
    double amount = 0.0;  // an inflow as sent; an outflow minus its absolute value
    bool operator==(const WalletLedgerRow &) const = default;

    // Throws jsonread::JsonTypeError when "amount" is there and not a number.
    static WalletLedgerRow fromJson(const Json &transaction);
};

// The wallet answer as the page keeps it (the ledger shared, never copied).
struct WalletSnapshot {
    double balance = 0.0;
    QString referralCode;
    SharedList<WalletLedgerRow> transactions = emptyList<WalletLedgerRow>();

    // Reads the answer; a missing "balance" or "referral_code" takes the user record's value
    // given. Throws jsonread::JsonTypeError for a wrongly shaped answer (a "transactions" that is
    // not a list, a "balance" or an "amount" that is not a number).
    static WalletSnapshot fromJson(const Json &answer, double userBalance, const QString &userReferralCode);
};

namespace walletledger {

inline const QString all = QStringLiteral("all");
inline const QString inflow = QStringLiteral("inflow");
inline const QString outflow = QStringLiteral("outflow");

// The rows of the filter ("all", "inflow" or "outflow"), in their order.
std::vector<WalletLedgerRow> filtered(const std::vector<WalletLedgerRow> &rows, const QString &filter);

// The commission of one referral tier: the absolute amounts of the inflow rows whose title,
// lower-cased, holds one of the words as a whole word (so a tier 2 "Indirect" commission does not
// count again in tier 1 for "direct"); amounts that are not finite are skipped.
double tierSum(const std::vector<WalletLedgerRow> &rows, const QStringList &words);

// The referral link: the base address + "/register?ref=" + the code, "PENDING" for an empty one.
QString referralLink(const QString &baseUrl, const QString &referralCode);

} // namespace walletledger
