#pragma once
// The support desk's contact details as this deployment publishes them (the support page's footer).

#include <QString>

namespace supportdesk {

inline QString locationEn()
{
    return QStringLiteral("Orvana Academy Help Desk, Technology Park, Amman");
}
inline QString locationAr()
{
    return QStringLiteral("مكتب مساعدة أكاديمية أورفانا، مجمع التكنولوجيا، عمّان");
}
inline QString telephone()
{
    return QStringLiteral("+962 6 555 0140");
}
inline QString email()
{
    return QStringLiteral("support@orvana.academy");
}

} // namespace supportdesk
