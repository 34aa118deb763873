#include "data/models/qa_readers.h"

#include "data/models/json_read.h"

using namespace jsonread;

QString formatQaTimestamp(qint64 seconds)
{
    const qint64 s = seconds < 0 ? 0 : seconds;
    const qint64 h = s / 3600;
    const qint64 m = (s % 3600) / 60;
    const qint64 x = s % 60;
    const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    const QString xx = QStringLiteral("%1").arg(x, 2, 10, QLatin1Char('0'));
    if (h == 0)
        return mm + u':' + xx;
    return QString::number(h) + u':' + mm + u':' + xx;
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
