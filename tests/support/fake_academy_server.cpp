#include "support/fake_academy_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace testsupport {

namespace {

QByteArray lower(const QByteArray &value)
{
    return value.toLower();
}

QByteArray findHeader(const HeaderPairs &headers, const QByteArray &name)
{
    const QByteArray wanted = lower(name);
    for (const auto &h : headers) {
        if (lower(h.first) == wanted)
            return h.second;
    }
    return {};
}

bool hasHeaderNamed(const HeaderPairs &headers, const QByteArray &name)
{
    const QByteArray wanted = lower(name);
    for (const auto &h : headers) {
        if (lower(h.first) == wanted)
            return true;
    }
    return false;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The value of a parameter of a header such as `multipart/form-data; boundary="x"`.
QByteArray headerParameter(const QByteArray &value, const QByteArray &name)
{
    // Split at the semicolons outside quoted values (a quoted file name may hold one).
    QList<QByteArray> parts;
    QByteArray current;
    bool inQuotes = false;
    for (const char c : value) {
        if (c == '"')
            inQuotes = !inQuotes;
        if (c == ';' && !inQuotes) {
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts.append(current);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts[i].trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq < 0 || lower(p.left(eq).trimmed()) != lower(name))
            continue;
        QByteArray v = p.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

HeaderPairs parseHeaderLines(const QByteArray &block)
{
    HeaderPairs headers;
    for (const QByteArray &line : block.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (l.isEmpty())
            continue;
        const qsizetype colon = l.indexOf(':');
        if (colon <= 0)
            continue;
        headers.append(qMakePair(QByteArray(l.left(colon).trimmed()), QByteArray(l.mid(colon + 1).trimmed())));
    }
    return headers;
}

QList<MultipartPart> parseMultipart(const QByteArray &body, const QByteArray &boundary)
{
    QList<MultipartPart> parts;
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break;
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0)
            break;
        MultipartPart part;
        part.headers = parseHeaderLines(body.mid(pos, headerEnd - pos));
        const qsizetype start = headerEnd + 4;
        const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), start);
        if (next < 0)
            break;
        part.body = body.mid(start, next - start);
        const QByteArray disposition = findHeader(part.headers, "Content-Disposition");
        part.name = headerParameter(disposition, "name");
        part.fileName = headerParameter(disposition, "filename");
        part.contentType = findHeader(part.headers, "Content-Type");
        parts.append(std::move(part));
        pos = next + 2;
    }
    return parts;
}

} // namespace

// ----- RecordedRequest ------------------------------------------------------------------------

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    return findHeader(headers, name);
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return hasHeaderNamed(headers, name);
}

QList<QByteArray> RecordedRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &h : headers)
        names.append(lower(h.first));
    return names;
}

std::optional<Json> RecordedRequest::json() const
{
    return jsonread::parse(body);
}

QStringList RecordedRequest::jsonKeys() const
{
    QStringList keys;
    const auto doc = json();
    if (doc && doc->is_object()) {
        for (const auto &item : doc->items())
            keys.append(QString::fromStdString(item.key()));
    }
    return keys;
}

// ----- FakeReply ----------------------------------------------------------------------------

FakeReply FakeReply::json(int status, const Json &body)
{
    return bytes(status, jsonread::dump(body), "application/json");
}

FakeReply FakeReply::bytes(int status, QByteArray body, QByteArray contentType)
{
    FakeReply reply;
    reply.status = status;
    reply.body = std::move(body);
    if (!contentType.isEmpty())
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray(contentType)));
    return reply;
}

FakeReply FakeReply::empty(int status)
{
    FakeReply reply;
    reply.status = status;
    return reply;
}

FakeReply FakeReply::stall()
{
    FakeReply reply;
    reply.mode = Mode::Stall;
    return reply;
}

FakeReply FakeReply::cut()
{
    FakeReply reply;
    reply.mode = Mode::Cut;
    return reply;
}

FakeReply FakeReply::cutMidBody(int status, QByteArray body, QByteArray contentType)
{
    FakeReply reply = bytes(status, std::move(body), std::move(contentType));
    reply.mode = Mode::CutMidBody;
    return reply;
}

FakeReply FakeReply::stallMidBody(int status, QByteArray body, QByteArray contentType)
{
    FakeReply reply = bytes(status, std::move(body), std::move(contentType));
    reply.mode = Mode::StallMidBody;
    return reply;
}

// ----- FakeRoute ----------------------------------------------------------------------------

FakeRoute &FakeRoute::reply(int status, const Json &body)
{
    return reply(FakeReply::json(status, body));
}

FakeRoute &FakeRoute::reply(int status, QByteArray body, QByteArray contentType)
{
    return reply(FakeReply::bytes(status, std::move(body), std::move(contentType)));
}

FakeRoute &FakeRoute::reply(int status)
{
    return reply(FakeReply::empty(status));
}

FakeRoute &FakeRoute::reply(FakeReply answer)
{
    m_sequence.push_back(std::move(answer));
    return *this;
}

FakeRoute &FakeRoute::stall()
{
    return reply(FakeReply::stall());
}

FakeRoute &FakeRoute::cut()
{
    return reply(FakeReply::cut());
}

FakeRoute &FakeRoute::header(QByteArray name, QByteArray value)
{
    if (m_sequence.empty())
        reply(200);
    m_sequence.back().headers.append(qMakePair(QByteArray(std::move(name)), QByteArray(std::move(value))));
    return *this;
}

FakeRoute &FakeRoute::delay(std::chrono::milliseconds wait)
{
    if (m_sequence.empty())
        reply(200);
    m_sequence.back().delay = wait;
    return *this;
}

FakeRoute &FakeRoute::handle(std::function<FakeReply(const RecordedRequest &)> handler)
{
    m_handler = std::move(handler);
    return *this;
}

FakeRoute &FakeRoute::ignoreRanges(bool ignore)
{
    m_ignoreRanges = ignore;
    return *this;
}

FakeRoute &FakeRoute::refuseHead(bool refuse)
{
    m_refuseHead = refuse;
    return *this;
}

// ----- Server -------------------------------------------------------------------------------

struct FakeAcademyServer::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    qsizetype scanFrom = 0;   // where to continue looking for the end of the headers
    qsizetype headerEnd = -1; // >= 0 once the head of the request was read and its body is coming
    qsizetype contentLength = 0;
    RecordedRequest pending;
    bool busy = false; // a request is being answered (or stalled)
};

FakeAcademyServer::FakeAcademyServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the fake academy server cannot listen on 127.0.0.1");
    connect(m_server, &QTcpServer::newConnection, this, &FakeAcademyServer::onNewConnection);
}

FakeAcademyServer::~FakeAcademyServer()
{
    close();
}

quint16 FakeAcademyServer::port() const
{
    return m_server->serverPort();
}

QString FakeAcademyServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port());
}

FakeRoute &FakeAcademyServer::on(const QByteArray &method, const QString &pattern)
{
    auto route = std::make_unique<FakeRoute>();
    route->m_method = method.toUpper();
    const QByteArray bytes = pattern.toUtf8();
    route->m_segments = bytes.split('/');
    for (const QByteArray &segment : std::as_const(route->m_segments)) {
        if (segment.startsWith('{') && segment.endsWith('}'))
            route->m_hasParams = true;
    }
    for (auto it = m_routes.begin(); it != m_routes.end(); ++it) {
        if ((*it)->m_method == route->m_method && (*it)->m_segments == route->m_segments) {
            *it = std::move(route);
            return **it;
        }
    }
    m_routes.push_back(std::move(route));
    return *m_routes.back();
}

FakeRoute &FakeAcademyServer::serveFile(const QString &path, QByteArray content, QByteArray contentType)
{
    FakeRoute &route = on("GET", path);
    route.m_file = std::make_shared<const QByteArray>(std::move(content));
    route.m_fileType = std::move(contentType);
    return route;
}

void FakeAcademyServer::clearRoutes()
{
    m_routes.clear();
}

QList<RecordedRequest> FakeAcademyServer::requestsTo(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> found;
    for (const auto &r : m_requests) {
        if (r.method == method && r.path == path)
            found.append(r);
    }
    return found;
}

bool FakeAcademyServer::waitForRequests(int count, std::chrono::milliseconds limit)
{
    QDeadlineTimer deadline(limit);
    while (m_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return m_requests.size() >= count;
}

void FakeAcademyServer::close()
{
    m_server->close();
    for (auto &connection : m_connections) {
        if (connection->socket) {
            connection->socket->disconnect(this);
            connection->socket->abort();
            connection->socket->deleteLater();
        }
    }
    m_connections.clear();
}

int FakeAcademyServer::openConnections() const
{
    int open = 0;
    for (const auto &connection : m_connections) {
        if (connection->socket && connection->socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

void FakeAcademyServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        Connection *raw = connection.get();
        m_connections.push_back(std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { onReadyRead(raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, raw] { drop(raw); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(raw);
    }
}

bool FakeAcademyServer::isAlive(const Connection *connection) const
{
    for (const auto &c : m_connections) {
        if (c.get() == connection)
            return true;
    }
    return false;
}

void FakeAcademyServer::drop(Connection *connection)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->get() == connection) {
            if (connection->socket)
                connection->socket->deleteLater();
            m_connections.erase(it);
            return;
        }
    }
}

void FakeAcademyServer::onReadyRead(Connection *connection)
{
    if (!connection->socket)
        return;
    if (connection->busy) {
        connection->buffer.append(connection->socket->readAll());
        return;
    }

    if (connection->headerEnd < 0) {
        connection->buffer.append(connection->socket->readAll());
        const qsizetype at = connection->buffer.indexOf("\r\n\r\n", std::max<qsizetype>(0, connection->scanFrom - 3));
        if (at < 0) {
            connection->scanFrom = connection->buffer.size();
            return;
        }
        connection->headerEnd = at + 4;
        const QByteArray head = connection->buffer.left(at);
        const qsizetype lineEnd = head.indexOf("\r\n");
        const QByteArray requestLine = lineEnd < 0 ? head : head.left(lineEnd);
        const QList<QByteArray> words = requestLine.split(' ');
        RecordedRequest request;
        request.method = words.value(0);
        request.target = words.value(1);
        const qsizetype question = request.target.indexOf('?');
        request.rawPath = question < 0 ? request.target : request.target.left(question);
        request.path = QUrl::fromPercentEncoding(request.rawPath);
        if (question >= 0)
            request.query = QUrlQuery(QString::fromLatin1(request.target.mid(question + 1)));
        request.headers = parseHeaderLines(lineEnd < 0 ? QByteArray() : head.mid(lineEnd + 2));
        connection->contentLength = std::max<qsizetype>(0, request.header("Content-Length").toLongLong());
        // The body goes into the request as it arrives: a large upload is held once, not copied
        // out of a connection buffer.
        const qsizetype already =
            std::min<qsizetype>(connection->buffer.size() - connection->headerEnd, connection->contentLength);
        request.body.reserve(std::min<qsizetype>(connection->contentLength, qsizetype(256) << 20));
        request.body.append(connection->buffer.constData() + connection->headerEnd, already);
        connection->buffer.remove(0, connection->headerEnd + already);
        connection->scanFrom = 0;
        connection->pending = std::move(request);
    }

    QByteArray &body = connection->pending.body;
    const qint64 wanted =
        std::min<qint64>(connection->contentLength - body.size(), connection->socket->bytesAvailable());
    if (wanted > 0) {
        const qsizetype before = body.size();
        body.resize(before + wanted);
        const qint64 got = connection->socket->read(body.data() + before, wanted);
        body.resize(before + std::max<qint64>(0, got));
    }
    if (body.size() < connection->contentLength)
        return;

    RecordedRequest request = std::move(connection->pending);
    connection->headerEnd = -1;
    connection->contentLength = 0;
    connection->pending = RecordedRequest();

    const QByteArray contentType = request.header("Content-Type");
    if (lower(contentType).startsWith("multipart/"))
        request.parts = parseMultipart(request.body, headerParameter(contentType, "boundary"));
    connection->busy = true;
    handleRequest(connection, std::move(request));
}

FakeRoute *FakeAcademyServer::match(RecordedRequest &request)
{
    const QList<QByteArray> segments = request.rawPath.split('/');
    for (int pass = 0; pass < 2; ++pass) {
        for (auto &route : m_routes) {
            if (route->m_hasParams != (pass == 1))
                continue;
            const bool methodMatches = route->m_method == "*" || route->m_method == request.method ||
                (route->m_file && request.method == "HEAD");
            if (!methodMatches || route->m_segments.size() != segments.size())
                continue;
            QHash<QString, QString> params;
            bool ok = true;
            for (qsizetype i = 0; i < segments.size() && ok; ++i) {
                const QByteArray &pattern = route->m_segments[i];
                const QString decoded = QUrl::fromPercentEncoding(segments[i]);
                if (pattern.startsWith('{') && pattern.endsWith('}')) {
                    ok = !segments[i].isEmpty();
                    params.insert(QString::fromUtf8(pattern.mid(1, pattern.size() - 2)), decoded);
                } else {
                    ok = QString::fromUtf8(pattern) == decoded && !segments[i].contains("%2F") &&
                        !segments[i].contains("%2f");
                }
            }
            if (ok) {
                request.params = params;
                return route.get();
            }
        }
    }
    return nullptr;
}

void FakeAcademyServer::handleRequest(Connection *connection, RecordedRequest request)
{
    FakeRoute *route = match(request);
    m_requests.append(request);
    FakeReply reply;
    if (!route) {
        Json body = Json::object();
        body["message"] = "No fake route for " + request.method.toStdString() + " " + request.path.toStdString();
        reply = FakeReply::json(404, body);
    } else {
        const int index = route->m_hits++;
        if (route->m_file)
            reply = serve(*route, request);
        else if (route->m_handler)
            reply = route->m_handler(request);
        else if (!route->m_sequence.empty())
            reply = route->m_sequence[std::min<size_t>(size_t(index), route->m_sequence.size() - 1)];
        else
            reply = FakeReply::empty(200);
    }
    if (reply.delay.count() > 0) {
        QPointer<QTcpSocket> socket = connection->socket;
        QTimer::singleShot(reply.delay, this, [this, socket, connection, request, reply]() mutable {
            if (!socket || !isAlive(connection))
                return; // the client went away meanwhile
            reply.delay = std::chrono::milliseconds(0);
            send(connection, request, std::move(reply));
        });
        return;
    }
    send(connection, request, std::move(reply));
}

FakeReply FakeAcademyServer::serve(FakeRoute &route, const RecordedRequest &request)
{
    const QByteArray &content = *route.m_file;
    const qint64 size = content.size();
    if (request.method == "HEAD" && route.m_refuseHead)
        return FakeReply::empty(405);
    FakeReply reply;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray(route.m_fileType)));
    if (!route.m_ignoreRanges)
        reply.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    const QByteArray range = request.header("Range").trimmed();
    if (!route.m_ignoreRanges && lower(range).startsWith("bytes=")) {
        const QByteArray byteRange = range.mid(6).trimmed();
        const qsizetype dash = byteRange.indexOf('-');
        qint64 start = -1;
        qint64 end = size - 1;
        if (dash == 0) {
            const qint64 suffix = byteRange.mid(1).toLongLong();
            start = std::max<qint64>(0, size - suffix);
        } else if (dash > 0) {
            start = byteRange.left(dash).toLongLong();
            if (dash + 1 < byteRange.size())
                end = std::min<qint64>(byteRange.mid(dash + 1).toLongLong(), size - 1);
        }
        if (start < 0 || start >= size || end < start) {
            reply.status = 416;
            reply.headers.append(
                qMakePair(QByteArray("Content-Range"), QByteArray("bytes */" + QByteArray::number(size))));
            return reply;
        }
        reply.status = 206;
        reply.headers.append(qMakePair(QByteArray("Content-Range"),
            QByteArray("bytes " + QByteArray::number(start) + '-' + QByteArray::number(end) + '/' +
                QByteArray::number(size))));
        reply.body = content.mid(start, end - start + 1);
        return reply;
    }
    reply.status = 200;
    reply.body = content;
    return reply;
}

void FakeAcademyServer::send(Connection *connection, const RecordedRequest &request, FakeReply reply)
{
    QTcpSocket *socket = connection->socket;
    if (!socket)
        return;
    switch (reply.mode) {
    case FakeReply::Mode::Stall:
        return; // stays busy: nothing more is read or answered on this connection
    case FakeReply::Mode::Cut:
        socket->abort();
        return;
    case FakeReply::Mode::Answer:
    case FakeReply::Mode::CutMidBody:
    case FakeReply::Mode::StallMidBody:
        break;
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &h : std::as_const(reply.headers))
        head += h.first + ": " + h.second + "\r\n";
    if (!hasHeaderNamed(reply.headers, "Content-Length"))
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "\r\n";
    socket->write(head);
    if (request.method != "HEAD") {
        if (reply.mode == FakeReply::Mode::CutMidBody) {
            socket->write(reply.body.left(reply.body.size() / 2));
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        if (reply.mode == FakeReply::Mode::StallMidBody) {
            socket->write(reply.body.left(reply.body.size() / 2));
            return; // the connection stays open and busy, the rest never comes
        }
        socket->write(reply.body);
    }
    connection->busy = false;
    if (!connection->buffer.isEmpty() || socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, [this, socket = QPointer<QTcpSocket>(socket), connection] {
            if (socket && isAlive(connection))
                onReadyRead(connection);
        });
}

} // namespace testsupport
