#pragma once
// LessonDraft: one lesson of a module while the course creator edits it.
//
// The draft holds what the editor's fields show (title, duration text, video source) and the
// values its actions set (measured length, size, preview, the server's conversion status). It keeps
// one identity for its whole life (key()): work that waits finds it again by that key. It is owned
// by its module and destroyed when it is removed or the creator closes.
//
// toJson is the lesson of a course create or update body:
//   {"id"?, "title", "duration_seconds", "duration_minutes", "video_url", "is_preview", "order"}
// Size, conversion and status are for the editor only and are never sent.

#include "data/models/json_fwd.h"
#include "presentation/views/studio/stored_media_text.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class LessonDraft {
public:
    struct Fields {
        std::optional<qint64> id; // the server's id of an existing lesson
        QString title;
        QString duration;           // free text: "15:30", "20 mins", "45" (minutes)
        QString videoSource;        // a local path, or the address of a stored video
        qint64 durationSeconds = 0; // measured length; 0 or less: not measured
        bool isPreview = false;
        qint64 videoSizeBytes = 0;   // size of the chosen local file (0: not read)
        QString videoSizeFormatted;  // that size as text ("" or "0 B": nothing to show)
        bool isHlsConverted = false; // the server converted the stored video to HLS
        QString processingStatus;    // "local", "processing", the server's status, or ""
    };

    LessonDraft();
    explicit LessonDraft(Fields fields);
    LessonDraft(const LessonDraft &) = delete;
    LessonDraft &operator=(const LessonDraft &) = delete;

    quint64 key() const { return m_key; }
    const std::optional<qint64> &id() const { return m_id; }

    // The lesson at 1-based `order` within its module; `uploadedVideoUrl` is the address the
    // server gave its uploaded video, when there is one.
    Json toJson(qint64 order, const std::optional<QString> &uploadedVideoUrl = std::nullopt) const;

    QString title;
    QString duration;
    QString videoSource;
    qint64 durationSeconds = 0;
    bool isPreview = false;
    qint64 videoSizeBytes = 0;
    QString videoSizeFormatted;
    bool isHlsConverted = false;
    QString processingStatus;
    StoredMediaText storedVideo; // the stored lesson's video address (edit mode)

private:
    quint64 m_key;
    std::optional<qint64> m_id;
};
