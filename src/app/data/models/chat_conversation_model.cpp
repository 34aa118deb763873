/*
 * Reads one entry of the conversation list. The id is kept twice: as a number, which opening
 * needs, and as text, which exists for any id sent. An id sent as the text "12" therefore gives
 * the text but no number.
 */
#include "data/models/chat_conversation_model.h"

#include "data/models/json_read.h"

#include <cstdint>
#include <limits>

using namespace jsonread;

namespace {

// A JSON number that fits a conversation id: an integer in range, or a finite real truncated.
std::optional<qint64> conversationIdOf(const Json *value)
{
    if (!value)
        return std::nullopt;
    // Tested before is_number_integer, which is also true for unsigned values: reading one above
    // the signed maximum as qint64 would turn it negative.
    if (value->is_number_unsigned()) {
        const auto id = value->get<std::uint64_t>();
        return id <= std::uint64_t(std::numeric_limits<qint64>::max()) ? std::optional<qint64>(qint64(id))
                                                                       : std::nullopt;
    }
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_float())
        return truncateToInt(value->get<double>());
    return std::nullopt;
}

} // namespace

ChatConversationModel ChatConversationModel::fromJson(const Json &json)
{
    Fields f;
    if (!json.is_object())
        return ChatConversationModel(std::move(f));
    const Json *id = pick(json, "id");
    f.id = conversationIdOf(id);
    f.idText = textForm(id);
    const Json *participant = pick(json, "participant");
    // A participant of another kind, or one without a name, leaves the default name in place.
    if (participant && participant->is_object()) {
        if (const Json *name = pick(*participant, "name"))
            f.participantName = textForm(*name);
    }
    f.lastMessage = pickText(json, {"last_message"});
    return ChatConversationModel(std::move(f));
}
