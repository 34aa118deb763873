/*
 * Turns the economy panel's typed texts and referral levels into the numbers, labels, colours and
 * warnings it shows. decimalNumber() and wholeNumber() give no value for malformed text, and the
 * caller decides what that means: revenueSplit() and newLevelPercent() fall back to a default,
 * while savedLevelPercent() and economyValuesValid() refuse. revenueSplit() gathers its results in
 * a RevenueSplit, which the tag and warning functions only format, so these agree as long as they
 * are given the same split.
 */
#include "presentation/views/admin/economy_rules.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/utils/money_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace economyrules {

namespace {

constexpr QColor economyLevelPalette[5] = {AppColors::argb(0xFF00D2FF), AppColors::argb(0xFFFFB703),
    AppColors::argb(0xFFA855F7), AppColors::argb(0xFF38BDF8), AppColors::argb(0xFFFF4D6D)};

// A value that differs from zero only by the rounding of its sums (100 - 70.1 - 29.9) is zero.
double economySettled(double value)
{
    // Without this, a split that adds up to exactly 100 could end with a tiny negative net, and
    // isOverAllocated() tests for net < 0.
    return std::abs(value) < 1e-9 ? 0.0 : value;
}

// "80.0% ($80.00)": one decimal, then the same value in dollars.
QString economyPercentAndDollars(double value)
{
    const double shown = economySettled(value);
    QString percent = QString::number(shown, 'f', 1);
    // A value such as -0.04 is too large for economySettled() to clear but can still round to
    // "-0.0", so the sign is dropped here. The dollar part is made from the unrounded value.
    if (percent == u"-0.0")
        percent = u"0.0"_s;
    const QString text = u"%1% (%2)"_s.arg(percent, moneyText(shown));
    return lang::isArabic() ? lang::isolatedLtr(text) : text; // the numbers keep their order in Arabic
}

} // namespace

std::optional<double> decimalNumber(const QString &typed)
{
    static const QRegularExpression shape(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"_s);
    const QString text = typed.trimmed();
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok); // QString::toDouble reads the C locale
    // A very long run of digits fits the pattern but can exceed the range of a double; it then
    // gives no value.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> wholeNumber(const QString &typed)
{
    static const QRegularExpression shape(u"^[+-]?\\d+$"_s);
    const QString text = typed.trimmed();
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern does not limit the length, so the range is checked here: 9223372036854775808 is
    // one too many for qint64 and gives no value.
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QColor levelColor(int position)
{
    // The remainder keeps the sign of the position, so 5 is added before the second one: -1 gives
    // -1, then 4. The index is thus within 0..4 for a negative position too.
    return economyLevelPalette[((position % 5) + 5) % 5];
}

qint64 shownLevelNumber(const ReferralLevel &level, int position)
{
    return level.level().value_or(qint64(position) + 1);
}

// Unlike shownLevelNumber(), this takes no account of the position: it is the key looked up in
// fieldTexts, not a number to display.
qint64 fieldLevelNumber(const ReferralLevel &level)
{
    return level.level().value_or(0);
}

qint64 highestLevel(const std::vector<ReferralLevel> &levels)
{
    // Starting at 0 covers an empty list, and a negative level number cannot pull the result below
    // it.
    qint64 highest = 0;
    for (const ReferralLevel &level : levels)
        highest = std::max(highest, fieldLevelNumber(level));
    return highest;
}

QString levelCaption(qint64 level)
{
    if (level == 1)
        return lang::pick(u"Direct Referrer"_s, u"المُحيل المباشر"_s);
    if (level == 2)
        return lang::pick(u"2nd-Degree Ancestor"_s, u"المُحيل من الدرجة الثانية"_s);
    return lang::pick(u"Depth-%1 Ancestor"_s, u"المُحيل من الدرجة %1"_s).arg(level);
}

QString levelFieldText(double percent)
{
    if (!std::isfinite(percent))
        return u"0"_s;
    // The bound keeps the conversion to qint64 within range, as converting a larger double would
    // be undefined. 5.0 becomes "5", while 2.5 goes on to the one-decimal form.
    if (percent == std::trunc(percent) && std::abs(percent) < 1e15)
        return QString::number(qint64(percent));
    QString text = QString::number(percent, 'f', 1);
    if (text == u"-0.0")
        text = u"0.0"_s;
    return text;
}

std::optional<double> newLevelPercent(const QString &typed)
{
    const double percent = decimalNumber(typed).value_or(0.0);
    if (percent < 0 || percent > 100)
        return std::nullopt;
    return percent;
}

// Stricter than newLevelPercent(): for "abc" that one gives 0, this one gives none, so a mistyped
// field is not taken for a percentage of 0.
std::optional<double> savedLevelPercent(const std::optional<QString> &typed)
{
    if (!typed)
        return std::nullopt;
    const std::optional<double> percent = decimalNumber(*typed);
    if (!percent || *percent < 0 || *percent > 100)
        return std::nullopt;
    return percent;
}

int segmentWeight(double percent)
{
    // Written as a negation so that NaN, which fails every comparison, ends here as well.
    if (!(percent > 0))
        return 1;
    // Capping at 1000 before the multiplication keeps lround() in range for huge percentages.
    // 33.33 gives 333, 0.04 rounds to 0 and is raised to 1, and 100 or more gives 1000.
    return int(std::clamp<long>(std::lround(std::min(percent, 1000.0) * 10), 1, 1000));
}

RevenueSplit revenueSplit(
    const QString &shareText, const std::vector<ReferralLevel> &levels, const std::map<qint64, QString> &fieldTexts)
{
    RevenueSplit split;
    // A share that cannot be read counts as 80; one outside the range is clamped, so "120" counts
    // as 100.
    split.instructor = std::clamp(decimalNumber(shareText).value_or(80.0), 0.0, 100.0);
    std::vector<SplitSegment> levelSegments;
    for (int position = 0; position < int(levels.size()); ++position) {
        const ReferralLevel &level = levels[std::size_t(position)];
        // Skipped levels still use up a position, so switching one off does not shift the colours
        // and fallback numbers of those after it.
        if (!level.isActive())
            continue;
        std::optional<double> typed;
        const auto field = fieldTexts.find(fieldLevelNumber(level));
        if (field != fieldTexts.end())
            typed = decimalNumber(field->second);
        // The pool: the field, else the stored percentage (either key), clamped.
        split.pool += std::clamp(typed.value_or(level.storedPercentage()), 0.0, 100.0);
        // The bar: the field, else "percentage" alone; the weight bounds it.
        const double shown = typed.value_or(level.percentage().value_or(0.0));
        // segmentWeight() returns at least 1, so without this test a level of 0 would still get a
        // sliver of the bar.
        if (shown > 0) {
            levelSegments.push_back({.kind = SplitSegment::Kind::level,
                .weight = segmentWeight(shown),
                .color = levelColor(position),
                .label = lang::pick(u"L"_s, u"م"_s) + QString::number(shownLevelNumber(level, position)),
                .labelColor = Qt::black});
        }
    }
    // A share of 70 with levels of 10 and 5 gives a pool of 15 and a net of 15. With a share of 95
    // the net is -10: the platform gets no segment and the warning gives a total of 110.0%.
    split.net = economySettled(100.0 - split.instructor - split.pool);
    if (split.instructor > 0) {
        split.segments.push_back({.kind = SplitSegment::Kind::instructor,
            .weight = segmentWeight(split.instructor),
            .color = AppColors::argb(0xFF047857),
            .label = QString::number(split.instructor, 'f', 0) + u'%',
            .labelColor = AppColors::white});
    }
    // The levels were collected while the pool was summed; they go in between the instructor and
    // the platform.
    split.segments.insert(split.segments.end(), levelSegments.begin(), levelSegments.end());
    if (split.net > 0) {
        split.segments.push_back({.kind = SplitSegment::Kind::platform,
            .weight = segmentWeight(split.net),
            .color = AppColors::argb(0xFF334155),
            .label = QString::number(split.net, 'f', 0) + u'%',
            .labelColor = AppColors::white});
    }
    return split;
}

QString instructorTag(const RevenueSplit &split)
{
    return lang::pick(u"Instructor: "_s, u"المدرب: "_s) + economyPercentAndDollars(split.instructor);
}

QString poolTag(const RevenueSplit &split)
{
    return lang::pick(u"MLM Referral Pool: "_s, u"حوض عمولات الإحالة: "_s) + economyPercentAndDollars(split.pool);
}

QString netTag(const RevenueSplit &split)
{
    return lang::pick(u"Platform Net: "_s, u"صافي المنصة: "_s) + economyPercentAndDollars(split.net);
}

QColor netTagColor(const RevenueSplit &split)
{
    return split.isOverAllocated() ? AppColors::argb(0xFFFF4D6D) : AppColors::argb(0xFFFFB703);
}

std::optional<QString> overAllocationWarning(const RevenueSplit &split)
{
    if (!split.isOverAllocated())
        return std::nullopt;
    const QString total = QString::number(split.instructor + split.pool, 'f', 1);
    return lang::pick(u"Warning: Total allocated share is %1% (exceeds 100%). Reduce instructor share or referral "
                      u"level percentages."_s,
        u"تحذير: إجمالي الحصص المخصصة هو %1% (يتجاوز 100%). يرجى خفض حصة المدرب أو نسب مستويات الإحالة."_s)
        .arg(total);
}

bool economyValuesValid(const QString &share, const QString &bonusAmount, const QString &payoutMultiple)
{
    const std::optional<double> s = decimalNumber(share);
    const std::optional<double> amount = decimalNumber(bonusAmount);
    const std::optional<double> multiple = decimalNumber(payoutMultiple);
    // Each value is tested for presence before it is read, so the order within each pair matters.
    // 0 and 100 are both valid shares, and the two amounts have no upper limit.
    return s && *s >= 0 && *s <= 100 && amount && *amount >= 0 && multiple && *multiple >= 0;
}

QString economyValuesRefusal()
{
    return lang::pick(u"Enter the instructor share as a number from 0 to 100, and the amounts as numbers of 0 or more."_s,
        u"أدخل حصة المدرب رقماً من 0 إلى 100، والمبالغ أرقاماً تساوي 0 أو أكثر."_s);
}

} // namespace economyrules
