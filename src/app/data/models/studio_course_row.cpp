/*
 * Builds one course row from JSON under two regimes: texts fall back to a default when missing,
 * while figures and the certificate flag also refuse a wrong kind by throwing. The throw leaves
 * before a row is constructed, so a caller gets a complete row or none.
 */
#include "data/models/studio_course_row.h"

#include "data/models/json_read.h"
#include "data/models/studio_json_kinds.h"

namespace {

// Joins the non-throwing StrictField readers to fromJson's throwing contract: a wrong kind becomes
// an exception carrying the field's own text, and only a missing value takes the fallback.
template <typename T>
T required(const StrictField<T> &field, T fallback)
{
    if (field.isWrongKind())
        throw jsonread::JsonTypeError(field.error().toStdString());
    return field.valueOr(std::move(fallback));
}

} // namespace

StudioCourseRow StudioCourseRow::fromJson(const Json &course)
{
    using namespace studiojson;
    Fields f;
    f.id = text(course, "id").value_or(QString());
    f.title = text(course, "title").value_or(untitled);
    f.titleAr = text(course, "title_ar").value_or(QString());
    f.category = text(course, "category").value_or(f.category);
    f.status = text(course, "status").value_or(f.status);
    f.reviewNotes = text(course, "review_notes").value_or(QString());
    // Figures are read one after another, so with several wrong kinds the first in this order is
    // the one reported.
    f.price = required(real(course, "price"), 0.0);
    f.sectionsCount = required(integer(course, "sections_count"), qint64(0));
    f.lessonsCount = required(integer(course, "lessons_count"), qint64(0));
    f.students = required(integer(course, "students"), qint64(0));
    f.completionRate = required(real(course, "completion_rate"), 0.0);
    f.conversionRate = required(real(course, "conversion_rate"), 0.0);
    f.grossSales = required(real(course, "gross_sales"), 0.0);
    f.instructorShare = required(real(course, "instructor_share"), 0.0);
    f.hasCertificate = required(flag(course, "has_certificate"), false);
    f.storageFormatted = text(course, "storage_formatted").value_or(f.storageFormatted);
    return StudioCourseRow(std::move(f));
}

std::optional<qint64> StudioCourseRow::integerId() const
{
    // Digits with an optional sign only: "12" is a course id, "12.0", "0x1f" and "abc" are not.
    bool ok = false;
    const qint64 value = f_.id.toLongLong(&ok, 10);
    // toLongLong skips surrounding spaces, so " 12" would convert to 12; comparing with the
    // trimmed text rejects it. An empty id already fails the conversion.
    if (!ok || f_.id.trimmed() != f_.id)
        return std::nullopt;
    return value;
}
