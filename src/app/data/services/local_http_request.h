#pragma once
// One request as the loopback stream endpoint receives it (request line and headers), and the
// head of its answer. The endpoint speaks just enough HTTP/1.1 for a video component: GET and
// HEAD, byte ranges, kept connections.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

#include <optional>

using LocalHttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct LocalHttpRequest {
    QByteArray method; // as sent
    QByteArray path;   // the request target without its query
    bool http10 = false;
    LocalHttpHeaders headers;

    // The first header of that name (letter case ignored); empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // The connection ends after the answer: "Connection: close", or HTTP/1.0 without keep-alive.
    bool wantsClose() const;
    // The request announces a body (the endpoint reads none and closes after answering).
    bool hasBody() const;

    // Reads a request head (the text before the empty line). None when it is not a request.
    static std::optional<LocalHttpRequest> parse(QByteArrayView head);
};

// A response head: status line, the headers in order, "Content-Length" and, when the connection
// ends after the answer, "Connection: close".
QByteArray localResponseHead(int status, const LocalHttpHeaders &headers, qint64 contentLength, bool close);
