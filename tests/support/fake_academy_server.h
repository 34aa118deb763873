#pragma once
// The fake academy server: an in-process HTTP/1.1 server on 127.0.0.1 (port chosen by the
// system) that tests script per route and that records every request.
//
//   FakeAcademyServer server;                     // listening once constructed
//   ApiConstants::setRuntimeOverride(server.baseUrl());   // or use server.baseUrl() directly
//   server.on("POST", "/api/login").reply(200, Json{{"token", "t"}});
//   server.on("GET", "/api/courses/{id}").reply(200, body);     // literal routes match first
//   server.on("GET", "/api/x").reply(503).reply(503).reply(200, ok);   // a sequence; the last repeats
//   server.on("GET", "/api/slow").reply(200, ok).delay(300);    // answer after 300 ms
//   server.on("GET", "/api/hang").stall();                      // never answer
//   server.on("GET", "/api/cut").cut();                         // read the request, then reset the connection
//   server.on("POST", "/api/x").reply(FakeReply::raw(FakeReply::head(200) + "body ends at close"));
//   server.on("GET", "/api/raw").reply(200, QByteArray("x"), "text/plain; charset=utf-8").header("X-A", "1");
//   server.on("POST", "/api/echo").handle([](const RecordedRequest &r) { return FakeReply::json(200, ...); });
//   server.serveFile("/media/v.mp4", bytes, "video/mp4").ignoreRanges();   // HEAD + byte ranges
//   server.requests(), server.last(), server.requestsTo("POST", "/api/login"), server.waitForRequests(n)
//
// A request that matches no route is answered 404 with {"message":"No fake route for ..."}.
// The HTTP work (connections, parsing, limits, routing, the reply writer, files) is the shared
// engine of tools/http_engine; this layer adds scripting, JSON and recording.

#include "data/models/json_read.h"
#include "http_engine/server.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

using HeaderPairs = httpengine::HeaderPairs;
using MultipartPart = httpengine::MultipartPart;

// A request as the server received it (method, target, path, query, headers, body, parts, params).
struct RecordedRequest : httpengine::Request {
    RecordedRequest() = default;
    explicit RecordedRequest(httpengine::Request request) : httpengine::Request(std::move(request)) { }

    // The body as JSON (nullopt when it is not JSON).
    std::optional<Json> json() const;
    // The keys of a JSON object body, in the order sent.
    QStringList jsonKeys() const;
};

// An answer: status, headers, body, delay, a failure (stall, cut, cut or stall mid-body), or raw bytes.
struct FakeReply : httpengine::Reply {
    FakeReply() = default;
    FakeReply(httpengine::Reply reply) : httpengine::Reply(std::move(reply)) { }

    static FakeReply json(int status, const Json &body);
    static FakeReply bytes(int status, QByteArray body, QByteArray contentType = "text/plain");
    static FakeReply empty(int status) { return Reply::empty(status); }
    static FakeReply stall() { return Reply::stall(); }
    static FakeReply cut() { return Reply::cut(); }
    // Sends the headers and half of the body, then closes the connection.
    static FakeReply cutMidBody(int status, QByteArray body, QByteArray contentType = "application/octet-stream");
    // Sends the headers and half of the body, then sends nothing more and keeps the connection open.
    static FakeReply stallMidBody(int status, QByteArray body, QByteArray contentType = "application/octet-stream");
    // Sends the bytes as the whole answer, then closes the connection: chunked bodies with chosen
    // chunk-size lines, bodies that end with the connection, 100 Continue first, bogus lengths.
    //   FakeReply::raw(FakeReply::head(200, {{"Transfer-Encoding", "chunked"}}) + "5\r\nhello\r\n0\r\n\r\n")
    // raw({}) reads the request, body included, then closes the connection unanswered (cut()
    // resets it instead).
    static FakeReply raw(QByteArray bytes) { return Reply::raw(std::move(bytes)); }
    static QByteArray head(int status, const HeaderPairs &headers = {}) { return Reply::head(status, headers); }
};

class FakeRoute {
public:
    // Appends an answer to the route's sequence (each request takes the next; the last repeats).
    FakeRoute &reply(int status, const Json &body);
    FakeRoute &reply(int status, QByteArray body, QByteArray contentType = "text/plain");
    FakeRoute &reply(int status); // empty body
    FakeRoute &reply(FakeReply answer);
    FakeRoute &stall();
    FakeRoute &cut();
    // Modify the last answer of the sequence.
    FakeRoute &header(QByteArray name, QByteArray value);
    FakeRoute &delay(std::chrono::milliseconds wait);
    FakeRoute &delay(int milliseconds) { return delay(std::chrono::milliseconds(milliseconds)); }
    // Computes the answer from the request (replaces the sequence).
    FakeRoute &handle(std::function<FakeReply(const RecordedRequest &)> handler);

    // File serving options.
    FakeRoute &ignoreRanges(bool ignore = true);
    FakeRoute &refuseHead(bool refuse = true);

    int hits() const { return m_hits; }

private:
    friend class FakeAcademyServer;
    httpengine::Reply answer(const httpengine::Request &request);

    std::vector<FakeReply> m_sequence;
    std::function<FakeReply(const RecordedRequest &)> m_handler;
    std::shared_ptr<const QByteArray> m_file;
    QByteArray m_fileType;
    httpengine::FileOptions m_fileOptions;
    int m_hits = 0;
};

class FakeAcademyServer : public QObject {
public:
    explicit FakeAcademyServer(QObject *parent = nullptr);
    ~FakeAcademyServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Scripts a route. The method "*" matches any method. `{name}` matches one path segment.
    // Scripting the same method and pattern again replaces the route.
    FakeRoute &on(const QByteArray &method, const QString &pattern);
    FakeRoute &on(const QByteArray &method, const char *pattern) { return on(method, QString::fromUtf8(pattern)); }
    // Serves bytes under GET and HEAD with byte ranges.
    FakeRoute &serveFile(const QString &path, QByteArray content, QByteArray contentType = "application/octet-stream");
    FakeRoute &serveFile(const char *path, QByteArray content, QByteArray contentType = "application/octet-stream")
    {
        return serveFile(QString::fromUtf8(path), std::move(content), std::move(contentType));
    }
    void clearRoutes();

    const QList<RecordedRequest> &requests() const { return m_requests; }
    const RecordedRequest &last() const { return m_requests.constLast(); }
    QList<RecordedRequest> requestsTo(const QByteArray &method, const QString &path) const;
    QList<RecordedRequest> requestsTo(const QByteArray &method, const char *path) const
    {
        return requestsTo(method, QString::fromUtf8(path));
    }
    void clearRequests() { m_requests.clear(); }
    // Spins the event loop until at least `count` requests were recorded; false on time-out.
    bool waitForRequests(int count, std::chrono::milliseconds limit = std::chrono::seconds(5));

    // Stops accepting and closes every open connection (so a later request is refused).
    void close();
    int openConnections() const;

private:
    FakeRoute &addRoute(const QByteArray &method, const QString &pattern, bool answersHead);

    httpengine::Server m_engine;
    QList<RecordedRequest> m_requests;
};

} // namespace testsupport
