#pragma once
// ScanSummary: the counts of a course folder import, for its notice and summary card.

#include <QString>
#include <QtGlobal>

struct ScanSummary {
    qint64 moduleCount = 0;
    qint64 lessonCount = 0;
    qint64 resourceCount = 0;
    QString totalDuration; // MediaMetadataHelper::formatDuration of the measured lengths' sum
    QString folderName;    // the root path's last segment, as it is
};
