#pragma once
// The certificates and inquiries section's own rules, apart from its widgets: the texts of a
// certificate row and an inquiry row and the inquiry status labels. Texts follow the current
// language.

#include <QString>

class ClientInquiry;
class IssuedCertificate;

namespace certsinquiries {

// Each card shows at most this many rows; its title counts the whole list.
inline constexpr int shownRows = 30;

// An inquiry status (compared in lower case): new, read, replied in the current language;
// resolved and closed in capitals in English and "مغلق" in Arabic; any other word in capitals in
// both languages.
QString inquiryStatusLabel(const QString &status);

// "<holder> — <course>", with "Student" / "Course" for an absent holder or course.
QString certificateHeadline(const IssuedCertificate &certificate);
// "Code: <code>  •  Score: <score>%  •  <date>".
QString certificateDetail(const IssuedCertificate &certificate);
// "ACTIVE" or "REVOKED".
QString validityText(bool active);
// "<name> (<email>)", with "Client" for an absent name.
QString inquiryHeadline(const ClientInquiry &inquiry);

QString certificatesTitle(int total);
QString inquiriesTitle(int total);

} // namespace certsinquiries
