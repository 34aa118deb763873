#pragma once
// CourseDurationUtils: a lesson's free duration text as the server wants it, in seconds and whole
// minutes.
//
//   parseDurationToSeconds("1:02:03")   == 3723   clock form, hours:minutes:seconds or minutes:seconds
//   parseDurationToSeconds("1 hr 2 mins") == 3720  units (hr, min, sec and their spellings)
//   parseDurationToSeconds("90")        == 5400   a bare number is minutes
//   parseDurationToSeconds("")          == 900    anything else: 15 minutes
//   secondsToMinutes(61)                == 2      rounded up, held to 1..100000
//
// A number whose digits do not fit a 64-bit integer, or a total that would overflow, makes its form
// not apply; the next form is tried, and the fallback follows.

#include <QString>
#include <QtGlobal>

#include <optional>

class CourseDurationUtils {
public:
    CourseDurationUtils() = delete;

    static constexpr qint64 fallbackSeconds = 900;
    static constexpr qint64 maximumMinutes = 100000;

    static qint64 parseDurationToSeconds(const QString &text);
    static qint64 secondsToMinutes(qint64 seconds);

    // An integer as the duration forms read one: decimal digits with an optional sign, or
    // hexadecimal digits after "0x" (lower case; the sign goes before the prefix). None when the
    // text is anything else or the value does not fit a 64-bit integer.
    static std::optional<qint64> parseInteger(QStringView text);
};
