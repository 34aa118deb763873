/*
 * Looks up headers without regard to case and decides from them whether a connection outlives its
 * request. The lookups scan in the order sent and stop at the first match, so of repeated headers
 * the first counts.
 */
#include "http_engine/request.h"

namespace httpengine {

namespace {

// Whether a comma-separated header value such as "keep-alive, Upgrade" holds the token.
bool hasToken(const QByteArray &value, const QByteArray &token)
{
    for (const QByteArray &item : value.split(',')) {
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QByteArray headerValue(const HeaderPairs &headers, const QByteArray &name)
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

// Tells an absent header from one with an empty value, which headerValue() returns alike.
bool containsHeader(const HeaderPairs &headers, const QByteArray &name)
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<QByteArray> Request::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &h : headers)
        names.append(h.first.toLower());
    return names;
}

bool Request::keepAlive() const
{
    const QByteArray connection = header("Connection");
    // Without a Connection header, 1.0 therefore closes and 1.1 stays open.
    if (version == "HTTP/1.0")
        return hasToken(connection, "keep-alive");
    return !hasToken(connection, "close");
}

} // namespace httpengine
