/*
 * Turns role keys, directory counts and staff entries into the wording and decisions the section's
 * widgets need. Each function works from its arguments alone and takes the language as a flag, so
 * both languages can be asked for whatever the current one is. The only things kept between calls
 * are two constant tables, the chip keys and the short labels. The tag for protected rows builds
 * on the short labels in Arabic.
 */
#include "presentation/views/admin/admin_user_rules.h"

#include "core/localization/language.h"

using namespace Qt::StringLiterals;

namespace adminusers {

const QStringList &chipKeys()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const QStringList keys{
        u"all"_s, u"auditor"_s, u"accountant"_s, u"instructor"_s, u"student"_s, u"admin"_s};
    return keys;
}

QString roleShortLabel(const QString &role, bool arabic)
{
    const QString key = role.toLower();
    struct Label {
        const char16_t *key;
        const char16_t *en;
        const char16_t *ar;
    };
    static const Label labels[] = {{u"auditor", u"AUDITOR", u"مدقق"}, {u"accountant", u"ACCOUNTANT", u"محاسب"},
        {u"instructor", u"INSTRUCTOR", u"مدرب"}, {u"admin", u"ADMIN", u"مسؤول"},
        {u"superadmin", u"SUPERADMIN", u"المدير الأعلى"}, {u"student", u"STUDENT", u"طالب"}};
    for (const Label &label : labels) {
        // Both sides are lower case here: "Auditor" becomes "auditor" and matches the first entry.
        // A new entry therefore needs a lower-case key, or it could not match.
        if (key == QStringView(label.key))
            return QString::fromUtf16(arabic ? label.ar : label.en);
    }
    return role.toUpper();
}

QString roleDisplayLabel(const QString &role, bool arabic)
{
    // The comparison is case-sensitive, unlike in roleShortLabel: "Auditor" would run through to
    // the last line.
    if (role == u"auditor")
        return lang::pick(arabic, u"Auditor (Course QA & Approval)"_s, u"مدقق (ضمان جودة الدورات واعتمادها)"_s);
    if (role == u"accountant")
        return lang::pick(arabic, u"Accountant (Finance, Taxes & Payouts)"_s, u"محاسب (المالية والضرائب والدفعات)"_s);
    if (role == u"instructor")
        return lang::pick(arabic, u"Instructor (Course Creator)"_s, u"مدرب (منشئ الدورات)"_s);
    if (role == u"admin")
        return lang::pick(arabic, u"Admin"_s, u"مسؤول"_s);
    return lang::pick(arabic, u"Student"_s, u"طالب"_s);
}

QString chipLabel(const QString &key, const UserDirectory &directory, bool arabic)
{
    QString title;
    if (key == u"all")
        title = lang::pick(arabic, u"All"_s, u"الكل"_s);
    else if (key == u"auditor")
        title = lang::pick(arabic, u"Auditors"_s, u"المدققون"_s);
    else if (key == u"accountant")
        title = lang::pick(arabic, u"Accountants"_s, u"المحاسبون"_s);
    else if (key == u"instructor")
        title = lang::pick(arabic, u"Instructors"_s, u"المدربون"_s);
    else if (key == u"student")
        title = lang::pick(arabic, u"Students"_s, u"الطلاب"_s);
    else if (key == u"admin")
        title = lang::pick(arabic, u"Admins"_s, u"المسؤولون"_s);
    else
        title = key;
    // Counts are text, so the row total is converted too. With 12 rows and no counts sent, "all"
    // gives "All (12)" and "auditor" gives "Auditors (0)".
    const QString fallback = key == u"all" ? QString::number(directory.rows()->size()) : u"0"_s;
    return u"%1 (%2)"_s.arg(title, directory.count(key).value_or(fallback));
}

QStringList selectorRoles(const QStringList &options, const QString &rowRole)
{
    // Works on a copy, leaving the caller's options unchanged. The row's role goes last, so the
    // offered order is kept and the selector can still show a role that is not on offer.
    QStringList roles = options;
    if (!roles.contains(rowRole))
        roles << rowRole;
    return roles;
}

QString managerOnlyTag(const QString &role, bool arabic)
{
    if (arabic)
        return roleShortLabel(role, true) + u" (للمدير الأعلى فقط)"_s;
    return role.toUpper() + u" (SUPERADMIN ONLY)"_s;
}

QString walletLine(const QString &email, double balance, bool arabic)
{
    // Two decimals with a point in both languages, as QString::number ignores the locale: 12.5
    // gives "12.50".
    return email + u"  •  "_s + lang::pick(arabic, u"Wallet"_s, u"المحفظة"_s) + u": $"_s +
           QString::number(balance, 'f', 2);
}

bool staffEntriesValid(const QString &name, const QString &email, const QString &password)
{
    // The password is not trimmed, so spaces count towards the 8. size() counts UTF-16 units, so a
    // character outside the basic plane counts as two.
    return !name.trimmed().isEmpty() && !email.trimmed().isEmpty() && password.size() >= 8;
}

QString defaultStaffRole(const QStringList &options)
{
    if (options.contains(u"auditor"_s))
        return u"auditor"_s;
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    return options.value(0);
}

} // namespace adminusers
