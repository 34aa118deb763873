/*
 * Sends one HTTP/1.1 request over a Qt socket and hands the answer, or the failure, to the
 * coroutine waiting for it. An Exchange composes the request head up front, then start() takes
 * over the kept socket or opens a new one. From there the socket's signals drive two independent
 * paths: pump() writes the body and readAnswer() feeds the answer reader. Whichever outcome comes
 * first goes through finish(), which decides if the socket may be kept and schedules the
 * coroutine. The coroutine then calls result() once, since that call drops the signal context and
 * moves the body out.
 */
#include "data/services/http_connection.h"

#include "data/services/file_range_device.h"
#include "data/services/http_answer_reader.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <coroutine>
#include <exception>

namespace http1 {
namespace {

constexpr qint64 pieceSize = 1 << 20;   // read from the file per write
constexpr qint64 queuedLimit = 4 << 20; // most bytes waiting in the socket at once

} // namespace

// A time-out reported by the socket itself becomes ConnectionReset here; ApiTimeoutError comes
// only from the timer in Exchange::start(). Errors without a case of their own keep Qt's error
// number in the text.
std::exception_ptr socketFailure(QAbstractSocket::SocketError error, const QUrl &url)
{
    using Kind = ApiTransportError::Kind;
    const QString where = QStringLiteral(" (") + apiHostLabel(url) + QLatin1Char(')');
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return std::make_exception_ptr(
            ApiTransportError(Kind::ConnectionRefused, QStringLiteral("Connection refused") + where));
    case QAbstractSocket::RemoteHostClosedError:
        return std::make_exception_ptr(
            ApiTransportError(Kind::ConnectionReset, QStringLiteral("Connection closed by the server") + where));
    case QAbstractSocket::HostNotFoundError:
        return std::make_exception_ptr(ApiTransportError(Kind::HostNotFound, QStringLiteral("Host not found") + where));
    case QAbstractSocket::NetworkError:
        return std::make_exception_ptr(
            ApiTransportError(Kind::HostUnreachable, QStringLiteral("Network unreachable") + where));
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return std::make_exception_ptr(
            ApiTransportError(Kind::Tls, QStringLiteral("Secure connection failed") + where));
    case QAbstractSocket::SocketTimeoutError:
        return std::make_exception_ptr(
            ApiTransportError(Kind::ConnectionReset, QStringLiteral("Network connection timed out") + where));
    default:
        return std::make_exception_ptr(ApiTransportError(Kind::ClientFailure,
            QStringLiteral("HTTP client failure (code ") + QString::number(int(error)) + QLatin1Char(')') + where));
    }
}

namespace {

// The exchange of one request on its own connection; `finish` hands the outcome to the awaiting
// coroutine outside the socket's signals.
class Exchange {
public:
    Exchange(std::shared_ptr<Connection> connection, QByteArray method, QUrl url, HttpHeaderList headers, Body body)
        : m_url(std::move(url)), m_body(std::move(body)), m_connection(std::move(connection)),
          m_reader(method == "HEAD")
    {
        m_head = method + ' ' + m_url.path(QUrl::FullyEncoded).toLatin1();
        if (m_url.path().isEmpty())
            m_head += '/';
        if (m_url.hasQuery())
            m_head += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
        QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
        // QUrl::host() gives an IPv6 address without its brackets, and the Host header needs them
        // to tell the address from the port.
        if (host.contains(':'))
            host = '[' + host + ']';
        m_head += " HTTP/1.1\r\nHost: " + host;
        if (m_url.port() >= 0)
            m_head += ':' + QByteArray::number(m_url.port());
        m_head += "\r\n";
        for (const auto &header : headers)
            m_head += header.first + ": " + header.second + "\r\n";
        if (!m_body.contentType.isEmpty())
            m_head += "Content-Type: " + m_body.contentType + "\r\n";
        // Counts the whole file, so its position must be 0 when pump() starts reading; otherwise
        // fewer bytes would follow than announced.
        const qint64 length = m_body.prefix.size() + (m_body.file ? m_body.file->size() : 0) + m_body.suffix.size();
        // An empty POST, PUT or PATCH still announces "Content-Length: 0", while an empty GET or
        // DELETE sends no length at all.
        if (length > 0 || method == "POST" || method == "PUT" || method == "PATCH")
            m_head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        m_head += "\r\n";
    }

    // An exchange dropped before its end may have sent half a request, so its connection cannot
    // carry another. Deleting the context also cancels callbacks that hold `this`, including a
    // resumption already scheduled.
    ~Exchange()
    {
        if (!m_done)
            m_connection->close();
        delete m_context;
    }

    // `timeout` is the limit that really runs, from here until finish(); `nominal` is only passed
    // to the time-out error.
    void start(std::chrono::milliseconds timeout, std::chrono::milliseconds nominal)
    {
        const bool tls = m_url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        const quint16 port = quint16(m_url.port(tls ? 443 : 80));
        m_context = new QObject();
        QObject::connect(&m_timer, &QTimer::timeout, m_context, [this, nominal] {
            m_timedOut = true;
            finish(std::make_exception_ptr(ApiTimeoutError::forRequest(m_url, nominal)));
        });
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.start(timeout);
        const QString origin =
            m_url.scheme().toLower() + QStringLiteral("://") + m_url.host() + QLatin1Char(':') + QString::number(port);
        QTcpSocket *kept = m_connection->socket;
        // Unread bytes on a kept socket belong to no request of ours and would be parsed as the
        // start of this answer, so such a socket is not used again.
        if (kept && m_connection->origin == origin && kept->state() == QAbstractSocket::ConnectedState &&
            kept->bytesAvailable() == 0) {
            m_socket = kept;
            m_reused = true;
            wire();
            // The socket is already connected and will not signal it again, so the request is
            // written directly.
            onConnected();
            return;
        }
        m_connection->close();
        m_connection->origin = origin;
        if (tls) {
            if (!QSslSocket::supportsSsl()) {
                // Nobody is waiting yet, so finish() resumes nothing; Finished::await_ready() then
                // sees done() and the coroutine goes straight on to result().
                finish(socketFailure(QAbstractSocket::SslInternalError, m_url));
                return;
            }
            auto *socket = new QSslSocket();
            m_socket = socket;
            m_connection->socket = socket;
            // Certificate errors are never ignored: the handshake fails and so does the request.
            QObject::connect(socket, &QSslSocket::encrypted, m_context, [this] { onConnected(); });
            wire();
            socket->connectToHostEncrypted(m_url.host(), port);
        } else {
            m_socket = new QTcpSocket();
            m_connection->socket = m_socket;
            QObject::connect(m_socket, &QTcpSocket::connected, m_context, [this] { onConnected(); });
            // Wired before connecting, so that an error raised inside the connect call is not
            // missed.
            wire();
            m_socket->connectToHost(m_url.host(), port);
        }
    }

    // True when the request went on a kept connection and no answer came before it failed: the
    // server had closed the idle connection, and the request may go again on a new one.
    bool staleConnection() const { return m_reused && m_failure && !m_timedOut && !m_anyAnswer; }
    // Both attempts share one file device, and the first has moved its position; without this the
    // second would send only the remainder under the full Content-Length.
    void rewind()
    {
        if (m_body.file)
            m_body.file->seek(0);
    }

    bool done() const { return m_done; }
    void setWaiting(std::coroutine_handle<> waiting) { m_waiting = waiting; }

    // Throws the recorded failure or returns the answer, whatever its status. Call it only after
    // finish() has run.
    ApiResponse result()
    {
        delete m_context;
        m_context = nullptr;
        if (m_failure)
            std::rethrow_exception(m_failure);
        ApiResponse response;
        response.status = m_reader.status();
        response.headers = m_reader.headers();
        response.body = m_reader.takeBody();
        return response;
    }

private:
    // Every connection has m_context as its receiver, so finish() can cut them all in one call and
    // a kept socket carries no handlers over to the next exchange.
    void wire()
    {
        QObject::connect(m_socket, &QAbstractSocket::bytesWritten, m_context, [this] { pump(); });
        QObject::connect(m_socket, &QAbstractSocket::readyRead, m_context, [this] { readAnswer(); });
        QObject::connect(m_socket, &QAbstractSocket::errorOccurred, m_context, [this](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError) {
                // The last bytes may still be buffered when the close is reported, and they can
                // complete the answer, so they are read before the reader is told of the end.
                readAnswer();
                if (m_done)
                    return;
                if (m_reader.close() == HttpAnswerReader::State::Done) {
                    complete(); // a body that ends with the connection
                    return;
                }
                if (m_reader.failure() == HttpAnswerReader::Failure::TooLarge) {
                    finish(unreadable());
                    return;
                }
            }
            // An answer cut short by the close ends up here too, and is reported as a closed
            // connection rather than an unreadable answer.
            finish(socketFailure(e, m_url));
        });
    }

    void onConnected()
    {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket->write(m_head + m_body.prefix);
        pump();
    }

    // Tops up the socket's queue: called once when connected, then after each bytesWritten.
    // m_sentAll keeps the suffix from being written twice.
    void pump()
    {
        if (m_done || m_sentAll)
            return;
        FileRangeDevice *file = m_body.file.get();
        // The queue is checked before each piece: with only the head queued, four full pieces go
        // in before the loop stops, and the next bytesWritten continues it.
        while (file && !file->atEnd() && m_socket->bytesToWrite() < queuedLimit) {
            // A file of 2.5 MiB goes out as pieces of 1, 1 and 0.5 MiB. The reference is used only
            // until the next freePiece() call, which may move the list.
            QByteArray &piece = m_connection->freePiece(std::min(pieceSize, file->bytesAvailable()));
            const qint64 got = file->read(piece.data(), piece.size());
            // Not at the end, yet nothing could be read: the announced length can no longer be
            // met, so the request fails and finish() closes the connection.
            if (got <= 0) {
                finish(std::make_exception_ptr(ApiTransportError(ApiTransportError::Kind::ClientFailure,
                    QStringLiteral("The upload's file could not be read (") + apiHostLabel(m_url) + QLatin1Char(')'))));
                return;
            }
            piece.resize(got);
            m_socket->write(piece); // shared with the socket's queue, not copied
        }
        // Also reached when there is no file, so a body held in the prefix alone is complete on
        // the first call. m_sentAll means handed to the socket, not yet delivered.
        if (!file || file->atEnd()) {
            m_socket->write(m_body.suffix);
            m_sentAll = true;
        }
    }

    // The server may answer before the whole body is sent. The answer is then accepted as it is,
    // and finish() closes the connection because m_sentAll is still false.
    void readAnswer()
    {
        if (m_done)
            return;
        const QByteArray bytes = m_socket->readAll();
        // Also called on a close with nothing to read; only real bytes may count, or
        // staleConnection() would rule out the resend.
        if (!bytes.isEmpty())
            m_anyAnswer = true;
        switch (m_reader.feed(bytes)) {
        case HttpAnswerReader::State::Done:
            complete();
            return;
        case HttpAnswerReader::State::Failed:
            finish(unreadable());
            return;
        case HttpAnswerReader::State::Head:
        case HttpAnswerReader::State::Body:
            return;
        }
    }

    // The failure of an answer the reader refused.
    std::exception_ptr unreadable() const
    {
        if (m_reader.failure() == HttpAnswerReader::Failure::TooLarge)
            return std::make_exception_ptr(answerTooLarge(m_url, m_reader.limits().maxBodyBytes));
        return std::make_exception_ptr(ApiTransportError(ApiTransportError::Kind::ClientFailure,
            QStringLiteral("The server's answer could not be read: ") + m_reader.failureText() + QStringLiteral(" (") +
                apiHostLabel(m_url) + QLatin1Char(')')));
    }

    void complete() { finish({}); }

    // The first outcome wins and later calls change nothing. The handlers are cut before the
    // connection is closed, so closing cannot report a new error to this exchange.
    void finish(std::exception_ptr failure)
    {
        if (m_done)
            return;
        m_done = true;
        m_failure = std::move(failure);
        m_timer.stop();
        if (m_socket) {
            m_socket->disconnect(m_context);
            // The connection serves the next request only after a whole exchange: everything sent,
            // an answer of known length read to its end and nothing more, no close announced.
            const bool keep = !m_failure && m_sentAll && m_socket->bytesToWrite() == 0 && m_reader.reusable();
            if (!keep)
                m_connection->close();
        }
        if (m_waiting) {
            const auto waiting = m_waiting;
            // Resuming may destroy this exchange, so the handle is copied into the callback. With
            // m_context as receiver, the callback is dropped if the exchange goes first.
            QTimer::singleShot(0, m_context, [waiting] { waiting.resume(); });
        }
    }

    QUrl m_url;
    Body m_body;
    QByteArray m_head;
    std::shared_ptr<Connection> m_connection;
    QTcpSocket *m_socket = nullptr; // the connection's socket
    bool m_reused = false;
    // Set by the first answer byte; from then on post() must not send the request again.
    bool m_anyAnswer = false;
    bool m_timedOut = false;
    QObject *m_context = nullptr; // receiver of every connection; deleted when the result is taken
    QTimer m_timer;
    bool m_sentAll = false;
    HttpAnswerReader m_reader;
    std::exception_ptr m_failure;
    bool m_done = false;
    // Empty until the coroutine suspends, and stays empty when start() finishes at once.
    std::coroutine_handle<> m_waiting;
};

// Awaits the end of an exchange that has been started. It yields no value: the outcome is fetched
// with result().
struct Finished {
    Exchange *exchange;
    bool await_ready() const noexcept { return exchange->done(); }
    void await_suspend(std::coroutine_handle<> waiting) { exchange->setWaiting(waiting); }
    void await_resume() const noexcept { }
};

} // namespace

QByteArray &Connection::freePiece(qsizetype size)
{
    for (QByteArray &piece : m_pieces) {
        // Detached means that only this list still refers to the buffer, so the socket has let go
        // of it and it may be overwritten.
        if (piece.isDetached()) {
            piece.resize(size); // within the capacity it already has
            return piece;
        }
    }
    // Allocated at full piece size even for a small request, so that a later full piece fits
    // without a new allocation.
    m_pieces.append(QByteArray(std::max<qsizetype>(size, pieceSize), Qt::Uninitialized));
    m_pieces.last().resize(size);
    return m_pieces.last();
}

// Disconnecting first keeps abort() from signalling into an exchange. The socket is deleted later
// because this can run inside one of its own signals. Repeated calls do nothing, and the piece
// buffers stay.
void Connection::close()
{
    if (socket) {
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
        socket = nullptr;
    }
}

// The arguments are copied into the exchange, not moved, because a second attempt may need them.
QCoro::Task<ApiResponse> post(std::shared_ptr<Connection> connection, QUrl url, HttpHeaderList headers, Body body,
    std::chrono::milliseconds timeout)
{
    auto exchange = std::make_unique<Exchange>(connection, "POST", url, headers, body);
    exchange->start(ApiTimeouts::scaled(timeout), timeout);
    co_await Finished{exchange.get()};
    if (exchange->staleConnection()) {
        exchange->rewind();
        // The failed attempt has already closed the connection, so this one opens a new socket and
        // cannot count as stale: there are at most two attempts. The second gets the full time
        // limit again.
        exchange = std::make_unique<Exchange>(connection, "POST", url, headers, body);
        exchange->start(ApiTimeouts::scaled(timeout), timeout);
        co_await Finished{exchange.get()};
    }
    co_return exchange->result();
}

QCoro::Task<ApiResponse> sendOnce(
    QByteArray method, QUrl url, HttpHeaderList headers, QByteArray body, std::chrono::milliseconds nominalTimeout)
{
    headers.emplaceBack("Connection", "close");
    Body whole;
    // The whole body travels as the prefix, in the same write as the head. Body::contentType stays
    // empty, so a Content-Type has to come from `headers`.
    whole.prefix = std::move(body);
    // A connection of its own: never a kept one, so nothing can call for sending it again.
    Exchange exchange(std::make_shared<Connection>(), std::move(method), std::move(url), headers, std::move(whole));
    exchange.start(ApiTimeouts::scaled(nominalTimeout), nominalTimeout);
    co_await Finished{&exchange};
    co_return exchange.result();
}

// The comparison is case-sensitive and unknown methods give true, so doubt falls on the side of
// not repeating a request.
bool needsAtMostOnce(const QByteArray &method)
{
    return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

ApiBodyError answerTooLarge(const QUrl &url, qint64 limit)
{
    // Whole MiB, rounded down: 67108864 >> 20 gives 64.
    return ApiBodyError(QStringLiteral("The server's answer is larger than ") + QString::number(limit >> 20) +
        QStringLiteral(" MiB (") + apiHostLabel(url) + QStringLiteral(")."));
}

} // namespace http1
