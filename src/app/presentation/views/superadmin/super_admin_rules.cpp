/*
 * Stateless helpers; the texts are picked at call time, so a message already shown does not follow
 * a later language change.
 */
#include "presentation/views/superadmin/super_admin_rules.h"

#include "core/localization/language.h"
#include "data/models/admin_account.h"
#include "data/models/json_read.h"

using namespace Qt::StringLiterals;

namespace superadminrules {

KpiGridLayout::Rule kpiGridRule()
{
    return {.steps = {{950, 4, 2.2}, {550, 2, 2.2}}, .narrowRatio = 3.2, .spacing = 14};
}

// The size counts UTF-16 units, so an emoji outside the basic plane counts as two.
bool isValidAppointment(const QString &name, const QString &email, const QString &password)
{
    return !name.trimmed().isEmpty() && !email.trimmed().isEmpty() && password.size() >= minimumPasswordLength;
}

QString shownName(const AdminAccount &account)
{
    return account.nameOr(lang::pick(u"Admin"_s, u"مدير"_s));
}

QString statusUpdatedMessage(const QString &name)
{
    return lang::pick(u"Status updated for "_s, u"تم تحديث حالة الحساب لـ "_s) + name + u"."_s;
}

// Whole sentences are chosen because the name ends the Arabic one but stands mid-sentence in
// English.
QString demotedMessage(const QString &name)
{
    return lang::isArabic() ? u"تم تخفيض صلاحيات المدير "_s + name + u"."_s : u"Admin "_s + name + u" demoted."_s;
}

} // namespace superadminrules
