// Upload of local media files: one streamed multipart request for a file up to 15 MiB, else
// 10 MiB chunks (each tried up to three times) joined by the server on a completion request.
//
// Memory: the file is never read into memory. The direct upload streams the whole file through a
// FileRangeDevice, and each chunk streams its byte range the same way, so an upload of any size
// holds only a few MiB of send buffer, kept on the connection from chunk to chunk (see
// http_connection.h).
//
// Speed: the upload requests go through http1::post, a connection of their own with large writes
// and no send delay, kept from chunk to chunk; the shared HTTP client reached about a tenth of the
// link's rate for uploads (small blocks per thread round trip, Nagle, slow start per chunk).

#include "data/services/api_request.h"
#include "data/services/api_service_instructor.h"

#include "core/constants/api_constants.h"
#include "data/services/file_range_device.h"
#include "data/services/http_connection.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// The file of one upload, open for reading, with the size it had when the upload began.
struct UploadSource {
    QString path;
    std::shared_ptr<QFile> file;
    qint64 size = 0;
    bool changed = false; // set when a read found the file changed
};

QString changedText(const QString &path)
{
    return QStringLiteral("Local media file changed during upload: ") + path;
}

QString disappearedText(const QString &path)
{
    return QStringLiteral("Local media file disappeared during upload: ") + path;
}

std::shared_ptr<UploadSource> openSource(const QString &path, std::optional<qint64> expectedSize)
{
    auto source = std::make_shared<UploadSource>();
    source->path = path;
    source->file = std::make_shared<QFile>(path);
    if (!source->file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (!QFileInfo::exists(path))
            throw ApiException(QStringLiteral("Local media file not found: ") + path);
        throw ApiException(QStringLiteral("Cannot read local media file: ") + path);
    }
    source->size = source->file->size();
    if (expectedSize && *expectedSize != source->size)
        throw ApiException(changedText(path));
    return source;
}

// Fails when the file at the path is no longer the file the upload began with: a chunk read
// now would mix two versions.
void ensureUnchanged(const UploadSource &source)
{
    if (source.changed)
        throw ApiException(changedText(source.path));
    const QFileInfo now(source.path);
    if (!now.exists())
        throw ApiException(disappearedText(source.path));
    if (now.size() != source.size || source.file->size() != source.size)
        throw ApiException(changedText(source.path));
}

// A quoted value of Content-Disposition. Quotes and line breaks of a local file name would end
// the value or the header: they are written as %22, %0D and %0A, as browsers do in forms.
QByteArray quoted(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return '"' + bytes + '"';
}

QByteArray disposition(const QByteArray &name, const std::optional<QString> &fileName = std::nullopt)
{
    QByteArray value = "form-data; name=" + quoted(QString::fromLatin1(name));
    if (fileName)
        value += "; filename=" + quoted(*fileName);
    return value;
}

// A multipart/form-data body: text fields, then one file part streamed from a byte range of the
// upload's file.
class MultipartBody {
public:
    MultipartBody()
    {
        static const char digits[] = "0123456789abcdef";
        m_boundary = "----orvana-upload-";
        for (int i = 0; i < 24; ++i)
            m_boundary += digits[QRandomGenerator::system()->bounded(16)];
    }

    void addText(const QByteArray &name, const QString &value)
    {
        m_prefix +=
            "--" + m_boundary + "\r\nContent-Disposition: " + disposition(name) + "\r\n\r\n" + value.toUtf8() + "\r\n";
    }

    // The body, with the file part of `name` streaming `length` bytes from `offset` of the source.
    // A change of the file found while it streams marks the source changed.
    http1::Body finish(const std::shared_ptr<UploadSource> &source, const QByteArray &name, const QString &fileName,
        qint64 offset, qint64 length)
    {
        auto device = std::make_shared<FileRangeDevice>(source->file, offset, length, source->size);
        device->onChanged = [source] { source->changed = true; };
        http1::Body body;
        body.contentType = "multipart/form-data; boundary=" + m_boundary;
        body.prefix = m_prefix + "--" + m_boundary + "\r\nContent-Disposition: " + disposition(name, fileName) +
            "\r\nContent-Type: application/octet-stream\r\n\r\n";
        body.file = device;
        body.suffix = "\r\n--" + m_boundary + "--\r\n";
        return body;
    }

private:
    QByteArray m_boundary;
    QByteArray m_prefix;
};

HttpHeaderList uploadHeaders(const QString &token)
{
    HttpHeaderList headers;
    headers.emplaceBack("Accept", "application/json");
    headers.emplaceBack("Authorization", "Bearer " + token.toUtf8());
    return headers;
}

// Closes the upload's file however the upload ends.
struct CloseOnExit {
    std::shared_ptr<QFile> file;
    ~CloseOnExit()
    {
        if (file)
            file->close();
    }
};

} // namespace

QString ApiService::_makeUploadId()
{
    static const char digits[] = "0123456789abcdef";
    QString id = QStringLiteral("up_") + QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('_');
    for (int i = 0; i < 8; ++i)
        id += QLatin1Char(digits[QRandomGenerator::system()->bounded(16)]);
    return id;
}

QString ApiService::_uploadFileName(const QString &localPath)
{
    QString path = localPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.section(QLatin1Char('/'), -1);
}

Json ApiService::_parseUploadJsonOrThrow(const ApiResponse &response, const QString &fallbackPrefix)
{
    std::optional<Json> object;
    try {
        auto parsed = jsonread::parse(response.text().toUtf8());
        if (parsed && parsed->is_object())
            object = std::move(*parsed);
    } catch (...) {
    }
    const int code = response.status;
    if ((code == 200 || code == 201) && object)
        return *object;
    if (code == 413)
        throw ApiException(QStringLiteral("File or chunk exceeded server upload size limit (HTTP 413)."));
    if (code == 429)
        throw ApiException(QStringLiteral("Server rate limit hit while uploading (HTTP 429). Retrying..."));
    if (code == 502 || code == 503 || code == 504)
        throw ApiException(QStringLiteral("Upload server temporarily unavailable or timed out (HTTP ") +
            QString::number(code) + QStringLiteral(")."));
    if (object) {
        const auto message = object->find("message");
        if (message != object->end() && !message->is_null())
            throw ApiException(jsonread::textForm(*message));
    }
    throw ApiException(fallbackPrefix + QStringLiteral(" (HTTP ") + QString::number(code) + QLatin1Char(')'));
}

ApiService::Upload ApiService::_beginUpload(Client client)
{
    Upload upload;
    upload.token = client->tokenFor("POST", QStringLiteral("/api/instructor/upload-media"));
    upload.base = ApiConstants::defaultBaseUrl();
    upload.client = std::move(client);
    return upload;
}

QCoro::Task<Json> ApiService::uploadMediaFile(QString localPath, UploadProgress onProgress)
{
    Upload upload = _beginUpload(m_instance);
    const QFileInfo info(localPath);
    if (!info.isFile())
        throw ApiException(QStringLiteral("Local media file not found: ") + localPath);
    const qint64 size = info.size();
    if (size > directUploadLimit) {
        auto chunked = _uploadChunked(std::move(upload), localPath, std::move(onProgress), size);
        co_return co_await std::move(chunked);
    }
    auto direct = _uploadDirect(std::move(upload), localPath);
    Json result = co_await std::move(direct);
    if (onProgress)
        onProgress(size, size);
    co_return result;
}

QCoro::Task<Json> ApiService::_uploadMediaFileDirect(QString localPath)
{
    auto direct = _uploadDirect(_beginUpload(m_instance), std::move(localPath));
    co_return co_await std::move(direct);
}

QCoro::Task<Json> ApiService::_uploadMediaFileChunked(QString localPath, UploadProgress onProgress, qint64 size)
{
    auto chunked = _uploadChunked(_beginUpload(m_instance), std::move(localPath), std::move(onProgress), size);
    co_return co_await std::move(chunked);
}

QCoro::Task<Json> ApiService::_uploadDirect(Upload upload, QString localPath)
{
    const auto source = openSource(localPath, std::nullopt);
    const CloseOnExit closer{source->file};
    const QUrl url = _url(ApiRequest::post(QStringLiteral("/api/instructor/upload-media")).withBaseUrl(upload.base));
    MultipartBody multipart;
    http1::Body body = multipart.finish(source, "file", _uploadFileName(localPath), 0, source->size);
    auto exchange = http1::post(std::make_shared<http1::Connection>(), url, uploadHeaders(upload.token),
        std::move(body), ApiTimeouts::uploadDirect);

    ApiResponse response;
    std::exception_ptr failure;
    try {
        response = co_await std::move(exchange);
    } catch (...) {
        failure = std::current_exception();
    }
    if (source->changed)
        throw ApiException(changedText(localPath));
    if (failure)
        std::rethrow_exception(failure);
    co_return _parseUploadJsonOrThrow(response, QStringLiteral("Failed to upload media file"));
}

QCoro::Task<Json> ApiService::_uploadChunked(Upload upload, QString localPath, UploadProgress onProgress, qint64 size)
{
    // The upload spans many awaits and the page may drop its client meanwhile: every request goes
    // through `upload`, which holds what they need.
    const auto source = openSource(localPath, size);
    const CloseOnExit closer{source->file};
    const qint64 count = (size + uploadChunkSize - 1) / uploadChunkSize;
    const QString uploadId = _makeUploadId();
    const QString fileName = _uploadFileName(localPath);
    const QUrl chunkUrl =
        _url(ApiRequest::post(QStringLiteral("/api/instructor/upload-chunk")).withBaseUrl(upload.base));
    const HttpHeaderList headers = uploadHeaders(upload.token);
    const auto connection = std::make_shared<http1::Connection>(); // kept from chunk to chunk

    qint64 sent = 0;
    for (qint64 index = 0; index < count; ++index) {
        const qint64 offset = index * uploadChunkSize;
        const qint64 length = std::min(uploadChunkSize, size - offset);
        const QString prefix = QStringLiteral("Failed to upload chunk ") + QString::number(index + 1) +
            QLatin1Char('/') + QString::number(count);
        for (int attempt = 1;; ++attempt) {
            ensureUnchanged(*source);
            std::exception_ptr failure;
            try {
                MultipartBody multipart;
                multipart.addText("upload_id", uploadId);
                multipart.addText("chunk_index", QString::number(index));
                multipart.addText("total_chunks", QString::number(count));
                multipart.addText("filename", fileName);
                http1::Body body =
                    multipart.finish(source, "chunk", QStringLiteral("part_") + QString::number(index), offset, length);
                auto exchange = http1::post(connection, chunkUrl, headers, std::move(body), ApiTimeouts::uploadChunk);
                const ApiResponse response = co_await std::move(exchange);
                _parseUploadJsonOrThrow(response, prefix);
            } catch (...) {
                failure = std::current_exception();
            }
            if (source->changed)
                throw ApiException(changedText(localPath));
            if (!failure)
                break;
            if (attempt >= uploadChunkAttempts)
                std::rethrow_exception(failure);
            auto pause =
                ApiTimeouts::wait(attempt == 1 ? ApiTimeouts::uploadRetryFirst : ApiTimeouts::uploadRetrySecond);
            co_await std::move(pause);
        }
        sent += length;
        if (onProgress)
            onProgress(sent, size);
    }
    source->file->close();

    // The completion carries the common headers (the workspace mode too) with the upload's token,
    // to the upload's server.
    Json body = Json::object();
    body["upload_id"] = jsonread::ss(uploadId);
    body["total_chunks"] = count;
    body["filename"] = jsonread::ss(fileName);
    ApiRequest complete = ApiRequest::post(QStringLiteral("/api/instructor/upload-complete"))
                              .withHeaders(_commonHeaders(true, upload.token))
                              .withJson(std::move(body))
                              .withTimeout(ApiTimeouts::uploadComplete)
                              .withBaseUrl(upload.base);
    const ApiResponse response = co_await upload.client->send(std::move(complete));
    co_return _parseUploadJsonOrThrow(response, QStringLiteral("Failed to finalize uploaded file"));
}
