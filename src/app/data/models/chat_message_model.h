/*
 * Holds one chat message as a value without setters: a reader or caller fills the open Fields
 * struct, then moves it into the model, which gives read access only.
 */
#pragma once
// One message of a chat.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

// One message of a course's instructor chat or of a direct conversation.
class ChatMessageModel {
public:
    struct Fields {
        // Stays when the message names no sender.
        QString senderName = QStringLiteral("Participant");
        QString message;
        QString time;
        // Agrees with the reader's result for a message that does not tell its side.
        bool isFromInstructor = true;
        // May be negative, in which case no label is derived from it.
        std::optional<qint64> videoTimestampSeconds;
        // The label as sent, trimmed, or one formatted from the seconds; none when neither is
        // usable.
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
