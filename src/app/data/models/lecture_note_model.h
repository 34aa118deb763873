/*
 * Holds the note as a plain Fields value behind read-only accessors; a changed note is made by
 * copying fields() and constructing anew.
 */
#pragma once
// A note that the user pinned to a moment of a lesson.

#include "data/models/json_fwd.h"

#include <QString>

class LectureNoteModel {
public:
    struct Fields {
        QString id;
        QString timeCode = QStringLiteral("00:00");
        // Kept apart from timeCode: the constructor takes both as given and does not bring them
        // into line.
        qint64 seconds = 0;
        QString noteText;

        bool operator==(const Fields &) const = default;
    };

    LectureNoteModel() = default;
    explicit LectureNoteModel(Fields fields) : f_(std::move(fields)) { }

    // Lenient: never fails.
    static LectureNoteModel fromJson(const Json &json);

    const QString &id() const { return f_.id; }
    const QString &timeCode() const { return f_.timeCode; }
    qint64 seconds() const { return f_.seconds; }
    const QString &noteText() const { return f_.noteText; }

    const Fields &fields() const { return f_; }
    // Compares through Fields, so a member added there takes part by itself.
    bool operator==(const LectureNoteModel &) const = default;

private:
    Fields f_;
};
