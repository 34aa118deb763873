/*
 * Builds an attachment's address and local name, and streams the attachment to disk as a
 * coroutine. save() is the outer layer: it runs transferAttachment(), which reports failures by
 * throwing, and turns the result into an Outcome. Inside the transfer the timer's handler and the
 * error handling share the flag timedOut, so that the abort the timer causes is reported as a
 * time-out and not as a broken connection. Nothing is written before the answer's status and
 * framing are accepted, and the commit comes last.
 */
#include "data/services/audit_attachment_download.h"

#include "data/services/api_errors.h"
#include "data/services/api_timeouts.h"
#include "data/services/http_download.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

namespace {

// Judges one UTF-16 unit, so a character stored as a surrogate pair fails twice and becomes two
// underscores in safeName().
bool isSafeNameUnit(QChar unit)
{
    const char16_t c = unit.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
        c == u'_' || c == u'-';
}

// Reads the file's error text at the time of the call, so call it right after the failed
// operation, before another one replaces the text.
ApiFileError attachmentWriteFailure(const QFileDevice &file, const QString &target)
{
    return ApiFileError(
        QStringLiteral("Cannot write ") + QDir::toNativeSeparators(target) + QStringLiteral(": ") + file.errorString());
}

// The transfer itself; throws the failure.
QCoro::Task<void> transferAttachment(AuditAttachmentDownload::Request request)
{
    const QUrl url(request.address);
    HttpHeaderList headers;
    if (!request.token.isEmpty())
        headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + request.token.toUtf8()});
    headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*")});
    headers.append({QByteArrayLiteral("X-Active-Workspace-Mode"), QByteArrayLiteral("auditor")});

    http1::Download download(url, headers);
    download.setFollowRedirects(false);
    const std::chrono::milliseconds limit = ApiTimeouts::auditAttachmentDownload;
    bool timedOut = false;
    // Declared after download and timedOut, which its handler captures by reference: locals are
    // destroyed in reverse order, so the timer goes first.
    QTimer whole;
    whole.setSingleShot(true);
    whole.setTimerType(Qt::PreciseTimer);
    QObject::connect(&whole, &QTimer::timeout, &whole, [&download, &timedOut] {
        timedOut = true;
        download.abort();
    });
    whole.start(ApiTimeouts::scaled(limit));

    try {
        auto opening = download.open(limit);
        co_await std::move(opening);
        // Only exactly 200 goes on, so another success such as 206, which carries just a part, is
        // refused as well.
        if (download.status() != 200)
            throw ApiException(QStringLiteral("HTTP ") + QString::number(download.status()));
        if (download.endsWithConnection())
            throw ApiTransportError(ApiTransportError::Kind::ClientFailure,
                QStringLiteral("The server sent the file without its length, so a download that broke off could not "
                               "be told from a whole one (") +
                    apiHostLabel(url) + QStringLiteral(")."));
        const QString folder = QFileInfo(request.target).absolutePath();
        // mkpath() also succeeds when the folder already exists.
        if (!QDir().mkpath(folder))
            throw ApiFileError(
                QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(folder) + QLatin1Char('.'));
        QSaveFile file(request.target); // dropped unfinished on any failure: its temporary file goes
        if (!file.open(QIODevice::WriteOnly))
            throw attachmentWriteFailure(file, request.target);
        for (;;) {
            auto reading = download.read();
            const QByteArray piece = co_await std::move(reading);
            if (piece.isEmpty())
                break;
            // A short count is a failure too, since the rest of the piece would be missing from
            // the file.
            if (file.write(piece) != piece.size())
                throw attachmentWriteFailure(file, request.target);
        }
        // Checked before the commit in case the abort ended the loop with an empty piece instead
        // of an exception; a cut-off file would then pass for a whole one.
        if (timedOut)
            throw ApiTimeoutError::forRequest(url, limit);
        if (!file.commit())
            throw attachmentWriteFailure(file, request.target);
    } catch (const ApiError &) {
        // Once the timer has fired, an ApiError is taken as the result of the abort and replaced
        // by the time-out.
        if (timedOut)
            throw ApiTimeoutError::forRequest(url, limit);
        throw;
    }
}

} // namespace

QString AuditAttachmentDownload::address(const QString &baseUrl, qint64 courseId, qint64 attachmentId)
{
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/api/auditor/courses/") + QString::number(courseId) + QStringLiteral("/resources/") +
        QString::number(attachmentId) + QStringLiteral("/download");
}

QString AuditAttachmentDownload::safeName(
    const std::optional<QString> &fileUrl, const std::optional<QString> &title, qint64 id)
{
    // Present but empty is not the same as absent: with an empty fileUrl and id 7 the title is not
    // consulted, and the result is "audit_resource_7.bin".
    QString source = fileUrl ? *fileUrl : title ? *title : QStringLiteral("resource_") + QString::number(id);
    source.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without a slash lastIndexOf() gives -1, so the name starts at 0 and is the whole text.
    // "docs\a b.pdf" ends up as "a_b.pdf".
    QString name = source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
    for (QChar &unit : name) {
        if (!isSafeNameUnit(unit))
            unit = QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QStringLiteral("audit_resource_") + QString::number(id) + QStringLiteral(".bin");
    return name;
}

QString AuditAttachmentDownload::savedName(
    const std::optional<QString> &fileUrl, const std::optional<QString> &title, qint64 id)
{
    // safeName() lets dots through and can return ".."; the prefix turns that into the plain file
    // name "audit_..".
    return QStringLiteral("audit_") + safeName(fileUrl, title, id);
}

QCoro::Task<AuditAttachmentDownload::Outcome> AuditAttachmentDownload::save(Request request)
{
    // Taken before the request is moved into the transfer, because request.target can be empty
    // afterwards.
    const QString target = QDir::toNativeSeparators(request.target);
    try {
        auto transferring = transferAttachment(std::move(request));
        co_await std::move(transferring);
        co_return Outcome{.savedPath = target, .error = {}};
    } catch (...) {
        co_return Outcome{.savedPath = std::nullopt, .error = apiErrorText(std::current_exception())};
    }
}
