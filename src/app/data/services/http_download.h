#pragma once
// A GET whose body is read piece by piece as it arrives (a file download), over an HTTP/1.1
// connection of our own.
//
// The shared HTTP client cannot tell a whole chunked answer from one whose connection broke off
// after a chunk: it reports both as finished. Here the answer is read by HttpAnswerReader, and a
// framed body is complete only when it ended as HTTP says it ends: the terminating chunk, or
// exactly Content-Length bytes; one that breaks off earlier fails. A body without framing ends with
// the connection, where a break cannot be seen: endsWithConnection() tells, and a file download
// refuses it.
//
//   http1::Download download(url, headers);
//   co_await download.open(ApiTimeouts::assetDownload);     // the head; throws transport failures
//   if (download.status() == 200)
//       for (QByteArray piece; !(piece = co_await download.read()).isEmpty();) write(piece);
//
// Redirects within the same origin (scheme, host, port) are followed, at most five; one to another
// origin fails (netreply::redirectRefused), so headers such as the bearer token never leave the
// server they were meant for. Only what the caller reads is taken from the socket: a slow reader
// holds the connection back. The time limit covers the wait for the answer's head; the body has
// none (the caller may abort).

#include "data/services/api_request.h"
#include "data/services/http_answer_reader.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <exception>

class QTcpSocket;

namespace http1 {

class Download {
public:
    Download(QUrl url, HttpHeaderList headers);
    Download(const Download &) = delete;
    Download &operator=(const Download &) = delete;
    ~Download();

    // Sends the request and waits for the answer's head. Throws ApiTimeoutError after
    // `nominalTimeout` (scaled by ApiTimeouts), ApiTransportError when the connection fails or the
    // answer cannot be read, and the redirect failure above.
    QCoro::Task<void> open(std::chrono::milliseconds nominalTimeout);

    int status() const { return m_reader.status(); }
    const QList<QPair<QByteArray, QByteArray>> &headers() const { return m_reader.headers(); }
    QByteArray header(const QByteArray &name) const;
    // The address that answered (after redirects).
    const QUrl &url() const { return m_url; }
    // The body has no framing of its own: it ends with the connection (HttpAnswerReader).
    bool endsWithConnection() const { return m_reader.endsWithConnection(); }

    // Whether a same-origin redirect is followed (true until set). When it is not, a 3xx answer is
    // the answer: status() gives it and its body is read like any other.
    void setFollowRedirects(bool follow) { m_followRedirects = follow; }

    // The next bytes of the body, or an empty array once the body is complete. Throws
    // ApiTransportError when the answer broke off before its end, cannot be read, or has no end of
    // its own, and when the download was aborted.
    QCoro::Task<QByteArray> read();

    // Ends the download: a waiting or later open() or read() throws.
    void abort();

private:
    struct Wait;
    void _connect();
    void _closeSocket();
    void _wake();
    // Feeds what the socket holds (at most one piece) to the reader; false when nothing was there.
    bool _pull();
    std::exception_ptr _unreadable() const;
    std::exception_ptr _brokenOff() const;

    QUrl m_url;
    HttpHeaderList m_headers;
    HttpAnswerReader m_reader;
    QTcpSocket *m_socket = nullptr;
    QObject *m_context = nullptr; // receiver of the socket's signals
    bool m_connectionEnded = false;
    bool m_aborted = false;
    bool m_followRedirects = true;
    std::exception_ptr m_failure; // of the connection
    std::coroutine_handle<> m_waiting;
};

} // namespace http1
