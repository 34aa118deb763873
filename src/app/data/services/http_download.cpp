/*
 * Downloads a file with GET and hands it over piece by piece, so that it is not held in memory
 * whole. open() connects, follows redirects within the same origin and returns once the headers
 * are read; read() is then called until it returns an empty piece. Socket signals only set flags
 * and wake the coroutine, while _pull() moves bytes from the socket to the answer reader when the
 * coroutine asks for them. A slow caller therefore slows the transfer instead of filling memory.
 * There is one slot for a waiting coroutine, so open() and read() must not overlap.
 */
#include "data/services/http_download.h"

#include "data/services/api_timeouts.h"
#include "data/services/http_connection.h"
#include "data/services/network_reply.h"

#include <QMetaObject>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <limits>
#include <utility>

namespace http1 {

namespace {

constexpr qint64 downloadPiece = 1 << 20; // taken from the socket per read, and held by it at most
constexpr int redirectLimit = 5;

// Only the body limit is lifted; the head keeps its default limit.
HttpAnswerLimits downloadLimits()
{
    HttpAnswerLimits limits;
    limits.maxBodyBytes = std::numeric_limits<qint64>::max(); // a file; it goes to disk piece by piece
    return limits;
}

int defaultPort(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
        a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// Other 3xx codes, such as 304, are left to the caller as ordinary answers.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// Suspends unconditionally, so the caller checks for data, failure and end first. No signal is
// lost in between, because control does not return to the event loop before the handle is stored.
struct Download::Wait {
    Download *download;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) { download->m_waiting = waiting; }
    void await_resume() const noexcept { }
};

Download::Download(QUrl url, HttpHeaderList headers)
    : m_url(std::move(url)), m_headers(std::move(headers)), m_reader(false, downloadLimits()),
      m_context(new QObject())
{
}

Download::~Download()
{
    // Goes first, because _closeSocket() still needs m_context to cut the handlers.
    _closeSocket();
    delete m_context; // with any resumption still posted to it
}

// Returns the first match, ignoring case. A missing header and an empty one both give an empty
// value.
QByteArray Download::header(const QByteArray &name) const
{
    for (const auto &entry : m_reader.headers()) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return {};
}

// Starts a fresh connection for the current m_url and clears what the previous one left behind, as
// each redirect comes through here again. Failures are recorded, not thrown; the loop in open()
// raises them.
void Download::_connect()
{
    _closeSocket();
    m_connectionEnded = false;
    m_failure = nullptr;
    const bool tls = m_url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const quint16 port = quint16(m_url.port(tls ? 443 : 80));

    QByteArray head = "GET " + m_url.path(QUrl::FullyEncoded).toLatin1();
    if (m_url.path().isEmpty())
        head += '/';
    if (m_url.hasQuery())
        head += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    head += " HTTP/1.1\r\nHost: " + host;
    if (m_url.port() >= 0)
        head += ':' + QByteArray::number(m_url.port());
    head += "\r\n";
    for (const auto &header : m_headers)
        head += header.first + ": " + header.second + "\r\n";
    // Each connection serves one request, so the server is asked to close it after the answer.
    head += "Connection: close\r\n\r\n";

    // Runs once the connection is up, after _connect() has returned, so it holds its own copy of
    // the head.
    const auto send = [this, head] {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket->write(head);
    };
    if (tls) {
        if (!QSslSocket::supportsSsl()) {
            m_failure = socketFailure(QAbstractSocket::SslInternalError, m_url);
            return;
        }
        auto *socket = new QSslSocket();
        m_socket = socket;
        // Certificate errors are never ignored: the handshake fails and so does the download.
        QObject::connect(socket, &QSslSocket::encrypted, m_context, send);
    } else {
        m_socket = new QTcpSocket();
        QObject::connect(m_socket, &QTcpSocket::connected, m_context, send);
    }
    // When this much is waiting unread, Qt stops reading from the network and TCP holds the server
    // back.
    m_socket->setReadBufferSize(downloadPiece);
    QObject::connect(m_socket, &QAbstractSocket::readyRead, m_context, [this] { _wake(); });
    QObject::connect(m_socket, &QAbstractSocket::disconnected, m_context, [this] {
        m_connectionEnded = true;
        _wake();
    });
    QObject::connect(m_socket, &QAbstractSocket::errorOccurred, m_context, [this](QAbstractSocket::SocketError error) {
        // A close by the server may be the proper end of the body, so it is only noted; the reader
        // decides later. Of the real errors the first is kept.
        if (error == QAbstractSocket::RemoteHostClosedError)
            m_connectionEnded = true;
        else if (!m_failure)
            m_failure = socketFailure(error, m_url);
        _wake();
    });
    if (tls)
        static_cast<QSslSocket *>(m_socket)->connectToHostEncrypted(m_url.host(), port);
    else
        m_socket->connectToHost(m_url.host(), port);
}

// Bytes still unread in the socket are lost. The handlers are cut before abort(), so our own
// closing does not set m_connectionEnded; read() checks for a missing socket as well.
void Download::_closeSocket()
{
    if (!m_socket)
        return;
    m_socket->disconnect(m_context);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void Download::_wake()
{
    if (!m_waiting)
        return;
    // Resumed from the event loop, never inside the socket's own signal.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            // Several wake-ups can be queued for one wait. The first takes the handle and the
            // others find none, so a coroutine is not resumed twice; one that wakes early just
            // checks its conditions again.
            if (const std::coroutine_handle<> waiting = std::exchange(m_waiting, {}))
                waiting.resume();
        },
        Qt::QueuedConnection);
}

// False means that nothing is buffered now, not that the answer has ended. True says only that
// bytes were fed, so callers look at the reader's state next.
bool Download::_pull()
{
    if (!m_socket || m_socket->bytesAvailable() <= 0)
        return false;
    const QByteArray bytes = m_socket->read(downloadPiece);
    if (bytes.isEmpty())
        return false;
    m_reader.feed(bytes);
    return true;
}

std::exception_ptr Download::_unreadable() const
{
    return std::make_exception_ptr(ApiTransportError(ApiTransportError::Kind::ClientFailure,
        QStringLiteral("The server's answer could not be read: ") + m_reader.failureText() + QStringLiteral(" (") +
            apiHostLabel(m_url) + QLatin1Char(')')));
}

// For a connection lost after the headers; one lost before them is reported through
// socketFailure().
std::exception_ptr Download::_brokenOff() const
{
    return std::make_exception_ptr(ApiTransportError(ApiTransportError::Kind::ConnectionReset,
        QStringLiteral("The download broke off before the whole file arrived (") + apiHostLabel(m_url) +
            QStringLiteral(").")));
}

// The time limit spans connecting, all redirects and reading the headers. The timer lives in this
// coroutine, so it ends with open() and does not limit read().
QCoro::Task<void> Download::open(std::chrono::milliseconds nominalTimeout)
{
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, m_context, [this, &timedOut] {
        timedOut = true;
        _wake();
    });
    limit.start(ApiTimeouts::scaled(nominalTimeout));

    for (int redirects = 0;;) {
        _connect();
        while (!m_reader.headersRead()) {
            if (m_aborted)
                throw ApiTransportError(ApiTransportError::Kind::ClientFailure,
                    QStringLiteral("The download was stopped (") + apiHostLabel(m_url) + QStringLiteral(")."));
            if (timedOut) {
                _closeSocket();
                throw ApiTimeoutError::forRequest(m_url, nominalTimeout);
            }
            if (m_reader.state() == HttpAnswerReader::State::Failed)
                std::rethrow_exception(_unreadable());
            // Buffered bytes are used up before a failure or close is considered, so an answer
            // that arrived just ahead of the close still counts.
            if (_pull())
                continue;
            if (m_failure)
                std::rethrow_exception(m_failure);
            if (m_connectionEnded) {
                m_reader.close();
                if (!m_reader.headersRead())
                    std::rethrow_exception(socketFailure(QAbstractSocket::RemoteHostClosedError, m_url));
                break;
            }
            co_await Wait{this};
        }
        const QByteArray location = header("Location").trimmed();
        // A redirect that is not to be followed, or has no Location, is returned like any other
        // answer, with the socket left open for read().
        if (!m_followRedirects || !isRedirect(status()) || location.isEmpty())
            co_return;
        const QUrl next = m_url.resolved(QUrl::fromEncoded(location));
        // A relative Location such as "/b" resolves against the current URL. m_headers are sent
        // again on every hop, so a redirect to another origin is refused.
        if (!next.isValid() || !sameOrigin(next, m_url)) {
            _closeSocket();
            throw netreply::redirectRefused(m_url);
        }
        // Five redirects are followed; the sixth throws.
        if (++redirects > redirectLimit) {
            _closeSocket();
            throw ApiTransportError(ApiTransportError::Kind::ClientFailure,
                QStringLiteral("Too many redirects (") + apiHostLabel(m_url) + QStringLiteral(")."));
        }
        m_url = next;
        // The old reader holds the redirect's answer, so the next one needs a new reader.
        // _connect() then drops the old socket with any unread redirect body.
        m_reader = HttpAnswerReader(false, downloadLimits());
    }
}

// Returns the next piece of the body; an empty piece means that the whole file has arrived, and
// further calls return empty again.
QCoro::Task<QByteArray> Download::read()
{
    for (;;) {
        if (m_aborted)
            throw ApiTransportError(ApiTransportError::Kind::ClientFailure,
                QStringLiteral("The download was stopped (") + apiHostLabel(m_url) + QStringLiteral(")."));
        // Taken before the state is checked, so bytes decoded ahead of an end or a failure still
        // reach the caller.
        QByteArray body = m_reader.takeBody();
        if (!body.isEmpty())
            co_return body;
        if (m_reader.state() == HttpAnswerReader::State::Done) {
            _closeSocket();
            co_return QByteArray();
        }
        if (m_reader.state() == HttpAnswerReader::State::Failed)
            std::rethrow_exception(_unreadable());
        // The bytes may hold only chunk framing and no body yet, hence another round.
        if (_pull())
            continue;
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (m_connectionEnded || !m_socket) {
            // Done only for a body that ends with the connection; anything else broke off.
            if (m_reader.close() != HttpAnswerReader::State::Done)
                std::rethrow_exception(_brokenOff());
            continue;
        }
        co_await Wait{this};
    }
}

// A waiting open() or read() is woken and throws; if none is waiting, the next call throws.
void Download::abort()
{
    if (m_aborted)
        return;
    m_aborted = true;
    _closeSocket();
    _wake();
}

} // namespace http1
