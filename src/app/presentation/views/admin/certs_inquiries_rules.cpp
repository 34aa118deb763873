/*
 * Composes the texts of certificate and inquiry rows and of the two card titles. The functions
 * keep no state and read the current language at each call, so a text already shown changes
 * language only when its caller asks for it again.
 */
#include "presentation/views/admin/certs_inquiries_rules.h"

#include "core/localization/language.h"
#include "data/models/client_inquiry.h"
#include "data/models/issued_certificate.h"

using namespace Qt::StringLiterals;

namespace certsinquiries {

QString inquiryStatusLabel(const QString &status)
{
    const QString word = status.toLower();
    if (word == u"new")
        return lang::pick(u"NEW"_s, u"جديد"_s);
    if (word == u"read")
        return lang::pick(u"READ"_s, u"مقروء"_s);
    if (word == u"replied")
        return lang::pick(u"REPLIED"_s, u"تم الرد"_s);
    if (word == u"resolved" || word == u"closed")
        return lang::pick(status.toUpper(), u"مغلق"_s);
    // An unknown word stays readable instead of being hidden, and an empty status gives an empty
    // label.
    return status.toUpper();
}

QString certificateHeadline(const IssuedCertificate &certificate)
{
    const QString holder = certificate.holderName().value_or(lang::pick(u"Student"_s, u"طالب"_s));
    const QString course = certificate.courseTitle().value_or(lang::pick(u"Course"_s, u"دورة"_s));
    return holder + u" — "_s + course;
}

QString certificateDetail(const IssuedCertificate &certificate)
{
    // Joined with + rather than arg(), so a percent sign inside the code or score cannot be taken
    // for a placeholder.
    return lang::pick(u"Code: "_s, u"الرمز: "_s) + certificate.code() +
           lang::pick(u"  •  Score: "_s, u"  •  النتيجة: "_s) + certificate.scoreText() + u"%  •  "_s +
           certificate.issueDate();
}

QString validityText(bool active)
{
    return active ? lang::pick(u"ACTIVE"_s, u"سارية"_s) : lang::pick(u"REVOKED"_s, u"ملغاة"_s);
}

QString inquiryHeadline(const ClientInquiry &inquiry)
{
    return inquiry.name().value_or(lang::pick(u"Client"_s, u"عميل"_s)) + u" ("_s + inquiry.email() + u")"_s;
}

QString certificatesTitle(int total)
{
    // The number goes in after the language is chosen, so each translation can place %1 where it
    // needs it.
    return lang::pick(u"Issued Certificates Registry (%1)"_s, u"سجل الشهادات الصادرة (%1)"_s).arg(total);
}

QString inquiriesTitle(int total)
{
    return lang::pick(u"Client & Corporate Inquiries Inbox (%1)"_s, u"صندوق استفسارات العملاء والشركات (%1)"_s)
        .arg(total);
}

} // namespace certsinquiries
