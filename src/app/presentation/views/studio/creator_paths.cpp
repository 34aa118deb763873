/*
 * Splits paths purely as text, without asking the disk, so paths from another system work too.
 */
#include "presentation/views/studio/creator_paths.h"

namespace creatorpaths {

QString fileName(const QString &path)
{
    QString normalised = path;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normalised.section(QLatin1Char('/'), -1);
}

QString baseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString scanExtension(const QString &path)
{
    // A dot in a folder counts: "/v1.0/readme" gives ".0/readme".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot).toLower();
}

} // namespace creatorpaths
