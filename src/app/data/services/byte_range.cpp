/*
 * Reads numbers and byte ranges out of raw header text, working on views into the caller's bytes.
 * Digit runs end up in digitsValue(), which either rejects a value over 64 bits or pins it at the
 * largest one: the readers of single header values use the first way, parse() the second. The
 * single-value readers report bad input as an empty optional, while parse() returns the default
 * Request when it finds no range.
 */
#include "data/services/byte_range.h"

#include <algorithm>
#include <limits>

namespace byterange {

namespace {

constexpr qint64 largest = std::numeric_limits<qint64>::max();

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The ASCII characters that \s stands for in the pattern parse() follows.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Digits as a number; saturated at the largest 64-bit value, or none on overflow.
std::optional<qint64> digitsValue(QByteArrayView digits, bool saturate)
{
    // parse() relies on this: an empty first number becomes 0 there through value_or(0).
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        const int digit = c - '0';
        // Tested before multiplying, so the sum below cannot overflow. The largest value ends in
        // 807: after 922337203685477580 a digit 7 still passes, while a digit 8 lowers the bound
        // to 922337203685477579 and is refused.
        if (value > (largest - digit) / 10) {
            if (!saturate)
                return std::nullopt;
            // parse() passes digit runs only, so the characters after this one need no check.
            return largest;
        }
        value = value * 10 + digit;
    }
    return value;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// Whether `word` (lower case) stands in `text` at `at`, whatever the letter case.
bool hasWordAt(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    if (text.size() - at < word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// Returns the index just after the run, or `from` itself when no digit stands there; `from` may be
// the end of the text.
qsizetype digitRun(QByteArrayView text, qsizetype from)
{
    qsizetype to = from;
    while (to < text.size() && isDigit(text[to]))
        ++to;
    return to;
}

} // namespace

std::optional<qint64> headerNumber(QByteArrayView text)
{
    return digitsValue(trimmed(text), false);
}

std::optional<qint64> contentRangeTotal(QByteArrayView value)
{
    const qsizetype slash = value.lastIndexOf('/');
    if (slash < 0)
        return std::nullopt;
    return headerNumber(value.sliced(slash + 1));
}

std::optional<qint64> contentRangeFirst(QByteArrayView value)
{
    value = trimmed(value);
    if (!hasWordAt(value, 0, "bytes"))
        return std::nullopt;
    qsizetype at = 5;
    while (at < value.size() && isBlank(value[at]))
        ++at;
    const qsizetype digitsEnd = digitRun(value, at);
    if (digitsEnd >= value.size() || value[digitsEnd] != '-')
        return std::nullopt;
    return digitsValue(value.sliced(at, digitsEnd - at), false);
}

Request parse(QByteArrayView header, qint64 length)
{
    // The first match of bytes=\s*(\d*)-(\d*), letter case ignored.
    for (qsizetype at = 0; at < header.size(); ++at) {
        if (!hasWordAt(header, at, "bytes="))
            continue;
        qsizetype pos = at + 6;
        while (pos < header.size() && isBlank(header[pos]))
            ++pos;
        const qsizetype firstEnd = digitRun(header, pos);
        // A failed match only moves the search on: in "bytes=x bytes=5-9" the second one is used.
        if (firstEnd >= header.size() || header[firstEnd] != '-')
            continue;
        const QByteArrayView firstText = header.sliced(pos, firstEnd - pos);
        const qsizetype lastEnd = digitRun(header, firstEnd + 1);
        const QByteArrayView lastText = header.sliced(firstEnd + 1, lastEnd - firstEnd - 1);

        Request request;
        request.kind = Request::Kind::Partial;
        if (!firstText.isEmpty() || lastText.isEmpty()) {
            request.start = digitsValue(firstText, true).value_or(0);
            // The text is a non-empty digit run and saturation is on, so the optional always holds
            // a value.
            request.end = lastText.isEmpty() ? length - 1 : *digitsValue(lastText, true);
            if (request.end >= length)
                request.end = length - 1;
        } else {
            const qint64 suffix = *digitsValue(lastText, true);
            // With length 1000, a suffix of 300 starts at 700. A suffix of 5000 gives -4000,
            // raised to 0, and a suffix of 0 gives 1000, lowered to 999.
            request.start = std::max<qint64>(0, std::min<qint64>(length - suffix, length - 1));
            request.end = length - 1;
        }
        // With length 0 the start, at least 0, already reaches the length, so no range of an empty
        // file can be met. "bytes=9-5" fails on the second test.
        if (request.start >= length || request.end < request.start || request.start < 0)
            request.kind = Request::Kind::Unsatisfiable;
        return request;
    }
    return Request{};
}

} // namespace byterange
