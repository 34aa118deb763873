// Learner operations of the catalogue area: a course's downloadable resources and their download
// into a folder of the user's choice (through the request path's streamed download).

#include "data/services/api_request.h"
#include "data/services/api_service_catalogue.h"

#include "data/models/project_asset_model.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <utility>

namespace {

QString cancelledText()
{
    return QStringLiteral("Download cancelled.");
}

} // namespace

// ----- Resources -----------------------------------------------------------------------------

namespace {

// The resources of an answer: one per element of "resources" that is an object.
struct ResourceListReader {
    QString courseId;

    std::vector<ProjectAssetModel> operator()(const Json &body) const
    {
        std::vector<ProjectAssetModel> assets;
        const auto resources = body.find("resources");
        if (resources == body.end() || !resources->is_array())
            return assets;
        assets.reserve(resources->size());
        for (const Json &entry : *resources) {
            if (entry.is_object())
                assets.push_back(ProjectAssetModel::fromJson(entry, courseId));
        }
        return assets;
    }
};

} // namespace

QCoro::Task<std::vector<ProjectAssetModel>> ApiService::getProjectAssets(QString courseId)
{
    const Client client = m_instance;
    if (courseId.isEmpty())
        co_return {};
    try {
        auto sent = client->send(
            ApiRequest::get(QStringLiteral("/api/courses/") + pathSegment(courseId) + QStringLiteral("/resources"))
                .withCommonHeaders()
                .withTimeout(ApiTimeouts::projectAssets));
        ApiResponse response = co_await std::move(sent);
        if (response.status != 200)
            co_return {};
        // A long list of resources is read on a worker thread.
        ResourceListReader read{courseId};
        auto reading = readObjectOffThread(std::move(response), std::move(read));
        co_return co_await std::move(reading);
    } catch (...) {
        co_return {};
    }
}

void ApiService::DownloadCancel::cancel()
{
    m_cancelled = true;
    // Aborting ends the download at once, and its clean-up clears the hook: call a copy.
    const std::function<void()> abort = std::exchange(m_abort, nullptr);
    if (abort)
        abort();
}

bool ApiService::isSafeDownloadFileName(const QString &fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    if (fileName.trimmed().isEmpty())
        return false;
    for (const QChar c : fileName) {
        // Separators of every platform, a drive or stream colon, and control characters.
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    if (QDir::isAbsolutePath(fileName))
        return false;
    // Windows opens its device names (with any extension) instead of a file in the folder, and
    // drops trailing dots and blanks.
    if (fileName.endsWith(u'.') || fileName.endsWith(u' '))
        return false;
    static const QStringList devices = {
        QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    const QString stem = fileName.section(u'.', 0, 0).trimmed().toUpper();
    if (devices.contains(stem))
        return false;
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
        stem.at(3) >= u'1' && stem.at(3) <= u'9')
        return false;
    return true;
}

QCoro::Task<QString> ApiService::downloadProjectAsset(AssetDownload download)
{
    const Client client = m_instance;
    const QString &fileName = download.fileName;
    const QString &targetFolder = download.targetFolder;
    const std::shared_ptr<DownloadCancel> cancel = download.cancel;
    requireId(download.courseId, "course id");
    requireId(download.resourceId, "resource id");
    if (!isSafeDownloadFileName(fileName))
        throw ApiException(QStringLiteral("Cannot save the download as \"") + fileName +
            QStringLiteral("\": the name must be a file name inside the chosen folder."));
    if (targetFolder.trimmed().isEmpty())
        throw ApiException(QStringLiteral("Cannot save the download: no folder was chosen."));
    const QString folder = QDir::cleanPath(QDir(targetFolder).absolutePath());
    const QString target = QDir(folder).filePath(fileName);
    if (QFileInfo(target).absolutePath() != folder)
        throw ApiException(QStringLiteral("Cannot save the download as \"") + fileName +
            QStringLiteral("\": the name must be a file name inside the chosen folder."));
    if (cancel && cancel->isCancelled())
        throw ApiException(cancelledText());

    ApiRequest request = ApiRequest::get(QStringLiteral("/api/courses/") + pathSegment(download.courseId) +
        QStringLiteral("/resources/") + pathSegment(download.resourceId) + QStringLiteral("/download"))
                             .withCommonHeaders()
                             .withTimeout(ApiTimeouts::assetDownload)
                             .refusedAs(messageOr([](int status) -> QString {
                                 return QStringLiteral("Download unauthorized or file missing (HTTP ") +
                                     QString::number(status) + QStringLiteral(").");
                             }));
    auto saving = client->download(std::move(request), target, cancel);
    co_await std::move(saving);
    co_return target;
}
