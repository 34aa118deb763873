// Learner operations of the catalogue area: a course's downloadable resources and their download
// into a folder of the user's choice.

#include "data/services/api_request.h"
#include "data/services/api_service_catalogue.h"

#include "data/models/project_asset_model.h"
#include "data/services/network_reply.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>

#include <functional>
#include <utility>

namespace {

// Bytes the HTTP client may hold before it stops reading from the network; the body goes to
// disk as it arrives, so a large file never sits in memory.
constexpr qint64 kDownloadBufferSize = 1024 * 1024;

// Hands every byte of the reply's body to `sink` as it arrives, until the reply ends.
QCoro::Task<qint64> streamBody(QNetworkReply *reply, std::function<void(const QByteArray &)> sink)
{
    qint64 total = 0;
    for (;;) {
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(kDownloadBufferSize);
            if (chunk.isEmpty())
                break;
            total += chunk.size();
            sink(chunk);
        }
        if (!reply->isRunning())
            break;
        netreply::DataOrEnd more{reply, {}, {}};
        co_await more;
    }
    co_return total;
}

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

    const QNetworkRequest networkRequest =
        client->networkRequest(ApiRequest::get(QStringLiteral("/api/courses/") + pathSegment(download.courseId) +
            QStringLiteral("/resources/") + pathSegment(download.resourceId) + QStringLiteral("/download"))
                                   .withCommonHeaders());
    StartRequest start = [networkRequest, cancel](QNetworkAccessManager &network) -> QNetworkReply * {
        QNetworkReply *reply = network.get(networkRequest);
        reply->setReadBufferSize(kDownloadBufferSize);
        if (cancel) {
            cancel->m_abort = [reply = QPointer<QNetworkReply>(reply)] {
                if (reply)
                    reply->abort();
            };
        }
        return reply;
    };

    try {
        auto opening = client->open(std::move(start), ApiTimeouts::assetDownload);
        OpenReply open = co_await std::move(opening);
        QNetworkReply *reply = open.reply.get();

        if (open.status != 200) {
            ApiResponse refusal;
            refusal.status = open.status;
            refusal.headers = reply->rawHeaderPairs();
            std::function<void(const QByteArray &)> keep = [&refusal](
                                                               const QByteArray &chunk) { refusal.body += chunk; };
            auto reading = streamBody(reply, std::move(keep));
            co_await std::move(reading);
            throw ApiException(_extractErrorMessage(refusal.text(),
                QStringLiteral("Download unauthorized or file missing (HTTP ") + QString::number(open.status) +
                    QStringLiteral(").")));
        }

        if (!QDir().mkpath(folder))
            throw ApiFileError(
                QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(folder) + QLatin1Char('.'));
        // The body goes to a temporary file beside the target, which replaces the target only
        // once the whole body has arrived; dropping the QSaveFile on any failure removes it.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            throw ApiFileError(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(target) +
                QStringLiteral(": ") + file.errorString());
        std::function<void(const QByteArray &)> write = [&file, &target](const QByteArray &chunk) {
            if (file.write(chunk) != chunk.size())
                throw ApiFileError(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(target) +
                    QStringLiteral(": ") + file.errorString());
        };
        auto writing = streamBody(reply, std::move(write));
        const qint64 received = co_await std::move(writing);

        if (cancel && cancel->isCancelled())
            throw ApiException(cancelledText());
        if (reply->error() != QNetworkReply::NoError) {
            const auto kind = reply->error() == QNetworkReply::RemoteHostClosedError
                ? ApiTransportError::Kind::ConnectionReset
                : ApiTransportError::Kind::ClientFailure;
            throw ApiTransportError(kind,
                QStringLiteral("The download broke off before the whole file arrived (") + apiHostLabel(reply->url()) +
                    QStringLiteral(")."));
        }
        // Without a content coding the announced length must have arrived in full.
        const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        bool hasLength = false;
        const qint64 announced = reply->rawHeader("Content-Length").trimmed().toLongLong(&hasLength);
        if ((coding.isEmpty() || coding == "identity") && hasLength && announced != received)
            throw ApiTransportError(ApiTransportError::Kind::ConnectionReset,
                QStringLiteral("The download broke off before the whole file arrived (") + apiHostLabel(reply->url()) +
                    QStringLiteral(")."));
        if (!file.commit())
            throw ApiFileError(QStringLiteral("Cannot put the downloaded file in place at ") +
                QDir::toNativeSeparators(target) + QStringLiteral(": ") + file.errorString());
    } catch (...) {
        if (cancel) {
            cancel->m_abort = nullptr;
            if (cancel->isCancelled())
                throw ApiException(cancelledText());
        }
        throw;
    }
    if (cancel)
        cancel->m_abort = nullptr;
    co_return target;
}
