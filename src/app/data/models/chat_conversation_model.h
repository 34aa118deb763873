#pragma once
// A direct conversation of the signed-in user with a student.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

// One entry of the conversation list: its id, the participant's name and the last message.
class ChatConversationModel {
public:
    // The name a conversation gets when its participant has none.
    static inline const QString defaultParticipantName = QStringLiteral("Student");

    struct Fields {
        // The id when the server sent a JSON number that fits (a real's fraction dropped); none
        // otherwise: such a conversation is listed but cannot be opened.
        std::optional<qint64> id;
        // The id as the server sent it, in text form (the item's key); empty when absent.
        QString idText;
        // The "participant" object's "name" as text; "Student" when the name is absent or the
        // participant is not an object.
        QString participantName = defaultParticipantName;
        QString lastMessage;

        bool operator==(const Fields &) const = default;
    };

    ChatConversationModel() = default;
    explicit ChatConversationModel(Fields fields) : f_(std::move(fields)) { }

    // Lenient: never fails.
    static ChatConversationModel fromJson(const Json &json);

    const std::optional<qint64> &id() const { return f_.id; }
    const QString &idText() const { return f_.idText; }
    const QString &participantName() const { return f_.participantName; }
    const QString &lastMessage() const { return f_.lastMessage; }
    bool canOpen() const { return f_.id.has_value(); }

    const Fields &fields() const { return f_; }
    bool operator==(const ChatConversationModel &) const = default;

private:
    Fields f_;
};
