#include "core/localization/language.h"

#include "core/localization/app_localizations.h"

namespace lang {

bool isArabic()
{
    // The current locale of the interface is the text table's current language.
    return AppLocalizations::currentIsAr();
}

} // namespace lang
