/*
 * Holds one resource's editable fields under a fresh key and writes them as JSON, filling blanks
 * with fallbacks so that title, name and size are not sent empty.
 */
#include "presentation/views/studio/project_asset_draft.h"

#include "data/models/json_read.h"
#include "presentation/views/studio/creator_paths.h"
#include "presentation/views/studio/draft_identity.h"

using jsonread::ss;

// Delegating through Fields gives a new resource the default type declared there.
ProjectAssetDraft::ProjectAssetDraft() : ProjectAssetDraft(Fields())
{
}

ProjectAssetDraft::ProjectAssetDraft(Fields fields)
    : title(std::move(fields.title)), filePath(std::move(fields.filePath)), fileType(std::move(fields.fileType)),
      fileSize(std::move(fields.fileSize)), m_key(draftidentity::next()), m_id(fields.id)
{
}

Json ProjectAssetDraft::toJson(const std::optional<QString> &uploadedFileUrl) const
{
    const QString path = filePath.trimmed();
    const QString name = path.isEmpty() ? QStringLiteral("project_file") : creatorpaths::fileName(path);
    const QString shownTitle = title.trimmed();
    // An empty uploaded address counts as no upload, so the draft's own path is sent instead.
    const bool uploaded = uploadedFileUrl && !uploadedFileUrl->isEmpty();

    Json json = Json::object();
    if (m_id)
        json["id"] = *m_id;
    // With a blank title and the path "C:\work\rig.zip", both title and file name become
    // "rig.zip".
    json["title"] = ss(shownTitle.isEmpty() ? name : shownTitle);
    json["file_name"] = ss(name);
    json["file_url"] = ss(uploaded ? *uploadedFileUrl : path);
    json["file_type"] = ss(fileType);
    json["file_size"] = ss(fileSize.isEmpty() ? QStringLiteral("Project Asset") : fileSize);
    json["is_free_sample"] = false;
    return json;
}
