/*
 * Stores the text rows in a static array, so the returned span stays valid after the call and no
 * caller owns or copies them.
 */
#include "core/localization/app_localizations_table.h"

#include <array>

using namespace Qt::StringLiterals;

namespace localization_detail {

std::span<const TextRow> textRows()
{
    static const std::array rows{
        // Application frame, preferences and common buttons
        TextRow{u"app_title"_s, u"Orvana"_s, u"تطبيق Orvana"_s},
        TextRow{u"nav_home"_s, u"Academy Home"_s, u"الرئيسية للأكاديمية"_s},
    };
    return rows;
}

} // namespace localization_detail
