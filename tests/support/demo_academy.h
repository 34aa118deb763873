#pragma once
// The real demo academy (tools/demo_server) as a process, for end-to-end tests: start it on a
// port the system chooses with a fresh data folder, sign in as a demo role, talk to it over HTTP,
// stop it.
//
//   DemoAcademy academy;
//   QVERIFY2(academy.start(), qPrintable(academy.output()));
//   await(ApiConstants::setRuntimeOverride(academy.baseUrl()));   // point the client at it
//   const auto student = academy.signIn("student");                // token and user record
//   const auto answer = academy.get("/api/student/wallet", student.token);
//   QCOMPARE(answer.status, 200);
//
// The academy logs every request it answers (requestLog(): method, path, status, the session it
// carried as a fingerprint of its token, the workspace-mode header); a test marks where a step
// begins with requestLog().size() and reads what the step sent.
//
// Roles are the seed's demo sign-ins: "student", "second student", "suspended student",
// "instructor", "second instructor", "administrator", "super-administrator", "auditor",
// "accountant". The seed (tools/demo_server/seed/academy.json) is readable with seed(), for
// instance to find an exam's answers.

#include "data/models/json_read.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace testsupport {

class DemoAcademy {
public:
    struct Response {
        int status = 0; // 0 when no answer came (connection failure or time-out)
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray &name) const;
        // The body as JSON (a null value when it is not JSON).
        Json json() const;
    };

    struct Session {
        QString token;
        Json user; // the sign-in answer's user record
    };

    // One answered request of the academy's request log.
    struct LoggedRequest {
        qint64 atMs = 0; // since the academy started
        QByteArray method;
        QString path;    // without the query
        int status = 0;
        QString token;   // tokenFingerprint() of the token it carried; "" without one
        QString session; // "valid", "unknown" (a revoked or foreign token) or "none"
        qint64 userId = 0;
        QString mode;    // the "X-Active-Workspace-Mode" header
    };

    DemoAcademy();
    ~DemoAcademy(); // stops the process
    DemoAcademy(const DemoAcademy &) = delete;
    DemoAcademy &operator=(const DemoAcademy &) = delete;

    // Starts the server and waits until it listens. The data folder is a fresh temporary one
    // unless given (a restart keeps the state there); the media folder is empty unless given.
    bool start(const QString &dataDir = {}, const QString &mediaDir = {});
    void stop();
    bool isRunning() const;
    // A slow academy: holdAnswers() keeps every request waiting (the process is paused; what the
    // app sends meanwhile is answered once answerAgain() lets it run on). A held academy answers
    // no blocking request of the test either.
    void holdAnswers();
    void answerAgain();

    QString baseUrl() const { return m_baseUrl; }
    QString dataDir() const { return m_dataDir; }
    // Everything the server printed so far.
    QString output() const { return QString::fromUtf8(m_output); }

    // The seed document and the demo sign-ins it lists.
    static Json seed();
    static QString email(const QString &role);
    static QString password(const QString &role);

    // Signs in over HTTP; an empty session when that fails.
    Session signIn(const QString &role);

    // Every request answered so far, in order.
    QList<LoggedRequest> requestLog() const;
    // How the log names a token.
    static QString tokenFingerprint(const QString &token);

    // Blocking requests (at most 30 s each). `body` is sent as JSON; `raw` as given.
    Response request(const QByteArray &method, const QString &path, const std::optional<Json> &body = std::nullopt,
        const QString &token = {}, const QList<QPair<QByteArray, QByteArray>> &headers = {},
        const QByteArray &raw = {});
    Response get(const QString &path, const QString &token = {}) { return request("GET", path, std::nullopt, token); }
    Response post(const QString &path, const Json &body, const QString &token = {})
    {
        return request("POST", path, body, token);
    }
    Response put(const QString &path, const Json &body, const QString &token = {})
    {
        return request("PUT", path, body, token);
    }

private:
    QProcess m_process;
    std::unique_ptr<QTemporaryDir> m_ownData;
    std::unique_ptr<QTemporaryDir> m_ownMedia;
    QTemporaryDir m_logDir;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QString m_dataDir;
    QString m_baseUrl;
    QByteArray m_output;
};

} // namespace testsupport
