#pragma once
// The words of the accountant's workspace: tab titles, periods, the key figures' footnotes, the
// ledger's lines, the payout requests' states, methods and lines, and the CSV report's row count.
// Role labels are the auditor workspace's (auditortexts::roleLabel).

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>

class AccountantCoupon;
class LedgerEntry;
class PayoutRequest;
class UserWallet;

namespace accountanttexts {

inline constexpr QColor green{0x10, 0xB9, 0x81};
inline constexpr QColor amber{0xFF, 0xC1, 0x07};
inline constexpr QColor red{0xFF, 0x4D, 0x6D};
inline constexpr QColor cyan{0x00, 0xD2, 0xFF};
inline constexpr QColor lightBlue{0x40, 0xC4, 0xFF};
inline constexpr QColor grey{0x94, 0xA3, 0xB8};

inline constexpr int tabCount = 5;
QString tabTitle(int tab, bool isAr);

// The reporting periods in the order of their chips.
inline constexpr int periodCount = 4;
QString periodKey(int index);
QString periodLabel(int index, bool isAr);

// The key figures' footnotes. The tax footnote shows the tax form as typed: "<label> <rate>%"
// while the switch is on, else "Tax disabled".
QString ordersFootnote(const QString &count, bool isAr);
QString taxFootnote(bool enabled, const QString &label, const QString &rate, bool isAr);
QString shareFootnote(double percent, bool isAr); // no decimals, a half away from zero
QString requestsFootnote(const QString &count, bool isAr);

// A ledger row: "<course> — <student>", "<reference>  •  <provider>  •  <date>" and the amounts.
QString ledgerTitle(const LedgerEntry &entry, bool isAr);
QString ledgerReferenceLine(const LedgerEntry &entry);
QString ledgerAmountsLine(const LedgerEntry &entry, bool isAr);

// A payout request's state: the label compares the lower-cased status; the colour and the
// buttons go by the exact status text.
QString payoutStatusLabel(const QString &status, bool isAr);
QColor payoutStatusColor(const QString &status);
struct PayoutActions {
    bool approve = false;
    bool markPaid = false;
    bool reject = false;
    bool any() const { return approve || markPaid || reject; }
    bool operator==(const PayoutActions &) const = default;
};
// The buttons of a request; none for a request without a usable id (0 or less).
PayoutActions payoutActions(const PayoutRequest &request);
// The method's label in Arabic (the lower-cased method looked up), the method as sent otherwise.
QString payoutMethodLabel(const QString &method, bool isAr);

QString payoutTitle(const PayoutRequest &request, bool isAr);
QString payoutDetailLine(const PayoutRequest &request, bool isAr);
// "Processed by <name> (<ROLE>) • <at>", only for a name that is not blank.
std::optional<QString> payoutProcessedLine(const PayoutRequest &request, bool isAr);

// The data records of a CSV report after its header line, counted in one pass: a line feed inside
// a quoted field does not end a record, CRLF is one line end, a final line end starts no record,
// and an empty report has none.
qsizetype csvRowCount(QStringView report);
QString exportNotice(qsizetype rows, bool isAr);

// Numbers typed by the accountant, read strictly in the C locale after trimming: a decimal real
// (no "nan", "inf", hexadecimal or a value that overflows to infinity), a whole number (an
// optional sign and digits that fit in 64 bits).
std::optional<double> typedReal(const QString &text);
std::optional<qint64> typedWhole(const QString &text);

// The change log's actions: the label (nine words with their Arabic twins; any other word with
// its underscores as spaces, upper-cased) and the colour (red when the word contains "rejected",
// "debited" or "deleted", else amber when it contains "tax", else green).
QString changeLogActionLabel(const QString &action, bool isAr);
QColor changeLogActionColor(const QString &action);
inline constexpr int changeLogChipCount = 8;
QString changeLogChipKey(int index);
QString changeLogChipLabel(int index, bool isAr);

// A coupon chip: "<code> • <value>% (<usage_count>/<usage_limit>)", the value with no decimals,
// a missing limit "∞".
QString couponChipText(const AccountantCoupon &coupon);
// A coupon to create from the typed texts: the trimmed code, the percent a whole number in
// 1..100, the maximum uses a whole number or none. None when the code is empty or the percent is
// not in range.
struct CouponInput {
    QString code;
    qint64 discountPercent = 0;
    std::optional<qint64> maxUses;
};
std::optional<CouponInput> couponInput(const QString &code, const QString &percent, const QString &maxUses);

// "<name> (<role label>)" of a wallet row.
QString walletTitle(const UserWallet &wallet, bool isAr);
// A wallet adjustment's amount when the typed amount is a number above 0 and the trimmed reason
// has at least 3 characters; else none.
std::optional<double> adjustmentAmount(const QString &amount, const QString &reason);

} // namespace accountanttexts
