#pragma once
// DemoApi: how the demo academy's routes are declared. Each route names who may call it; the
// wrapper reads the bearer token, refuses a missing or unknown session (401) and a caller without
// the role (403), reads the JSON body (400 when it is not JSON, 413 over the limit), turns
// refusals into the academy's shapes and saves the state after every accepted change.
//
//   api.route("POST", u"/api/courses/{id}/notes"_s, Access::Learner, [](Call &call) {
//       Json &course = call.course("id");                  // 404 when unknown
//       const QString text = requiredText(call.body, "note_text");   // 422 when missing
//       ...
//       return jsonReply(201, success({{"note", note}}));
//   });

#include "demo_json.h"
#include "demo_store.h"

#include "http_engine/server.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace demo {

class RequestLog;

enum class Access {
    Public,     // anyone; a valid token still makes the caller known
    SignedIn,   // any session, suspended accounts included
    Learner,    // a session of an account that is not suspended
    Studio,     // instructors, administrators and the super-administrator (not suspended)
    Admin,      // administrators (not suspended) and the super-administrator
    SuperAdmin, // the super-administrator
    Auditor,    // auditors and administrators (not suspended) and the super-administrator
    Accountant, // accountants and administrators (not suspended) and the super-administrator
};

// One request as a handler sees it.
struct Call {
    const httpengine::Request &request;
    DemoStore &store;
    Json body;            // the JSON body; an empty object when there is none
    Json *user = nullptr; // the caller, when the request carries a valid session
    QString token;        // the caller's token, when any

    qint64 userId() const;
    // A path parameter, and one that must be a positive whole number (else 404).
    QString param(const char *name) const;
    qint64 id(const char *name) const;
    QString query(const char *name) const; // trimmed; "" when absent
    // The address the caller used to reach this server ("http://127.0.0.1:8000").
    QString baseUrl() const;
    // Rows addressed by a path parameter; 404 when unknown.
    Json &row(const char *tableName, const char *param, const QString &what);
};

using CallHandler = std::function<httpengine::Reply(Call &)>;

struct RouteOptions {
    bool multipart = false; // a multipart body (uploads) within the server's upload limit
    bool anyJson = false;   // the body may be any JSON value, not only an object
    bool answersHead = false;
    bool openDuringLockdown = false; // staff may call it while the emergency lockdown is on (sign-out)
};

class DemoApi {
public:
    // Bodies of non-upload routes above this are refused with 413.
    static constexpr qint64 jsonBodyLimit = 1024 * 1024;

    DemoApi(httpengine::Server &server, DemoStore &store);

    void route(QByteArray method, QString pattern, Access access, CallHandler handler, RouteOptions options = {});

    DemoStore &store() { return m_store; }
    // Writes every answered request into `log` as well (null: only the line on standard output).
    void setRequestLog(RequestLog *log) { m_log = log; }
    // Whether the user may use routes of that access level.
    static bool allows(Access access, const Json *user);

private:
    httpengine::Reply handle(
        const httpengine::Request &request, Access access, const CallHandler &handler, const RouteOptions &options);

    httpengine::Server &m_server;
    DemoStore &m_store;
    RequestLog *m_log = nullptr;
};

// The bearer token of a request ("" when none).
QString bearerToken(const httpengine::Request &request);
// One line per answered request on standard output (method, path without query, status).
void logRequest(const httpengine::Request &request, int status);

} // namespace demo
