#pragma once
// Awaiting the next step of a QNetworkReply inside a coroutine:
//
//   auto headers = replySignalOrEnd(reply, &QNetworkReply::metaDataChanged, statusKnown);
//   co_await headers;   // resumes when the headers arrive or the reply ends
//   auto more = replySignalOrEnd(reply, &QIODevice::readyRead, reply->bytesAvailable() > 0);
//   co_await more;      // resumes when there are bytes to read or the reply ends
//
// Keep the awaiter in a named local (GCC 12 may destroy a temporary of a co_await expression twice).

#include <QMetaObject>
#include <QNetworkReply>
#include <QObject>

#include <coroutine>

template <typename Signal>
class ReplySignalOrEnd {
public:
    // `already`: what is awaited has happened; the coroutine does not suspend.
    ReplySignalOrEnd(QNetworkReply *reply, Signal signal, bool already)
        : m_reply(reply), m_signal(signal), m_already(already)
    {
    }

    bool await_ready() const noexcept { return m_already || !m_reply->isRunning(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto resume = [this, waiting] {
            QObject::disconnect(m_onSignal);
            QObject::disconnect(m_onEnd);
            waiting.resume();
        };
        m_onSignal = QObject::connect(m_reply, m_signal, m_reply, resume);
        m_onEnd = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, resume);
    }
    void await_resume() const noexcept { }

private:
    QNetworkReply *m_reply;
    Signal m_signal;
    bool m_already;
    QMetaObject::Connection m_onSignal;
    QMetaObject::Connection m_onEnd;
};

// Resumes when `reply` emits `signal` or finishes, whichever comes first.
template <typename Signal>
ReplySignalOrEnd<Signal> replySignalOrEnd(QNetworkReply *reply, Signal signal, bool already)
{
    return ReplySignalOrEnd<Signal>(reply, signal, already);
}
