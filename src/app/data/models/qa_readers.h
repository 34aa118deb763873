#pragma once
// The small readers that the lecture records share (questions, chat messages, notes, lesson
// durations).

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

// Seconds as a clock text: 75 gives "01:15", 3725 gives "1:02:05"; a negative count is 0.
QString formatQaTimestamp(qint64 seconds);
// Lenient readers (the general rules of jsonread).
std::optional<qint64> parseQaNullableInt(const Json *value);
qint64 parseQaInt(const Json *value);
bool parseQaBool(const Json *value, bool fallback = false);
