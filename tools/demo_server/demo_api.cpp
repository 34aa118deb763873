/*
 * Wraps each registered handler in the same sequence of checks and turns its result, or the
 * exception it throws, into an HTTP reply. route stores a closure with the server; per request it
 * notes the caller, runs handle and logs the final status. handle builds a Call around the request
 * and the shared store, resolves the token to a user, applies the lockdown and role rules, parses
 * the body, then runs the handler and saves. Call's helpers refuse by throwing, so handlers need
 * no error paths for them. Requests that match no route go through the fallback set in the
 * constructor.
 */
#include "demo_api.h"

#include "academy_rules.h"
#include "request_log.h"

#include <QTextStream>
#include <QUrl>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace demo {

qint64 Call::userId() const
{
    // 0 stands for no caller; id() accepts positive numbers only, so the two cannot be confused.
    return user ? idOf(*user) : 0;
}

QString Call::param(const char *name) const
{
    return request.params.value(QString::fromLatin1(name));
}

qint64 Call::id(const char *name) const
{
    // A malformed id such as abc or 0 is answered like an unknown record, with 404.
    const auto value = positiveId(param(name));
    if (!value)
        refuse(404, u"The requested record was not found."_s);
    return *value;
}

QString Call::query(const char *name) const
{
    return request.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).trimmed();
}

QString Call::baseUrl() const
{
    // Only a plain host[:port] is taken from the request; anything else falls back to loopback.
    const QString host = QString::fromLatin1(request.header("Host")).trimmed();
    // The colon and brackets admit a port and IPv6 literals. A slash, space or @ is not in the
    // list, so one such character discards the whole header.
    static const QString allowed = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]"_s;
    bool plain = !host.isEmpty() && host.size() < 256;
    for (const QChar c : host)
        plain = plain && allowed.contains(c);
    return u"http://"_s + (plain ? host : u"127.0.0.1"_s);
}

Json &Call::row(const char *tableName, const char *name, const QString &what)
{
    Json *found = store.find(tableName, id(name));
    if (!found)
        refuse(404, what + u" was not found."_s);
    return *found;
}

DemoApi::DemoApi(httpengine::Server &server, DemoStore &store) : m_server(server), m_store(store)
{
    // The closures here and in route capture this, so the DemoApi must stay in place while the
    // server can still call them. m_log is read per request, which lets setRequestLog come later.
    m_server.setFallback([this](const httpengine::Request &request) {
        logRequest(request, 404);
        if (m_log)
            m_log->write(request, RequestLog::callerOf(request, m_store), 404);
        Json body = Json::object();
        body["message"] = "The requested resource was not found.";
        return jsonReply(404, body);
    });
}

void DemoApi::route(QByteArray method, QString pattern, Access access, CallHandler handler, RouteOptions options)
{
    httpengine::Route route;
    route.method = std::move(method);
    route.pattern = std::move(pattern);
    route.answersHead = options.answersHead;
    route.handler = [this, access, handler = std::move(handler), options](const httpengine::Request &request) {
        // Who called, as the academy knew it before the handler ran (a sign-out forgets the session).
        const RequestLog::Caller caller = m_log ? RequestLog::callerOf(request, m_store) : RequestLog::Caller();
        httpengine::Reply reply = handle(request, access, handler, options);
        logRequest(request, reply.status);
        if (m_log)
            m_log->write(request, caller, reply.status);
        return reply;
    };
    m_server.addRoute(std::move(route));
}

bool DemoApi::allows(Access access, const Json *user)
{
    if (access == Access::Public)
        return true;
    if (!user)
        return false;
    const QString role = roleOf(*user);
    // superAdmin is joined in below without the active flag, so suspension does not close these
    // levels to a super-administrator. A suspended instructor, by contrast, passes SignedIn but
    // fails Learner and Studio.
    const bool superAdmin = isSuperAdmin(*user);
    const bool active = !isSuspended(*user);
    const bool admin = active && (role == u"admin" || role == u"superadmin" || superAdmin);
    switch (access) {
    case Access::Public:
    case Access::SignedIn:
        return true;
    case Access::Learner:
        return active || superAdmin;
    case Access::Studio:
        return superAdmin || admin || (active && role == u"instructor");
    case Access::Admin:
        return superAdmin || admin;
    case Access::SuperAdmin:
        return superAdmin;
    case Access::Auditor:
        return superAdmin || admin || (active && role == u"auditor");
    case Access::Accountant:
        return superAdmin || admin || (active && role == u"accountant");
    }
    return false;
}

httpengine::Reply DemoApi::handle(
    const httpengine::Request &request, Access access, const CallHandler &handler, const RouteOptions &options)
{
    Call call{request, m_store, Json::object(), nullptr, {}};
    try {
        // Checked before the token, so an oversized body gets 413 whoever sends it; exactly
        // 1048576 bytes still pass.
        if (!options.multipart && request.body.size() > jsonBodyLimit)
            refuse(413, u"The request body is too large."_s);
        call.token = bearerToken(request);
        call.user = m_store.userForToken(call.token);
        // allows would refuse a null user too, but with 403; checking here first keeps 401 for a
        // missing session.
        if (access != Access::Public && !call.user)
            refuse(401, u"Unauthenticated."_s);
        // Applies to public routes as well when the token names a locked-out user; a public
        // request without a session passes.
        if (call.user && !options.openDuringLockdown && isLockedOut(m_store, *call.user))
            refuse(403, lockdownRefusal);
        if (!allows(access, call.user)) {
            refuse(403,
                call.user && isSuspended(*call.user) ? u"This account is suspended."_s
                                                     : u"This action is unauthorized."_s);
        }
        if (options.multipart) {
            if (request.parts.isEmpty())
                refuse(422, u"The upload must be sent as multipart form data."_s);
        } else if (!request.body.trimmed().isEmpty() && request.method != "GET" && request.method != "HEAD") {
            // An empty body skips this and leaves the empty object set above, so field readers see
            // missing fields, not a JSON error.
            auto parsed = parseJsonBody(request.body);
            if (!parsed)
                refuse(400, u"The request body is not valid JSON."_s);
            if (!options.anyJson && !parsed->is_object())
                refuse(422, u"The request body must be a JSON object."_s);
            call.body = std::move(*parsed);
        }
        httpengine::Reply reply = handler(call);
        // A refusal skips the save but undoes nothing in memory, so handlers need to check their
        // input before changing the store. Changes made under GET are not saved here.
        if (request.method != "GET" && request.method != "HEAD" && reply.status < 400)
            m_store.save();
        return reply;
    } catch (const Refusal &refusal) {
        return jsonReply(refusal.status, refusal.body);
    } catch (const Json::exception &error) {
        // A value of an unexpected JSON type deep in a request (or, by mistake, in the state).
        std::fprintf(
            stderr, "demo academy: %s %s: %s\n", request.method.constData(), request.rawPath.constData(), error.what());
        // Json::exception derives from std::exception, so its clause has to stand first; otherwise
        // these requests would be answered with 500.
        return jsonReply(422, Refusal(422, u"The request holds a value of the wrong kind."_s).body);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "demo academy: %s %s failed: %s\n", request.method.constData(),
            request.rawPath.constData(), error.what());
        return jsonReply(500, Refusal(500, u"The demo academy could not handle this request."_s).body);
    }
}

QString bearerToken(const httpengine::Request &request)
{
    const QByteArray value = request.header("Authorization").trimmed();
    // The prefix takes 7 characters, so 8 is the shortest value with a token. The scheme matches
    // in upper or lower case: bearer abc gives abc, a lone Bearer gives an empty string.
    if (value.size() < 8 || value.left(7).toLower() != "bearer ")
        return {};
    return QString::fromLatin1(value.mid(7).trimmed());
}

void logRequest(const httpengine::Request &request, int status)
{
    // The query is left out: media addresses carry the viewer's token there.
    QTextStream out(stdout);
    // The cut at 200 bytes bounds the line's length, and endl flushes so that it appears at once.
    out << QString::fromLatin1(request.method) << ' ' << QString::fromLatin1(request.rawPath.left(200)) << ' ' << status
        << Qt::endl;
}

} // namespace demo
