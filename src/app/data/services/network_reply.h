#pragma once
// What every user of the shared HTTP client needs around a reply: a client that lives until its
// replies are gone, a reply handle that aborts and deletes later, a reply's time limit, waits for
// its headers or data, and the outcome of a finished (or headed) reply as a status or a typed
// failure.
//
// Failure texts name the server as host:port only (apiHostLabel): an address's path and query
// (which may carry a token) never reach an error text.

#include "data/services/api_errors.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>

class QNetworkAccessManager;

namespace netreply {

// An HTTP client that follows same-origin redirects only (a bearer token never goes to another
// origin) and is deleted later, never inside one of its replies' signals.
std::shared_ptr<QNetworkAccessManager> makeNetwork();

// The failure of a redirect to another origin (scheme, host and port), which is never followed.
ApiTransportError redirectRefused(const QUrl &url);

// Owns a reply: on release it is disconnected, aborted when still running and deleted later.
std::shared_ptr<QNetworkReply> holdReply(QNetworkReply *reply);

// After the wait for a reply (its end, or its headers): the time-out or the transport failure
// that ended it, or nullptr when it carries an HTTP status.
std::exception_ptr failureOf(
    const QNetworkReply &reply, const QUrl &url, bool timedOut, std::chrono::milliseconds nominal);
// The same as a status: throws the failure, gives the HTTP status otherwise.
int statusOrThrow(const QNetworkReply &reply, const QUrl &url, bool timedOut, std::chrono::milliseconds nominal);

// The time limit of one reply: a precise single-shot timer, armed at once with the nominal limit
// scaled by ApiTimeouts, that aborts the reply when it passes.
class Deadline {
public:
    Deadline(QNetworkReply *reply, std::chrono::milliseconds nominal);
    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;

    bool expired() const { return m_expired; }
    std::chrono::milliseconds nominal() const { return m_nominal; }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
    std::chrono::milliseconds m_nominal;
    bool m_expired = false;
};

// Resumes when the reply emits `Signal` or ends, whichever comes first. Build it as a named
// local and co_await the local.
template <auto Signal>
struct SignalOrEnd {
    QNetworkReply *reply = nullptr;
    QMetaObject::Connection onSignal = {};
    QMetaObject::Connection onEnd = {};

    bool await_ready() const noexcept { return !reply->isRunning(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto resume = [this, waiting] {
            QObject::disconnect(onSignal);
            QObject::disconnect(onEnd);
            waiting.resume();
        };
        onSignal = QObject::connect(reply, Signal, reply, resume);
        onEnd = QObject::connect(reply, &QNetworkReply::finished, reply, resume);
    }
    void await_resume() const noexcept { }
};
// Until the reply's headers arrive (or it ends).
using HeadersOrEnd = SignalOrEnd<&QNetworkReply::metaDataChanged>;
// Until more of the body can be read (or the reply ends).
using DataOrEnd = SignalOrEnd<&QIODevice::readyRead>;

} // namespace netreply
