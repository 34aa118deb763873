#include "http_engine/server.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace httpengine {

namespace {

// What a socket holds unread while its connection is busy answering; beyond it the kernel's flow
// control makes the client wait.
constexpr qint64 socketReadBufferBytes = 1024 * 1024;
// A streamed body is read in blocks and written while the socket holds less than the window.
constexpr qint64 streamBlockBytes = 64 * 1024;
constexpr qint64 streamWindowBytes = 512 * 1024;

} // namespace

struct Server::Connection {
    Connection(quint64 id, QTcpSocket *socket, Limits limits) : id(id), socket(socket), parser(limits) { }

    quint64 id;
    QPointer<QTcpSocket> socket;
    QByteArray input; // read from the socket and not yet parsed
    RequestParser parser;
    bool busy = false; // a request is being answered (or stalled, or the connection is closing)
    // The body being streamed from a device, what is left of it, and the keep-alive of its request.
    std::shared_ptr<QIODevice> stream;
    qint64 streamRemaining = 0;
    bool streamKeepAlive = false;
};

Server::Server(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &Server::onNewConnection);
}

Server::~Server()
{
    close();
}

bool Server::listen(const QHostAddress &address, quint16 port)
{
    return m_server->listen(address, port);
}

QString Server::errorString() const
{
    return m_server->errorString();
}

bool Server::isListening() const
{
    return m_server->isListening();
}

quint16 Server::port() const
{
    return m_server->serverPort();
}

void Server::route(const QByteArray &method, const QString &pattern, Handler handler)
{
    addRoute(Route{method, pattern, std::move(handler)});
}

void Server::addRoute(Route route)
{
    m_routes.add(std::move(route));
}

void Server::serveFile(const QString &path, QByteArray content, QByteArray contentType, FileOptions options)
{
    Handler handler = [content = std::move(content), contentType = std::move(contentType), options](
                          const Request &request) { return fileReply(request, content, contentType, options); };
    addRoute(Route{"GET", path, std::move(handler), true});
}

void Server::clearRoutes()
{
    m_routes.clear();
}

void Server::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

void Server::setObserver(std::function<void(const Request &)> observer)
{
    m_observer = std::move(observer);
}

void Server::close()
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

int Server::openConnections() const
{
    int open = 0;
    for (const auto &connection : m_connections) {
        if (connection->socket && connection->socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

Server::Connection *Server::find(quint64 id) const
{
    for (const auto &connection : m_connections) {
        if (connection->id == id)
            return connection.get();
    }
    return nullptr;
}

void Server::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setReadBufferSize(socketReadBufferBytes);
        const quint64 id = m_nextId++;
        m_connections.push_back(std::make_unique<Connection>(id, socket, m_limits));
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { readFrom(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { drop(id); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, id] { pump(id); });
        readFrom(id);
    }
}

void Server::drop(quint64 id)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if ((*it)->id == id) {
            if ((*it)->socket)
                (*it)->socket->deleteLater();
            m_connections.erase(it);
            return;
        }
    }
}

void Server::readFrom(quint64 id)
{
    Connection *connection = find(id);
    // A busy connection is not read: what the client sends meanwhile waits in the socket.
    if (!connection || !connection->socket || connection->busy)
        return;
    connection->input.append(connection->socket->readAll());
    switch (connection->parser.parse(connection->input)) {
    case RequestParser::Result::NeedMore:
        return;
    case RequestParser::Result::Failed: {
        const RequestParser &parser = connection->parser;
        connection->busy = true;
        write(id, false, false, Reply::bytes(parser.errorStatus(), parser.errorReason() + '\n'));
        return;
    }
    case RequestParser::Result::Complete:
        connection->busy = true;
        dispatch(id, connection->parser.take());
        return;
    }
}

void Server::dispatch(quint64 id, Request request)
{
    const Route *route = m_routes.match(request);
    // Copied: the handler may change the routes.
    const Handler handler = route ? route->handler : m_fallback;
    if (m_observer)
        m_observer(request);
    Reply reply;
    try {
        reply = handler ? handler(request) : Reply::bytes(404, "Not Found\n");
    } catch (const std::exception &error) {
        reply = Reply::bytes(500, QByteArray("Internal Server Error: ") + error.what() + '\n');
    } catch (...) {
        reply = Reply::bytes(500, "Internal Server Error\n");
    }
    const bool head = request.method == "HEAD";
    const bool keepAlive = request.keepAlive();
    if (reply.delay.count() > 0) {
        const std::chrono::milliseconds wait = reply.delay;
        reply.delay = std::chrono::milliseconds(0);
        // Precise: a coarse timer (Qt's choice from 2 s on) may answer 5 % late, which would turn an
        // answer scripted just inside a client's time limit into a time-out.
        QTimer::singleShot(
            wait, Qt::PreciseTimer, this, [this, id, head, keepAlive, reply = std::move(reply)]() mutable {
                write(id, head, keepAlive, std::move(reply));
            });
        return;
    }
    write(id, head, keepAlive, std::move(reply));
}

void Server::write(quint64 id, bool head, bool keepAlive, Reply reply)
{
    Connection *connection = find(id);
    if (!connection || !connection->socket)
        return; // the client went away meanwhile
    QTcpSocket *socket = connection->socket;
    // Closing or aborting the socket may drop the connection at once: it is not touched after.
    switch (reply.mode) {
    case Reply::Mode::Stall:
        return; // stays busy: nothing more is read or answered on this connection
    case Reply::Mode::Cut:
        socket->abort();
        return;
    case Reply::Mode::Raw:
        connection->busy = true;
        socket->write(reply.body);
        socket->disconnectFromHost(); // after what is queued has been written
        return;
    case Reply::Mode::Answer:
    case Reply::Mode::CutMidBody:
    case Reply::Mode::StallMidBody:
        break;
    }

    HeaderPairs headers = reply.headers;
    if (!containsHeader(headers, "Content-Length"))
        headers.append(qMakePair(
            QByteArray("Content-Length"), QByteArray::number(reply.bodyDevice ? reply.bodyLength : reply.body.size())));
    if (!keepAlive && !containsHeader(headers, "Connection"))
        headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    socket->write(Reply::head(reply.status, headers));
    if (!head) {
        if (reply.mode == Reply::Mode::CutMidBody) {
            socket->write(reply.body.left(reply.body.size() / 2));
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        if (reply.mode == Reply::Mode::StallMidBody) {
            socket->write(reply.body.left(reply.body.size() / 2));
            return; // the connection stays open and busy, the rest never comes
        }
        if (reply.bodyDevice && reply.bodyLength > 0) {
            connection->stream = std::move(reply.bodyDevice);
            connection->streamRemaining = reply.bodyLength;
            connection->streamKeepAlive = keepAlive;
            pump(id); // goes on as the socket writes
            return;
        }
        socket->write(reply.body);
    }
    finish(id, keepAlive);
}

void Server::pump(quint64 id)
{
    Connection *connection = find(id);
    if (!connection || !connection->socket || !connection->stream)
        return;
    QTcpSocket *socket = connection->socket;
    while (connection->streamRemaining > 0 && socket->bytesToWrite() < streamWindowBytes) {
        const QByteArray block = connection->stream->read(std::min(streamBlockBytes, connection->streamRemaining));
        if (block.isEmpty()) {
            // The device ended early or failed: the announced length cannot be kept.
            connection->stream.reset();
            socket->abort(); // may drop the connection at once
            return;
        }
        connection->streamRemaining -= block.size();
        socket->write(block);
    }
    if (connection->streamRemaining > 0)
        return;
    connection->stream.reset();
    finish(id, connection->streamKeepAlive);
}

void Server::finish(quint64 id, bool keepAlive)
{
    Connection *connection = find(id);
    if (!connection || !connection->socket)
        return;
    QTcpSocket *socket = connection->socket;
    if (!keepAlive) {
        connection->busy = true;
        socket->disconnectFromHost();
        return;
    }
    connection->busy = false;
    // The next request may already wait (pipelining); it is read from the event loop.
    if (!connection->input.isEmpty() || socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, [this, id] { readFrom(id); });
}

} // namespace httpengine
