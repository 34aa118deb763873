/*
 * Converts a course resource between JSON and its record. Reading takes two spellings for several
 * keys and falls back to the record's defaults, while writing uses one spelling per key, each of
 * which the reading side also accepts.
 */
#include "data/models/project_asset_model.h"

#include "data/models/json_read.h"

using namespace jsonread;

ProjectAssetModel ProjectAssetModel::fromJson(const Json &json, const QString &courseId)
{
    Fields f;
    f.id = pickText(json, {"id"});
    f.courseId = pickText(json, {"courseId", "course_id"}, courseId);
    f.title = pickText(json, {"title"}, f.title);
    f.description = pickText(json, {"description"}, f.description);
    f.fileSize = pickText(json, {"fileSize", "file_size"}, f.fileSize);
    f.fileType = pickText(json, {"fileType", "file_type"}, f.fileType);
    f.fileName = pickText(json, {"fileName", "file_name"}, f.fileName);
    f.isDownloaded = strictBool(json, "isDownloaded").value_or(false);
    f.fileUrl = pickNullableText(json, {"file_url"});
    // Without an explicit flag the resource is downloadable exactly when it has a file URL, so
    // fileUrl has to be read before this line.
    f.canDownload = strictBool(json, "can_download").value_or(f.fileUrl.has_value());
    f.isFreeSample = strictBool(json, "is_free_sample").value_or(false);
    return ProjectAssetModel(std::move(f));
}

Json ProjectAssetModel::toJson() const
{
    Json json = Json::object();
    json["id"] = ss(f_.id);
    json["courseId"] = ss(f_.courseId);
    json["title"] = ss(f_.title);
    json["description"] = ss(f_.description);
    json["fileSize"] = ss(f_.fileSize);
    json["fileType"] = ss(f_.fileType);
    json["fileName"] = ss(f_.fileName);
    json["isDownloaded"] = f_.isDownloaded;
    // A missing URL is written as an explicit null, so the key is present in every written object.
    json["file_url"] = f_.fileUrl ? Json(ss(*f_.fileUrl)) : Json(nullptr);
    json["can_download"] = f_.canDownload;
    json["is_free_sample"] = f_.isFreeSample;
    return json;
}
