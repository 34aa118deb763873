/*
 * Builds a note from a JSON object, trying alternative key spellings for most fields.
 */
#include "data/models/lecture_note_model.h"

#include "data/models/json_read.h"
#include "data/models/qa_readers.h"

using namespace jsonread;

LectureNoteModel LectureNoteModel::fromJson(const Json &json)
{
    Fields f;
    f.id = pickText(json, {"id"});
    f.seconds = parseQaInt(pick(json, {"timestamp_seconds", "seconds"}));
    // Needs f.seconds already read, because the time code is formatted from it when none was sent.
    f.timeCode = pickNullableText(json, {"timeCode", "time_code"}).value_or(formatQaTimestamp(f.seconds));
    f.noteText = pickText(json, {"note_text", "noteText"});
    return LectureNoteModel(std::move(f));
}
