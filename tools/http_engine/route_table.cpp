/*
 * Keeps routes in the order added and finds the one for a request by comparing path segments.
 * add() splits each pattern once, and match() splits the still encoded path in the same way. The
 * pointer match() returns points into the table, so it must not be used after add() or clear().
 */
#include "http_engine/route_table.h"

#include <QUrl>

namespace httpengine {

namespace {

bool isParameter(const QByteArray &segment)
{
    return segment.size() >= 2 && segment.startsWith('{') && segment.endsWith('}');
}

} // namespace

void RouteTable::add(Route route)
{
    Entry entry;
    route.method = route.method.toUpper();
    entry.segments = route.pattern.toUtf8().split('/');
    for (const QByteArray &segment : std::as_const(entry.segments))
        entry.hasParams = entry.hasParams || isParameter(segment);
    entry.route = std::move(route);
    for (Entry &existing : m_entries) {
        // Replacing in place keeps the route's rank among those that could match the same request.
        if (existing.route.method == entry.route.method && existing.segments == entry.segments) {
            existing = std::move(entry);
            return;
        }
    }
    m_entries.push_back(std::move(entry));
}

void RouteTable::clear()
{
    m_entries.clear();
}

const Route *RouteTable::match(Request &request) const
{
    const QList<QByteArray> segments = request.rawPath.split('/');
    // Literal routes get the first pass, so "/a/new" beats "/a/{id}" even when added later.
    for (const bool withParams : {false, true}) {
        for (const Entry &entry : m_entries) {
            // Segment counts must agree: "/a/" splits into three and "/a" into two, so neither
            // matches the other.
            if (entry.hasParams != withParams || entry.segments.size() != segments.size())
                continue;
            const Route &route = entry.route;
            const bool methodMatches = route.method == "*" || route.method == request.method ||
                (route.answersHead && request.method == "HEAD");
            if (!methodMatches)
                continue;
            // Collected apart, so a route that fails halfway leaves request.params untouched.
            QHash<QString, QString> params;
            bool ok = true;
            for (qsizetype i = 0; i < segments.size() && ok; ++i) {
                const QByteArray &pattern = entry.segments[i];
                const QString decoded = QUrl::fromPercentEncoding(segments[i]);
                if (isParameter(pattern)) {
                    // A parameter, unlike a literal, may hold an encoded slash: "x%2Fy" gives
                    // "x/y".
                    ok = !segments[i].isEmpty();
                    params.insert(QString::fromUtf8(pattern.mid(1, pattern.size() - 2)), decoded);
                } else {
                    ok = QString::fromUtf8(pattern) == decoded && !segments[i].contains("%2F") &&
                        !segments[i].contains("%2f");
                }
            }
            if (ok) {
                request.params = std::move(params);
                return &route;
            }
        }
    }
    return nullptr;
}

} // namespace httpengine
