#pragma once
// MediaMetadataHelper: a video's length, and lengths as the creator writes them.
//
//   parseMp4Duration(path)              the MP4 movie header's length in whole seconds, or none
//   measureVideoDurationSeconds(path)   the MP4 reader, else the platform's probe; at least 1, or none
//   detectVideoDurationSeconds(path)    the same, awaited, measured on a worker thread
//   formatDuration(3725) == "1 hr 2 mins"
//
// parseMp4Duration and measureVideoDurationSeconds block (file reads, and a child process for a
// file the MP4 reader cannot measure): the folder scan calls them on its worker. This is not the
// player's formatDuration (core/utils/format_duration.h), which writes clock times.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace QCoro {
template <typename T>
class Task;
}

class MediaMetadataHelper {
public:
    MediaMetadataHelper() = delete;

    static std::optional<qint64> parseMp4Duration(const QString &path);
    static std::optional<qint64> measureVideoDurationSeconds(const QString &path);
    static QCoro::Task<std::optional<qint64>> detectVideoDurationSeconds(QString path);

    // "0 secs" below 1, "59 secs", "1 mins", "1 mins 1 secs", "1 hr", "1 hr 2 mins" (seconds are
    // dropped from an hour on).
    static QString formatDuration(qint64 seconds);
};
