/*
 * Reads one message, accepting several spellings of its keys, then settles whose side it is on and
 * which video time label it shows.
 */
#include "data/models/chat_message_model.h"

#include "data/models/json_read.h"
#include "data/models/qa_readers.h"

using namespace jsonread;

ChatMessageModel ChatMessageModel::fromJson(const Json &json)
{
    Fields f;
    f.senderName = pickText(json, {"sender_name", "senderName"}, f.senderName);
    f.message = pickText(json, {"message", "text"});
    f.time = pickText(json, {"time", "timestamp"});

    const bool isMe = parseQaBool(pick(json, "is_me"), false);
    // An explicit flag wins over "is_me", which otherwise decides by its opposite; with neither
    // present the message counts as the instructor's.
    const Json *flag = pick(json, {"isFromInstructor", "is_from_instructor"});
    f.isFromInstructor = flag ? parseQaBool(flag, !isMe) : !isMe;

    f.videoTimestampSeconds = parseQaNullableInt(
        pick(json, {"videoTimestampSeconds", "video_timestamp_seconds", "timestamp_seconds", "seconds"}));
    // A label of blanks counts as missing. The seconds then supply one, unless they are negative,
    // which leaves the label at none.
    const QString label = pickText(json, {"videoTimestampLabel", "video_timestamp_label"}).trimmed();
    if (!label.isEmpty())
        f.videoTimestampLabel = label;
    else if (f.videoTimestampSeconds && *f.videoTimestampSeconds >= 0)
        f.videoTimestampLabel = formatQaTimestamp(*f.videoTimestampSeconds);
    return ChatMessageModel(std::move(f));
}
