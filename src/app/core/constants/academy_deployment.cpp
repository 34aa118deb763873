/*
 * Picks between two fixed literals by a language flag, without state or a translation lookup, so
 * both languages of a text stand side by side and are edited together.
 */
#include "core/constants/academy_deployment.h"

using namespace Qt::StringLiterals;

namespace academydeployment {

QString accreditationCaption(bool arabic)
{
    return arabic ? u"جهة تدريب مهني مسجّلة • رقم التسجيل CRV-2019-0417"_s
                  : u"Registered professional training provider • Registration CRV-2019-0417"_s;
}

QString accreditationStatement(bool arabic)
{
    // Adjacent literals are joined as they are; the space ending each first piece separates the
    // words.
    return arabic ? u"تعمل أكاديمية كورفيل وفق معايير الجودة التعليمية وحماية البيانات المعتمدة في مجموعة RO Roded، "
                    u"وتخضع مناهجها وامتحاناتها وشهاداتها لمراجعة دورية مستقلة."_s
                  : u"Corvelle operates under the educational quality and data-protection standards of the RO Roded "
                    u"group; its curricula, exams and certificates are reviewed independently every year."_s;
}

} // namespace academydeployment
