#pragma once
// The words of the auditor's workspace: role labels (shared with the accountant's page), the
// review statuses with their labels and colours, and the lines an audit card shows.

#include <QColor>
#include <QString>

#include <optional>

class AuditCertificate;
class AuditCourse;

namespace auditortexts {

// The colours the workspace speaks in.
inline constexpr QColor amber{0xFF, 0xC1, 0x07};
inline constexpr QColor green{0x10, 0xB9, 0x81};
inline constexpr QColor red{0xFF, 0x4D, 0x6D};
inline constexpr QColor grey{0x94, 0xA3, 0xB8};

// A role word's label: the word lower-cased and looked up among the seven staff and user roles;
// any other word upper-cased ("" stays "").
QString roleLabel(const QString &role, bool isAr);

// A status word's label and colour; the words are compared exactly ("Published" is no status word):
// another word reads upper-cased, in grey.
QString statusLabel(const QString &status, bool isAr);
QColor statusColor(const QString &status);

// The card's title: "Untitled Course" only for a record without a title.
QString title(const AuditCourse &course, bool isAr);
// "Instructor: name (e-mail)  •  Category: …  •  n lessons  •  n files  •  $price".
QString instructorLine(const AuditCourse &course, bool isAr);
// "Approved by name (ROLE) • date", only when a reviewer is named (after trimming).
std::optional<QString> reviewLine(const AuditCourse &course, bool isAr);
// "Feedback Note: notes", only when there are notes (after trimming).
std::optional<QString> feedbackNote(const AuditCourse &course, bool isAr);

// Decline feedback goes on only with at least 5 UTF-16 units after trimming.
bool feedbackAccepted(const QString &feedback);

// The decision log's actions: the label (three words with their Arabic twins; any other word
// with its underscores as spaces, upper-cased) and the colour (green only for exactly
// "course_approved", red only for exactly "course_declined", else amber).
QString actionLabel(const QString &action, bool isAr);
QColor actionColor(const QString &action);
inline constexpr int logChipCount = 4;
QString logChipKey(int index);
QString logChipLabel(int index, bool isAr);

// A certificate row: "<student> — <course>" and "Code: …  •  Score: …%  •  Issued: …"; the pill
// "VERIFIED" only for a certificate that is public.
QString certificateTitle(const AuditCertificate &certificate, bool isAr);
QString certificateDetails(const AuditCertificate &certificate, bool isAr);
QString certificatePill(const AuditCertificate &certificate, bool isAr);

} // namespace auditortexts
