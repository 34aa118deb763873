/*
 * Writes one JSON line for each request handed to it and works out which session that request
 * carried. open has to succeed first: it empties the file and starts the clock behind "at_ms", and
 * without an open file write does nothing. callerOf yields the Caller that write later puts on the
 * line next to the status.
 */
#include "request_log.h"

#include "academy_rules.h"
#include "demo_api.h"
#include "demo_json.h"
#include "demo_store.h"

#include "http_engine/request.h"

#include <QCryptographicHash>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace demo {

bool RequestLog::open(const QString &path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    m_clock.start();
    return true;
}

QString RequestLog::fingerprint(const QString &token)
{
    if (token.isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(hash.left(12));
}

RequestLog::Caller RequestLog::callerOf(const httpengine::Request &request, DemoStore &store)
{
    Caller caller;
    QString token = bearerToken(request);
    if (token.isEmpty()) // lesson media carry the session in the query
        token = request.query.queryItemValue(u"token"_s, QUrl::FullyDecoded).trimmed();
    if (token.isEmpty()) {
        caller.session = u"none"_s;
        return caller;
    }
    caller.token = fingerprint(token);
    const Json *user = store.userForToken(token);
    caller.session = user ? u"valid"_s : u"unknown"_s;
    // An id of 0 stands for no known user, both here and when there is no token at all.
    caller.userId = user ? idOf(*user) : 0;
    return caller;
}

void RequestLog::write(const httpengine::Request &request, const Caller &caller, int status)
{
    if (!m_file.isOpen())
        return;
    Json line = Json::object();
    line["at_ms"] = m_clock.elapsed();
    line["method"] = request.method.toStdString();
    line["path"] = request.rawPath.left(300).toStdString();
    line["status"] = status;
    line["token"] = caller.token.toStdString();
    line["session"] = caller.session.toStdString();
    line["user_id"] = caller.userId;
    line["mode"] = request.header("X-Active-Workspace-Mode").left(40).toStdString();
    // The replace handler matters because dump otherwise throws on invalid UTF-8, which a client
    // can send in a path or header.
    m_file.write(QByteArray::fromStdString(line.dump(-1, ' ', false, Json::error_handler_t::replace)) + '\n');
    // Flushed line by line so that a reader sees each request while the server is still running.
    m_file.flush();
}

} // namespace demo
