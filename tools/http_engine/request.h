#pragma once
// One HTTP request as the engine read it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

namespace httpengine {

using HeaderPairs = QList<QPair<QByteArray, QByteArray>>;

// The value of the first header of that name (case-insensitive); empty when absent.
QByteArray headerValue(const HeaderPairs &headers, const QByteArray &name);
bool containsHeader(const HeaderPairs &headers, const QByteArray &name);

struct MultipartPart {
    QByteArray name;        // form field name
    QByteArray fileName;    // empty for text fields
    QByteArray contentType; // empty when not given
    HeaderPairs headers;
    QByteArray body;
};

struct Request {
    QByteArray method;
    QByteArray target;              // the request target as sent ("/api/x%2Fy?a=1")
    QByteArray version;             // "HTTP/1.1"
    QByteArray rawPath;             // the path part, still percent-encoded
    QString path;                   // the path, percent-decoded
    QUrlQuery query;                // the query, as sent
    HeaderPairs headers;            // in the order sent
    QByteArray body;                // raw body (chunked bodies decoded)
    QList<MultipartPart> parts;     // parsed when the body is multipart/form-data
    QHash<QString, QString> params; // values of {name} segments of the matched route (decoded)

    // The first header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray &name) const { return headerValue(headers, name); }
    bool hasHeader(const QByteArray &name) const { return containsHeader(headers, name); }
    // Header names in the order sent, lower-cased.
    QList<QByteArray> headerNames() const;
    // Whether the client keeps the connection open after the answer (HTTP/1.1 unless
    // "Connection: close"; HTTP/1.0 only with "Connection: keep-alive").
    bool keepAlive() const;
};

} // namespace httpengine
