#pragma once
// VideoStreamBufferProxy: serves one progressive video file of the academy server to the video
// component through a local address.
//
// The component's requests carry no headers of their own, while the server wants the viewer's
// (the bearer token). The proxy learns the file's length and type from the server, listens on
// 127.0.0.1 and answers the component's byte-range requests from a cache of 1 MiB chunks that it
// fetches from the server with the caller's headers. In the background it fills the cache ahead
// of where the component reads, up to 96 chunks, and reports how much of the file it holds. When
// the file is an MP4 whose index (moov box) follows the media data, the chunks holding the index
// are fetched first, since the component reads them right after the file's beginning.
//
//   auto proxy = std::make_unique<VideoStreamBufferProxy>(headers, upstream, onProgress);
//   const QUrl local = co_await proxy->start();   // play `local`
//   ...
//   proxy->dispose();                              // or simply delete it
//
// The local address carries an unguessable path segment (128 random bits), so no other local
// program can read the viewer's authorised stream: any other path is answered 404. Only GET and
// HEAD are served (405 otherwise). Everything runs on the thread that created the proxy.
//
// Any local process can connect, so the endpoint keeps the usual limits of a server: at most
// connectionLimit connections (a new one takes the place of the oldest that is not answering),
// a time limit for a request head (ApiTimeouts::streamRequestHead, from its first byte) and for a
// kept connection without a request (streamIdleConnection), back-pressure on every answer, and a
// request is read only while its answer can be queued: unread requests stay in the socket, where
// TCP holds the sender back. A connection the proxy closes after an answer that is never read is
// dropped after the idle limit.
//
// A proxy serves one file: `start` is called once. A proxy whose start failed is disposed by its
// owner. After `dispose` the local requests are answered 503 until the proxy is deleted.

#include "data/services/api_errors.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QTcpServer;
class StreamChunkFetch;
struct LocalHttpRequest;

// A failure of the proxy's own state ("VideoStreamBufferProxy was already disposed.").
class StreamProxyStateError : public ApiError {
public:
    using ApiError::ApiError;
};

class VideoStreamBufferProxy : public QObject {
public:
    using RequestHeaders = QMap<QString, QString>;
    // Called after every chunk stored: the fraction of the file held (0..1), the bytes held, and
    // the file's length.
    using BufferProgress = std::function<void(double fraction, qint64 bufferedBytes, qint64 contentLength)>;

    static constexpr qint64 chunkSize = 1 << 20;
    static constexpr int cacheLimit = 96;
    // Open local connections at most (the video component uses a handful).
    static constexpr int connectionLimit = 16;

    // No network activity until `start`.
    VideoStreamBufferProxy(RequestHeaders requestHeaders, QUrl upstreamUri, BufferProgress onBufferProgress = {},
        QObject *parent = nullptr);
    ~VideoStreamBufferProxy() override; // disposes

    // Probes the file (HEAD, then a GET of its first byte; 12 s each), listens on 127.0.0.1 at a
    // port the system chooses, loads the first chunk and starts the background prefetch. Gives
    // "http://127.0.0.1:<port>/<secret>/stream.mp4". Fails with ApiException "Video unavailable
    // (HTTP n)." (401, 403, 404), "Unable to load video stream (HTTP n)." (other refusals of the
    // GET), "Video stream returned an empty file.", "Stream chunk failed (...)." (the first chunk),
    // ApiTimeoutError or ApiTransportError, or StreamProxyStateError once disposed.
    QCoro::Task<QUrl> start();

    // Sum of the lengths of the cached chunks.
    qint64 bufferedBytes() const;
    // bufferedBytes / length, 0..1 (0 while the length is unknown).
    double bufferedFraction() const;

    // The local connections open now, and the bytes they hold (answers queued in their sockets,
    // requests read but not yet answered): for tests and diagnostics.
    int localConnectionCount() const;
    qint64 localBufferedBytes() const;

    // Final and immediate; never fails: later local requests get 503, open local connections are
    // dropped, fetches under way are aborted, the cache is emptied and the progress callback is
    // never called again.
    void dispose();

private:
    struct LocalConnection;
    using ConnectionHandle = std::shared_ptr<LocalConnection>;
    // Called once with a chunk's bytes, or with the failure of its fetch.
    using ChunkWaiter = std::function<void(const QByteArray &chunk, const std::exception_ptr &failure)>;
    struct FetchDeleter {
        void operator()(StreamChunkFetch *fetch) const; // cancels it, then deletes it later
    };
    struct PendingChunk {
        std::unique_ptr<StreamChunkFetch, FetchDeleter> fetch;
        std::vector<ChunkWaiter> waiters;
    };
    struct ProbeResult {
        qint64 contentLength = 0;
        QByteArray contentType;
    };
    struct ProbeControl; // lets dispose abort a running probe

    static QCoro::Task<ProbeResult> _probeMetadata(std::shared_ptr<QNetworkAccessManager> client, QUrl upstreamUri,
        RequestHeaders requestHeaders, std::shared_ptr<ProbeControl> control);
    bool _listen();

    // The local endpoint.
    void _onNewConnection();
    bool _makeRoom();
    void _awaitRequest(const ConnectionHandle &connection);
    void _onReadable(const ConnectionHandle &connection);
    void _serveInput(const ConnectionHandle &connection);
    void _handleLocalRequest(const ConnectionHandle &connection, const LocalHttpRequest &request);
    void _answerWithoutBody(const ConnectionHandle &connection, const QByteArray &head);
    void _pump(const ConnectionHandle &connection);
    bool _writePiece(const ConnectionHandle &connection, const QByteArray &chunk);
    void _finishResponse(const ConnectionHandle &connection);
    void _closeConnection(const ConnectionHandle &connection, bool graceful);

    // The cache.
    std::optional<QByteArray> _getChunk(qint64 index, ChunkWaiter waiter);
    void _fetchChunkFromUpstream(qint64 index);
    void _onChunkFetched(qint64 index, QByteArray chunk, std::exception_ptr failure);
    void _runBackgroundPrefetch();
    void _prefetchNext();
    void _evictIfNeeded(qint64 storedIndex);
    void _touchLru(qint64 index);
    void _notifyProgress();
    qint64 _chunkCount() const;

    const QUrl m_upstreamUri;
    const RequestHeaders m_requestHeaders;
    const BufferProgress m_onBufferProgress;
    std::shared_ptr<QNetworkAccessManager> m_client;
    std::shared_ptr<ProbeControl> m_probe;
    QTcpServer *m_server = nullptr;
    QByteArray m_streamPath; // "/<secret>/stream.mp4"
    qint64 m_contentLength = 0;
    QByteArray m_contentType = "video/mp4";
    bool m_isDisposed = false;
    bool m_started = false;
    qint64 m_readChunkIndex = 0;
    std::pair<qint64, qint64> m_indexChunks{0, 0}; // chunks [first, second) that hold an MP4 index, fetched first
    bool m_prefetchRunning = false;
    QTimer m_prefetchRetry;
    std::unordered_map<qint64, QByteArray> m_chunks;
    QList<qint64> m_lru;             // least recently used first
    QList<QByteArray> m_spareChunks; // storage of evicted chunks, for the next fetches
    std::map<qint64, PendingChunk> m_inFlight;
    std::map<quint64, ConnectionHandle> m_connections;
    quint64 m_nextConnectionId = 1;
};
