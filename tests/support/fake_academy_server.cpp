/*
 * Answers HTTP requests from per-route scripts and keeps a copy of each one, on top of the
 * httpengine server. The engine's observer appends to m_requests, while a matching route's lambda
 * calls FakeRoute::answer, which chooses a file, a handler's result or the next scripted reply.
 * The scripting methods return the route so that calls chain, and header() and delay() act on the
 * reply added last. Recording needs the event loop of the server's thread to run, so a test has to
 * spin it while it waits.
 */
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace testsupport {

// ----- RecordedRequest ------------------------------------------------------------------------

std::optional<Json> RecordedRequest::json() const
{
    return jsonread::parse(body);
}

QStringList RecordedRequest::jsonKeys() const
{
    QStringList keys;
    // Text that does not parse and JSON that is an array or a plain value both give an empty list,
    // the same as {}.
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
    return Reply::bytes(status, std::move(body), std::move(contentType));
}

FakeReply FakeReply::cutMidBody(int status, QByteArray body, QByteArray contentType)
{
    return Reply::cutMidBody(status, std::move(body), std::move(contentType));
}

FakeReply FakeReply::stallMidBody(int status, QByteArray body, QByteArray contentType)
{
    return Reply::stallMidBody(status, std::move(body), std::move(contentType));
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
    // back() needs an element, so a bare route first gets an empty 200. That 200 stays in the
    // sequence: header("X-A", "1").reply(503) answers 200 first, then 503.
    if (m_sequence.empty())
        reply(200);
    m_sequence.back().headers.append(qMakePair(std::move(name), std::move(value)));
    return *this;
}

FakeRoute &FakeRoute::delay(std::chrono::milliseconds wait)
{
    if (m_sequence.empty())
        reply(200);
    // Touches the last reply only: after reply(503).reply(200).delay(300ms) the 503 goes out
    // undelayed, and the 200 is delayed each time it repeats.
    m_sequence.back().delay = wait;
    return *this;
}

FakeRoute &FakeRoute::handle(std::function<FakeReply(const RecordedRequest &)> handler)
{
    // The sequence is kept but answer() no longer reaches it, so header() and delay() have no
    // effect on what the handler returns.
    m_handler = std::move(handler);
    return *this;
}

FakeRoute &FakeRoute::ignoreRanges(bool ignore)
{
    m_fileOptions.ignoreRanges = ignore;
    return *this;
}

FakeRoute &FakeRoute::refuseHead(bool refuse)
{
    m_fileOptions.refuseHead = refuse;
    return *this;
}

httpengine::Reply FakeRoute::answer(const httpengine::Request &request)
{
    // Counted before the kind of answer is chosen, so hits() covers files and handlers too. A file
    // wins over a handler, and a handler over the sequence.
    const int index = m_hits++;
    if (m_file)
        return httpengine::fileReply(request, *m_file, m_fileType, m_fileOptions);
    if (m_handler)
        return m_handler(RecordedRequest(request));
    // With three replies, hits 0, 1 and 2 take them in turn; hit 7 gives min(7, 2) = 2, the last
    // one again.
    if (!m_sequence.empty())
        return m_sequence[std::min<size_t>(size_t(index), m_sequence.size() - 1)];
    return httpengine::Reply::empty(200);
}

// ----- Server -------------------------------------------------------------------------------

FakeAcademyServer::FakeAcademyServer(QObject *parent) : QObject(parent)
{
    m_engine.setObserver([this](const httpengine::Request &request) { m_requests.append(RecordedRequest(request)); });
    m_engine.setFallback([](const httpengine::Request &request) -> httpengine::Reply {
        Json body = Json::object();
        body["message"] = "No fake route for " + request.method.toStdString() + " " + request.path.toStdString();
        return FakeReply::json(404, body);
    });
    // Port 0 lets the system pick a free port, so servers in parallel tests do not collide.
    if (!m_engine.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the fake academy server cannot listen on 127.0.0.1");
}

FakeAcademyServer::~FakeAcademyServer()
{
    // Members are destroyed in reverse order, m_requests before m_engine, so the engine is closed
    // while the list its observer fills still exists.
    close();
}

quint16 FakeAcademyServer::port() const
{
    return m_engine.port();
}

QString FakeAcademyServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port());
}

FakeRoute &FakeAcademyServer::addRoute(const QByteArray &method, const QString &pattern, bool answersHead)
{
    // The engine's route owns the script, so a replaced or cleared route lives on while it answers.
    auto route = std::make_shared<FakeRoute>();
    m_engine.addRoute(httpengine::Route{
        method, pattern, [route](const httpengine::Request &request) { return route->answer(request); }, answersHead});
    // The reference does not keep the script alive, so do not use it after the route was replaced
    // or cleared.
    return *route;
}

FakeRoute &FakeAcademyServer::on(const QByteArray &method, const QString &pattern)
{
    return addRoute(method, pattern, false);
}

FakeRoute &FakeAcademyServer::serveFile(const QString &path, QByteArray content, QByteArray contentType)
{
    FakeRoute &route = addRoute("GET", path, true);
    route.m_file = std::make_shared<const QByteArray>(std::move(content));
    route.m_fileType = std::move(contentType);
    return route;
}

void FakeAcademyServer::clearRoutes()
{
    m_engine.clearRoutes();
}

QList<RecordedRequest> FakeAcademyServer::requestsTo(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> found;
    for (const auto &r : m_requests) {
        // Both are compared literally: "/api/courses/7" finds a request, while the pattern
        // "/api/courses/{id}" or the method "*" does not.
        if (r.method == method && r.path == path)
            found.append(r);
    }
    return found;
}

// The count is the total since construction or the last clearRequests(), not the number of new
// requests: with 2 recorded, waiting for 2 is already met. A limit too large for int is cut to the
// largest int.
bool FakeAcademyServer::waitForRequests(int count, std::chrono::milliseconds limit)
{
    // Requests are recorded in events of this thread: wait for them, blocked between.
    const int ms = int(std::min<std::chrono::milliseconds::rep>(limit.count(), std::numeric_limits<int>::max()));
    testsupport::waitFor([this, count] { return m_requests.size() >= count; }, ms, ms);
    return m_requests.size() >= count;
}

void FakeAcademyServer::close()
{
    m_engine.close();
}

int FakeAcademyServer::openConnections() const
{
    return m_engine.openConnections();
}

} // namespace testsupport
