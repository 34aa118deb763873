#pragma once
// Requests over an HTTP/1.1 connection of our own, for two things the shared HTTP client does
// badly:
//
//  - Uploads. The shared client feeds a streamed body to its network thread in small blocks and
//    leaves Nagle's algorithm on, which caps an upload far below what the link carries. Here the
//    body is written in large pieces straight from the file with a bounded amount queued, with no
//    send delay and an explicit Content-Length, and the connection is kept for the next request
//    of the same upload (`post`).
//  - Requests that must reach the server at most once (POST, PUT, PATCH, DELETE). When a
//    connection drops after a request was written and before its answer began, Qt's HTTP layer
//    writes the request again on a new connection (up to three times), so a checkout or an exam
//    submission could be done twice. `sendOnce` writes the request once, on a connection of its
//    own that is closed after the answer, and a drop before the answer is a failure.
//
// TLS is verified as usual, never with ignored errors. No redirect is followed: a 3xx comes back
// as the response. The answer is read by HttpAnswerReader (sizes checked, body at most 64 MiB).
// A time-out throws ApiTimeoutError and a failed connection ApiTransportError, with the texts of
// the shared request path; an answer that cannot be read throws ApiTransportError, one over the
// size limit ApiBodyError; any status comes back as the response. The time limit covers the whole
// exchange: connecting, sending the body and reading the answer.

#include "data/services/api_request.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QUrl>

class FileRangeDevice;
class QTcpSocket;

namespace http1 {

// A request body: `prefix`, then the bytes of `file` (streamed, read from position 0), then
// `suffix`. `contentType` is sent when not empty. When the file is found changed while
// streaming, the request stops with an ApiTransportError (the file's onChanged has run).
struct Body {
    QByteArray contentType;
    QByteArray prefix;
    std::shared_ptr<FileRangeDevice> file;
    QByteArray suffix;
};

// A connection kept between the requests of one upload (to the same server), so that later
// requests skip the connection set-up and TCP's slow start. Closed when dropped.
class Connection {
public:
    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection() { close(); }
    void close();

    // A piece buffer of `size` bytes for the body's next write, one the socket no longer holds.
    // The socket keeps a written QByteArray without copying it and lets go once it is sent; the
    // pieces stay here from request to request, so an upload of many chunks fills the same few
    // MiB again instead of freeing its send queue after every chunk (memory the C library gives
    // back to the system) and faulting it in again for the next one.
    QByteArray &freePiece(qsizetype size);

    // Used by the exchange of a request only.
    QTcpSocket *socket = nullptr;
    QString origin; // scheme://host:port of the socket

private:
    QList<QByteArray> m_pieces;
};

// An upload request (POST). Sent on `connection` when it is still open to the same server, else
// on a new one. When a kept connection turns out closed before any answer (the server closed it
// while idle), the request goes once more on a new connection: only for upload requests, whose
// chunks the server files by upload id and index.
QCoro::Task<ApiResponse> post(std::shared_ptr<Connection> connection, QUrl url, HttpHeaderList headers, Body body,
    std::chrono::milliseconds timeout);

// A request that reaches the server at most once: written once on a new connection ("Connection:
// close"), never resent. `nominalTimeout` is scaled by ApiTimeouts.
QCoro::Task<ApiResponse> sendOnce(
    QByteArray method, QUrl url, HttpHeaderList headers, QByteArray body, std::chrono::milliseconds nominalTimeout);

// True for the methods that sendOnce must carry (every method but GET, HEAD and OPTIONS).
bool needsAtMostOnce(const QByteArray &method);

// The failure of a connection as the shared request path words it (ApiTransportError).
std::exception_ptr socketFailure(QAbstractSocket::SocketError error, const QUrl &url);

// The failure of an answer whose body is over `limit` bytes (ApiBodyError).
ApiBodyError answerTooLarge(const QUrl &url, qint64 limit);

} // namespace http1
