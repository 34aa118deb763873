/*
 * Holds a module's title and owned lessons while they are edited, and writes them out as one JSON
 * object. Lessons are found by key, while their order numbers come from their place in the vector
 * at the time of writing.
 */
#include "presentation/views/studio/module_draft.h"

#include "data/models/json_read.h"
#include "presentation/views/studio/draft_identity.h"

using jsonread::ss;

// The key is drawn anew for every draft, even when a stored id is passed in.
ModuleDraft::ModuleDraft(QString title, std::vector<std::unique_ptr<LessonDraft>> lessons, std::optional<qint64> id)
    : title(std::move(title)), lessons(std::move(lessons)), m_key(draftidentity::next()), m_id(id)
{
}

std::unique_ptr<ModuleDraft> ModuleDraft::withEmptyLesson()
{
    std::vector<std::unique_ptr<LessonDraft>> lessons;
    lessons.push_back(std::make_unique<LessonDraft>());
    return std::make_unique<ModuleDraft>(QString(), std::move(lessons));
}

LessonDraft *ModuleDraft::findLesson(quint64 lessonKey) const
{
    for (const std::unique_ptr<LessonDraft> &lesson : lessons) {
        if (lesson->key() == lessonKey)
            return lesson.get();
    }
    return nullptr;
}

Json ModuleDraft::toJson(qint64 order, const UploadedVideoMap &uploadedVideos) const
{
    const QString shownTitle = title.trimmed();
    Json json = Json::object();
    if (m_id)
        json["id"] = *m_id;
    // A title of only spaces counts as empty: at order 2 it is sent as "Module 2".
    json["title"] = ss(shownTitle.isEmpty() ? QStringLiteral("Module ") + QString::number(order) : shownTitle);
    json["order"] = order;
    Json lessonsJson = Json::array();
    for (size_t i = 0; i < lessons.size(); ++i) {
        // Looking up by key keeps an uploaded address with its lesson after a reorder; a lesson
        // without an entry passes nullopt.
        const auto uploaded = uploadedVideos.constFind(lessons[i]->key());
        lessonsJson.push_back(lessons[i]->toJson(
            qint64(i) + 1, uploaded != uploadedVideos.constEnd() ? std::optional<QString>(*uploaded) : std::nullopt));
    }
    json["lessons"] = std::move(lessonsJson);
    return json;
}
