#pragma once
// One answer of the engine: status, headers and body, or a scripted failure.

#include "http_engine/request.h"

#include <QByteArray>
#include <QIODevice>

#include <chrono>
#include <memory>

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

    // The standard reason phrase of a status ("Not Found"), or "Status".
    static QByteArray reasonPhrase(int status);
};

} // namespace httpengine
