/*
 * Turns a lesson's JSON into Fields and writes it back. The public readers all end in
 * readLesson(), which takes either parsed form; a view is first wrapped in JsonObjectView so that
 * the same pick calls work on it. A null section title means the lesson stands alone, otherwise
 * the title fills in for module names. Values that need a fallback, such as the duration and the
 * lock, are worked out while reading.
 */
#include "data/models/lesson_model.h"

#include "data/models/json_read_generic.h"
#include "data/models/qa_readers.h"

#include <tuple>

using namespace jsonread;

namespace {

// The readers below are written once for both kinds of parsed body: `Object` is a Json object or
// the JsonObjectView of one.

template <class Object>
QString lessonDuration(const Object &json)
{
    // Tries the ready text first, then the seconds, then a fixed text. A duration of only spaces
    // is trimmed to nothing and counts as not sent.
    if (const auto duration = pick(json, "duration")) {
        const QString text = textForm(*duration).trimmed();
        if (!text.isEmpty())
            return text;
    }
    if (const auto seconds = pick(json, "duration_seconds")) {
        const qint64 s = parseLessonInt(seconds, -1);
        // Zero is a valid length; a negative result falls through to "15:00".
        if (s >= 0)
            return formatQaTimestamp(s);
    }
    return QStringLiteral("15:00");
}

template <class Object>
LessonModel::Fields readLesson(const Object &json, const QString *sectionTitle)
{
    LessonModel::Fields f;
    f.id = pickText(json, {"id"});
    f.courseId = pickText(json, {"courseId", "course_id"});
    std::tie(f.titleEn, f.titleAr) = pickTexts(json, {"titleEn", "title"}, {"titleAr", "title"});
    if (sectionTitle) {
        // Inside a section the section's title stands in for a missing module name.
        f.moduleEn = pickText(json, {"moduleEn"}, *sectionTitle);
        f.moduleAr = pickText(json, {"moduleAr"}, *sectionTitle);
    } else {
        // The last arguments still hold the defaults set by Fields, which serve as the fallback
        // names.
        std::tie(f.moduleEn, f.moduleAr) = pickTexts(
            json, {"moduleEn", "section_title"}, {"moduleAr", "section_title_ar", "moduleEn"}, f.moduleEn, f.moduleAr);
    }
    f.duration = lessonDuration(json);
    f.videoUrl = pickText(json, {"videoUrl", "video_url", "video_file", "url"});
    f.isCompleted = parseBool(pick(json, {"isCompleted", "is_completed"}), false);
    f.isOfflineSaved = parseBool(pick(json, {"isOfflineSaved", "is_offline_saved"}), false);
    f.isPreview = parseBool(pick(json, {"isPreview", "is_preview"}), false);
    // An explicit lock flag wins. Without one the lesson is locked only if access is denied and it
    // is no preview: can_access false with isPreview true stays open, and with neither key sent it
    // is open too. f.isPreview must therefore be read before this.
    if (const auto locked = pick(json, {"isLocked", "is_locked"})) {
        f.isLocked = parseBool(locked, false);
    } else {
        const bool canAccess = parseBool(pick(json, "can_access"), true);
        f.isLocked = !canAccess && !f.isPreview;
    }
    return f;
}

} // namespace

LessonModel LessonModel::fromJson(const Json &json)
{
    return LessonModel(readLesson(json, nullptr));
}

template <JsonViewValue View>
LessonModel LessonModel::fromJson(const View &json)
{
    return LessonModel(readLesson(JsonObjectView(json), nullptr));
}

// The template's body is visible only in this file, so each view type that callers use needs an
// instantiation like this one to link.
template LessonModel LessonModel::fromJson(const JsonView &);

LessonModel LessonModel::fromJsonInSection(const Json &json, const QString &sectionTitle)
{
    return LessonModel(readLesson(json, &sectionTitle));
}

template <JsonViewValue View>
LessonModel LessonModel::fromJsonInSection(const View &json, const QString &sectionTitle)
{
    return LessonModel(readLesson(JsonObjectView(json), &sectionTitle));
}

template LessonModel LessonModel::fromJsonInSection(const JsonView &, const QString &);

Json LessonModel::toJson() const
{
    // Writes the key that readLesson() tries first for each field. With "isLocked" always present,
    // reading the result back takes the stored lock and does not derive it again.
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
