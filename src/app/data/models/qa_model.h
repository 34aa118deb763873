#pragma once
// Lecture questions and chat messages, and the small readers they share.

#include "data/models/json_read.h"

#include <QString>

#include <optional>

// Seconds as a clock text: 75 gives "01:15", 3725 gives "1:02:05"; a negative count is 0.
QString formatQaTimestamp(qint64 seconds);
// Lenient readers of this file's records (the general rules of jsonread).
std::optional<qint64> parseQaNullableInt(const Json *value);
qint64 parseQaInt(const Json *value);
bool parseQaBool(const Json *value, bool fallback = false);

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

// One message of a course's instructor chat or of a direct conversation.
class ChatMessageModel {
public:
    struct Fields {
        QString senderName = QStringLiteral("Participant");
        QString message;
        QString time;
        bool isFromInstructor = true;
        std::optional<qint64> videoTimestampSeconds;
        std::optional<QString> videoTimestampLabel;

        bool operator==(const Fields &) const = default;
    };

    ChatMessageModel() = default;
    explicit ChatMessageModel(Fields fields) : f_(std::move(fields)) { }

    // Lenient: never fails.
    static ChatMessageModel fromJson(const Json &json);

    const QString &senderName() const { return f_.senderName; }
    const QString &message() const { return f_.message; }
    const QString &time() const { return f_.time; }
    bool isFromInstructor() const { return f_.isFromInstructor; }
    const std::optional<qint64> &videoTimestampSeconds() const { return f_.videoTimestampSeconds; }
    const std::optional<QString> &videoTimestampLabel() const { return f_.videoTimestampLabel; }

    const Fields &fields() const { return f_; }
    bool operator==(const ChatMessageModel &) const = default;

private:
    Fields f_;
};
