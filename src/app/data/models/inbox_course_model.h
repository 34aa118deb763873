#pragma once
// A course of the instructor's inbox: the entries of the statistics' "data"."courses".

#include "data/models/json_fwd.h"

#include <QString>

#include <vector>

// One of the instructor's courses as the inbox picks it: its id (as text), title and Arabic title.
// Read leniently: a missing value is an empty text.
class InboxCourseModel {
public:
    struct Fields {
        QString id;
        QString title;
        QString titleAr;

        bool operator==(const Fields &) const = default;
    };

    InboxCourseModel() = default;
    explicit InboxCourseModel(Fields fields) : f_(std::move(fields)) { }

    // Lenient: never fails.
    static InboxCourseModel fromJson(const Json &json);
    // The courses of an instructor statistics answer: the object entries of its "data" object's
    // "courses" list, in order (nothing when either is missing or of another type).
    static std::vector<InboxCourseModel> listFromStatistics(const Json &statistics);

    const QString &id() const { return f_.id; }
    const QString &title() const { return f_.title; }
    const QString &titleAr() const { return f_.titleAr; }
    // The chip label: the Arabic title in Arabic when it is not empty, else the title, else
    // "Course" / "دورة".
    QString label(bool isAr) const;

    const Fields &fields() const { return f_; }
    bool operator==(const InboxCourseModel &) const = default;

private:
    Fields f_;
};
