#include "data/services/stream_chunk_fetch.h"

#include "data/services/api_errors.h"
#include "data/services/byte_range.h"
#include "data/services/network_reply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>

namespace {

// The reply keeps at most this much unread: with a server that ignores the range, memory stays
// bounded however fast the file streams in.
constexpr qint64 replyBufferLimit = 2 << 20;

std::exception_ptr chunkFailure(const QString &reason)
{
    return std::make_exception_ptr(
        ApiException(QStringLiteral("Stream chunk failed (") + reason + QStringLiteral(").")));
}

} // namespace

StreamChunkFetch::StreamChunkFetch(QNetworkAccessManager &network, const QNetworkRequest &request, qint64 first,
    qint64 last, std::chrono::milliseconds limit, Finished finished, QByteArray buffer)
    : m_first(first), m_size(last - first + 1), m_finished(std::move(finished))
{
    if (buffer.size() == m_size && buffer.isDetached())
        m_chunk = std::move(buffer);
    else
        m_chunk = QByteArray(m_size, Qt::Uninitialized); // exactly the chunk's size (resize would round it up)
    m_reply = netreply::holdReply(network.get(request));
    m_reply->setReadBufferSize(replyBufferLimit);
    connect(m_reply.get(), &QNetworkReply::readyRead, this, &StreamChunkFetch::_onReadyRead);
    connect(m_reply.get(), &QNetworkReply::finished, this, &StreamChunkFetch::_onFinished);
    m_deadline.emplace(m_reply.get(), limit);
}

StreamChunkFetch::~StreamChunkFetch()
{
    cancel();
}

void StreamChunkFetch::cancel()
{
    m_done = true;
    m_finished = nullptr;
    m_deadline.reset();
    m_reply.reset(); // disconnected, aborted and deleted later
}

// Reads the status once headers are there: false when the fetch has failed on it.
bool StreamChunkFetch::_checkStatus()
{
    if (m_toSkip >= 0)
        return true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 206) {
        const auto first = byterange::contentRangeFirst(m_reply->rawHeader("Content-Range"));
        if (m_reply->hasRawHeader("Content-Range") && first != m_first) {
            _finish(chunkFailure(QStringLiteral("the server sent another range")));
            return false;
        }
        m_toSkip = 0;
        return true;
    }
    if (status == 200) {
        m_wholeFile = true; // the range was ignored: the whole file comes
        m_toSkip = m_first;
        return true;
    }
    _finish(chunkFailure(QStringLiteral("HTTP ") + QString::number(status)));
    return false;
}

void StreamChunkFetch::_onReadyRead()
{
    if (m_done || !_checkStatus())
        return;
    QNetworkReply &reply = *m_reply;
    while (reply.bytesAvailable() > 0) {
        if (m_toSkip > 0) {
            const qint64 skipped = reply.skip(std::min(m_toSkip, reply.bytesAvailable()));
            if (skipped <= 0)
                break;
            m_toSkip -= skipped;
            continue;
        }
        if (m_received == m_size) {
            if (!m_wholeFile) {
                m_overflow = true;
                reply.skip(reply.bytesAvailable());
            }
            break;
        }
        const qint64 got = reply.read(m_chunk.data() + m_received, m_size - m_received);
        if (got <= 0)
            break;
        m_received += got;
    }
    if (m_wholeFile && m_received == m_size)
        _finish(nullptr); // the rest of the whole file is not needed: aborted unread
}

void StreamChunkFetch::_onFinished()
{
    if (m_done)
        return;
    const QUrl url = m_reply->url();
    if (std::exception_ptr failure = netreply::failureOf(*m_reply, url, m_deadline->expired(), m_deadline->nominal())) {
        _finish(failure);
        return;
    }
    _onReadyRead();
    if (m_done || !_checkStatus())
        return;
    if (m_overflow)
        _finish(chunkFailure(QStringLiteral("the server sent more than the range")));
    else if (m_received < m_size)
        _finish(chunkFailure(
            QString::number(m_received) + QStringLiteral(" of ") + QString::number(m_size) + QStringLiteral(" bytes")));
    else
        _finish(nullptr);
}

void StreamChunkFetch::_finish(std::exception_ptr failure)
{
    if (m_done)
        return;
    m_done = true;
    m_deadline.reset();
    m_reply.reset(); // a whole-file answer is aborted here, the rest of it unread
    Finished finished = std::exchange(m_finished, nullptr);
    if (failure)
        finished({}, std::move(failure));
    else
        finished(std::move(m_chunk), nullptr);
}
