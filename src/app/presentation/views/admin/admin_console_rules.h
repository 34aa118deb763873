#pragma once
// The administration console's own rules, apart from its widgets: which section a tab shows, when
// the division cards share a row, and how the storage drive and the health answer are coloured and
// labelled. Texts follow the current language.

#include "data/models/json_fwd.h"

#include <QColor>
#include <QString>

#include <optional>

class StorageDrive;

namespace adminconsole {

inline constexpr int sectionCount = 10;
inline constexpr int overviewSection = 0;
inline constexpr int usersSection = 1;
inline constexpr int systemSection = 3;
inline constexpr int mailSection = 6;
// Sections 7 to 9 are panels of their own, made when shown and dropped when another is shown.
inline constexpr int firstPanelSection = 7;
inline constexpr int policiesSection = 2;
inline constexpr int curationSection = 4;
inline constexpr int certsInquiriesSection = 5;

// The certified-course policy: the fewest exam questions the counter allows, the most, and the
// value before the first load.
inline constexpr int minExamQuestions = 1;
inline constexpr int maxExamQuestions = 50;
inline constexpr int defaultExamQuestions = 20;
// The rule as the platform settings hold it ("min_exam_questions" in its text form read as a whole
// number): a number of at least 1, clamped to 1..50; none for anything else (absent, empty, a word,
// a decimal, 0, a negative number), which leaves the counter as it is.
std::optional<int> examQuestionsFromSettings(const Json &settings);

// The section a tab shows: the tab clamped to 0..9 (any index above 8 shows section 9).
int sectionForTab(int tab);

// The three division cards share one row when the section is wider than 950.
inline bool divisionCardsInOneRow(int sectionWidth)
{
    return sectionWidth > 950;
}

// The drive's level colour by the used percent: red from 90, amber from 75, else blue. It is
// independent of the status pill.
QColor driveLevelColor(double usedPercent);

enum class DrivePill { criticalSpace, fillingUp, loading, healthy };
// The status pill: "critical" → CRITICAL SPACE, "warning" → FILLING UP (the status in any case);
// else LOADING while the total is below 1, else HEALTHY.
DrivePill drivePill(const StorageDrive &drive);
QString drivePillText(DrivePill pill);

// The used percentage with exactly one decimal ("87.3%").
QString percentText(double usedPercent);

// A health word's colour (compared in capitals): READY green, CRITICAL red, anything else amber.
QColor healthColor(const QString &word);
// A health word's label: READY, CRITICAL, WARNING and UNKNOWN in the current language; any other
// word in capitals, in both languages.
QString healthStatusLabel(const QString &word);

} // namespace adminconsole
