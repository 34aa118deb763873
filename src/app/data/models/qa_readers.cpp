/*
 * Formats second counts as clock texts and gives the lecture records their lenient number and
 * boolean readers, which forward to the shared JSON ones.
 */
#include "data/models/qa_readers.h"

#include "data/models/json_read.h"

#include <charconv>

using namespace jsonread;

QString formatQaTimestamp(qint64 seconds)
{
    // Written into one buffer: a course list formats thousands of these.
    const qint64 s = seconds < 0 ? 0 : seconds;
    const qint64 h = s / 3600;
    const int m = int((s % 3600) / 60);
    const int x = int(s % 60);
    // The largest qint64 count gives 16 hour digits; with the separators and four more digits, 32
    // characters are enough.
    char text[32];
    char *end = text;
    if (h != 0) {
        end = std::to_chars(end, text + sizeof text, h).ptr;
        *end++ = ':';
    }
    // Both parts are below 60, so two digits hold them. Each is followed by a colon, and the last
    // colon is cut off by the -1 in the return.
    for (const int part : {m, x}) {
        *end++ = char('0' + part / 10);
        *end++ = char('0' + part % 10);
        *end++ = ':';
    }
    return QString::fromLatin1(text, end - text - 1);
}

std::optional<qint64> parseQaNullableInt(const Json *value)
{
    return parseNullableInt(value);
}

qint64 parseQaInt(const Json *value)
{
    return parseNullableInt(value).value_or(0);
}

bool parseQaBool(const Json *value, bool fallback)
{
    return parseBool(value, fallback);
}
