#pragma once
// One chunk of an upstream file, fetched with a ranged GET.
//
// The chunk is exactly the bytes first..last of the file. A server that honours the range answers
// 206 with those bytes; one that ignores it answers 200 with the whole file: then the bytes before
// `first` are skipped as they stream in, the chunk's bytes are kept and the request is aborted as
// soon as the chunk is complete, so the whole body is never held. Any other status, a body that
// ends early or holds other bytes, a transport failure and the time limit (which covers the whole
// fetch) fail it.
//
// `finished` is called once, from the reply's signals, unless the fetch is cancelled (or deleted)
// first, which aborts it silently.

#include "data/services/network_reply.h"

#include <QByteArray>
#include <QObject>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

class StreamChunkFetch : public QObject {
public:
    using Finished = std::function<void(QByteArray chunk, std::exception_ptr failure)>;

    // `buffer`: storage to fill, used when it has the chunk's size and is not shared.
    StreamChunkFetch(QNetworkAccessManager &network, const QNetworkRequest &request, qint64 first, qint64 last,
        std::chrono::milliseconds limit, Finished finished, QByteArray buffer = {});
    ~StreamChunkFetch() override;

    void cancel();

private:
    void _onReadyRead();
    void _onFinished();
    bool _checkStatus();
    void _finish(std::exception_ptr failure);

    std::shared_ptr<QNetworkReply> m_reply;
    std::optional<netreply::Deadline> m_deadline; // while the fetch runs
    qint64 m_first;
    qint64 m_size;            // bytes of the chunk
    qint64 m_toSkip = -1;     // bytes before the chunk still to skip; -1 until the status is known
    QByteArray m_chunk;       // m_size bytes once complete
    qint64 m_received = 0;    // chunk bytes received
    bool m_wholeFile = false; // the server ignored the range
    bool m_overflow = false;  // a ranged answer held more than the chunk
    bool m_done = false;
    Finished m_finished;
};
