#pragma once

#include <QString>

// A text for a button label: "&" stays a literal ampersand instead of marking a shortcut key.
inline QString buttonText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
