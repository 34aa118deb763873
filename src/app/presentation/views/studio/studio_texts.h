#pragma once
// The texts and colours the creator studio derives from its figures: the key-figure tiles, the
// course rows' labels, the course statuses, the header of each section. Pure functions of the
// figures and the language, so that the studio's sections and its tests share them.

#include "data/models/studio_course_row.h"
#include "data/models/studio_figures.h"
#include "data/models/studio_payout_request.h"
#include "presentation/views/studio/instructor_studio_section.h"
#include "presentation/widgets/kpi_card.h"

#include <QColor>
#include <QString>

#include <array>

namespace studiotext {

// One decimal and "%" ("45.5%").
QString percent(double value);
// The title, "Untitled Course" shown in Arabic as "دورة بدون عنوان".
QString courseTitle(const StudioCourseRow &row, bool ar);
// The course row's labels: students as a whole number, completion and conversion with one decimal
// and "%", the instructor's share as money.
QString studentsLabel(const StudioCourseRow &row);
QString completionLabel(const StudioCourseRow &row);
QString conversionLabel(const StudioCourseRow &row);
QString shareLabel(const StudioCourseRow &row);
// The course's gross sales as money.
QString grossSalesLabel(const StudioCourseRow &row);
// "$" and the price with two decimals above 0, else "Free" / "مجاني".
QString priceLabel(double price, bool ar);

// The four tiles of the overview, in order.
std::array<KpiCard::Content, 4> overviewTiles(const StudioFigures &figures, bool ar);
// The unanswered-questions notice (shown only for a count above 0).
QString unansweredNotice(qint64 count, bool ar);
// "N Active Courses" beside the performance heading.
QString activeCourses(std::size_t count, bool ar);
// "N Total · storage", or "N Total" when the storage text is empty or "0 B".
QString courseCount(std::size_t count, const QString &storage, bool ar);

// The review status of a course: its label (the status lower-cased first), its colour (the status
// compared exactly as sent), whether its feedback box is red (exactly "rejected") and whether it
// may be sent back to review (exactly "rejected" or "draft", with an id that reads as an integer).
QString courseStatusLabel(const QString &status, bool ar);
QColor courseStatusColor(const QString &status);
bool feedbackIsDeclined(const QString &status);
bool canResubmit(const StudioCourseRow &row);

// The payout button of the header: "Request Payout" while the eligible amount (the wallet balance
// truncated to a multiple of 100) is below 100, else "Request Payout ($1200.00)".
QString payoutButtonLabel(double walletBalance, bool ar);
// The eligible amount as money: "$" + the whole amount + ".00".
QString eligibleMoney(double walletBalance);

// The four tiles of the earnings section, in order.
std::array<KpiCard::Content, 4> earningsTiles(const StudioFigures &figures, bool ar);
// "N Requests" beside the payout history's heading.
QString payoutRequestsCount(std::size_t count, bool ar);

// A payout request's status: its label (the status lower-cased first; a missing status is
// "pending") and the colour of its chip.
struct PayoutStatus {
    QString label;
    QColor color;
};
PayoutStatus payoutStatus(const std::optional<QString> &status, bool ar);
// A payout method as shown (trimmed first): empty or "Wire" → "Wire", "Bank Wire (IBAN)" → its
// Arabic in Arabic, anything else as given.
QString payoutMethodLabel(const std::optional<QString> &method, bool ar);
// The lines of a payout history row: "$300.00 USD · PayPal", and the date followed by
// " · " + the staff's note when there is one.
QString payoutAmountLine(const StudioPayoutRequest &request, bool ar);
QString payoutDateLine(const StudioPayoutRequest &request);

// The header of a section.
struct SectionHeader {
    QString eyebrow;
    QString title;
    QString subtitle;
};
SectionHeader sectionHeader(InstructorStudioSection section, bool ar);

} // namespace studiotext
