#pragma once
// Reads one HTTP/1.x answer from the bytes of a connection, as they arrive. Pure: no sockets, no
// event loop, so it can be tested and fuzzed on bytes alone.
//
// Every size the server sends is hostile input: the status, Content-Length and the chunk sizes
// are read with overflow checks, and the head, every chunk-size line, the trailer and the body
// have limits. Interim answers (100 Continue, 102, 103) are skipped; the body is framed by
// Transfer-Encoding: chunked, else by Content-Length, else by the end of the connection.
//
//   HttpAnswerReader reader;                  // reader(true) for the answer to a HEAD request
//   reader.feed(socket->readAll());           // after every readyRead: Head, Body, Done or Failed
//   reader.close();                           // the connection ended: Done for a close-delimited body
//   if (reader.state() == HttpAnswerReader::State::Done) use(reader.status(), reader.headers(), reader.body());

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <utility>

struct HttpAnswerLimits {
    qsizetype maxHeadBytes = 64 * 1024;     // status line and headers of one answer; also the trailer
    qint64 maxBodyBytes = qint64(64) << 20; // the body, after removing the chunked framing
};

class HttpAnswerReader {
public:
    enum class State {
        Head,   // status line and headers not complete yet
        Body,   // headers read, body not complete yet
        Done,   // the whole answer is read
        Failed, // the answer cannot be read (see failure())
    };
    enum class Failure {
        None,
        Malformed, // not an HTTP/1.x answer, or one whose framing cannot be trusted
        TooLarge,  // the body (announced or received) is over Limits::maxBodyBytes
    };
    using Limits = HttpAnswerLimits;

    explicit HttpAnswerReader(bool headRequest = false, Limits limits = Limits{});

    // Takes the next bytes of the connection. Bytes after the end of the answer are kept (rest()).
    State feed(QByteArrayView bytes);
    // The connection ended: completes a body that runs to the end of the connection; an answer
    // that is still incomplete fails. Nothing changes once done or failed.
    State close();

    State state() const { return m_state; }
    bool headersRead() const { return m_state == State::Body || m_state == State::Done; }
    Failure failure() const { return m_failure; }
    // What was wrong, in a few words ("invalid Content-Length"); empty unless failed.
    const QString &failureText() const { return m_failureText; }

    int status() const { return m_status; }
    const QList<QPair<QByteArray, QByteArray>> &headers() const { return m_headers; }
    const QByteArray &body() const { return m_body; }
    QByteArray takeBody() { return std::exchange(m_body, QByteArray()); }
    // Bytes that arrived after the end of the answer.
    QByteArrayView rest() const;
    // True when the connection may carry another request: the answer is done, was framed by its
    // length, nothing followed it, and neither side asked to close.
    bool reusable() const;
    // True when the body has no framing of its own (neither chunked nor a Content-Length): it ends
    // with the connection, so a connection that broke off early cannot be told from the end.
    bool endsWithConnection() const { return m_endsWithConnection; }

    const Limits &limits() const { return m_limits; }

private:
    enum class Stage { StatusLine, HeaderLines, FixedBody, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose, End };

    // Takes the next line (without its line ending) when a whole one is buffered and charges it to
    // `budget`; false when more bytes are needed, or when the line does not fit the budget (then
    // the reader fails with `tooLong`).
    bool nextLine(QByteArrayView &line, qsizetype &budget, const char *tooLong);
    void run();
    void readStatusLine(QByteArrayView line);
    void readHeaderLine(QByteArrayView line);
    void endOfHead();
    void readChunkSize(QByteArrayView line);
    // A decimal or hexadecimal size of at most `max`; none after failing with `invalid` or `tooLarge`.
    std::optional<qint64> readSize(
        QByteArrayView text, int base, qint64 max, const char *invalid, const char *tooLarge);
    void takeBodyBytes(qint64 wanted);
    void done();
    void fail(Failure failure, const char *text);

    Limits m_limits;
    bool m_headRequest;
    State m_state = State::Head;
    Stage m_stage = Stage::StatusLine;
    Failure m_failure = Failure::None;
    QString m_failureText;

    QByteArray m_in;         // received and not yet consumed, from m_pos
    qsizetype m_pos = 0;     // start of the unconsumed bytes of m_in
    qsizetype m_scanned = 0; // m_in holds no line end between m_pos and here
    qsizetype m_headBudget = 0;

    int m_status = 0;
    bool m_http10 = false;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    qint64 m_remaining = 0;  // of the fixed body or of the current chunk
    bool m_reusable = false; // the head allows another request on the connection
    bool m_endsWithConnection = false;
};
