#pragma once
// Reads HTTP/1.1 requests from the bytes of one connection, one at a time, within size limits.

#include "http_engine/request.h"

#include <QByteArray>

namespace httpengine {

struct Limits {
    qsizetype maxHeadBytes = 64 * 1024;              // request line and headers; also chunked trailers
    qint64 maxBodyBytes = qint64(256) * 1024 * 1024; // the body (after chunked decoding)
};

class RequestParser {
public:
    enum class Result { NeedMore, Complete, Failed };

    explicit RequestParser(Limits limits = {});

    // Reads the current request from the front of `input` and removes what it read. After
    // Complete, what is left in `input` belongs to the next request (pipelining). A body is read
    // only as far as it is announced, and a body over the limit is refused from its head.
    Result parse(QByteArray &input);
    // The request after Complete; the parser then waits for the next one.
    Request take();

    // After Failed (which stays): the status to answer — 400 (malformed), 413 (body too large),
    // 431 (head too large) or 501 (unknown transfer coding) — and a short reason.
    int errorStatus() const { return m_errorStatus; }
    const QByteArray &errorReason() const { return m_errorReason; }

private:
    enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done, Failed };

    Result step(const QByteArray &input, qsizetype &pos);
    bool readHead(const QByteArray &head);
    bool readFraming();
    bool readChunkSize(QByteArrayView line);
    void appendBody(const char *data, qsizetype size);
    void finish();
    Result fail(int status, const char *reason);

    Limits m_limits;
    Stage m_stage = Stage::Head;
    qsizetype m_scanFrom = 0; // how far the head was searched for its end
    qint64 m_remaining = 0;   // body or chunk bytes still to come
    qint64 m_expected = 0;    // the announced body size (the limit for chunked bodies)
    qsizetype m_trailerBytes = 0;
    Request m_request;
    int m_errorStatus = 0;
    QByteArray m_errorReason;
};

} // namespace httpengine
