#pragma once
// The words of the course inspector: the scan verdict's badge (compared without regard to case)
// and the attachment card's colours (compared exactly), the digest as shown, an archive's listing,
// the lessons' processing status and the lines built from the course details.

#include <QColor>
#include <QString>
#include <QStringList>

class AuditAttachment;
class AuditCourseDetail;
class AuditLesson;

namespace inspectortexts {

inline constexpr QColor inspectorCyan{0x00, 0xD2, 0xFF};
inline constexpr int archiveEntriesShown = 12;
inline constexpr int digestShown = 16;

// "SAFE / CLEAN" for "clean", "FLAGGED / THREAT" for "blocked", else "WARNING — INSPECT".
QString verdictLabel(const QString &verdict, bool isAr);
QColor verdictColor(const QString &verdict);
QString verdictIcon(const QString &verdict);

// The attachment card's border: red at 60 % for exactly "blocked", amber at 50 % for exactly
// "warning", else white at 12 %. Findings are red only for exactly "blocked", else amber.
QColor attachmentBorder(const QString &verdict);
QColor findingColor(const QString &verdict);

// The digest whole up to 16 characters, else its first 16 and "...".
QString shownDigest(const QString &sha256);
// "SHA-256: <digest> (Copy)".
QString digestLine(const QString &sha256, bool isAr);
QString mimeLine(const QString &mime, bool isAr);

// The archive box: its heading, the first 12 names as "  - name", and "  ... and n more files"
// only above 12. Empty for no entries.
QStringList archiveLines(const QStringList &entries, bool isAr);

// A processing status word's label (compared in lower case); another word as received.
QString processingStatusLabel(const QString &status, bool isAr);
// "title (status)": the status as received in English, its label in Arabic.
QString lessonLine(const AuditLesson &lesson, bool isAr);

QString inspectorTitle(const AuditCourseDetail &detail, bool isAr);
// "Instructor: name (e-mail)".
QString instructorLine(const AuditCourseDetail &detail, bool isAr);
// "Category: …  •  Price: $…  •  Attachments: n".
QString metadataLine(const AuditCourseDetail &detail, bool isAr);
// "Attached Course Files & Security Scan (n)".
QString attachmentsHeading(std::size_t count, bool isAr);
// "title  (size)".
QString attachmentTitle(const AuditAttachment &attachment);
// "Section n: title" (n from 1).
QString sectionHeading(int number, const QString &title, bool isAr);

} // namespace inspectortexts
