/*
 * Turns accounting records into display lines, labels and colours, and reads typed numbers back
 * strictly. The functions keep no state: fixed tables supply the wording in both languages, and
 * the record and the language flag supply the rest. Names, codes and dates pass through own(), so
 * mixed Arabic and Latin text keeps its order within a line. The typed readers return none for bad
 * input, and the form checks at the end build on them.
 */
#include "presentation/views/accountant/accountant_texts.h"

#include "core/localization/language.h"
#include "core/utils/money_text.h"
#include "data/models/accountant_coupon.h"
#include "data/models/json_read.h"
#include "data/models/ledger_entry.h"
#include "data/models/payout_request.h"
#include "data/models/user_wallet.h"
#include "presentation/views/auditor/auditor_texts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace accountanttexts {

namespace {

// Plain pointers to literals let the tables below be constexpr; a QString is made only when a text
// is asked for.
struct Pair {
    const char16_t *english;
    const char16_t *arabic;
};

QString pairText(const Pair &pair, bool isAr)
{
    return QString::fromUtf16(isAr ? pair.arabic : pair.english);
}

// A row's position is its tab index, so reordering rows changes which tab gets which title. A row
// too many does not compile, but a missing one would leave null pointers in its place.
constexpr std::array<Pair, tabCount> tabTitles{{
    {u"Financial Overview & Transaction Ledger", u"النظرة المالية العامة وسجل المعاملات"},
    {u"Instructor Payouts Queue", u"قائمة مستحقات المدربين"},
    {u"Taxes, VAT & Invoice Compliance", u"الضرائب وضريبة القيمة المضافة والامتثال"},
    {u"User Wallets & Promo Coupons", u"محافظ المستخدمين والكوبونات الترويجية"},
    {u"Accounting & Finance Change Log", u"سجل التغييرات المحاسبية والمالية"},
}};

// Linked to periodLabels by position alone: index 1 is "month" here and "This Month" there. Change
// both in the same order.
constexpr std::array<const char16_t *, periodCount> periodKeys{{u"all", u"month", u"quarter", u"year"}};
constexpr std::array<Pair, periodCount> periodLabels{{
    {u"All Time", u"كل الفترات"},
    {u"This Month", u"هذا الشهر"},
    {u"This Quarter", u"هذا الربع"},
    {u"This Year", u"هذه السنة"},
}};

// Has no English column because payoutMethodLabel() returns the stored method itself in English.
struct MethodRow {
    const char16_t *key;
    const char16_t *arabic;
};

constexpr std::array<MethodRow, 4> methodRows{{
    {u"bank", u"تحويل بنكي"},
    {u"paypal", u"باي بال"},
    {u"wallet", u"محفظة"},
    {u"cliq", u"كليك"},
}};

struct ChangeLogWord {
    const char16_t *word;
    const char16_t *english;
    const char16_t *arabic;
};

// Full words for the entries of the log. An action without a row still gets a label, made from its
// own key by changeLogActionLabel().
constexpr std::array<ChangeLogWord, 9> changeLogWords{{
    {u"payout_paid", u"PAYOUT PAID", u"صرف مستحقات"},
    {u"payout_approved", u"PAYOUT APPROVED", u"اعتماد مستحقات"},
    {u"payout_rejected", u"PAYOUT REJECTED", u"رفض مستحقات"},
    {u"tax_settings_updated", u"TAX SETTINGS UPDATED", u"تحديث إعدادات الضريبة"},
    {u"wallet_credited", u"WALLET CREDITED", u"إيداع في المحفظة"},
    {u"wallet_debited", u"WALLET DEBITED", u"خصم من المحفظة"},
    {u"coupon_created", u"COUPON CREATED", u"إنشاء كوبون"},
    {u"coupon_deleted", u"COUPON DELETED", u"حذف كوبون"},
    {u"csv_exported", u"CSV EXPORTED", u"تصدير CSV"},
}};

// The filter chips, in display order, with shorter plural wording than the table above. Not every
// action has a chip: payout_approved and coupon_deleted have none, while "all" is a chip key and
// not an action.
constexpr std::array<ChangeLogWord, changeLogChipCount> changeLogChips{{
    {u"all", u"All Movements", u"جميع الحركات"},
    {u"payout_paid", u"Payouts Paid", u"المستحقات المدفوعة"},
    {u"payout_rejected", u"Payouts Rejected", u"المستحقات المرفوضة"},
    {u"tax_settings_updated", u"Tax Edits", u"تعديلات الضريبة"},
    {u"wallet_credited", u"Wallet Credits", u"إيداعات المحفظة"},
    {u"wallet_debited", u"Wallet Debits", u"خصومات المحفظة"},
    {u"coupon_created", u"Coupons Created", u"الكوبونات المنشأة"},
    {u"csv_exported", u"CSV Exports", u"تصديرات CSV"},
}};

const QString bullet = QStringLiteral("  •  ");

// Isolation keeps a piece of text from reordering its neighbours, such as a Latin course title
// between Arabic words.
QString own(const QString &text)
{
    return lang::isolated(text);
}

} // namespace

// Out-of-range tabs are clamped, so -1 gives the first title and a too large index the last. The
// period and chip lookups do not do this.
QString tabTitle(int tab, bool isAr)
{
    return pairText(tabTitles.at(std::size_t(std::clamp(tab, 0, tabCount - 1))), isAr);
}

// The index must be from 0 to periodCount - 1. at() throws otherwise, for a negative index too,
// since the cast turns it into a huge one.
QString periodKey(int index)
{
    return QString::fromUtf16(periodKeys.at(std::size_t(index)));
}

QString periodLabel(int index, bool isAr)
{
    return pairText(periodLabels.at(std::size_t(index)), isAr);
}

QString ordersFootnote(const QString &count, bool isAr)
{
    return isAr ? QString(own(count) + QStringLiteral(" طلبات")) : QString(own(count) + QStringLiteral(" orders"));
}

// The rate is shown as given, without parsing. It is isolated together with its percent sign so
// that the two stay side by side in an Arabic line.
QString taxFootnote(bool enabled, const QString &label, const QString &rate, bool isAr)
{
    if (!enabled)
        return lang::pick(isAr, QStringLiteral("Tax disabled"), QStringLiteral("الضريبة معطّلة"));
    return own(label) + QLatin1Char(' ') + own(rate + QLatin1Char('%'));
}

QString shareFootnote(double percent, bool isAr)
{
    // A share that is not finite, as from a division by zero, counts as 0.
    const double rounded = std::isfinite(percent) ? std::round(percent) : 0.0;
    // Rounding -0.4 gives negative zero, which would print as "-0"; comparing with 0 replaces it
    // by plain zero. 12.5 prints as "13".
    const QString value = QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
    return isAr ? QString(QStringLiteral("حصة ") + value + QLatin1Char('%')) : QString(value + QStringLiteral("% share"));
}

QString requestsFootnote(const QString &count, bool isAr)
{
    return isAr ? QString(own(count) + QStringLiteral(" طلبات")) : QString(own(count) + QStringLiteral(" requests"));
}

QString ledgerTitle(const LedgerEntry &entry, bool isAr)
{
    // The placeholder stands in for a missing title only; an empty one is kept.
    const QString course = entry.courseTitle().value_or(lang::pick(isAr, QStringLiteral("Course"), QStringLiteral("دورة")));
    const QString student = entry.studentName().value_or(lang::pick(isAr, QStringLiteral("Student"), QStringLiteral("طالب")));
    return own(course) + QStringLiteral(" — ") + own(student);
}

QString ledgerReferenceLine(const LedgerEntry &entry)
{
    return own(entry.reference()) + bullet + own(entry.provider()) + bullet + own(entry.date());
}

QString ledgerAmountsLine(const LedgerEntry &entry, bool isAr)
{
    // Amounts keep their own order in a right-to-left line.
    const auto money = [](double amount) { return lang::isolatedLtr(moneyText(amount)); };
    const QString bar = QStringLiteral("  |  ");
    if (isAr)
        return QStringLiteral("الإجمالي ") + money(entry.amountPaid()) + bar + QStringLiteral("الضريبة ") +
               money(entry.taxAmount()) + bar + QStringLiteral("الصافي ") + money(entry.platformShare());
    return QStringLiteral("Gross ") + money(entry.amountPaid()) + bar + QStringLiteral("Tax ") + money(entry.taxAmount()) +
           bar + QStringLiteral("Net ") + money(entry.platformShare());
}

// Matches without regard to case. An unknown status is shown in capitals and not translated, so
// "refunded" reads "REFUNDED" in both languages.
QString payoutStatusLabel(const QString &status, bool isAr)
{
    const QString word = status.toLower();
    if (word == u"pending")
        return lang::pick(isAr, QStringLiteral("PENDING"), QStringLiteral("قيد الانتظار"));
    if (word == u"approved")
        return lang::pick(isAr, QStringLiteral("APPROVED"), QStringLiteral("معتمد"));
    if (word == u"paid")
        return lang::pick(isAr, QStringLiteral("PAID"), QStringLiteral("مدفوع"));
    if (word == u"rejected")
        return lang::pick(isAr, QStringLiteral("REJECTED"), QStringLiteral("مرفوض"));
    return status.toUpper();
}

// Pending and approved share amber, as does any status not named here.
QColor payoutStatusColor(const QString &status)
{
    if (status == u"paid")
        return green;
    if (status == u"rejected")
        return red;
    return amber;
}

// Decides which buttons a request may offer. Pending allows all three steps, approved can still be
// paid or rejected, and any other status, paid and rejected included, is final. A request without
// a positive id gets none, whatever its status.
PayoutActions payoutActions(const PayoutRequest &request)
{
    if (request.id() <= 0)
        return {};
    if (request.status() == u"pending")
        return {.approve = true, .markPaid = true, .reject = true};
    if (request.status() == u"approved")
        return {.approve = false, .markPaid = true, .reject = true};
    return {};
}

// The lookup ignores case, but a method without a row comes back exactly as stored.
QString payoutMethodLabel(const QString &method, bool isAr)
{
    if (!isAr)
        return method;
    const QString word = method.toLower();
    for (const MethodRow &row : methodRows) {
        if (word == QStringView(row.key))
            return QString::fromUtf16(row.arabic);
    }
    return method;
}

QString payoutTitle(const PayoutRequest &request, bool isAr)
{
    const QString name = request.instructorName().value_or(lang::pick(isAr, QStringLiteral("Instructor"), QStringLiteral("مدرب")));
    return own(name) + QStringLiteral(" — ") + lang::isolatedLtr(moneyText(request.amount()));
}

QString payoutDetailLine(const PayoutRequest &request, bool isAr)
{
    const QString method = isAr ? QString(QStringLiteral("الطريقة: ") + own(payoutMethodLabel(request.method(), true)))
                                : QString(QStringLiteral("Method: ") + own(request.method()));
    return own(request.instructorEmail()) + bullet + method + bullet + own(request.createdAt());
}

// The name decides whether there is a line at all: missing or blank gives none, even if a role or
// time is present. The time is added only when there is one.
std::optional<QString> payoutProcessedLine(const PayoutRequest &request, bool isAr)
{
    if (!request.processedByName() || request.processedByName()->trimmed().isEmpty())
        return std::nullopt;
    const QString role = isAr ? auditortexts::roleLabel(request.processedByRole(), true) : request.processedByRole().toUpper();
    QString line = (isAr ? QStringLiteral("تمت المعالجة بواسطة ") : QStringLiteral("Processed by ")) +
                   own(*request.processedByName()) + QStringLiteral(" (") + own(role) + QLatin1Char(')');
    if (request.processedAt())
        line += QStringLiteral(" • ") + own(*request.processedAt());
    return line;
}

// Counts the data rows, leaving out the header. Line ends inside quotes belong to a field: a
// header line followed by one record whose quoted field spans two lines gives 1. A doubled quote
// inside a field flips the flag twice and so changes nothing.
qsizetype csvRowCount(QStringView report)
{
    qsizetype lineEnds = 0;
    bool quoted = false;
    bool openLine = false; // characters after the last line end
    const qsizetype size = report.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = report[i];
        if (c == u'"') {
            quoted = !quoted;
            openLine = true;
        } else if (!quoted && (c == u'\n' || c == u'\r')) {
            // Skips the second half of a CR LF pair, which would otherwise count as another line.
            if (c == u'\r' && i + 1 < size && report[i + 1] == u'\n')
                ++i;
            ++lineEnds;
            openLine = false;
        } else {
            openLine = true;
        }
    }
    // A last line without a line end still counts. An empty report has 0 lines and stops at 0
    // instead of reaching -1.
    const qsizetype lines = lineEnds + (openLine ? 1 : 0);
    return lines > 0 ? lines - 1 : 0;
}

QString exportNotice(qsizetype rows, bool isAr)
{
    const QString count = QString::number(rows);
    if (isAr)
        return QStringLiteral("تم نسخ تقرير المحاسبة والضرائب بصيغة CSV (") + count + QStringLiteral(" صفوف) إلى الحافظة.");
    return QStringLiteral("Accounting & Tax CSV report (") + count + QStringLiteral(" rows) copied to clipboard.");
}

// The filter runs before parsing, so "12abc", "1,5" and digits of other scripts are refused. It
// checks characters only; their order, as in "1-2", is left to the parser.
std::optional<double> typedReal(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        // Digits, one sign, a point and an exponent: no words ("nan", "inf") and no hexadecimal.
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return std::nullopt;
    }
    return jsonread::parseRealText(trimmed); // finite only
}

std::optional<qint64> typedWhole(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Skips one leading sign, so "+5" reads as 5 while "-" alone, like an empty text, gives none.
    const qsizetype start = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0;
    if (trimmed.size() == start)
        return std::nullopt;
    for (qsizetype i = start; i < trimmed.size(); ++i) {
        if (trimmed[i] < u'0' || trimmed[i] > u'9')
            return std::nullopt;
    }
    // The characters are known to be digits by now, so what can still fail is the range:
    // 9223372036854775808 is one above the largest qint64 and gives none.
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString changeLogActionLabel(const QString &action, bool isAr)
{
    for (const ChangeLogWord &row : changeLogWords) {
        if (action == QStringView(row.word))
            return QString::fromUtf16(isAr ? row.arabic : row.english);
    }
    // An action without a row is made readable from its key: "role_changed" becomes "ROLE
    // CHANGED", in Arabic as well.
    return QString(action).replace(u'_', u' ').toUpper();
}

// Works on parts of the key, so actions without a table row get a colour too. Order matters: a key
// with both "tax" and "deleted" is red, not amber.
QColor changeLogActionColor(const QString &action)
{
    if (action.contains(u"rejected") || action.contains(u"debited") || action.contains(u"deleted"))
        return red;
    if (action.contains(u"tax"))
        return amber;
    return green;
}

QString changeLogChipKey(int index)
{
    return QString::fromUtf16(changeLogChips.at(std::size_t(index)).word);
}

QString changeLogChipLabel(int index, bool isAr)
{
    const ChangeLogWord &chip = changeLogChips.at(std::size_t(index));
    return QString::fromUtf16(isAr ? chip.arabic : chip.english);
}

// Gives texts such as "SAVE • 15% (3/∞)", where the infinity sign stands for a coupon without a
// usage limit. The zero test avoids "-0", as in shareFootnote().
QString couponChipText(const AccountantCoupon &coupon)
{
    const double rounded = std::round(coupon.value());
    return own(coupon.code()) + QStringLiteral(" • ") + QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0) +
           QStringLiteral("% (") + own(coupon.usageCount()) + QLatin1Char('/') +
           own(coupon.usageLimit().value_or(QStringLiteral("∞"))) + QLatin1Char(')');
}

std::optional<CouponInput> couponInput(const QString &code, const QString &percent, const QString &maxUses)
{
    CouponInput input;
    input.code = code.trimmed();
    // An unreadable percent becomes 0, which the range check below refuses, so one test covers
    // both bad text and bad range. 1 and 100 are accepted; "12.5" is not whole and is refused.
    input.discountPercent = typedWhole(percent).value_or(0);
    // Stays optional: a blank field leaves it without a value and does not reject the coupon.
    input.maxUses = typedWhole(maxUses);
    if (input.code.isEmpty() || input.discountPercent < 1 || input.discountPercent > 100)
        return std::nullopt;
    return input;
}

QString walletTitle(const UserWallet &wallet, bool isAr)
{
    return own(wallet.name()) + QStringLiteral(" (") + auditortexts::roleLabel(wallet.role(), isAr) + QLatin1Char(')');
}

// Needs an amount above zero and a reason of at least 3 characters after trimming, so " ab " is
// refused. An unreadable amount becomes 0 and fails the same test as a typed 0 or a negative one.
std::optional<double> adjustmentAmount(const QString &amount, const QString &reason)
{
    const double value = typedReal(amount).value_or(0.0);
    if (!(value > 0) || reason.trimmed().size() < 3)
        return std::nullopt;
    return value;
}

} // namespace accountanttexts
