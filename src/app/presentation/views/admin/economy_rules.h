#pragma once
// The economy panel's own rules, apart from its widgets: how typed numbers are read, the revenue
// split of one $100 sale, the referral levels' texts and checks, and the colours the cards share.
// Texts follow the current language.
//
// Numbers typed by the administrator are read strictly, in the C locale: blanks around them are
// trimmed, then an optional sign and digits with at most one decimal point ("2.5", "-1", ".5",
// "80."). "nan", "inf", exponents ("1e2") and hexadecimal are not numbers.

#include "data/models/referral_level.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <map>
#include <optional>
#include <vector>

namespace economyrules {

// ----- Typed numbers ---------------------------------------------------------------------------

std::optional<double> decimalNumber(const QString &typed);
// A whole number: an optional sign and digits only ("15.5", "1e2" and "0x10" are not).
std::optional<qint64> wholeNumber(const QString &typed);

// ----- Referral levels -------------------------------------------------------------------------

// The level palette, by a level's position in the list (modulo 5).
QColor levelColor(int position);
// The level number a card and the bar show: "level", else the position plus 1.
qint64 shownLevelNumber(const ReferralLevel &level, int position);
// The level number a level's field is kept under: "level", else 0.
qint64 fieldLevelNumber(const ReferralLevel &level);
// The highest level number (0 for a level without one; 0 for none): the add row offers one more.
qint64 highestLevel(const std::vector<ReferralLevel> &levels);
// "Direct Referrer", "2nd-Degree Ancestor", "Depth-{L} Ancestor".
QString levelCaption(qint64 level);
// A stored percentage as its field shows it: no decimals when whole, else one (2.75 → "2.8").
QString levelFieldText(double percent);

// The percentage of a new level: the typed number (0 when it is not one); none when it lies
// outside 0..100.
std::optional<double> newLevelPercent(const QString &typed);
// The percentage a level is saved with: the typed number; none when there is no field, it is not
// a number or lies outside 0..100.
std::optional<double> savedLevelPercent(const std::optional<QString> &typed);

// ----- The revenue split -----------------------------------------------------------------------

struct SplitSegment {
    enum class Kind { instructor, level, platform };
    Kind kind = Kind::instructor;
    int weight = 1; // 1..1000
    QColor color;
    QString label;
    QColor labelColor;
    bool operator==(const SplitSegment &) const = default;
};

struct RevenueSplit {
    double instructor = 0.0; // S, 0..100
    double pool = 0.0;       // R, the active levels' sum
    double net = 0.0;        // N = 100 - S - R
    std::vector<SplitSegment> segments; // from the start of the reading direction

    bool isOverAllocated() const { return net < 0; }
};

// A segment's weight: the percentage times 10, rounded, within 1..1000.
int segmentWeight(double percent);

// The split for the instructor share's text, the levels and the texts of their fields (by the
// level number a field is kept under).
RevenueSplit revenueSplit(
    const QString &shareText, const std::vector<ReferralLevel> &levels, const std::map<qint64, QString> &fieldTexts);

// "Instructor: 80.0% ($80.00)", "MLM Referral Pool: …", "Platform Net: …".
QString instructorTag(const RevenueSplit &split);
QString poolTag(const RevenueSplit &split);
QString netTag(const RevenueSplit &split);
QColor netTagColor(const RevenueSplit &split);
// The over-allocation warning; none unless the split is over-allocated.
std::optional<QString> overAllocationWarning(const RevenueSplit &split);

// ----- Saving the economy settings -------------------------------------------------------------

// True when the instructor share is a number in 0..100 and the bonus amount and the payout
// multiple are numbers of 0 or more.
bool economyValuesValid(const QString &share, const QString &bonusAmount, const QString &payoutMultiple);
QString economyValuesRefusal();

} // namespace economyrules
