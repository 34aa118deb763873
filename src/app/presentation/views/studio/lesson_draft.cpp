/*
 * Fills a draft from its fields and turns it back into request JSON, choosing fallbacks for a
 * blank title, an unmeasured length or a missing upload.
 */
#include "presentation/views/studio/lesson_draft.h"

#include "core/utils/course_import_utils.h"
#include "data/models/json_read.h"
#include "presentation/views/studio/draft_identity.h"

using jsonread::ss;

LessonDraft::LessonDraft() : LessonDraft(Fields())
{
}

// The key is drawn fresh, not taken from Fields, so a draft rebuilt from equal fields gets a new
// draw.
LessonDraft::LessonDraft(Fields fields)
    : title(std::move(fields.title)), duration(std::move(fields.duration)), videoSource(std::move(fields.videoSource)),
      durationSeconds(fields.durationSeconds), isPreview(fields.isPreview), videoSizeBytes(fields.videoSizeBytes),
      videoSizeFormatted(std::move(fields.videoSizeFormatted)), isHlsConverted(fields.isHlsConverted),
      processingStatus(std::move(fields.processingStatus)), m_key(draftidentity::next()), m_id(fields.id)
{
}

Json LessonDraft::toJson(qint64 order, const std::optional<QString> &uploadedVideoUrl) const
{
    // A measured length wins; at 0 or less the typed text, such as "20 mins", is parsed instead.
    const qint64 seconds =
        durationSeconds >= 1 ? durationSeconds : CourseDurationUtils::parseDurationToSeconds(duration.trimmed());
    const QString shownTitle = title.trimmed();
    const bool uploaded = uploadedVideoUrl && !uploadedVideoUrl->isEmpty();

    Json json = Json::object();
    // A lesson without an id omits the key instead of sending null.
    if (m_id)
        json["id"] = *m_id;
    // A blank title at order 3 becomes "Lesson 3".
    json["title"] = ss(shownTitle.isEmpty() ? QStringLiteral("Lesson ") + QString::number(order) : shownTitle);
    json["duration_seconds"] = seconds;
    json["duration_minutes"] = CourseDurationUtils::secondsToMinutes(seconds);
    json["video_url"] = ss(uploaded ? *uploadedVideoUrl : videoSource.trimmed());
    json["is_preview"] = isPreview;
    json["order"] = order;
    return json;
}
