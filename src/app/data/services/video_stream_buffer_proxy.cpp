#include "data/services/video_stream_buffer_proxy.h"

#include "data/services/api_timeouts.h"
#include "data/services/byte_range.h"
#include "data/services/local_http_request.h"
#include "data/services/mp4_layout.h"
#include "data/services/network_reply.h"
#include "data/services/stream_chunk_fetch.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <coroutine>

using namespace Qt::StringLiterals;

namespace {

// Most bytes of a response waiting in a local socket: a slow reader holds the writer back.
constexpr qint64 queuedLimit = 4 << 20;
// Storage of evicted chunks kept for the next fetches.
constexpr qsizetype spareLimit = 2;
// Most chunks fetched ahead as an MP4 file's index (from the end of its media data on).
constexpr qint64 indexChunkLimit = 8;
// Longest request head (request line and headers) the local endpoint reads.
constexpr qsizetype requestHeadLimit = 64 << 10;
// Most bytes of answers without a body (errors, HEAD) waiting in a local socket before the next
// request on that connection is read.
constexpr qint64 answerQueueLimit = 64 << 10;
// Wait before listening again after the system refused to accept a connection (out of descriptors).
constexpr int acceptPauseMs = 200;

QString disposedText()
{
    return u"VideoStreamBufferProxy was already disposed."_s;
}

std::exception_ptr disposedError()
{
    return std::make_exception_ptr(StreamProxyStateError(disposedText()));
}

QNetworkRequest upstreamRequest(const QUrl &uri, const VideoStreamBufferProxy::RequestHeaders &headers)
{
    QNetworkRequest request(uri);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // Lengths and ranges must be those of the file itself, never of a compressed form.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

// The file's type and length as a probe answer gives them. For a 206 only the total of
// "Content-Range" is the file's length (its "Content-Length" is the range's).
void readProbeAnswer(const QNetworkReply &reply, int status, qint64 &contentLength, QByteArray &contentType)
{
    const QByteArray type = reply.rawHeader("Content-Type").trimmed();
    if (!type.isEmpty())
        contentType = type;
    const QByteArray range = reply.rawHeader("Content-Range");
    if (range.contains('/'))
        contentLength = byterange::contentRangeTotal(range).value_or(0);
    if (contentLength < 1 && status == 200)
        contentLength = byterange::headerNumber(reply.rawHeader("Content-Length")).value_or(0);
}

// The outcome of a chunk that a coroutine waits for. The waiting coroutine is resumed from the
// event loop, never from inside the code that delivers the chunk (which may be `dispose`).
struct AwaitedChunk {
    QByteArray bytes;
    std::exception_ptr failure;
    bool done = false;
    std::coroutine_handle<> waiting;

    void deliver(const QByteArray &chunk, const std::exception_ptr &error)
    {
        bytes = chunk;
        failure = error;
        done = true;
        if (const std::coroutine_handle<> handle = std::exchange(waiting, {}))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

struct ChunkArrival {
    std::shared_ptr<AwaitedChunk> chunk;
    bool await_ready() const noexcept { return chunk->done; }
    void await_suspend(std::coroutine_handle<> handle) { chunk->waiting = handle; }
    void await_resume() const noexcept { }
};

} // namespace

struct VideoStreamBufferProxy::ProbeControl {
    QPointer<QNetworkReply> reply; // the probe's request under way
    bool cancelled = false;
};

struct VideoStreamBufferProxy::LocalConnection {
    enum class Phase {
        Idle,      // no byte of the next request yet (idle limit)
        Head,      // a request head is arriving (head limit, from its first byte)
        Answering, // a body is being written (no limit: a paused player stops reading)
    };
    quint64 id = 0;
    QPointer<QTcpSocket> socket;
    QPointer<QTimer> deadline; // the limit of the phase
    Phase phase = Phase::Idle;
    QByteArray input;        // received bytes not yet read as requests
    bool open = true;        // false once closed (the socket is no longer ours)
    bool serving = false;    // inside the loop that reads requests
    bool responding = false; // a body is being written
    bool waiting = false;    // for a chunk
    bool closeAfter = false; // the connection ends after the current answer
    qint64 pos = 0;          // next byte of the body
    qint64 end = -1;         // last byte of the body
};

void VideoStreamBufferProxy::FetchDeleter::operator()(StreamChunkFetch *fetch) const
{
    fetch->cancel();
    fetch->deleteLater(); // possibly inside one of its own signals
}

VideoStreamBufferProxy::VideoStreamBufferProxy(
    RequestHeaders requestHeaders, QUrl upstreamUri, BufferProgress onBufferProgress, QObject *parent)
    : QObject(parent), m_upstreamUri(std::move(upstreamUri)), m_requestHeaders(std::move(requestHeaders)),
      m_onBufferProgress(std::move(onBufferProgress)), m_client(netreply::makeNetwork())
{
    m_prefetchRetry.setSingleShot(true);
    m_prefetchRetry.setTimerType(Qt::PreciseTimer);
    connect(&m_prefetchRetry, &QTimer::timeout, this, &VideoStreamBufferProxy::_prefetchNext);
}

VideoStreamBufferProxy::~VideoStreamBufferProxy()
{
    dispose();
}

// ----- Start and probe ------------------------------------------------------------------------

QCoro::Task<QUrl> VideoStreamBufferProxy::start()
{
    if (m_isDisposed)
        throw StreamProxyStateError(disposedText());
    if (m_started)
        throw StreamProxyStateError(u"VideoStreamBufferProxy was already started."_s);
    m_started = true;
    QPointer<VideoStreamBufferProxy> self(this);

    m_probe = std::make_shared<ProbeControl>();
    auto probe = _probeMetadata(m_client, m_upstreamUri, m_requestHeaders, m_probe);
    ProbeResult found;
    try {
        found = co_await std::move(probe);
    } catch (...) {
        if (!self || m_isDisposed)
            throw StreamProxyStateError(disposedText());
        m_probe.reset();
        throw;
    }
    if (!self || m_isDisposed)
        throw StreamProxyStateError(disposedText());
    m_probe.reset();
    m_contentLength = found.contentLength;
    if (!found.contentType.isEmpty())
        m_contentType = found.contentType;

    if (!_listen())
        throw ApiException(u"The local stream server could not listen on 127.0.0.1."_s);
    QUrl local;
    local.setScheme(u"http"_s);
    local.setHost(u"127.0.0.1"_s);
    local.setPort(m_server->serverPort());
    local.setPath(QString::fromLatin1(m_streamPath));

    if (m_contentLength > 0) {
        // The beginning of the file is held before the component opens it.
        auto first = std::make_shared<AwaitedChunk>();
        const std::optional<QByteArray> now = _getChunk(
            0, [first](const QByteArray &chunk, const std::exception_ptr &failure) { first->deliver(chunk, failure); });
        if (now)
            first->deliver(*now, nullptr);
        ChunkArrival arrival{first};
        co_await arrival;
        if (!self || m_isDisposed)
            throw StreamProxyStateError(disposedText());
        if (first->failure)
            std::rethrow_exception(first->failure);
        // An MP4 file whose index follows the media data: the component asks for the index right
        // after the beginning, so the prefetch fetches it first.
        if (const std::optional<qint64> index = mp4layout::indexAfterMedia(first->bytes, m_contentLength))
            m_indexChunks = {*index / chunkSize, std::min(_chunkCount(), *index / chunkSize + indexChunkLimit)};
        _runBackgroundPrefetch();
    }
    co_return local;
}

QCoro::Task<VideoStreamBufferProxy::ProbeResult> VideoStreamBufferProxy::_probeMetadata(
    std::shared_ptr<QNetworkAccessManager> client, QUrl upstreamUri, RequestHeaders requestHeaders,
    std::shared_ptr<ProbeControl> control)
{
    using ApiTimeouts::streamProbe;
    ProbeResult result;

    // 1. HEAD.
    {
        const QNetworkRequest request = upstreamRequest(upstreamUri, requestHeaders);
        auto reply = netreply::holdReply(client->head(request));
        control->reply = reply.get();
        netreply::Deadline deadline(reply.get(), streamProbe);
        if (reply->isRunning())
            co_await reply.get();
        deadline.stop();
        if (control->cancelled)
            throw StreamProxyStateError(disposedText());
        const int status = netreply::statusOrThrow(*reply, upstreamUri, deadline.expired(), streamProbe);
        if (status == 200 || status == 206) {
            readProbeAnswer(*reply, status, result.contentLength, result.contentType);
            if (result.contentLength > 0)
                co_return result;
        } else if (status == 401 || status == 403 || status == 404) {
            throw ApiException(u"Video unavailable (HTTP "_s + QString::number(status) + u")."_s);
        }
    }

    // 2. GET of the first byte.
    QNetworkRequest request = upstreamRequest(upstreamUri, requestHeaders);
    request.setRawHeader("Range", "bytes=0-0");
    auto reply = netreply::holdReply(client->get(request));
    reply->setReadBufferSize(64 << 10); // a server that ignores the range sends the whole file: it is not read
    control->reply = reply.get();
    netreply::Deadline deadline(reply.get(), streamProbe); // covers the counting of a body below too
    while (reply->isRunning() && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        netreply::HeadersOrEnd headers{reply.get(), {}, {}};
        co_await headers;
    }
    if (control->cancelled)
        throw StreamProxyStateError(disposedText());
    const int status = netreply::statusOrThrow(*reply, upstreamUri, deadline.expired(), streamProbe);
    if (status != 200 && status != 206) {
        if (reply->isRunning())
            co_await reply.get(); // a refusal's short body (still within the time limit)
        throw ApiException(u"Unable to load video stream (HTTP "_s + QString::number(status) + u")."_s);
    }
    readProbeAnswer(*reply, status, result.contentLength, result.contentType);
    if (result.contentLength < 1 && status == 200 && !byterange::headerNumber(reply->rawHeader("Content-Length"))) {
        // A whole file of unknown length: counted as it streams by, never held.
        qint64 counted = 0;
        for (;;) {
            counted += std::max<qint64>(0, reply->skip(reply->bytesAvailable()));
            if (!reply->isRunning())
                break;
            netreply::DataOrEnd more{reply.get(), {}, {}};
            co_await more;
            if (control->cancelled)
                throw StreamProxyStateError(disposedText());
        }
        netreply::statusOrThrow(*reply, upstreamUri, deadline.expired(), streamProbe);
        result.contentLength = counted;
    }
    deadline.stop();
    if (result.contentLength < 1)
        throw ApiException(u"Video stream returned an empty file."_s);
    co_return result;
}

bool VideoStreamBufferProxy::_listen()
{
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    quint32 secret[4];
    QRandomGenerator::system()->fillRange(secret);
    m_streamPath = '/' + QByteArray(reinterpret_cast<const char *>(secret), sizeof secret).toHex() + "/stream.mp4";
    connect(m_server, &QTcpServer::newConnection, this, &VideoStreamBufferProxy::_onNewConnection);
    // Out of descriptors, the server stops accepting: it listens again after a pause, with room made.
    connect(m_server, &QTcpServer::acceptError, this, [this] {
        _makeRoom();
        QTimer::singleShot(acceptPauseMs, Qt::PreciseTimer, m_server, [server = m_server] { server->resumeAccepting(); });
    });
    return true;
}

// ----- Buffer state ---------------------------------------------------------------------------

qint64 VideoStreamBufferProxy::bufferedBytes() const
{
    qint64 total = 0;
    for (const auto &chunk : m_chunks)
        total += chunk.second.size();
    return total;
}

double VideoStreamBufferProxy::bufferedFraction() const
{
    if (m_contentLength < 1)
        return 0.0;
    return std::clamp(double(bufferedBytes()) / double(m_contentLength), 0.0, 1.0);
}

qint64 VideoStreamBufferProxy::_chunkCount() const
{
    return m_contentLength < 1 ? 0 : (m_contentLength + chunkSize - 1) / chunkSize;
}

// ----- Dispose --------------------------------------------------------------------------------

void VideoStreamBufferProxy::dispose()
{
    if (m_isDisposed)
        return;
    m_isDisposed = true;
    m_prefetchRetry.stop();
    m_prefetchRunning = false;
    if (m_probe) {
        // Aborted from the event loop, so the probe does not resume inside dispose.
        m_probe->cancelled = true;
        if (QNetworkReply *reply = m_probe->reply)
            QMetaObject::invokeMethod(
                reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
        m_probe.reset();
    }
    m_chunks.clear();
    m_lru.clear();
    m_spareChunks.clear();
    const auto connections = std::exchange(m_connections, {});
    for (const auto &entry : connections)
        _closeConnection(entry.second, false);
    auto inFlight = std::exchange(m_inFlight, {});
    for (auto &entry : inFlight) {
        entry.second.fetch.reset(); // aborted without a result
        for (const ChunkWaiter &waiter : entry.second.waiters)
            waiter({}, disposedError());
    }
    m_client.reset();
    // The listener stays until the proxy is deleted and answers every request with 503.
}

// ----- Local endpoint -------------------------------------------------------------------------

void VideoStreamBufferProxy::_onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (qsizetype(m_connections.size()) >= connectionLimit && !_makeRoom()) {
            // Every connection is answering: the newcomer waits for none.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto connection = std::make_shared<LocalConnection>();
        connection->id = m_nextConnectionId++;
        connection->socket = socket;
        m_connections.emplace(connection->id, connection);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Qt reads no more than this from the system while the requests wait: the rest stays in
        // the socket and TCP holds the sender back.
        socket->setReadBufferSize(requestHeadLimit);
        const std::weak_ptr<LocalConnection> weak = connection;
        auto *deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        deadline->setTimerType(Qt::PreciseTimer);
        connection->deadline = deadline;
        connect(deadline, &QTimer::timeout, this, [this, weak] {
            if (const ConnectionHandle c = weak.lock())
                _closeConnection(c, false);
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, weak] {
            if (const ConnectionHandle c = weak.lock())
                _onReadable(c);
        });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, weak] {
            const ConnectionHandle c = weak.lock();
            if (!c)
                return;
            if (c->responding)
                _pump(c);
            else if (!c->serving)
                _serveInput(c); // the queued answers went out: the next request may be read
        });
        // The component closed its connection (or it failed): nothing more is written to it.
        connect(socket, &QTcpSocket::disconnected, this, [this, weak] {
            if (const ConnectionHandle c = weak.lock())
                _closeConnection(c, false);
        });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, weak] {
            if (const ConnectionHandle c = weak.lock())
                _closeConnection(c, false);
        });
        _awaitRequest(connection);
        if (socket->bytesAvailable() > 0)
            _onReadable(connection);
    }
}

// Closes the oldest connection that is not answering, to take a new one; false when there is none.
bool VideoStreamBufferProxy::_makeRoom()
{
    for (const auto &[id, connection] : m_connections) {
        if (connection->phase != LocalConnection::Phase::Answering) {
            const ConnectionHandle oldest = connection; // the map entry goes with the close
            _closeConnection(oldest, false);
            return true;
        }
    }
    return false;
}

// Between requests: the idle limit, or the head limit when the next request has begun.
void VideoStreamBufferProxy::_awaitRequest(const ConnectionHandle &connection)
{
    const bool begun = !connection->input.isEmpty() || (connection->socket && connection->socket->bytesAvailable() > 0);
    connection->phase = begun ? LocalConnection::Phase::Head : LocalConnection::Phase::Idle;
    if (connection->deadline)
        connection->deadline->start(
            ApiTimeouts::scaled(begun ? ApiTimeouts::streamRequestHead : ApiTimeouts::streamIdleConnection));
}

void VideoStreamBufferProxy::_onReadable(const ConnectionHandle &connection)
{
    if (!connection->open || !connection->socket)
        return;
    // A request sent before the answer to the previous one ended is read afterwards; until then
    // it waits in the socket.
    if (connection->responding || connection->serving)
        return;
    _serveInput(connection);
}

void VideoStreamBufferProxy::_serveInput(const ConnectionHandle &connection)
{
    if (!connection->open || !connection->socket)
        return;
    connection->serving = true;
    while (connection->open && !connection->responding) {
        // The next request is read only when its answer can be queued.
        if (connection->socket->bytesToWrite() >= answerQueueLimit)
            break;
        const qsizetype room = requestHeadLimit + 4 - connection->input.size();
        if (room > 0 && connection->socket->bytesAvailable() > 0) {
            const QByteArray more = connection->socket->read(room);
            if (!more.isEmpty() && connection->phase == LocalConnection::Phase::Idle) {
                // The first byte of a head: from now on the head limit.
                connection->phase = LocalConnection::Phase::Head;
                if (connection->deadline)
                    connection->deadline->start(ApiTimeouts::scaled(ApiTimeouts::streamRequestHead));
            }
            connection->input += more;
        }
        const qsizetype headEnd = connection->input.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (connection->input.size() > requestHeadLimit) {
                connection->closeAfter = true;
                _answerWithoutBody(connection, localResponseHead(431, {}, 0, true));
            }
            break;
        }
        const QByteArray head = connection->input.left(headEnd);
        connection->input.remove(0, headEnd + 4);
        const std::optional<LocalHttpRequest> request = LocalHttpRequest::parse(head);
        if (!request) {
            connection->closeAfter = true;
            _answerWithoutBody(connection, localResponseHead(400, {}, 0, true));
            break;
        }
        // A request body is never read: the connection ends after the answer.
        if (request->wantsClose() || request->hasBody())
            connection->closeAfter = true;
        _handleLocalRequest(connection, *request);
    }
    connection->serving = false;
}

void VideoStreamBufferProxy::_handleLocalRequest(const ConnectionHandle &connection, const LocalHttpRequest &request)
{
    if (m_isDisposed) {
        connection->closeAfter = true;
        _answerWithoutBody(connection, localResponseHead(503, {}, 0, true));
        return;
    }
    const bool close = connection->closeAfter;
    if (request.path != m_streamPath) {
        _answerWithoutBody(connection, localResponseHead(404, {}, 0, close));
        return;
    }
    const QByteArray method = request.method.toUpper();
    if (method != "GET" && method != "HEAD") {
        _answerWithoutBody(connection, localResponseHead(405, {{"Allow", "GET, HEAD"}}, 0, close));
        return;
    }

    LocalHttpHeaders headers{
        {"Content-Type", m_contentType},
        {"Accept-Ranges", "bytes"},
        {"Cache-Control", "no-store"},
    };
    const QByteArray total = QByteArray::number(m_contentLength);
    const byterange::Request range = byterange::parse(request.header("Range"), m_contentLength);
    if (range.kind == byterange::Request::Kind::Unsatisfiable) {
        headers.append({"Content-Range", "bytes */" + total});
        _answerWithoutBody(connection, localResponseHead(416, headers, 0, close));
        return;
    }
    const bool partial = range.kind == byterange::Request::Kind::Partial;
    const qint64 start = partial ? range.start : 0;
    const qint64 end = partial ? range.end : m_contentLength - 1;
    if (partial)
        headers.append(
            {"Content-Range", "bytes " + QByteArray::number(start) + '-' + QByteArray::number(end) + '/' + total});
    const QByteArray head = localResponseHead(partial ? 206 : 200, headers, end - start + 1, close);
    if (method == "HEAD") {
        _answerWithoutBody(connection, head);
        return;
    }

    m_readChunkIndex = start / chunkSize;
    _runBackgroundPrefetch();
    connection->socket->write(head);
    connection->responding = true;
    connection->phase = LocalConnection::Phase::Answering;
    if (connection->deadline)
        connection->deadline->stop();
    connection->pos = start;
    connection->end = end;
    _pump(connection);
}

void VideoStreamBufferProxy::_answerWithoutBody(const ConnectionHandle &connection, const QByteArray &head)
{
    connection->socket->write(head);
    connection->responding = true;
    _finishResponse(connection);
}

// Writes the body while the socket takes it: at most `queuedLimit` bytes wait in the socket, and
// a missing chunk is waited for. Resumed by the socket's progress and by the chunk's arrival.
void VideoStreamBufferProxy::_pump(const ConnectionHandle &connection)
{
    while (connection->open && connection->responding && !connection->waiting) {
        if (connection->pos > connection->end) {
            _finishResponse(connection);
            return;
        }
        if (connection->socket->bytesToWrite() >= queuedLimit)
            return;
        if (m_isDisposed) {
            _closeConnection(connection, false);
            return;
        }
        const qint64 index = connection->pos / chunkSize;
        m_readChunkIndex = index;
        const std::weak_ptr<LocalConnection> weak = connection;
        const std::optional<QByteArray> chunk =
            _getChunk(index, [this, weak](const QByteArray &bytes, const std::exception_ptr &failure) {
                const ConnectionHandle c = weak.lock();
                if (!c || !c->open)
                    return;
                c->waiting = false;
                if (failure || m_isDisposed) {
                    // The component receives a body shorter than announced.
                    _closeConnection(c, true);
                    return;
                }
                if (_writePiece(c, bytes))
                    _pump(c);
            });
        if (!chunk) {
            connection->waiting = true;
            return;
        }
        if (!_writePiece(connection, *chunk))
            return;
    }
}

// Writes the part of `chunk` that the body needs next; false (and the connection closed) when the
// chunk does not hold it.
bool VideoStreamBufferProxy::_writePiece(const ConnectionHandle &connection, const QByteArray &chunk)
{
    const qint64 offset = connection->pos % chunkSize;
    if (chunk.isEmpty() || offset >= chunk.size()) {
        _closeConnection(connection, true);
        return false;
    }
    const qint64 count = std::min<qint64>(connection->end - connection->pos + 1, chunk.size() - offset);
    if (offset == 0 && count == chunk.size())
        connection->socket->write(chunk); // shares the cached bytes
    else
        connection->socket->write(chunk.constData() + offset, count);
    connection->pos += count;
    return true;
}

void VideoStreamBufferProxy::_finishResponse(const ConnectionHandle &connection)
{
    connection->responding = false;
    if (connection->closeAfter) {
        _closeConnection(connection, true);
        return;
    }
    _awaitRequest(connection);
    if (!connection->serving)
        _serveInput(connection);
}

// Graceful: what was written is sent first. Otherwise the connection is dropped at once.
void VideoStreamBufferProxy::_closeConnection(const ConnectionHandle &connection, bool graceful)
{
    if (!connection->open)
        return;
    connection->open = false;
    connection->responding = false;
    m_connections.erase(connection->id);
    QTcpSocket *socket = connection->socket;
    if (!socket)
        return;
    socket->disconnect(this);
    if (connection->deadline)
        connection->deadline->stop();
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        // A reader that never takes the rest does not keep the socket: dropped after the idle limit.
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            QTimer::singleShot(ApiTimeouts::scaled(ApiTimeouts::streamIdleConnection), Qt::PreciseTimer, socket,
                [socket] {
                    socket->abort();
                    socket->deleteLater();
                });
        }
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

int VideoStreamBufferProxy::localConnectionCount() const
{
    return int(m_connections.size());
}

qint64 VideoStreamBufferProxy::localBufferedBytes() const
{
    qint64 total = 0;
    for (const auto &entry : m_connections) {
        const LocalConnection &connection = *entry.second;
        total += connection.input.size();
        if (connection.socket)
            total += connection.socket->bytesToWrite() + connection.socket->bytesAvailable();
    }
    return total;
}

// ----- Chunks ---------------------------------------------------------------------------------

std::optional<QByteArray> VideoStreamBufferProxy::_getChunk(qint64 index, ChunkWaiter waiter)
{
    if (const auto cached = m_chunks.find(index); cached != m_chunks.end()) {
        _touchLru(index);
        return cached->second;
    }
    if (m_isDisposed || index < 0 || index * chunkSize >= m_contentLength)
        return QByteArray();
    auto pending = m_inFlight.find(index);
    if (pending == m_inFlight.end()) {
        _fetchChunkFromUpstream(index);
        pending = m_inFlight.find(index);
    }
    pending->second.waiters.push_back(std::move(waiter));
    return std::nullopt;
}

void VideoStreamBufferProxy::_fetchChunkFromUpstream(qint64 index)
{
    const qint64 first = index * chunkSize;
    const qint64 last = std::clamp(first + chunkSize - 1, first, m_contentLength - 1);
    QNetworkRequest request = upstreamRequest(m_upstreamUri, m_requestHeaders);
    request.setRawHeader("Range", "bytes=" + QByteArray::number(first) + '-' + QByteArray::number(last));
    QByteArray buffer = m_spareChunks.isEmpty() ? QByteArray() : m_spareChunks.takeLast();
    auto *fetch = new StreamChunkFetch(
        *m_client, request, first, last, ApiTimeouts::streamChunk,
        [this, index](QByteArray chunk, std::exception_ptr failure) {
            _onChunkFetched(index, std::move(chunk), std::move(failure));
        },
        std::move(buffer));
    m_inFlight[index].fetch.reset(fetch);
}

void VideoStreamBufferProxy::_onChunkFetched(qint64 index, QByteArray chunk, std::exception_ptr failure)
{
    auto node = m_inFlight.extract(index);
    if (node.empty())
        return;
    const std::vector<ChunkWaiter> waiters = std::move(node.mapped().waiters);
    if (failure || m_isDisposed) {
        const std::exception_ptr error = failure ? failure : disposedError();
        for (const ChunkWaiter &waiter : waiters)
            waiter({}, error);
        return;
    }
    m_chunks[index] = chunk;
    _touchLru(index);
    _evictIfNeeded(index);
    // The progress callback may dispose or even delete the proxy: every waiter checks for that.
    _notifyProgress();
    for (const ChunkWaiter &waiter : waiters)
        waiter(chunk, nullptr);
}

void VideoStreamBufferProxy::_touchLru(qint64 index)
{
    m_lru.removeOne(index);
    m_lru.append(index);
}

// Chunk 0 and the chunk just stored are never evicted: they go to the back of the use order.
void VideoStreamBufferProxy::_evictIfNeeded(qint64 storedIndex)
{
    qsizetype looks = 2 * m_lru.size() + 2;
    while (qsizetype(m_chunks.size()) > cacheLimit && !m_lru.isEmpty() && looks-- > 0) {
        const qint64 oldest = m_lru.takeFirst();
        if (oldest == storedIndex || oldest == 0) {
            m_lru.append(oldest);
            continue;
        }
        const auto evicted = m_chunks.find(oldest);
        // Its storage serves the next fetch unless a response still holds it: chunks come and go
        // all the time, and reusing them keeps the heap from fragmenting.
        if (evicted->second.size() == chunkSize && evicted->second.isDetached() && m_spareChunks.size() < spareLimit)
            m_spareChunks.append(std::move(evicted->second));
        m_chunks.erase(evicted);
    }
}

void VideoStreamBufferProxy::_notifyProgress()
{
    if (m_isDisposed || !m_onBufferProgress)
        return;
    const BufferProgress callback = m_onBufferProgress; // outlives the proxy should the callback delete it
    callback(bufferedFraction(), bufferedBytes(), m_contentLength);
}

// ----- Background prefetch --------------------------------------------------------------------

void VideoStreamBufferProxy::_runBackgroundPrefetch()
{
    if (m_prefetchRunning || m_isDisposed)
        return;
    m_prefetchRunning = true;
    _prefetchNext();
}

// One step of the runner: the next missing chunk from the read position to the end of the file,
// then from its beginning, until the cache holds the file or its limit.
void VideoStreamBufferProxy::_prefetchNext()
{
    const qint64 total = _chunkCount();
    const qint64 cached = qint64(m_chunks.size());
    if (m_isDisposed || cached >= total || cached >= cacheLimit) {
        m_prefetchRunning = false;
        return;
    }
    const qint64 from = std::clamp<qint64>(m_readChunkIndex, 0, std::max<qint64>(total - 1, 0));
    qint64 next = -1;
    // The index chunks once, before anything else (evicted later, they are fetched in turn).
    for (qint64 i = m_indexChunks.first; i < m_indexChunks.second && next < 0; ++i) {
        if (!m_chunks.contains(i))
            next = i;
    }
    if (next < 0)
        m_indexChunks = {};
    for (qint64 i = from; i < total && next < 0; ++i) {
        if (!m_chunks.contains(i))
            next = i;
    }
    for (qint64 i = 0; i < from && next < 0; ++i) {
        if (!m_chunks.contains(i))
            next = i;
    }
    if (next < 0) {
        m_prefetchRunning = false;
        return;
    }
    const QPointer<VideoStreamBufferProxy> self(this);
    const std::optional<QByteArray> now =
        _getChunk(next, [self](const QByteArray &, const std::exception_ptr &failure) {
            if (!self)
                return;
            if (self->m_isDisposed)
                self->m_prefetchRunning = false;
            else if (failure)
                self->m_prefetchRetry.start(ApiTimeouts::scaled(ApiTimeouts::streamPrefetchRetry));
            else
                self->_prefetchNext();
        });
    if (now)
        m_prefetchRunning = false; // nothing to wait for: past the end or disposed
}
