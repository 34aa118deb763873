/*
 * Reads a course duration written as free text and gives seconds, and rounds seconds up to
 * minutes. parseDurationToSeconds() tries three forms in a fixed order: a clock such as "1:30",
 * numbers with units, then a bare number of minutes. A form that does not fit hands over to the
 * next, and fallbackSeconds is the answer when none gives a usable value. The arithmetic is
 * checked for overflow along the way.
 */
#include "core/utils/course_import_utils.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr qint64 secondsPerHour = 3600;
constexpr qint64 secondsPerMinute = 60;

// a * factor + b, or none when it overflows.
std::optional<qint64> multiplyAdd(qint64 a, qint64 factor, qint64 b)
{
    qint64 product = 0;
    qint64 sum = 0;
    // The sum is only tried when the product fits, so it never works on a wrapped value.
    if (qMulOverflow(a, factor, &product) || qAddOverflow(product, b, &sum))
        return std::nullopt;
    return sum;
}

// The clock form: "h:m:s" or "m:s", every part an integer.
std::optional<qint64> clockSeconds(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    std::vector<qint64> values;
    for (const QString &part : parts) {
        // Blanks around a part are allowed, and one bad part rejects the whole clock form.
        const std::optional<qint64> value = CourseDurationUtils::parseInteger(QStringView(part).trimmed());
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    if (values.size() == 3) {
        // "1:02:03" becomes 1 * 60 + 2 = 62 minutes, then 62 * 60 + 3 = 3723 seconds. Parts are
        // not held below 60, so "0:90" is 90 seconds.
        const std::optional<qint64> minutes = multiplyAdd(values[0], 60, values[1]);
        return minutes ? multiplyAdd(*minutes, secondsPerMinute, values[2]) : std::nullopt;
    }
    return multiplyAdd(values[0], secondsPerMinute, values[1]);
}

// The index runs hours, minutes, seconds and must match the order of the factors in unitSeconds().
// The closing word boundary stops a bare "m" from matching in "5 months".
const QRegularExpression &unitPattern(int unit)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"((\d+)\s*(?:hr|hrs|hour|hours|h)\b)")),
        QRegularExpression(QStringLiteral(R"((\d+)\s*(?:min|mins|minute|minutes|m)\b)")),
        QRegularExpression(QStringLiteral(R"((\d+)\s*(?:sec|secs|second|seconds|s)\b)")),
    };
    return patterns[unit];
}

enum class UnitForm { none, applies, overflow };

// The units form: the first match of each unit. `total` gets the sum when at least one matched.
UnitForm unitSeconds(const QString &text, qint64 *total)
{
    static constexpr qint64 factors[] = {secondsPerHour, secondsPerMinute, 1};
    bool matched = false;
    qint64 sum = 0;
    for (int unit = 0; unit < 3; ++unit) {
        const QRegularExpressionMatch match = unitPattern(unit).match(text);
        if (!match.hasMatch())
            continue;
        matched = true;
        const std::optional<qint64> count = CourseDurationUtils::parseInteger(match.capturedView(1));
        // The running sum is passed in as the addend: "1h 30m" gives 3600, then 30 * 60 + 3600 =
        // 5400.
        const std::optional<qint64> next = count ? multiplyAdd(*count, factors[unit], sum) : std::nullopt;
        if (!next)
            return UnitForm::overflow;
        sum = *next;
    }
    if (!matched)
        return UnitForm::none;
    *total = sum;
    return UnitForm::applies;
}

// Knows lower-case letters only. parseDurationToSeconds() lowers its text beforehand; a direct
// parseInteger() call with "0xFF" gives none.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

// Accepts an optional sign, then decimal digits or "0x" with hex digits, so "-0x10" is -16. A lone
// sign or prefix, or any other character, gives none.
std::optional<qint64> CourseDurationUtils::parseInteger(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    int base = 10;
    if (text.startsWith(u"0x")) {
        base = 16;
        text = text.sliced(2);
    }
    if (text.isEmpty())
        return std::nullopt;
    // The magnitude, up to 2^63 (the magnitude of the smallest value).
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
    quint64 magnitude = 0;
    for (const QChar c : text) {
        const int digit = base == 16 ? hexDigit(c) : (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1);
        if (digit < 0)
            return std::nullopt;
        // Tested before multiplying, so the magnitude never passes the limit: after
        // 922337203685477580 a further digit 8 just reaches 2^63, and a 9 is refused.
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    // 2^63 has no positive qint64 to negate, so the smallest value is returned directly; without a
    // minus sign the same magnitude is out of range.
    if (negative)
        return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    if (magnitude == limit)
        return std::nullopt;
    return qint64(magnitude);
}

qint64 CourseDurationUtils::parseDurationToSeconds(const QString &text)
{
    const QString value = text.toLower().trimmed();
    if (value.isEmpty())
        return fallbackSeconds;
    // A colon does not settle the form: "Length: 5 min" fails as a clock and is then read by its
    // unit as 300 seconds.
    if (value.contains(QLatin1Char(':'))) {
        if (const std::optional<qint64> seconds = clockSeconds(value))
            return *seconds; // taken as it is, also 0
    }
    qint64 total = 0;
    switch (unitSeconds(value, &total)) {
    case UnitForm::applies:
        // A matched unit ends the search even when the sum is zero, so "0 min" gives the fallback.
        return total >= 1 ? total : fallbackSeconds;
    case UnitForm::overflow:
    case UnitForm::none:
        break;
    }
    // A bare number means minutes: "45" gives 2700 seconds. Zero, negative and overflowing values
    // end at the fallback.
    if (const std::optional<qint64> minutes = parseInteger(value); minutes && *minutes > 0) {
        qint64 seconds = 0;
        if (!qMulOverflow(*minutes, secondsPerMinute, &seconds))
            return seconds;
    }
    return fallbackSeconds;
}

qint64 CourseDurationUtils::secondsToMinutes(qint64 seconds)
{
    if (seconds <= 0)
        return 1;
    // Rounds up, so 61 seconds make 2 minutes and 120 also make 2. Adding the remainder's minute
    // after the division avoids the overflow that adding 59 first could cause near the largest
    // value.
    const qint64 minutes = seconds / secondsPerMinute + (seconds % secondsPerMinute != 0 ? 1 : 0);
    return std::clamp<qint64>(minutes, 1, maximumMinutes);
}
