#pragma once
// The texts and colours the creator studio derives from its figures: the key-figure tiles, the
// course rows' labels, the course statuses, the header of each section. Pure functions of the
// figures and the language, so that the studio's sections and its tests share them.

#include "data/models/studio_course_row.h"
#include "data/models/studio_figures.h"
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

// The header of a section.
struct SectionHeader {
    QString eyebrow;
    QString title;
    QString subtitle;
};
SectionHeader sectionHeader(InstructorStudioSection section, bool ar);

} // namespace studiotext
