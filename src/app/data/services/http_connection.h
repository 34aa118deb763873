#pragma once
// One multipart upload request over an HTTP/1.1 connection of its own.
//
// The shared HTTP client feeds a streamed body to its network thread in small blocks and leaves
// Nagle's algorithm on, which caps an upload far below what the link carries. The upload requests
// therefore go through this small client instead: a fresh connection per request (TLS verified as
// usual, never with ignored errors), no send delay, the connection kept for the next request of the same upload, the body written in large pieces straight from
// the file with a bounded amount queued, and an explicit Content-Length. It follows no redirects.
//
// The body is `prefix`, then the bytes of `file`, then `suffix`. A time-out throws
// ApiTimeoutError and a failed connection ApiTransportError, with the texts of the shared request
// path; any status comes back as the response. When the file is found changed while streaming,
// `file.onChanged` runs and the request stops with an ApiTransportError.

#include "data/services/api_service.h"

#include <QUrl>

class FileRangeDevice;
class QTcpSocket;

namespace upload {

struct Body {
    QByteArray contentType; // the multipart type with its boundary
    QByteArray prefix;
    std::shared_ptr<FileRangeDevice> file; // read from position 0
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

    // Used by the exchange of a request only.
    QTcpSocket *socket = nullptr;
    QString origin; // scheme://host:port of the socket
};

// Sends the request on `connection` when it is still open to the same server, else on a new
// one (also once more when a kept connection turns out closed before any answer).
QCoro::Task<ApiResponse> post(std::shared_ptr<Connection> connection, QUrl url, HttpHeaderList headers, Body body,
    std::chrono::milliseconds timeout);

} // namespace upload
