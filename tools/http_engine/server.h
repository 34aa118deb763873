#pragma once
// The HTTP/1.1 engine of our test and demo servers: a QTcpServer on a chosen address, keep-alive
// and pipelined connections, requests read within size limits, routes with {name} segments, and
// answers that can also be delayed, stalled or cut. It runs on the thread that owns it.
//
//   using namespace httpengine;
//   Server server;
//   server.setLimits({.maxHeadBytes = 64 * 1024, .maxBodyBytes = qint64(512) << 20}); // before clients come
//   server.route("GET", u"/api/courses/{id}"_s, [&](const Request &r) {
//       return Reply::bytes(200, store.courseJson(r.params.value(u"id"_s)), "application/json");
//   });
//   server.route("POST", u"/api/upload"_s, [&](const Request &r) { return store.upload(r.parts); });
//   server.route("*", u"/api/echo"_s, [](const Request &r) { return Reply::bytes(200, r.body); });
//   server.serveFile(u"/media/lesson.mp4"_s, mp4Bytes, "video/mp4");     // GET and HEAD, byte ranges
//   server.setFallback([](const Request &) { return Reply::bytes(404, notFoundJson, "application/json"); });
//   if (!server.listen(QHostAddress::LocalHost, 8000))                   // port 0: the system chooses
//       qFatal("%s", qPrintable(server.errorString()));
//
// A handler returns its answer at once; Reply::delay sends it later. A handler that throws gets
// a 500. Malformed requests get 400, an oversized head 431, a body over the limit 413 (announced
// by Content-Length or met while decoding chunks; the body is not read), an unknown transfer
// coding 501; the connection is then closed.

#include "http_engine/file_reply.h"
#include "http_engine/reply.h"
#include "http_engine/request.h"
#include "http_engine/request_parser.h"
#include "http_engine/route_table.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTcpServer;

namespace httpengine {

class Server : public QObject {
public:
    explicit Server(QObject *parent = nullptr);
    ~Server() override;

    // Starts listening; port 0 lets the system choose. False when that fails (errorString()).
    bool listen(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0);
    QString errorString() const;
    bool isListening() const;
    quint16 port() const;

    // Applies to connections accepted afterwards.
    void setLimits(Limits limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }

    // Adds a route (see RouteTable); the same method and pattern again replaces it.
    void route(const QByteArray &method, const QString &pattern, Handler handler);
    void addRoute(Route route);
    // Serves the bytes under GET and HEAD with byte ranges (see fileReply).
    void serveFile(const QString &path, QByteArray content, QByteArray contentType, FileOptions options = {});
    void clearRoutes();
    // Answers requests that no route matches (by default 404 with a short text).
    void setFallback(Handler handler);
    // Sees every complete request once matched (params filled), just before its handler runs.
    void setObserver(std::function<void(const Request &)> observer);

    // Stops listening and closes every open connection.
    void close();
    int openConnections() const;

private:
    struct Connection;
    void onNewConnection();
    void readFrom(quint64 id);
    void dispatch(quint64 id, Request request);
    void write(quint64 id, bool head, bool keepAlive, Reply reply);
    // Writes more of a streamed body while the socket has room; finishes the answer at its end.
    void pump(quint64 id);
    // After an answer: closes the connection, or makes it ready for the next request.
    void finish(quint64 id, bool keepAlive);
    void drop(quint64 id);
    Connection *find(quint64 id) const;

    QTcpServer *m_server = nullptr;
    Limits m_limits;
    RouteTable m_routes;
    Handler m_fallback;
    std::function<void(const Request &)> m_observer;
    std::vector<std::unique_ptr<Connection>> m_connections;
    quint64 m_nextId = 1;
};

} // namespace httpengine
