#pragma once
// CourseCurriculum: the rules by which the course page presents a course's content. Pure
// functions of the course record, written once and tested as tables.
//
//   for (const auto &section : CourseCurriculum::groupedSections(course)) ...  // title -> lessons
//   CourseCurriculum::learningOutcomes(course, isAr)                            // at most 6 texts
//   CourseCurriculum::levelLabel(u"advanced"_s, true)                           // "متقدم"

#include "data/models/course_model.h"
#include "data/models/lesson_model.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

class CourseCurriculum {
public:
    CourseCurriculum() = delete;

    struct Section {
        QString title;
        std::vector<LessonModel> lessons; // in course order
    };

    // The title of lessons whose module titles are both blank.
    static const QString fallbackSectionTitle;   // "Section 1: Core Curriculum"
    static const QString fallbackSectionTitleAr; // "الوحدة 1: المنهج الأساسي"

    // The lessons grouped by their trimmed English module title, else their trimmed Arabic one,
    // else the fallback title; sections in the order their titles first appear, titles compared
    // exactly.
    static std::vector<Section> groupedSections(const CourseModel &course);
    // A section's title as shown: in Arabic the first lesson's Arabic module title when it is not
    // blank, else the title (the fallback title in its Arabic form).
    static QString shownSectionTitle(const Section &section, bool isAr);

    // The course's lessonsCount when it is 1 or more, else the number of its lessons.
    static qint64 lessonCount(const CourseModel &course);
    // The discounted price when present and above 0, else the price.
    static double effectivePrice(const CourseModel &course);
    // The discounted price is present, above 0 and below the price (the full price is struck).
    static bool showsStruckPrice(const CourseModel &course);
    // "$12.50 USD", or "FREE" / "مجاني" for 0 and below.
    static QString priceText(double amount, bool isAr);

    // At most 6 outcomes taken from the course's outcome text (split at line breaks, bullets,
    // ";" and "|", else at the blanks after ".", "،" and ","), or the whole text as one; a
    // generated list when the text is blank.
    static QStringList learningOutcomes(const CourseModel &course, bool isAr);
    // "Professional" for a blank level; English: first letter upper-cased; Arabic: the known
    // levels translated, anything else as given (trimmed).
    static QString levelLabel(const QString &level, bool isAr);
    // The text-table key of the course's program: masterclass, bootcamp, else course.
    static QString programLabelKey(const QString &programType);

    // A position as minutes within the hour and seconds ("07:05"); hours are not shown.
    static QString clockText(std::chrono::milliseconds position);
    // Two digits with a leading zero ("01").
    static QString twoDigits(qint64 number);
};
