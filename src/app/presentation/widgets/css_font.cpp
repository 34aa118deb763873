/*
 * Turns a QFont into style-sheet text, quoting each family so that names with spaces stay whole,
 * and leaving font-family out when none is listed.
 */
#include "presentation/widgets/css_font.h"

#include <QStringList>

QString cssFont(const QFont &font)
{
    QStringList quoted;
    for (const QString &family : font.families())
        quoted << QLatin1Char('"') + family + QLatin1Char('"');
    QString css;
    if (!quoted.isEmpty())
        css = QStringLiteral("font-family: %1; ").arg(quoted.join(QStringLiteral(", ")));
    css += QStringLiteral("font-size: %1pt; font-weight: %2;").arg(font.pointSizeF()).arg(font.weight());
    return css;
}
