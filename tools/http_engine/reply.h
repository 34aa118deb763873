#pragma once
// One answer of the engine: status, headers and body, or a scripted failure.

#include "http_engine/request.h"

#include <QByteArray>
#include <QIODevice>

#include <chrono>
#include <memory>

namespace httpengine {

struct Reply {
    // Every mode but Answer ends the connection's use; the request (body included) has always been
    // read in full before the handler's answer is written.
    enum class Mode {
        Answer,       // status line, headers, body
        Stall,        // never answer; nothing more is read on the connection
        Cut,          // reset the connection unanswered
        CutMidBody,   // send the headers and half of the body, then close the connection
        StallMidBody, // send the headers and half of the body, then nothing more (the connection stays open)
        Raw,          // send `body` as the whole answer (status line and headers included), then close
    };

    int status = 200;
    HeaderPairs headers; // Content-Length is added unless given
    QByteArray body;     // never sent in answer to HEAD; with Mode::Raw the whole answer
    // A body read from a device while it is sent (a file on disk) instead of `body`: bodyLength
    // bytes from the device's current position, announced as the Content-Length. A device that
    // ends early cuts the connection (the announced length cannot be kept).
    std::shared_ptr<QIODevice> bodyDevice;
    qint64 bodyLength = 0;
    std::chrono::milliseconds delay{0};
    Mode mode = Mode::Answer;

    static Reply bytes(int status, QByteArray body, QByteArray contentType = "text/plain");
    static Reply empty(int status);
    static Reply stall();
    static Reply cut();
    static Reply cutMidBody(int status, QByteArray body, QByteArray contentType = "application/octet-stream");
    static Reply stallMidBody(int status, QByteArray body, QByteArray contentType = "application/octet-stream");
    // Bytes written as they are, then an orderly close: answers no well-behaved server sends
    // (chunk-size lines of any kind, bodies that end with the connection, interim answers,
    // impossible lengths). raw({}) closes the connection unanswered, where cut() resets it.
    //   Reply::raw(Reply::head(200, {{"Transfer-Encoding", "chunked"}}) + "7fffffffffffffff\r\nab")
    static Reply raw(QByteArray bytes);
    // A status line and the headers as given, with the blank line that ends them (no
    // Content-Length is added).
    static QByteArray head(int status, const HeaderPairs &headers = {});

    // The standard reason phrase of a status ("Not Found"), or "Status".
    static QByteArray reasonPhrase(int status);
};

} // namespace httpengine
