#pragma once
// ProjectAssetDraft: one downloadable resource of the course while the creator edits it.
//
// The type is one of "3ds_max" (a resource added by hand), "blender", "houdini", "fbx_mesh",
// "project_zip", "other"; a dropped file keeps its bare extension and a stored resource the
// server's value. The draft keeps one identity for its whole life (key()).
//
// toJson is the resource of a course create or update body:
//   {"id"?, "title", "file_name", "file_url", "file_type", "file_size", "is_free_sample": false}
// The file name is the path's last segment ("\" counts as "/"), "project_file" for an empty path.

#include "data/models/json_fwd.h"
#include "presentation/views/studio/stored_media_text.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class ProjectAssetDraft {
public:
    struct Fields {
        std::optional<qint64> id;
        QString title;
        QString filePath; // a local path, or the stored file's address (edit mode)
        QString fileType = QStringLiteral("3ds_max");
        QString fileSize; // as text
    };

    ProjectAssetDraft();
    explicit ProjectAssetDraft(Fields fields);
    ProjectAssetDraft(const ProjectAssetDraft &) = delete;
    ProjectAssetDraft &operator=(const ProjectAssetDraft &) = delete;

    quint64 key() const { return m_key; }
    const std::optional<qint64> &id() const { return m_id; }

    // `uploadedFileUrl` is the address the server gave the uploaded file, when there is one.
    Json toJson(const std::optional<QString> &uploadedFileUrl = std::nullopt) const;

    QString title;
    QString filePath;
    QString fileType;
    QString fileSize;
    StoredMediaText storedFile; // the stored resource's file address (edit mode)

private:
    quint64 m_key;
    std::optional<qint64> m_id;
};
