#include "data/models/lesson_model.h"

#include "data/models/json_read.h"
#include "data/models/qa_readers.h"

using namespace jsonread;

namespace {

QString lessonDuration(const Json &json)
{
    if (const Json *duration = pick(json, "duration")) {
        const QString text = textForm(*duration).trimmed();
        if (!text.isEmpty())
            return text;
    }
    if (const Json *seconds = pick(json, "duration_seconds")) {
        const qint64 s = parseLessonInt(seconds, -1);
        if (s >= 0)
            return formatQaTimestamp(s);
    }
    return QStringLiteral("15:00");
}

} // namespace

LessonModel LessonModel::fromJson(const Json &json)
{
    return read(json, nullptr);
}

LessonModel LessonModel::fromJsonInSection(const Json &json, const QString &sectionTitle)
{
    return read(json, &sectionTitle);
}

LessonModel LessonModel::read(const Json &json, const QString *sectionTitle)
{
    Fields f;
    f.id = pickText(json, {"id"});
    f.courseId = pickText(json, {"courseId", "course_id"});
    f.titleEn = pickText(json, {"titleEn", "title"});
    f.titleAr = pickText(json, {"titleAr", "title"});
    if (sectionTitle) {
        // Inside a section the section's title stands in for a missing module name.
        f.moduleEn = pickText(json, {"moduleEn"}, *sectionTitle);
        f.moduleAr = pickText(json, {"moduleAr"}, *sectionTitle);
    } else {
        f.moduleEn = pickText(json, {"moduleEn", "section_title"}, f.moduleEn);
        f.moduleAr = pickText(json, {"moduleAr", "section_title_ar", "moduleEn"}, f.moduleAr);
    }
    f.duration = lessonDuration(json);
    f.videoUrl = pickText(json, {"videoUrl", "video_url", "video_file", "url"});
    f.isCompleted = parseBool(pick(json, {"isCompleted", "is_completed"}), false);
    f.isOfflineSaved = parseBool(pick(json, {"isOfflineSaved", "is_offline_saved"}), false);
    f.isPreview = parseBool(pick(json, {"isPreview", "is_preview"}), false);
    if (const Json *locked = pick(json, {"isLocked", "is_locked"})) {
        f.isLocked = parseBool(locked, false);
    } else {
        const bool canAccess = parseBool(pick(json, "can_access"), true);
        f.isLocked = !canAccess && !f.isPreview;
    }
    return LessonModel(std::move(f));
}

Json LessonModel::toJson() const
{
    Json json = Json::object();
    json["id"] = ss(f_.id);
    json["courseId"] = ss(f_.courseId);
    json["titleEn"] = ss(f_.titleEn);
    json["titleAr"] = ss(f_.titleAr);
    json["moduleEn"] = ss(f_.moduleEn);
    json["moduleAr"] = ss(f_.moduleAr);
    json["duration"] = ss(f_.duration);
    json["videoUrl"] = ss(f_.videoUrl);
    json["isCompleted"] = f_.isCompleted;
    json["isLocked"] = f_.isLocked;
    json["isOfflineSaved"] = f_.isOfflineSaved;
    json["isPreview"] = f_.isPreview;
    return json;
}
