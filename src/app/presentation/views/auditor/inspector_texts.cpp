/*
 * Turns the inspector's data into display text, colours and icon names, in English or Arabic. The
 * functions keep no state and create no widgets, so they can be called in any order. Verdicts are
 * mapped by label, colour and icon functions that share one comparison, while the attachment
 * card's colours use an exact one. Text taken from the course data passes through lang::isolated()
 * before it is joined to fixed words.
 */
#include "presentation/views/auditor/inspector_texts.h"

#include "core/localization/language.h"
#include "data/models/audit_attachment.h"
#include "data/models/audit_course_detail.h"
#include "data/models/audit_lesson.h"
#include "presentation/views/auditor/auditor_texts.h"

#include <array>

namespace inspectortexts {

namespace {

QString inspectorPick(bool isAr, const char16_t *english, const char16_t *arabic)
{
    return lang::pick(isAr, QString::fromUtf16(english), QString::fromUtf16(arabic));
}

struct StatusRow {
    const char16_t *word;
    const char16_t *arabic;
};

// The words must be in lower case, because processingStatusLabel() lowers its input before
// comparing. There is no English column: the word itself is the English label.
constexpr std::array<StatusRow, 4> statusRows{{
    {u"ready", u"جاهز"},
    {u"processing", u"قيد المعالجة"},
    {u"pending", u"قيد الانتظار"},
    {u"failed", u"فشل"},
}};

// Compares the whole word and trims nothing: "Clean" matches "clean", but "clean " with a trailing
// space does not.
bool isVerdict(const QString &verdict, QLatin1StringView word)
{
    return verdict.compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

// An unknown or empty verdict falls through to the warning, so a new word from the scan is not
// shown as clean. verdictColor() and verdictIcon() branch the same way; a new verdict has to be
// added to all three.
QString verdictLabel(const QString &verdict, bool isAr)
{
    if (isVerdict(verdict, QLatin1StringView("clean")))
        return inspectorPick(isAr, u"SAFE / CLEAN", u"آمن / سليم");
    if (isVerdict(verdict, QLatin1StringView("blocked")))
        return inspectorPick(isAr, u"FLAGGED / THREAT", u"خطر / محظور");
    return inspectorPick(isAr, u"WARNING — INSPECT", u"تحذير — افحص بعناية");
}

QColor verdictColor(const QString &verdict)
{
    if (isVerdict(verdict, QLatin1StringView("clean")))
        return auditortexts::green;
    if (isVerdict(verdict, QLatin1StringView("blocked")))
        return auditortexts::red;
    return auditortexts::amber;
}

QString verdictIcon(const QString &verdict)
{
    if (isVerdict(verdict, QLatin1StringView("clean")))
        return QStringLiteral("verified_user");
    if (isVerdict(verdict, QLatin1StringView("blocked")))
        return QStringLiteral("gpp_bad");
    return QStringLiteral("warning");
}

// Case matters here, unlike in verdictColor(): "Blocked" gets the faint white border. The alpha
// values are rounded: 0.5 × 255 = 127.5 gives 128, and 0.12 × 255 = 30.6 gives 31.
QColor attachmentBorder(const QString &verdict)
{
    QColor color = verdict == QLatin1String("blocked") ? auditortexts::red
        : verdict == QLatin1String("warning")          ? auditortexts::amber
                                                       : QColor(Qt::white);
    // 60 %, 50 % and 12 % of 255.
    color.setAlpha(verdict == QLatin1String("blocked") ? 153 : verdict == QLatin1String("warning") ? 128 : 31);
    return color;
}

QColor findingColor(const QString &verdict)
{
    return verdict == QLatin1String("blocked") ? auditortexts::red : auditortexts::amber;
}

// A SHA-256 in hex has 64 characters, so it is shown as 16 plus three dots. The result is for
// display; it cannot stand in for the full digest.
QString shownDigest(const QString &sha256)
{
    return sha256.size() <= digestShown ? sha256 : sha256.left(digestShown) + QStringLiteral("...");
}

QString digestLine(const QString &sha256, bool isAr)
{
    return QStringLiteral("SHA-256: ") + lang::isolated(shownDigest(sha256)) + inspectorPick(isAr, u" (Copy)", u" (نسخ)");
}

QString mimeLine(const QString &mime, bool isAr)
{
    return inspectorPick(isAr, u"MIME: ", u"نوع الملف: ") + lang::isolated(mime);
}

// The heading counts all entries, not just those listed. 15 entries give 14 lines: the heading, 12
// names and "  ... and 3 more files". 12 entries give 13 lines and no closing one.
QStringList archiveLines(const QStringList &entries, bool isAr)
{
    if (entries.isEmpty())
        return {};
    const QString count = QString::number(entries.size());
    QStringList lines{isAr ? QStringLiteral("محتويات أرشيف ZIP (") + count + QStringLiteral(" ملفات):")
                           : QStringLiteral("ZIP Archive Contents (") + count + QStringLiteral(" files):")};
    // The type is spelled out for std::min because size() is a qsizetype and the limit an int,
    // which it could not deduce together.
    for (qsizetype i = 0; i < std::min<qsizetype>(entries.size(), archiveEntriesShown); ++i)
        lines.append(QStringLiteral("  - ") + lang::isolated(entries[i]));
    if (entries.size() > archiveEntriesShown) {
        const QString more = QString::number(entries.size() - archiveEntriesShown);
        lines.append(isAr ? QStringLiteral("  ... و") + more + QStringLiteral(" ملفات أخرى")
                          : QStringLiteral("  ... and ") + more + QStringLiteral(" more files"));
    }
    return lines;
}

// "READY" gives "ready" in English and the table's label in Arabic. A word not in the table keeps
// its original capitals, as `status` is returned and not `word`.
QString processingStatusLabel(const QString &status, bool isAr)
{
    const QString word = status.toLower();
    for (const StatusRow &row : statusRows) {
        if (word == QStringView(row.word))
            return isAr ? QString::fromUtf16(row.arabic) : word;
    }
    return status;
}

// The fallback title replaces a missing title, not an empty one. English skips
// processingStatusLabel(), so "READY" stays in capitals there.
QString lessonLine(const AuditLesson &lesson, bool isAr)
{
    const QString title = lesson.title().value_or(inspectorPick(isAr, u"Lesson", u"درس"));
    const QString status = isAr ? processingStatusLabel(lesson.processingStatus(), true) : lesson.processingStatus();
    return lang::isolated(title) + QStringLiteral(" (") + lang::isolated(status) + QStringLiteral(")");
}

QString inspectorTitle(const AuditCourseDetail &detail, bool isAr)
{
    return inspectorPick(isAr, u"Course QA Inspector — ", u"فاحص جودة الدورة — ") + lang::isolated(detail.title());
}

QString instructorLine(const AuditCourseDetail &detail, bool isAr)
{
    return inspectorPick(isAr, u"Instructor: ", u"المدرب: ") + lang::isolated(detail.instructorName()) + QStringLiteral(" (") +
        lang::isolated(detail.instructorEmail()) + QStringLiteral(")");
}

// A course without a category is shown as "General". The price is inserted as the model gives it,
// with no rounding or formatting here.
QString metadataLine(const AuditCourseDetail &detail, bool isAr)
{
    const QString category = detail.categoryName().value_or(inspectorPick(isAr, u"General", u"عام"));
    return inspectorPick(isAr, u"Category: ", u"التصنيف: ") + lang::isolated(category) +
        inspectorPick(isAr, u"  •  Price: $", u"  •  السعر: $") + lang::isolated(detail.price()) +
        inspectorPick(isAr, u"  •  Attachments: ", u"  •  المرفقات: ") + QString::number(detail.attachments().size());
}

QString attachmentsHeading(std::size_t count, bool isAr)
{
    return inspectorPick(isAr, u"Attached Course Files & Security Scan (", u"ملفات الدورة المرفقة والفحص الأمني (") +
        QString::number(count) + QStringLiteral(")");
}

QString attachmentTitle(const AuditAttachment &attachment)
{
    return lang::isolated(attachment.shownTitle()) + QStringLiteral("  (") + lang::isolated(attachment.fileSize()) +
        QStringLiteral(")");
}

// The number is printed as given; counting from 1 is up to the caller.
QString sectionHeading(int number, const QString &title, bool isAr)
{
    return inspectorPick(isAr, u"Section ", u"القسم ") + QString::number(number) + QStringLiteral(": ") + lang::isolated(title);
}

} // namespace inspectortexts
