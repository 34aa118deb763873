/*
 * Turns the end of a network reply into either an HTTP status or a typed failure, and manages how
 * long the client, the reply and its timer live. A reply is sent through the client from
 * makeNetwork, wrapped by holdReply and bounded by a Deadline; once the wait is over, the
 * Deadline's expired flag is passed to failureOf or statusOrThrow. A time-out is judged first,
 * then a transport failure, and what remains carries a status that the caller must still judge.
 */
#include "data/services/network_reply.h"

#include "data/services/api_timeouts.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QVariant>

namespace netreply {

namespace {

// Network-layer failures, as opposed to errors that the HTTP layer derives from a status (400
// becomes ProtocolInvalidOperationError, 407 a proxy error, 404 a content error, ...).
bool isTransportFailure(QNetworkReply::NetworkError error, bool hasStatus)
{
    // No error and yet no status means no HTTP answer came, so it counts as a failure.
    if (error == QNetworkReply::NoError)
        return !hasStatus;
    const int code = int(error);
    if (!hasStatus)
        return true;
    // Codes 1 to 99 are connection and proxy-free network errors: a connection closed midway (2)
    // fails even after a 200, while a 404 (error 203) gives false and stays a status.
    return (code >= 1 && code <= 99) || error == QNetworkReply::ProtocolFailure ||
        error == QNetworkReply::ProtocolUnknownError;
}

ApiTransportError transportError(QNetworkReply::NetworkError error, const QUrl &url)
{
    using Kind = ApiTransportError::Kind;
    const QString where = QStringLiteral(" (") + apiHostLabel(url) + QLatin1Char(')');
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return ApiTransportError(Kind::ConnectionRefused, QStringLiteral("Connection refused") + where);
    case QNetworkReply::RemoteHostClosedError:
        return ApiTransportError(Kind::ConnectionReset, QStringLiteral("Connection closed by the server") + where);
    case QNetworkReply::HostNotFoundError:
        return ApiTransportError(Kind::HostNotFound, QStringLiteral("Host not found") + where);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return ApiTransportError(Kind::HostUnreachable, QStringLiteral("Network unreachable") + where);
    case QNetworkReply::SslHandshakeFailedError:
        return ApiTransportError(Kind::Tls, QStringLiteral("Secure connection failed") + where);
    case QNetworkReply::TimeoutError:
        return ApiTransportError(Kind::ConnectionReset, QStringLiteral("Network connection timed out") + where);
    case QNetworkReply::InsecureRedirectError:
        return redirectRefused(url);
    default:
        return ApiTransportError(Kind::ClientFailure,
            QStringLiteral("HTTP client failure (code ") + QString::number(int(error)) + QLatin1Char(')') + where);
    }
}

} // namespace

ApiTransportError redirectRefused(const QUrl &url)
{
    const QString host = apiHostLabel(url);
    return ApiTransportError(ApiTransportError::Kind::ClientFailure,
        QStringLiteral("The server (") + host +
            QStringLiteral(") redirected the request to another address; the app only follows redirects within the "
                           "same server."),
        QStringLiteral("أعاد الخادم (") + host +
            QStringLiteral(") توجيه الطلب إلى عنوان آخر؛ لا يتابع التطبيق إعادة التوجيه إلا داخل الخادم نفسه."));
}

std::shared_ptr<QNetworkAccessManager> makeNetwork()
{
    auto *network = new QNetworkAccessManager();
    // Replies belong to holdReply's handle; deletion by the manager as well would leave that
    // handle dangling.
    network->setAutoDeleteReplies(false);
    network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    return std::shared_ptr<QNetworkAccessManager>(network, [](QNetworkAccessManager *n) { n->deleteLater(); });
}

std::shared_ptr<QNetworkReply> holdReply(QNetworkReply *reply)
{
    return std::shared_ptr<QNetworkReply>(reply, [](QNetworkReply *r) {
        if (r) {
            // Disconnecting comes first because abort() emits finished at once, which would call
            // back into an owner that is letting go.
            r->disconnect();
            if (r->isRunning())
                r->abort();
            r->deleteLater();
        }
    });
}

Deadline::Deadline(QNetworkReply *reply, std::chrono::milliseconds nominal) : m_nominal(nominal)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, reply, [this, reply] {
        // Set before abort(), whose finished signal runs handlers that already read expired().
        m_expired = true;
        reply->abort();
    });
    m_timer.start(ApiTimeouts::scaled(nominal));
}

std::exception_ptr failureOf(
    const QNetworkReply &reply, const QUrl &url, bool timedOut, std::chrono::milliseconds nominal)
{
    // Must come first: the deadline's abort leaves a cancellation error, which would otherwise be
    // reported as a client failure.
    if (timedOut)
        return std::make_exception_ptr(ApiTimeoutError::forRequest(url, nominal));
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // NoError without a status is passed on as UnknownNetworkError, so the text shows code 99
    // instead of 0.
    if (isTransportFailure(reply.error(), status.isValid()))
        return std::make_exception_ptr(transportError(
            reply.error() == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : reply.error(), url));
    return nullptr;
}

int statusOrThrow(const QNetworkReply &reply, const QUrl &url, bool timedOut, std::chrono::milliseconds nominal)
{
    if (const std::exception_ptr failure = failureOf(reply, url, timedOut, nominal))
        std::rethrow_exception(failure);
    // The status is valid here, since failureOf reports every reply without one.
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace netreply
