// The request path's streamed download into a file: every file the client saves from the server
// arrives through it (a course resource today; attachments later).

#include "data/services/api_request.h"
#include "data/services/api_service_catalogue.h"
#include "data/services/http_download.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace {

// The most of a refusal's body that is read for its message.
constexpr qsizetype refusalBodyLimit = 64 << 10;

// Shared by the check before the download starts and the catch at its end, so a cancel reads the
// same whenever it comes.
QString cancelledDownloadText()
{
    return QStringLiteral("Download cancelled.");
}

// A write or the final move failed: a full disk says so, with the folder; anything else carries
// the system's own words.
ApiFileError writeFailure(const QFileDevice &file, const QString &target, qint64 wanted)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
    const QStorageInfo storage(QFileInfo(target).absolutePath());
    // Full is judged in two ways: the file's own error, or less free space than the piece that
    // failed. With 10000 bytes left, a 16384-byte piece counts as full. The final move passes 0,
    // which is raised to 1, so there the space test holds only when nothing at all is left.
    const bool full = file.error() == QFileDevice::ResourceError ||
        (storage.isValid() && storage.isReady() && storage.bytesAvailable() < std::max<qint64>(wanted, 1));
    if (full)
        return ApiFileError(QStringLiteral("The disk is full: there is no room left in ") + folder +
                QStringLiteral(" for the download. Free some space and try again."),
            QStringLiteral("القرص ممتلئ: لا توجد مساحة متبقية في ") + QChar(0x2066) + folder + QChar(0x2069) +
                QStringLiteral(" لحفظ الملف. أفرغ بعض المساحة ثم حاول مرة أخرى."));
    return ApiFileError(
        QStringLiteral("Cannot write ") + QDir::toNativeSeparators(target) + QStringLiteral(": ") + file.errorString());
}

// Clears the cancel's hook when the download ends, however it ends.
struct CancelHook {
    // Keeps the object that hook points into alive until the destructor has cleared it.
    std::shared_ptr<ApiService::DownloadCancel> cancel;
    std::function<void()> *hook;
    ~CancelHook()
    {
        if (hook)
            *hook = nullptr;
    }
};

} // namespace

QCoro::Task<void> ApiService::Instance::download(
    ApiRequest request, QString target, std::shared_ptr<DownloadCancel> cancel)
{
    const QUrl url = _url(request);
    const HttpHeaderList headers = headersOf(request);
    const ApiRefusal refusal = request.refusal;
    const std::chrono::milliseconds limit = request.timeout;
    const QString folder = QFileInfo(target).absolutePath();
    // The abort hook is not set yet, so a cancel made before this point shows only in the flag.
    if (cancel && cancel->isCancelled())
        throw ApiException(cancelledDownloadText());

    // Declared before clearHook on purpose: locals are destroyed in reverse order, so the hook
    // that refers to this object is emptied before the object goes.
    http1::Download download(url, headers);
    std::function<void()> *hook = cancel ? &cancel->m_abort : nullptr;
    const CancelHook clearHook{cancel, hook};
    if (hook)
        *hook = [&download] { download.abort(); };

    try {
        auto opening = download.open(limit);
        co_await std::move(opening);

        if (download.status() != 200) {
            ApiResponse refused;
            refused.status = download.status();
            refused.headers = download.headers();
            for (;;) {
                auto reading = download.read();
                const QByteArray piece = co_await std::move(reading);
                if (piece.isEmpty())
                    break;
                // Keeps just what still fits: with 60000 bytes held and a limit of 65536, a piece
                // of 10000 adds 5536 and the loop ends.
                refused.body += piece.left(refusalBodyLimit - refused.body.size());
                if (refused.body.size() >= refusalBodyLimit)
                    break;
            }
            throw ApiException(refusal ? refusal(refused)
                                       : QStringLiteral("Request failed (HTTP ") + QString::number(refused.status) +
                    QStringLiteral(")."));
        }
        // Checked before the folder or the file is made, so this failure leaves nothing on disk.
        if (download.endsWithConnection())
            throw ApiTransportError(ApiTransportError::Kind::ClientFailure,
                QStringLiteral("The server sent the file without its length, so a download that broke off could not "
                               "be told from a whole one (") +
                    apiHostLabel(download.url()) + QStringLiteral(")."));

        // mkpath also succeeds when the folder is already there. It comes first because QSaveFile
        // puts its temporary file beside the target.
        if (!QDir().mkpath(folder))
            throw ApiFileError(
                QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(folder) + QLatin1Char('.'));
        // Dropping the QSaveFile on any failure removes its temporary file.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            throw ApiFileError(
                QStringLiteral("Cannot write ") + QDir::toNativeSeparators(target) + QStringLiteral(": ") +
                file.errorString());
        for (;;) {
            auto reading = download.read();
            const QByteArray piece = co_await std::move(reading);
            if (piece.isEmpty())
                break;
            // A failed write returns -1 and a short one a smaller count; both differ from the
            // piece's size.
            if (file.write(piece) != piece.size())
                throw writeFailure(file, target, piece.size());
        }
        // The target gets its new content only here, by a rename, so a file already at that path
        // stays whole until the last piece is written.
        if (!file.commit())
            throw writeFailure(file, target, 0);
    } catch (...) {
        // An abort surfaces as some failure of the read or open in progress; the flag tells it
        // from a real one and replaces its message.
        if (cancel && cancel->isCancelled())
            throw ApiException(cancelledDownloadText());
        throw;
    }
}
