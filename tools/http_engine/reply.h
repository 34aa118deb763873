#pragma once
// One answer of the engine: status, headers and body, or a scripted failure.

#include "http_engine/request.h"

#include <QByteArray>

#include <chrono>

namespace httpengine {

struct Reply {
    enum class Mode {
        Answer,       // status line, headers, body
        Stall,        // never answer; nothing more is read on the connection
        Cut,          // close the connection unanswered
        CutMidBody,   // send the headers and half of the body, then close the connection
        StallMidBody, // send the headers and half of the body, then nothing more (the connection stays open)
    };

    int status = 200;
    HeaderPairs headers; // Content-Length is added unless given
    QByteArray body;     // never sent in answer to HEAD
    std::chrono::milliseconds delay{0};
    Mode mode = Mode::Answer;

    static Reply bytes(int status, QByteArray body, QByteArray contentType = "text/plain");
    static Reply empty(int status);
    static Reply stall();
    static Reply cut();
    static Reply cutMidBody(int status, QByteArray body, QByteArray contentType = "application/octet-stream");
    static Reply stallMidBody(int status, QByteArray body, QByteArray contentType = "application/octet-stream");

    // The standard reason phrase of a status ("Not Found"), or "Status".
    static QByteArray reasonPhrase(int status);
};

} // namespace httpengine
