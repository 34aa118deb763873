#pragma once
// InstructorStats: the academy's statistics answer for the studio (GET /api/instructor/stats),
// the object under "data": the instructor's courses, the stored size of their media, the payout
// requests and the totals. Every figure keeps its strict kind (strict_field.h): the studio applies
// them in its own order and stops at the first value of the wrong kind.
//
// "data" missing or null counts as an empty object; anything else but an object is a shape error.
// "courses" and "payout_requests" must be lists (their entries that are not objects are skipped);
// a course with a value of the wrong kind makes the whole list of the wrong kind.
//
// The inbox reads the same answer's courses leniently (inboxCourses): it only needs their ids and
// titles, and a figure of the wrong kind must not hide a course's questions.

#include "data/models/inbox_course_model.h"
#include "data/models/json_fwd.h"
#include "data/models/strict_field.h"
#include "data/models/studio_course_row.h"
#include "data/models/studio_payout_request.h"

#include <QString>

#include <optional>
#include <vector>

class InstructorStats {
public:
    struct Fields {
        std::optional<QString> shapeError; // "data" is not an object
        StrictField<std::vector<StudioCourseRow>> courses;
        QString totalStorageFormatted; // "total_storage_formatted" as text; empty when missing
        StrictField<std::vector<StudioPayoutRequest>> payoutRequests;
        StrictField<qint64> studentsCount;
        StrictField<double> grossSales;
        StrictField<double> instructorShareTotal;
        StrictField<double> netEarnings; // the instructor's wallet balance
        std::vector<InboxCourseModel> inboxCourses; // "courses" read leniently (see above)
        bool operator==(const Fields &) const = default;
    };

    InstructorStats() = default;
    explicit InstructorStats(Fields fields) : f_(std::move(fields)) { }

    static InstructorStats fromJson(const Json &answer);

    const Fields &fields() const { return f_; }
    bool operator==(const InstructorStats &) const = default;

private:
    Fields f_;
};
