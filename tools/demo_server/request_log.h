#pragma once
// RequestLog: every request the demo academy answers, one JSON object a line, in a file that the
// end-to-end tests read (`--request-log <file>`). A line names the method, the path (no query:
// media addresses carry the viewer's token there), the status, when it came (milliseconds since
// the server started), the workspace-mode header and the session it carried: never the token
// itself, only a short fingerprint of it (the first 12 hex digits of its SHA-256, the key the
// store files sessions under) and whether the academy knew it when the request came.
//
//   {"at_ms":1234,"method":"GET","path":"/api/courses","status":200,"token":"3f1c9a0b2d4e",
//    "session":"valid","user_id":4,"mode":"student"}

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

namespace httpengine {
struct Request;
}

namespace demo {

class DemoStore;

class RequestLog {
public:
    // Opens (and empties) the file; false when it cannot be written.
    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }

    // What a request carried, read before its handler runs (a sign-out forgets the session).
    struct Caller {
        QString token;      // the fingerprint, "" without a token
        QString session;    // "valid", "unknown" or "none"
        qint64 userId = 0;  // the caller, when the session is valid
    };
    static Caller callerOf(const httpengine::Request &request, DemoStore &store);
    // The fingerprint of a token as the log writes it.
    static QString fingerprint(const QString &token);

    void write(const httpengine::Request &request, const Caller &caller, int status);

private:
    QFile m_file;
    QElapsedTimer m_clock;
};

} // namespace demo
