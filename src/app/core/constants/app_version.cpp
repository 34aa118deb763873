/*
 * Derives the shown version and the About line from one tag literal, so changing "v1.0.0" to
 * "v1.1.0" updates both.
 */
#include "core/constants/app_version.h"

namespace appversion {

QString installedTag()
{
    return QStringLiteral("v1.0.0");
}

QString installed()
{
    QString version = installedTag().trimmed();
    // Removes a single leading lower-case "v"; a tag written without one passes through unchanged.
    if (version.startsWith(QLatin1Char('v')))
        version.remove(0, 1);
    return version.trimmed();
}

QString buildLine()
{
    return installed() + QStringLiteral(" (Build 2026.11-RELEASE)");
}

} // namespace appversion
