#pragma once
// A question asked under a lecture.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

// A question asked under a lecture, with its upvotes and the one answer that is shown
// (the instructor's, else the first).
class QaDiscussionModel {
public:
    struct Fields {
        QString id;
        QString courseId;
        QString lessonId;
        QString authorName = QStringLiteral("Student");
        QString authorInitial = QStringLiteral("S");
        QString timestampTag = QStringLiteral("General");
        QString title;
        QString body;
        QString timeAgo = QStringLiteral("Recent");
        qint64 upvotes = 0;
        std::optional<QString> answerBody;
        std::optional<QString> answerAuthor;
        std::optional<QString> answerCreatedAt;

        bool operator==(const Fields &) const = default;
    };

    QaDiscussionModel() = default;
    explicit QaDiscussionModel(Fields fields) : f_(std::move(fields)) { }

    // Lenient: never fails.
    static QaDiscussionModel fromJson(const Json &json);
    // The first character (code point) of a name, upper-cased; "S" for an empty name.
    static QString initialOf(const QString &name);

    const QString &id() const { return f_.id; }
    const QString &courseId() const { return f_.courseId; }
    const QString &lessonId() const { return f_.lessonId; }
    const QString &authorName() const { return f_.authorName; }
    const QString &authorInitial() const { return f_.authorInitial; }
    const QString &timestampTag() const { return f_.timestampTag; }
    const QString &title() const { return f_.title; }
    const QString &body() const { return f_.body; }
    const QString &timeAgo() const { return f_.timeAgo; }
    qint64 upvotes() const { return f_.upvotes; }
    const std::optional<QString> &answerBody() const { return f_.answerBody; }
    const std::optional<QString> &answerAuthor() const { return f_.answerAuthor; }
    const std::optional<QString> &answerCreatedAt() const { return f_.answerCreatedAt; }

    const Fields &fields() const { return f_; }
    bool operator==(const QaDiscussionModel &) const = default;

private:
    Fields f_;
};
