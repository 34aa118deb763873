#pragma once
// The front-page curation's own rules, apart from its widgets: the program types, the localised
// course fields and the texts of its notices and confirmation. Texts follow the current language.

#include <QColor>
#include <QString>

#include <vector>

class CourseModel;

namespace curation {

struct ProgramType {
    QString value; // what is sent: "masterclass", "course", "bootcamp"
    QString en;
    QString ar;
    QColor color;
};

// The three program types in the order the drop-down offers them.
const std::vector<ProgramType> &programTypes();
// The label of a program type value: "masterclass" → "Masterclass", "bootcamp" → "Bootcamp",
// every other value → "Course".
QString programTypeLabel(const QString &value);
// The value the drop-down shows: the course's when it is one of the three, else "course".
QString shownProgramType(const QString &value);

// The localised field rule: the Arabic text when the language is Arabic and it is not empty, else
// the English one.
QString localised(const QString &en, const QString &ar);
QString courseTitle(const CourseModel &course);
// "<category> • <instructor>", each by the localised field rule.
QString courseSubtitle(const CourseModel &course);

// The notices after a change, worded by the value the control was moved to.
QString recommendedNotice(const QString &title, bool on);
QString trendingNotice(const QString &title, bool on);
QString programTypeNotice(const QString &title, const QString &value);
QString deletedNotice(const QString &title);
// The confirmation's body: the title in straight quotes in English, in «» in Arabic.
QString deleteQuestion(const QString &title);

} // namespace curation
