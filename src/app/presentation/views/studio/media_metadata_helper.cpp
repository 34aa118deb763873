/*
 * Measures how long a video runs and words a number of seconds as short text. Measuring tries the
 * cheaper header read first and turns to the platform probe when that gives nothing usable; the
 * coroutine runs the same blocking chain on a worker and awaits it. Failure travels as an empty
 * optional.
 */
#include "presentation/views/studio/media_metadata_helper.h"

#include "core/platform/media_length_probe.h"
#include "data/services/mp4_duration.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The path is taken by value and moved into the lambda, so the worker owns its text whatever
// happens to the caller's string.
QFuture<std::optional<qint64>> measureOnWorker(QString path)
{
    return QtConcurrent::run(
        [path = std::move(path)] { return MediaMetadataHelper::measureVideoDurationSeconds(path); });
}

} // namespace

std::optional<qint64> MediaMetadataHelper::parseMp4Duration(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path); // closed when it goes, on every path
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return mp4layout::movieDurationSeconds(file);
}

std::optional<qint64> MediaMetadataHelper::measureVideoDurationSeconds(const QString &path)
{
    // A header length of 0 falls through to the probe just as a missing one does.
    if (const std::optional<qint64> seconds = parseMp4Duration(path); seconds && *seconds >= 1)
        return seconds;
    if (const std::optional<qint64> seconds = MediaLengthProbe::lengthSeconds(path); seconds && *seconds >= 1)
        return seconds;
    return std::nullopt;
}

QCoro::Task<std::optional<qint64>> MediaMetadataHelper::detectVideoDurationSeconds(QString path)
{
    auto measuring = measureOnWorker(std::move(path));
    co_return co_await std::move(measuring);
}

QString MediaMetadataHelper::formatDuration(qint64 seconds)
{
    const auto n = [](qint64 value) { return QString::number(value); };
    if (seconds < 1)
        return QStringLiteral("0 secs");
    if (seconds < 60)
        return n(seconds) + QStringLiteral(" secs");
    if (seconds < 3600) {
        const QString minutes = n(seconds / 60) + QStringLiteral(" mins");
        return seconds % 60 == 0 ? minutes : minutes + QLatin1Char(' ') + n(seconds % 60) + QStringLiteral(" secs");
    }
    const QString hours = n(seconds / 3600) + QStringLiteral(" hr");
    // 3725 / 60 is 62 and 62 % 60 is 2, giving "1 hr 2 mins"; 3605 is no exact hour, so it gives
    // "1 hr 0 mins".
    return seconds % 3600 == 0 ? hours : hours + QLatin1Char(' ') + n((seconds / 60) % 60) + QStringLiteral(" mins");
}
