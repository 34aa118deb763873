/*
 * Turns the text of an HTTP/1.x request head into a LocalHttpRequest, and writes the head of the
 * answer. parse() cuts the request line and the header lines into fields; wantsClose() and
 * hasBody() then judge the stored headers, finding them by name through header() and hasHeader().
 * No socket is read or written here, and parse() accepts any method name, so choosing the
 * supported ones is up to the caller.
 */
#include "data/services/local_http_request.h"

#include "data/services/byte_range.h"

namespace {

// Folds only A to Z, so the result does not depend on a locale.
bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Accepts printable ASCII without spaces. Where char is signed, bytes from 0x80 up are negative
// and fail the first test; where it is unsigned, the second one catches them.
bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c <= ' ' || c >= 127)
            return false;
    }
    return true;
}

} // namespace

QByteArray LocalHttpRequest::header(QByteArrayView name) const
{
    for (const auto &h : headers) {
        if (sameName(h.first, name))
            return h.second;
    }
    return {};
}

// Tells an absent header from one with an empty value, which header() returns alike.
bool LocalHttpRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &h : headers) {
        if (sameName(h.first, name))
            return true;
    }
    return false;
}

bool LocalHttpRequest::wantsClose() const
{
    // A substring search, so a list such as "keep-alive, close" counts as close.
    const QByteArray connection = header("Connection").toLower();
    if (connection.contains("close"))
        return true;
    return http10 && !connection.contains("keep-alive");
}

bool LocalHttpRequest::hasBody() const
{
    if (hasHeader("Transfer-Encoding"))
        return true;
    if (!hasHeader("Content-Length"))
        return false;
    // A length that gives no number counts as a body.
    const auto length = byterange::headerNumber(header("Content-Length"));
    return !length || *length > 0;
}

std::optional<LocalHttpRequest> LocalHttpRequest::parse(QByteArrayView head)
{
    qsizetype lineEnd = head.indexOf('\n');
    QByteArrayView requestLine = lineEnd < 0 ? head : head.first(lineEnd);
    if (requestLine.endsWith('\r'))
        requestLine.chop(1);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4, and the path becomes "/a". A further space inside the target stays in it and fails
    // isToken().
    const qsizetype firstSpace = requestLine.indexOf(' ');
    const qsizetype lastSpace = requestLine.lastIndexOf(' ');
    if (firstSpace <= 0 || lastSpace <= firstSpace + 1)
        return std::nullopt;
    LocalHttpRequest request;
    request.method = requestLine.first(firstSpace).toByteArray();
    const QByteArrayView target = requestLine.sliced(firstSpace + 1, lastSpace - firstSpace - 1);
    const QByteArrayView version = requestLine.sliced(lastSpace + 1);
    if (!isToken(request.method) || !isToken(target) || !version.startsWith("HTTP/1."))
        return std::nullopt;
    request.http10 = version == "HTTP/1.0";
    const qsizetype query = target.indexOf('?');
    request.path = (query < 0 ? target : target.first(query)).toByteArray();

    // lineEnd is the newline before the line to read; it turns -1 once the last line is taken,
    // which ends the loop.
    while (lineEnd >= 0) {
        const qsizetype from = lineEnd + 1;
        lineEnd = head.indexOf('\n', from);
        QByteArrayView line = head.sliced(from, (lineEnd < 0 ? head.size() : lineEnd) - from);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // One line without a name before its colon refuses the whole request. Only the first colon
        // splits: "Host: a:80" gives "a:80".
        if (colon <= 0)
            return std::nullopt;
        request.headers.append(
            qMakePair(line.first(colon).trimmed().toByteArray(), line.sliced(colon + 1).trimmed().toByteArray()));
    }
    return request;
}

// Content-Length is added here, so `headers` must not hold one too.
QByteArray localResponseHead(int status, const LocalHttpHeaders &headers, qint64 contentLength, bool close)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto &h : headers)
        head += h.first + ": " + h.second + "\r\n";
    head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    if (close)
        head += "Connection: close\r\n";
    head += "\r\n";
    return head;
}
