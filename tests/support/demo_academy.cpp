/*
 * Runs the demo server as a child process and talks to it over HTTP, its output and its log file.
 * start() learns the address from what the server prints, so requests make sense only after it has
 * returned true. Sign-in takes its credentials from the seed file and goes through the same
 * blocking request() as the other calls. The request log is read from a file the server writes,
 * which needs no connection and works while the server is held or stopped.
 */
#include "support/demo_academy.h"
#include "support/spin.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <sys/types.h>

namespace testsupport {

namespace {

constexpr int startLimitMs = 60000;
constexpr int requestLimitMs = 30000;

// The document is parsed once and kept in a static, because the returned pointer leads into it; a
// local copy would leave the caller with a dangling pointer. Null when the seed has no users or no
// such role.
const Json *seedUser(const QString &role)
{
    static const Json document = DemoAcademy::seed();
    if (!document.contains("users"))
        return nullptr;
    for (const Json &user : document["users"]) {
        if (user.value("demo_role", std::string()) == role.toStdString())
            return &user;
    }
    return nullptr;
}

} // namespace

QByteArray DemoAcademy::Response::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

Json DemoAcademy::Response::json() const
{
    return jsonread::parse(body).value_or(Json());
}

// Output is collected as it arrives, standard error included, since start() searches it for the
// address. The handler writes to m_output, a member destroyed before m_process, so the process has
// to be ended by the destructor's stop() first.
DemoAcademy::DemoAcademy() : m_network(std::make_unique<QNetworkAccessManager>())
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyRead, &m_process, [this] { m_output += m_process.readAll(); });
}

DemoAcademy::~DemoAcademy()
{
    stop();
}

bool DemoAcademy::start(const QString &dataDir, const QString &mediaDir)
{
    stop();
    m_output.clear();
    m_baseUrl.clear();
    if (dataDir.isEmpty()) {
        m_ownData = std::make_unique<QTemporaryDir>();
        m_dataDir = m_ownData->path();
    } else {
        // m_ownData is left alone here: start(dataDir()) after a first start without a folder
        // finds that temporary folder still on disk, with the state in it.
        m_dataDir = dataDir;
    }
    QString media = mediaDir;
    if (media.isEmpty()) {
        m_ownMedia = std::make_unique<QTemporaryDir>();
        media = m_ownMedia->path();
    }
    // Port 0 lets the system pick a free port, so several academies can run side by side; the real
    // number is known only from the printed line.
    m_process.start(QStringLiteral(ORVANA_DEMO_SERVER_PATH),
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), m_dataDir, QStringLiteral("--media"),
            media, QStringLiteral("--request-log"), m_logDir.filePath(QStringLiteral("requests.jsonl"))});
    static const QRegularExpression listening(QStringLiteral("Listening on (http://127\\.0\\.0\\.1:\\d+)"));
    // The output and the process state change only in events: wait for them, blocked between.
    testsupport::waitFor(
        [this] {
            // A server that failed to launch or has exited ends the wait at once instead of using
            // up the whole limit.
            if (m_process.state() == QProcess::NotRunning)
                return true;
            const QRegularExpressionMatch match = listening.match(QString::fromUtf8(m_output));
            if (match.hasMatch())
                m_baseUrl = match.captured(1);
            return match.hasMatch();
        },
        startLimitMs, startLimitMs);
    // Both are checked, as a server can print its address and then exit. Otherwise stop() ends a
    // process that is running but never announced itself.
    if (!m_baseUrl.isEmpty() && m_process.state() != QProcess::NotRunning)
        return true;
    stop();
    return false;
}

// SIGSTOP freezes the process without its cooperation. Its listening socket stays open in the
// kernel, so new connections wait there rather than being refused.
void DemoAcademy::holdAnswers()
{
    if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void DemoAcademy::answerAgain()
{
    if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), SIGCONT);
}

void DemoAcademy::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // The order matters: a paused process does not act on SIGTERM until it is continued, so
        // the wait below would run its full 10 seconds and end in a kill.
        answerAgain(); // a held academy hears the request to end
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        // Picks up what is still unread, so output() also has the server's last words.
        m_output += m_process.readAll();
    }
}

bool DemoAcademy::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

// Reads the whole file anew on each call, in the order of its lines. Before the file exists the
// list is empty, so a mark taken then is 0.
QList<DemoAcademy::LoggedRequest> DemoAcademy::requestLog() const
{
    QList<LoggedRequest> log;
    QFile file(m_logDir.filePath(QStringLiteral("requests.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return log;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const std::optional<Json> entry = jsonread::parse(line);
        if (!entry || !entry->is_object())
            continue; // a line still being written
        LoggedRequest request;
        // A missing key gives the default beside it; a key holding an incompatible type makes
        // value() throw.
        request.atMs = entry->value("at_ms", qint64(0));
        request.method = QByteArray::fromStdString(entry->value("method", std::string()));
        request.path = QString::fromStdString(entry->value("path", std::string()));
        request.status = entry->value("status", 0);
        request.token = QString::fromStdString(entry->value("token", std::string()));
        request.session = QString::fromStdString(entry->value("session", std::string()));
        request.userId = entry->value("user_id", qint64(0));
        request.mode = QString::fromStdString(entry->value("mode", std::string()));
        log.append(std::move(request));
    }
    return log;
}

// The first 12 hex digits of the token's SHA-256, that is 6 of its 32 bytes. This has to stay the
// form the server logs, or comparisons with LoggedRequest::token no longer match.
QString DemoAcademy::tokenFingerprint(const QString &token)
{
    if (token.isEmpty())
        return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex().left(12));
}

Json DemoAcademy::seed()
{
    QFile file(QStringLiteral(ORVANA_DEMO_SEED_PATH));
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    return jsonread::parse(file.readAll()).value_or(Json::object());
}

QString DemoAcademy::email(const QString &role)
{
    const Json *user = seedUser(role);
    return user ? QString::fromStdString(user->value("email", std::string())) : QString();
}

QString DemoAcademy::password(const QString &role)
{
    const Json *user = seedUser(role);
    return user ? QString::fromStdString(user->value("password", std::string())) : QString();
}

// An unknown role is not caught here: its e-mail and password come out empty and are posted as
// they are, leaving the refusal to the server.
DemoAcademy::Session DemoAcademy::signIn(const QString &role)
{
    Json credentials = Json::object();
    credentials["email"] = email(role).toStdString();
    credentials["password"] = password(role).toStdString();
    const Response answer = post(QStringLiteral("/api/login"), credentials);
    const Json body = answer.json();
    if (answer.status != 200 || !body.is_object() || !body.contains("token"))
        return {};
    return {QString::fromStdString(body["token"].get<std::string>()), body["user"]};
}

DemoAcademy::Response DemoAcademy::request(const QByteArray &method, const QString &path,
    const std::optional<Json> &body, const QString &token, const QList<QPair<QByteArray, QByteArray>> &headers,
    const QByteArray &raw)
{
    QNetworkRequest request(QUrl(m_baseUrl + path));
    request.setRawHeader("Accept", "application/json");
    QByteArray payload = raw;
    if (body) {
        request.setRawHeader("Content-Type", "application/json");
        // A JSON body takes the place of `raw`, even when both are given.
        payload = jsonread::dump(*body);
    }
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    // Set last, so a caller's header replaces one of the same name set above, for instance Accept
    // or Authorization.
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    // HEAD through its own call: as a custom verb the answer's announced body would be awaited.
    QNetworkReply *reply =
        method == "HEAD" ? m_network->head(request) : m_network->sendCustomRequest(request, method, payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // abort() emits finished, which ends the loop. With the loop as its context the timer is
    // dropped when this function returns, so it cannot reach the reply after its deletion.
    QTimer::singleShot(requestLimitMs, &loop, [reply] { reply->abort(); });
    if (!reply->isFinished())
        loop.exec();
    Response response;
    // Without an HTTP answer the attribute is an invalid QVariant, and toInt() turns it into the 0
    // that callers test for. Error answers such as 404 come back as ordinary responses.
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.headers = reply->rawHeaderPairs();
    response.body = reply->readAll();
    reply->deleteLater();
    return response;
}

} // namespace testsupport
