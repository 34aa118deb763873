/*
 * Turns the auditor workspace's records and server words into display text and colours, in English
 * or Arabic. The functions keep no state: a word is looked up in a table or a chain of
 * comparisons, and an unknown one falls back to itself, upper-cased, or to a default colour. The
 * longer lines are joined from a record's fields, with values isolated so that their direction
 * doesn't disturb the line. reviewLine() and feedbackNote() return nullopt when there is nothing
 * to show, so the caller can leave out the whole box.
 */
#include "presentation/views/auditor/auditor_texts.h"

#include "core/localization/language.h"
#include "data/models/audit_certificate.h"
#include "data/models/audit_course.h"

#include <array>

namespace auditortexts {

namespace {

// Shared by the three tables below: `word` is the key compared or sent, the other two are its
// labels. Pointers to literals let the tables be constexpr.
struct RoleRow {
    const char16_t *word;
    const char16_t *english;
    const char16_t *arabic;
};

// Keys must be lower-case, because roleLabel() lower-cases its input before comparing.
constexpr std::array<RoleRow, 7> roleRows{{
    {u"superadmin", u"SUPERADMIN", u"المدير العام"},
    {u"admin", u"ADMIN", u"مدير النظام"},
    {u"auditor", u"AUDITOR", u"مدقق الجودة"},
    {u"accountant", u"ACCOUNTANT", u"محاسب"},
    {u"instructor", u"INSTRUCTOR", u"مدرب"},
    {u"student", u"STUDENT", u"طالب"},
    {u"staff", u"STAFF", u"موظف"},
}};

const QString bullet = QStringLiteral("  •  ");

// Compared exactly, without changing case, so a new action needs its row spelled just as the
// server sends it.
constexpr std::array<RoleRow, 3> actionRows{{
    {u"course_approved", u"COURSE APPROVED", u"اعتماد الدورة"},
    {u"course_declined", u"COURSE DECLINED", u"رفض الدورة"},
    {u"course_resubmitted", u"COURSE RESUBMITTED", u"إعادة تقديم الدورة"},
}};

// The position is the chip's index in logChipKey() and logChipLabel(). Keep logChipCount equal to
// the rows: with a larger count the spare rows would hold null pointers.
constexpr std::array<RoleRow, logChipCount> logChips{{
    {u"all", u"All Activity", u"جميع الأنشطة"},
    {u"course_approved", u"Approved", u"المعتمدة"},
    {u"course_declined", u"Declined", u"المرفوضة"},
    {u"course_resubmitted", u"Resubmitted", u"المُعاد تقديمها"},
}};

} // namespace

// "Admin" becomes "admin" and finds its row; "guest" has none and reads "GUEST" in both languages.
// Spaces are not trimmed here, so reviewLine() trims the role first.
QString roleLabel(const QString &role, bool isAr)
{
    const QString word = role.toLower();
    for (const RoleRow &row : roleRows) {
        if (word == QStringView(row.word))
            return QString::fromUtf16(isAr ? row.arabic : row.english);
    }
    return role.toUpper();
}

QString statusLabel(const QString &status, bool isAr)
{
    if (status == u"pending_review")
        return lang::pick(isAr, QStringLiteral("PENDING REVIEW"), QStringLiteral("قيد المراجعة"));
    if (status == u"published")
        return lang::pick(isAr, QStringLiteral("PUBLISHED"), QStringLiteral("منشورة"));
    // The stored word and the shown one differ: "rejected" reads as declined throughout the
    // workspace.
    if (status == u"rejected")
        return lang::pick(isAr, QStringLiteral("DECLINED"), QStringLiteral("مرفوضة"));
    if (status == u"draft")
        return lang::pick(isAr, QStringLiteral("DRAFT"), QStringLiteral("مسودة"));
    return status.toUpper();
}

QColor statusColor(const QString &status)
{
    if (status == u"pending_review")
        return amber;
    if (status == u"published")
        return green;
    if (status == u"rejected")
        return red;
    // Drafts end here as well, sharing the grey with unknown words.
    return grey;
}

// A title that is present but empty is returned as it is; the fallback is for a missing one.
QString title(const AuditCourse &course, bool isAr)
{
    if (course.title())
        return *course.title();
    return lang::pick(isAr, QStringLiteral("Untitled Course"), QStringLiteral("دورة بدون عنوان"));
}

QString instructorLine(const AuditCourse &course, bool isAr)
{
    // Server values keep their own direction inside the line.
    const auto own = [](const QString &text) { return lang::isolated(text); };
    // value_or() replaces just a missing name; an empty one stays empty in the line. The category
    // below works the same way.
    const QString name =
        course.instructorName().value_or(lang::pick(isAr, QStringLiteral("Instructor"), QStringLiteral("مدرب")));
    const QString category =
        course.categoryName().value_or(lang::pick(isAr, QStringLiteral("General"), QStringLiteral("عام")));
    // Each language has its whole line, since the nouns around the counts differ; the order of the
    // fields is the same in both, so a new field belongs in both branches.
    if (isAr) {
        return QStringLiteral("المدرب: ") + own(name) + QStringLiteral(" (") + own(course.instructorEmail()) +
               QStringLiteral(")") + bullet + QStringLiteral("التصنيف: ") + own(category) + bullet +
               own(course.lessonsCount()) + QStringLiteral(" دروس") + bullet + own(course.resourcesCount()) +
               QStringLiteral(" ملفات") + bullet + lang::isolatedLtr(QStringLiteral("$") + course.price());
    }
    return QStringLiteral("Instructor: ") + own(name) + QStringLiteral(" (") + own(course.instructorEmail()) +
           QStringLiteral(")") + bullet + QStringLiteral("Category: ") + own(category) + bullet +
           own(course.lessonsCount()) + QStringLiteral(" lessons") + bullet + own(course.resourcesCount()) +
           QStringLiteral(" files") + bullet + lang::isolatedLtr(QStringLiteral("$") + course.price());
}

// For a published course with the role "admin" and no date this gives "Approved by <name>
// (ADMIN)"; an empty role or date drops out together with its brackets or bullet.
std::optional<QString> reviewLine(const AuditCourse &course, bool isAr)
{
    const QString reviewer = course.reviewedByName().trimmed();
    if (reviewer.isEmpty())
        return std::nullopt;
    const QString &status = course.status();
    QString line;
    if (isAr) {
        // Any status other than the two decisions, such as a course waiting again after an earlier
        // review, gets the neutral "reviewed" wording.
        line = status == u"published"  ? QStringLiteral("تم الاعتماد بواسطة")
               : status == u"rejected" ? QStringLiteral("تم الرفض بواسطة")
                                       : QStringLiteral("تمت المراجعة بواسطة");
        line += QStringLiteral(" ") + lang::isolated(course.reviewedByName());
    } else {
        line = status == u"published" ? QStringLiteral("Approved") : status == u"rejected" ? QStringLiteral("Declined")
                                                                                          : QStringLiteral("Reviewed");
        line += QStringLiteral(" by ") + lang::isolated(course.reviewedByName());
    }
    const QString role = course.reviewedByRole().trimmed();
    // Arabic needs the role table for a translation; English just upper-cases the word. A role
    // outside the table is upper-cased in Arabic too, by roleLabel().
    if (!role.isEmpty())
        line += QStringLiteral(" (") + lang::isolated(isAr ? roleLabel(role, true) : role.toUpper()) + QStringLiteral(")");
    const QString date = course.reviewedAtFormatted().trimmed();
    if (!date.isEmpty())
        line += QStringLiteral(" • ") + lang::isolated(date);
    return line;
}

std::optional<QString> feedbackNote(const AuditCourse &course, bool isAr)
{
    // The trimmed notes are also what is shown, so blank lines around them don't stretch the box.
    const QString notes = course.reviewNotes().trimmed();
    if (notes.isEmpty())
        return std::nullopt;
    return lang::pick(isAr, QStringLiteral("Feedback Note: "), QStringLiteral("ملاحظة المراجعة: ")) + notes;
}

// " abcd " counts 4 and is refused, "abcde" passes. A character outside the basic plane, such as
// most emoji, counts as two units.
bool feedbackAccepted(const QString &feedback)
{
    return feedback.trimmed().size() >= 5; // UTF-16 units
}

QString actionLabel(const QString &action, bool isAr)
{
    for (const RoleRow &row : actionRows) {
        if (action == QStringView(row.word))
            return QString::fromUtf16(isAr ? row.arabic : row.english);
    }
    // replace() changes the string in place, hence the copy. "course_archived" would read "COURSE
    // ARCHIVED".
    return QString(action).replace(u'_', u' ').toUpper();
}

QColor actionColor(const QString &action)
{
    if (action == u"course_approved")
        return green;
    if (action == u"course_declined")
        return red;
    // Resubmissions and unknown actions share this colour.
    return amber;
}

QString logChipKey(int index)
{
    // at() throws for an index outside the table; a negative index turns into a huge size_t and
    // throws as well.
    return QString::fromUtf16(logChips.at(std::size_t(index)).word);
}

QString logChipLabel(int index, bool isAr)
{
    const RoleRow &chip = logChips.at(std::size_t(index));
    return QString::fromUtf16(isAr ? chip.arabic : chip.english);
}

// Each missing side gets its own fallback, so a record with neither reads "Student — Course".
QString certificateTitle(const AuditCertificate &certificate, bool isAr)
{
    return lang::isolated(certificate.studentName().value_or(lang::pick(isAr, QStringLiteral("Student"), QStringLiteral("طالب")))) +
           QStringLiteral(" — ") +
           lang::isolated(certificate.courseTitle().value_or(lang::pick(isAr, QStringLiteral("Course"), QStringLiteral("دورة"))));
}

QString certificateDetails(const AuditCertificate &certificate, bool isAr)
{
    const QString code = lang::isolated(certificate.certificateCode());
    // The percent sign is joined inside the left-to-right isolate, so "85" reads "85%" in an
    // Arabic line too.
    const QString score = lang::isolatedLtr(certificate.scorePercentage() + QLatin1Char('%'));
    const QString issued = lang::isolated(certificate.issueDate());
    if (isAr)
        return QStringLiteral("الرمز: ") + code + bullet + QStringLiteral("الدرجة: ") + score + bullet +
               QStringLiteral("تاريخ الإصدار: ") + issued;
    return QStringLiteral("Code: ") + code + bullet + QStringLiteral("Score: ") + score + bullet + QStringLiteral("Issued: ") + issued;
}

QString certificatePill(const AuditCertificate &certificate, bool isAr)
{
    return certificate.isPublic() ? lang::pick(isAr, QStringLiteral("VERIFIED"), QStringLiteral("موثّقة"))
                                  : lang::pick(isAr, QStringLiteral("REVOKED"), QStringLiteral("ملغاة"));
}

} // namespace auditortexts
