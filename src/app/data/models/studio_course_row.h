#pragma once
// StudioCourseRow: one course of the instructor's studio, as the statistics answer lists it under
// "courses": its texts, review status and auditor notes, counts and figures.
//
// Read with the studio's strict kinds (studio_json_kinds.h): texts take any value's text form,
// the figures must be finite JSON numbers and "has_certificate" a JSON boolean; missing or null
// values take the defaults below. fromJson throws jsonread::JsonTypeError, with a text naming the
// key, for a value of the wrong kind.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class StudioCourseRow {
public:
    static inline const QString untitled = QStringLiteral("Untitled Course");

    struct Fields {
        QString id;                                   // "id" as text; empty when missing
        QString title = untitled;                     // "title"
        QString titleAr;                              // "title_ar"; empty when missing
        QString category = QStringLiteral("General"); // "category", the English name
        QString status = QStringLiteral("published"); // "status" as sent
        QString reviewNotes;                          // "review_notes"
        double price = 0.0;                           // 0 or less: free
        qint64 sectionsCount = 0;
        qint64 lessonsCount = 0;
        qint64 students = 0;          // "students", its integer part
        double completionRate = 0.0;  // "completion_rate", percent
        double conversionRate = 0.0;  // "conversion_rate", percent
        double grossSales = 0.0;      // "gross_sales", USD
        double instructorShare = 0.0; // "instructor_share", USD
        bool hasCertificate = false;
        QString storageFormatted = QStringLiteral("0 B"); // "storage_formatted"
        bool operator==(const Fields &) const = default;
    };

    StudioCourseRow() = default;
    explicit StudioCourseRow(Fields fields) : f_(std::move(fields)) { }

    static StudioCourseRow fromJson(const Json &course);

    const QString &id() const { return f_.id; }
    const QString &title() const { return f_.title; }
    const QString &titleAr() const { return f_.titleAr; }
    const QString &category() const { return f_.category; }
    const QString &status() const { return f_.status; }
    const QString &reviewNotes() const { return f_.reviewNotes; }
    double price() const { return f_.price; }
    qint64 sectionsCount() const { return f_.sectionsCount; }
    qint64 lessonsCount() const { return f_.lessonsCount; }
    qint64 students() const { return f_.students; }
    double completionRate() const { return f_.completionRate; }
    double conversionRate() const { return f_.conversionRate; }
    double grossSales() const { return f_.grossSales; }
    double instructorShare() const { return f_.instructorShare; }
    bool hasCertificate() const { return f_.hasCertificate; }
    const QString &storageFormatted() const { return f_.storageFormatted; }
    const Fields &fields() const { return f_; }

    // The id as a whole number (the resubmit request takes one), none when it does not read as one.
    std::optional<qint64> integerId() const;

    bool operator==(const StudioCourseRow &) const = default;

private:
    Fields f_;
};
