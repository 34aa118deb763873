/*
 * Reads the studio's statistics answer and keeps wrong kinds as data beside the values that could
 * be read. The courses are read twice, leniently for the inbox and strictly for the studio, where
 * one bad row spoils its list. Payout requests and totals have their own fields and are still read
 * after that.
 */
#include "data/models/instructor_stats.h"

#include "data/models/json_read.h"
#include "data/models/studio_json_kinds.h"

namespace {

// The JSON objects of a list, each read by `read`; a value that is not a list, or an entry read
// with a wrong kind, makes the whole list of the wrong kind.
template <typename Row, typename Read>
StrictField<std::vector<Row>> statsRows(const Json &data, const char *key, Read read)
{
    const Json *list = jsonread::pick(data, key);
    // A missing list gives a default-built field, whereas an empty list that was sent goes through
    // present() below.
    if (!list)
        return {};
    if (!list->is_array())
        return StrictField<std::vector<Row>>::wrongKind(studiojson::wrongKindText(key, "a list"));
    std::vector<Row> rows;
    try {
        for (const Json &entry : *list) {
            if (entry.is_object())
                rows.push_back(read(entry));
        }
    } catch (const jsonread::JsonTypeError &error) {
        // The rows gathered so far are discarded: if the third course is bad, the two before it
        // are dropped as well.
        return StrictField<std::vector<Row>>::wrongKind(QString::fromStdString(error.what()));
    }
    return StrictField<std::vector<Row>>::present(std::move(rows));
}

} // namespace

InstructorStats InstructorStats::fromJson(const Json &answer)
{
    using namespace studiojson;
    Fields f;
    // Works on the whole answer and not on the strict result, so a course with a bad figure still
    // reaches the inbox.
    f.inboxCourses = InboxCourseModel::listFromStatistics(answer);
    const Json *data = jsonread::pick(answer, "data");
    if (!data)
        return InstructorStats(std::move(f));
    if (!data->is_object()) {
        f.shapeError = wrongKindText("data", "an object");
        return InstructorStats(std::move(f));
    }
    f.courses = statsRows<StudioCourseRow>(*data, "courses", &StudioCourseRow::fromJson);
    f.totalStorageFormatted = text(*data, "total_storage_formatted").value_or(QString());
    f.payoutRequests = statsRows<StudioPayoutRequest>(*data, "payout_requests", &StudioPayoutRequest::fromJson);
    f.studentsCount = integer(*data, "students_count");
    f.grossSales = real(*data, "gross_sales");
    f.instructorShareTotal = real(*data, "instructor_share_total");
    f.netEarnings = real(*data, "net_earnings");
    return InstructorStats(std::move(f));
}
