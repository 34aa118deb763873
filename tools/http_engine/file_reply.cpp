/*
 * Answers a request for a file, from memory or from disk, in full or for one byte range. Both
 * public functions pass the content size to planFileReply, which sets the status and headers and
 * says which span to send; they then attach only that span. readRange interprets the Range header
 * and has three outcomes: ignore it, refuse it with 416, or serve a span with 206.
 */
#include "http_engine/file_reply.h"

#include "http_engine/decimal.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace httpengine {

namespace {

// Both ends are inclusive, as in the header. They mean something only when satisfiable is true.
struct ByteRange {
    bool satisfiable = false;
    qint64 first = 0;
    qint64 last = 0;
};

// The range of a "Range" header for content of `size` bytes; nullopt when it is to be ignored.
std::optional<ByteRange> readRange(const QByteArray &header, qint64 size)
{
    const QByteArray value = header.trimmed();
    if (!value.toLower().startsWith("bytes="))
        return std::nullopt;
    const QByteArray spec = value.mid(6).trimmed();
    const qsizetype dash = spec.indexOf('-');
    // A list of several ranges is ignored, so the client gets the whole content with status 200.
    if (dash < 0 || spec.contains(','))
        return std::nullopt;
    const QByteArray firstText = spec.left(dash).trimmed();
    const QByteArray lastText = spec.mid(dash + 1).trimmed();
    if (firstText.isEmpty()) {
        // The last n bytes.
        const Decimal suffix = parseDecimal(lastText);
        if (suffix.status == Decimal::Status::Invalid)
            return std::nullopt;
        // For 1000 bytes, "bytes=-200" gives 800 to 999. A suffix longer than the content is cut
        // to all of it.
        const qint64 length = suffix.status == Decimal::Status::TooLarge ? size : std::min(suffix.value, size);
        // "bytes=-0", or any suffix of empty content, selects nothing and leads to 416.
        if (length == 0)
            return ByteRange{};
        return ByteRange{true, size - length, size - 1};
    }
    const Decimal first = parseDecimal(firstText);
    if (first.status == Decimal::Status::Invalid)
        return std::nullopt;
    qint64 last = size - 1;
    if (!lastText.isEmpty()) {
        const Decimal end = parseDecimal(lastText);
        // An end before the start makes the header invalid, so it is ignored rather than answered
        // with 416.
        if (end.status == Decimal::Status::Invalid ||
            (end.status == Decimal::Status::Ok && first.status == Decimal::Status::Ok && end.value < first.value))
            return std::nullopt;
        // The end is cut to the last byte: for 1000 bytes, "bytes=900-5000" gives 900 to 999. An
        // end too large for qint64 leaves `last` at that same byte.
        if (end.status == Decimal::Status::Ok)
            last = std::min(end.value, size - 1);
    }
    if (first.status == Decimal::Status::TooLarge || first.value >= size)
        return ByteRange{};
    return ByteRange{true, first.value, last};
}

// The status and headers of an answer for content of `size` bytes, and the span of it to send.
struct FilePlan {
    Reply reply;
    qint64 first = 0;
    qint64 length = 0; // bytes to send; 0 for 416 and 405
};

FilePlan planFileReply(const Request &request, qint64 size, const QByteArray &contentType, FileOptions options)
{
    FilePlan plan;
    Reply &reply = plan.reply;
    if (request.method == "HEAD" && options.refuseHead) {
        reply = Reply::empty(405);
        return plan;
    }
    reply.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    if (!options.ignoreRanges) {
        reply.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
        if (const auto range = readRange(request.header("Range"), size)) {
            if (!range->satisfiable) {
                reply.status = 416;
                reply.headers.append(
                    qMakePair(QByteArray("Content-Range"), QByteArray("bytes */" + QByteArray::number(size))));
                return plan;
            }
            reply.status = 206;
            reply.headers.append(qMakePair(QByteArray("Content-Range"),
                QByteArray("bytes " + QByteArray::number(range->first) + '-' + QByteArray::number(range->last) + '/' +
                    QByteArray::number(size))));
            plan.first = range->first;
            // One is added because both ends are included: 800 to 999 is 200 bytes.
            plan.length = range->last - range->first + 1;
            return plan;
        }
    }
    reply.status = 200;
    plan.length = size;
    return plan;
}

} // namespace

Reply fileReply(const Request &request, const QByteArray &content, const QByteArray &contentType, FileOptions options)
{
    FilePlan plan = planFileReply(request, content.size(), contentType, options);
    // A length of 0 covers the 405 and 416 answers as well as empty content; the body is then left
    // unset.
    if (plan.length > 0)
        plan.reply.body =
            plan.first == 0 && plan.length == content.size() ? content : content.mid(plan.first, plan.length);
    return std::move(plan.reply);
}

Reply diskFileReply(const Request &request, const QString &filePath, const QByteArray &contentType, FileOptions options)
{
    // Shared ownership lets the reply keep the file open after this function returns, since the
    // content is read from it later.
    auto file = std::make_shared<QFile>(filePath);
    if (QFileInfo(filePath).isDir() || !file->open(QIODevice::ReadOnly))
        return Reply::bytes(404, "Not Found\n");
    FilePlan plan = planFileReply(request, file->size(), contentType, options);
    if (plan.length > 0 && file->seek(plan.first)) {
        // bodyLength goes with the device because a range may end before the file does.
        plan.reply.bodyDevice = std::move(file);
        plan.reply.bodyLength = plan.length;
    }
    return std::move(plan.reply);
}

} // namespace httpengine
