#pragma once
// The routes of a server and the matching of a request to one of them.

#include "http_engine/reply.h"
#include "http_engine/request.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace httpengine {

using Handler = std::function<Reply(const Request &)>;

struct Route {
    QByteArray method; // "GET", "POST", ...; "*" matches every method
    QString pattern;   // "/api/courses/{id}": a {name} segment matches one non-empty path segment
    Handler handler;
    bool answersHead = false; // a GET route that also answers HEAD (the body is left out)
};

class RouteTable {
public:
    // Adds the route; a route of the same method and pattern is replaced where it stands.
    void add(Route route);
    void clear();
    // The route for the request, or nullptr; fills request.params. Routes made only of literal
    // segments match before routes with {name} segments, then the first added wins. A literal
    // segment matches its percent-decoded form, but never an encoded "/".
    const Route *match(Request &request) const;

private:
    struct Entry {
        Route route;
        QList<QByteArray> segments;
        bool hasParams = false;
    };
    std::vector<Entry> m_entries;
};

} // namespace httpengine
