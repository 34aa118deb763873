#pragma once
// ModuleDraft: one module of the curriculum while the course creator edits it; it owns its lessons,
// in curriculum order (the editor never lets the list become empty).
//
// toJson is the module of a course create or update body:
//   {"id"?, "title", "order", "lessons": [lesson.toJson(1, …), lesson.toJson(2, …), …]}
// with each lesson's uploaded video address looked up by the lesson's key.

#include "data/models/json_fwd.h"
#include "presentation/views/studio/lesson_draft.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ModuleDraft {
public:
    // Lesson key -> the address the server gave the lesson's uploaded video.
    using UploadedVideoMap = QHash<quint64, QString>;

    explicit ModuleDraft(QString title = {}, std::vector<std::unique_ptr<LessonDraft>> lessons = {},
        std::optional<qint64> id = std::nullopt);
    ModuleDraft(const ModuleDraft &) = delete;
    ModuleDraft &operator=(const ModuleDraft &) = delete;

    // An empty module holding one empty lesson, as the editor adds it.
    static std::unique_ptr<ModuleDraft> withEmptyLesson();

    quint64 key() const { return m_key; }
    const std::optional<qint64> &id() const { return m_id; }

    // The lesson with that key, or null when it is no longer in this module.
    LessonDraft *findLesson(quint64 lessonKey) const;

    // The module at 1-based `order`.
    Json toJson(qint64 order, const UploadedVideoMap &uploadedVideos = {}) const;

    QString title;
    std::vector<std::unique_ptr<LessonDraft>> lessons;

private:
    quint64 m_key;
    std::optional<qint64> m_id;
};
