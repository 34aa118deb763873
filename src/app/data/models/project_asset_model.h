#pragma once
// A downloadable resource of a course.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class ProjectAssetModel {
public:
    struct Fields {
        QString id;
        QString courseId;
        QString title = QStringLiteral("Course Resource Pack");
        QString description = QStringLiteral("Downloadable project assets and scene references");
        QString fileSize = QStringLiteral("Archive");
        QString fileType = QStringLiteral("ZIP Archive");
        QString fileName = QStringLiteral("project_assets.zip");
        bool isDownloaded = false;
        std::optional<QString> fileUrl;
        bool canDownload = false;
        bool isFreeSample = false;

        bool operator==(const Fields &) const = default;
    };

    ProjectAssetModel() = default;
    explicit ProjectAssetModel(Fields fields) : f_(std::move(fields)) { }

    // courseId is used when the object names no course. Throws JsonTypeError when
    // "isDownloaded", "can_download" or "is_free_sample" is not a boolean.
    static ProjectAssetModel fromJson(const Json &json, const QString &courseId);
    // "id", "courseId", "title", "description", "fileSize", "fileType", "fileName",
    // "isDownloaded", "file_url", "can_download", "is_free_sample".
    Json toJson() const;

    const QString &id() const { return f_.id; }
    const QString &courseId() const { return f_.courseId; }
    const QString &title() const { return f_.title; }
    const QString &description() const { return f_.description; }
    const QString &fileSize() const { return f_.fileSize; }
    const QString &fileType() const { return f_.fileType; }
    const QString &fileName() const { return f_.fileName; }
    bool isDownloaded() const { return f_.isDownloaded; }
    const std::optional<QString> &fileUrl() const { return f_.fileUrl; }
    bool canDownload() const { return f_.canDownload; }
    bool isFreeSample() const { return f_.isFreeSample; }

    const Fields &fields() const { return f_; }
    bool operator==(const ProjectAssetModel &) const = default;

private:
    Fields f_;
};
