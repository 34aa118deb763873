/*
 * Turns the server's wallet answer into plain values and computes what is shown from them. Reading
 * goes from the whole answer to a snapshot, which reads each transaction object into a row; a
 * wrongly shaped answer throws and leaves no partial snapshot. Filtering, tier sums and the
 * referral link are functions without state that work on those finished values.
 */
#include "presentation/views/wallet/wallet_ledger.h"

#include <cmath>

using namespace Qt::StringLiterals;

WalletLedgerRow WalletLedgerRow::fromJson(const Json &transaction)
{
    WalletLedgerRow row;
    const Json *id = jsonread::pick(transaction, "id");
    row.id = u"TX-"_s + jsonread::textForm(id);
    const Json *type = jsonread::pick(transaction, "type");
    // A transaction without a type counts as a credit. "Debit" becomes "debit", matches neither
    // inflow word and makes an outflow.
    const QString kind = type ? jsonread::textForm(*type).toLower() : u"credit"_s;
    row.isInflow = kind == u"credit" || kind == u"inflow";
    const double amount = jsonread::strictNumber(transaction, "amount").value_or(0.0);
    // The server may send an outflow with either sign: 25 and -25 both become -25.
    row.amount = row.isInflow ? amount : -std::fabs(amount);
    const Json *description = jsonread::pick(transaction, "description");
    const QString text = jsonread::textForm(description);
    row.hasDescription = description && !text.trimmed().isEmpty();
    row.title = row.hasDescription ? text : (row.isInflow ? u"Wallet Credit"_s : u"Wallet Debit"_s);
    row.date = jsonread::textForm(jsonread::pick(transaction, "created_at"));
    return row;
}

WalletSnapshot WalletSnapshot::fromJson(const Json &answer, double userBalance, const QString &userReferralCode)
{
    if (!answer.is_object())
        throw jsonread::JsonTypeError("The wallet answer is not a JSON object.");
    WalletSnapshot snapshot;
    snapshot.balance = jsonread::strictNumber(answer, "balance").value_or(userBalance);
    const Json *code = jsonread::pick(answer, "referral_code");
    snapshot.referralCode = code ? jsonread::textForm(*code) : userReferralCode;
    if (const Json *list = jsonread::pick(answer, "transactions")) {
        if (!list->is_array())
            throw jsonread::JsonTypeError("\"transactions\" is not a list");
        std::vector<WalletLedgerRow> rows;
        rows.reserve(list->size());
        for (const Json &transaction : *list) {
            // Entries that are not objects are skipped without an error, so the ledger can be
            // shorter than the list sent.
            if (transaction.is_object())
                rows.push_back(WalletLedgerRow::fromJson(transaction));
        }
        snapshot.transactions = shareList(std::move(rows));
    }
    // Without a "transactions" entry the snapshot keeps the shared empty list it was created with.
    return snapshot;
}

namespace walletledger {

std::vector<WalletLedgerRow> filtered(const std::vector<WalletLedgerRow> &rows, const QString &filter)
{
    // An unknown filter acts like "all".
    if (filter != inflow && filter != outflow)
        return rows;
    std::vector<WalletLedgerRow> kept;
    for (const WalletLedgerRow &row : rows) {
        if (row.isInflow == (filter == inflow))
            kept.push_back(row);
    }
    return kept;
}

namespace {

// True when `word` stands in `text` as a whole word: no letter or digit right before or after it
// ("direct" is not found in "indirect", nor "tier 1" in "tier 10").
bool holdsWord(const QString &text, const QString &word)
{
    // The search goes on one character after a rejected hit. In "indirect direct" the hit at 2
    // fails because "n" stands before it, and the one at 9 is accepted.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        const bool openBefore = at == 0 || !text.at(at - 1).isLetterOrNumber();
        const bool openAfter = end >= text.size() || !text.at(end).isLetterOrNumber();
        if (openBefore && openAfter)
            return true;
    }
    return false;
}

} // namespace

double tierSum(const std::vector<WalletLedgerRow> &rows, const QStringList &words)
{
    double sum = 0.0;
    for (const WalletLedgerRow &row : rows) {
        if (!row.isInflow || !std::isfinite(row.amount))
            continue;
        const QString title = row.title.toLower();
        for (const QString &word : words) {
            if (holdsWord(title, word)) {
                sum += std::fabs(row.amount);
                // One match is enough: "Tier 1 direct" holds two of the words but its amount is
                // added once.
                break;
            }
        }
    }
    return sum;
}

QString referralLink(const QString &baseUrl, const QString &referralCode)
{
    return baseUrl + u"/register?ref="_s + (referralCode.isEmpty() ? u"PENDING"_s : referralCode);
}

} // namespace walletledger
