/*
 * Cuts the duration to whole seconds and splits those into clock fields.
 */
#include "core/utils/format_duration.h"

using namespace Qt::StringLiterals;

QString formatDuration(std::chrono::milliseconds duration)
{
    const qint64 total = duration.count() > 0 ? duration.count() / 1000 : 0;
    const qint64 hours = total / 3600;
    // 3723 s gives 1 hour, 62 % 60 = 2 minutes and 3 seconds: "1:02:03".
    const qint64 minutes = (total / 60) % 60;
    const qint64 seconds = total % 60;
    const auto twoDigits = [](qint64 value) { return u"%1"_s.arg(value, 2, 10, QLatin1Char('0')); };
    if (hours > 0)
        return u"%1:%2:%3"_s.arg(hours).arg(twoDigits(minutes), twoDigits(seconds));
    return u"%1:%2"_s.arg(twoDigits(minutes), twoDigits(seconds));
}
