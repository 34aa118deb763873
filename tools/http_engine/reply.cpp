/*
 * Builds the replies a handler returns and the text of a response head. The factories only fill in
 * a Reply; nothing is sent until the server reads its mode and acts on it. The two mid-body
 * failures start from bytes() and change just the mode, and head() takes the text of its status
 * line from reasonPhrase().
 */
#include "http_engine/reply.h"

namespace httpengine {

Reply Reply::bytes(int status, QByteArray body, QByteArray contentType)
{
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    // An empty type leaves the header out instead of sending it without a value.
    if (!contentType.isEmpty())
        reply.headers.append(qMakePair(QByteArray("Content-Type"), std::move(contentType)));
    return reply;
}

Reply Reply::empty(int status)
{
    Reply reply;
    reply.status = status;
    return reply;
}

Reply Reply::stall()
{
    Reply reply;
    reply.mode = Mode::Stall;
    return reply;
}

Reply Reply::cut()
{
    Reply reply;
    reply.mode = Mode::Cut;
    return reply;
}

Reply Reply::cutMidBody(int status, QByteArray body, QByteArray contentType)
{
    Reply reply = bytes(status, std::move(body), std::move(contentType));
    // The body stays whole here: the server announces its full length but sends size / 2 bytes, so
    // 2 of 5. In answer to HEAD the body is skipped and this mode changes nothing.
    reply.mode = Mode::CutMidBody;
    return reply;
}

Reply Reply::stallMidBody(int status, QByteArray body, QByteArray contentType)
{
    Reply reply = bytes(status, std::move(body), std::move(contentType));
    reply.mode = Mode::StallMidBody;
    return reply;
}

Reply Reply::raw(QByteArray bytes)
{
    // Status and headers keep their defaults, as the server writes only the body in this mode.
    Reply reply;
    reply.body = std::move(bytes);
    reply.mode = Mode::Raw;
    return reply;
}

QByteArray Reply::head(int status, const HeaderPairs &headers)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto &header : headers)
        head += header.first + ": " + header.second + "\r\n";
    // Each header line brought its own CRLF, so one more makes the blank line.
    return head + "\r\n";
}

QByteArray Reply::reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 100:
        return "Continue";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Content Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace httpengine
