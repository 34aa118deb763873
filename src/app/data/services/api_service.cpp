// The frame of the server client: shared state, headers, error texts and the one request path.

#include "data/services/api_service.h"
#include "data/models/course_model.h"
#include "data/models/user_model.h"
#include "data/services/api_request.h"

#include "data/services/requests_under_way.h"

#include "core/constants/api_constants.h"
#include "core/services/first_frame_gate.h"
#include "data/services/http_answer_reader.h"
#include "data/services/http_connection.h"
#include "data/services/network_reply.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QUrlQuery>

#include <cmath>
#include <coroutine>
#include <limits>
#include <map>
#include <utility>
#include <vector>

std::optional<QString> ApiService::s_sessionToken;
std::optional<QString> ApiService::s_activeWorkspaceMode;
std::shared_ptr<const std::vector<CourseModel>> ApiService::s_cachedCatalog;

namespace {

using netreply::HeadersOrEnd;
using netreply::holdReply;
using netreply::makeNetwork;
using netreply::statusOrThrow;

// ----- Which token a request carries ---------------------------------------------------------
//
// A request carries the client's token: the token of the user the client was made for when it is
// not empty, else the session token. These are the exceptions, matched on the method ("*": any)
// and the path ("*": one segment, a last "**": the rest).
enum class TokenRule {
    Client,              // the user's token when not empty, else the session token
    Session,             // the session token, whatever user the client acts for
    UserWithoutFallback, // the user's token even when empty; the session token for a session client
    SessionRequired,     // the session token; the request is refused without one
};

struct TokenException {
    const char *method;
    const char *path;
    TokenRule rule;
    const char *withoutSession = nullptr; // the refusal of a SessionRequired request
};

constexpr char signInToPublish[] = "Please sign in with an Instructor or Admin account to publish a course.";
constexpr char signInToEdit[] = "Please sign in with an Instructor or Admin account to edit this course.";
constexpr char signInToUpload[] = "Authentication required before uploading course media.";

constexpr TokenException tokenExceptions[] = {
    // Learner requests that always act for the session.
    {"GET", "/api/courses", TokenRule::Session},
    {"GET", "/api/student/enrolled", TokenRule::Session},
    {"GET", "/api/courses/*/resources", TokenRule::Session},
    {"GET", "/api/courses/*/resources/*/download", TokenRule::Session},
    {"POST", "/api/inquiries", TokenRule::Session},
    {"POST", "/api/coupons/validate", TokenRule::Session},
    {"GET", "/api/courses/*/questions", TokenRule::Session},
    // Account requests without a user.
    {"POST", "/api/password/forgot", TokenRule::Session},
    {"POST", "/api/password/reset", TokenRule::Session},
    {"GET", "/api/ping", TokenRule::Session},
    // The instructor's analytics, the course editor's load and the resubmission.
    {"GET", "/api/instructor/analytics", TokenRule::Session},
    {"GET", "/api/instructor/courses/*", TokenRule::Session},
    {"POST", "/api/instructor/courses/*/resubmit", TokenRule::Session},
    // Every administration request.
    {"*", "/api/admin/**", TokenRule::Session},
    {"*", "/api/cms/**", TokenRule::Session},
    // The user's certificates: a user without a token has none to show.
    {"GET", "/api/user/certificates", TokenRule::UserWithoutFallback},
    // Course checks, publication and uploads need a session and ignore the user's token.
    {"POST", "/api/instructor/courses/validate", TokenRule::SessionRequired, signInToPublish},
    {"POST", "/api/instructor/courses", TokenRule::SessionRequired, signInToPublish},
    {"PUT", "/api/instructor/courses/*", TokenRule::SessionRequired, signInToEdit},
    {"POST", "/api/instructor/upload-media", TokenRule::SessionRequired, signInToUpload},
    {"POST", "/api/instructor/upload-chunk", TokenRule::SessionRequired, signInToUpload},
    {"POST", "/api/instructor/upload-complete", TokenRule::SessionRequired, signInToUpload},
};

bool pathMatches(const QString &path, const char *pattern)
{
    const QStringList segments = path.split(QLatin1Char('/'));
    const QStringList wanted = QString::fromLatin1(pattern).split(QLatin1Char('/'));
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (wanted[i] == QLatin1String("**"))
            return i < segments.size();
        if (i >= segments.size())
            return false;
        if (wanted[i] != QLatin1String("*") && wanted[i] != segments[i])
            return false;
    }
    return segments.size() == wanted.size();
}

const TokenException *tokenExceptionFor(const QByteArray &method, const QString &path)
{
    for (const TokenException &entry : tokenExceptions) {
        const bool anyMethod = qstrcmp(entry.method, "*") == 0;
        if ((anyMethod || method == entry.method) && pathMatches(path, entry.path))
            return &entry;
    }
    return nullptr;
}

QByteArray lower(QByteArray value)
{
    return value.toLower();
}

} // namespace

// ----- ApiResponse ---------------------------------------------------------------------------

QByteArray ApiResponse::header(const QByteArray &name) const
{
    const QByteArray wanted = lower(name);
    for (const auto &h : headers) {
        if (lower(h.first) == wanted)
            return h.second;
    }
    return {};
}

namespace {

// The media type and character set of a "Content-Type" value, both lower-cased (the character
// set without quotes; empty when none is named).
struct ContentType {
    QByteArray mediaType;
    QByteArray charset;

    bool isJson() const { return mediaType == "application/json"; }
    bool isUtf8() const { return charset == "utf-8" || charset == "utf8" || (charset.isEmpty() && isJson()); }
};

ContentType contentTypeOf(const ApiResponse &response)
{
    ContentType type;
    const QList<QByteArray> parts = response.header("Content-Type").split(';');
    type.mediaType = lower(parts.first().trimmed());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        if (lower(part).startsWith("charset=")) {
            QByteArray charset = part.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
            type.charset = lower(charset);
        }
    }
    return type;
}

} // namespace

QString ApiResponse::text() const
{
    const ContentType type = contentTypeOf(*this);
    if (!type.charset.isEmpty()) {
        QStringDecoder decoder(type.charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return type.isUtf8() ? QString::fromUtf8(body) : QString::fromLatin1(body);
}

QByteArray ApiResponse::utf8() const
{
    return contentTypeOf(*this).isUtf8() ? body : text().toUtf8();
}

Json ApiResponse::json() const
{
    const auto parsed = jsonread::parse(utf8());
    if (!parsed)
        throw ApiJsonSyntaxError(QStringLiteral("FormatException: the server's answer is not valid JSON (HTTP ") +
            QString::number(status) + QStringLiteral(")."));
    return *parsed;
}

Json ApiResponse::jsonObject() const
{
    if (decoded)
        return *decoded;
    Json value = json();
    if (!value.is_object())
        throw ApiJsonShapeError(QStringLiteral("TypeError: the server's answer is not a JSON object (HTTP ") +
            QString::number(status) + QStringLiteral(")."));
    return value;
}

Json ApiResponse::jsonArray() const
{
    Json value = json();
    if (!value.is_array())
        throw ApiJsonShapeError(QStringLiteral("TypeError: the server's answer is not a JSON list (HTTP ") +
            QString::number(status) + QStringLiteral(")."));
    return value;
}

QCoro::Task<Json> jsonObjectOffThread(ApiResponse response)
{
    const qsizetype size = response.body.size();
    auto held = std::make_shared<ApiResponse>(std::move(response));
    std::function<Json()> read = [held] { return held->jsonObject(); };
    auto reading = offThreadIfLarge(size, std::move(read));
    co_return co_await std::move(reading);
}

// ----- Instances and shared state -----------------------------------------------------------

ApiService::ApiService() : m_instance(std::make_shared<Instance>())
{
    m_instance->network = makeNetwork();
}

ApiService::ApiService(std::shared_ptr<const UserModel> user) : ApiService()
{
    if (user)
        m_instance->userToken = user->token();
}

ApiService::ApiService(const UserModel &user) : ApiService()
{
    m_instance->userToken = user.token();
}

ApiService::~ApiService() = default;

std::optional<QString> ApiService::sessionToken()
{
    return s_sessionToken;
}

void ApiService::setSessionToken(std::optional<QString> token)
{
    s_sessionToken = std::move(token);
}

std::optional<QString> ApiService::activeWorkspaceMode()
{
    return s_activeWorkspaceMode;
}

void ApiService::setActiveWorkspaceMode(std::optional<QString> mode)
{
    s_activeWorkspaceMode = std::move(mode);
}

std::shared_ptr<const std::vector<CourseModel>> ApiService::cachedCatalog()
{
    return s_cachedCatalog;
}

void ApiService::clearCachedCatalog()
{
    s_cachedCatalog.reset();
}

bool ApiService::isOperatingInAdminMode()
{
    const QString mode = s_activeWorkspaceMode.value_or(QString()).trimmed().toLower();
    return mode.isEmpty() || mode == QLatin1String("admin") || mode == QLatin1String("superadmin");
}

QString ApiService::Instance::tokenFor(const QByteArray &method, const QString &path) const
{
    const QString session = ApiService::sessionToken().value_or(QString());
    const TokenException *exception = tokenExceptionFor(method, path);
    switch (exception ? exception->rule : TokenRule::Client) {
    case TokenRule::Client:
        return userToken && !userToken->isEmpty() ? *userToken : session;
    case TokenRule::Session:
        return session;
    case TokenRule::UserWithoutFallback:
        return userToken ? *userToken : session;
    case TokenRule::SessionRequired:
        if (session.isEmpty())
            throw ApiException(QString::fromUtf8(exception->withoutSession));
        return session;
    }
    return session;
}

HttpHeaderList ApiService::_commonHeaders(bool jsonBody, const QString &token)
{
    HttpHeaderList headers;
    headers.emplaceBack("Accept", "application/json");
    if (jsonBody)
        headers.emplaceBack("Content-Type", "application/json");
    if (!token.isEmpty())
        headers.emplaceBack("Authorization", "Bearer " + token.toUtf8());
    const QString mode = s_activeWorkspaceMode.value_or(QString()).trimmed().toLower();
    if (!mode.isEmpty())
        headers.emplaceBack("X-Active-Workspace-Mode", mode.toUtf8());
    return headers;
}

HttpHeaderList ApiService::Instance::headersOf(const ApiRequest &request) const
{
    if (request.common == ApiRequest::Common::none)
        return request.headers;
    HttpHeaderList headers =
        _commonHeaders(request.common == ApiRequest::Common::json, tokenFor(request.method, request.path));
    headers.append(request.headers);
    return headers;
}

// ----- Helpers ------------------------------------------------------------------------------

QString ApiService::pathSegment(const QString &identifier)
{
    if (identifier == QLatin1String("."))
        return QStringLiteral("%2E");
    if (identifier == QLatin1String(".."))
        return QStringLiteral("%2E%2E");
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

std::optional<qint64> ApiService::idNumber(const QString &identifier)
{
    const QString text = identifier.trimmed();
    qsizetype i = 0;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-')))
        i = 1;
    if (i >= text.size())
        return std::nullopt;
    for (qsizetype k = i; k < text.size(); ++k) {
        if (text[k] < QLatin1Char('0') || text[k] > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt; // beyond the 64-bit range: stays text
    return value;
}

Json ApiService::idValue(const QString &identifier)
{
    if (const auto number = idNumber(identifier))
        return Json(*number);
    return Json(jsonread::ss(identifier));
}

qint64 ApiService::wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    if (const auto whole = jsonread::truncateToInt(seconds))
        return *whole;
    return seconds < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

void ApiService::requireId(const QString &id, const char *what)
{
    if (id.isEmpty())
        throw ApiException(QStringLiteral("Missing ") + QString::fromUtf8(what) + QLatin1Char('.'));
}

QString ApiService::positiveId(qint64 id, const char *what)
{
    if (id <= 0)
        throw ApiException(QStringLiteral("Invalid ") + QString::fromUtf8(what) + QStringLiteral(" (") +
            QString::number(id) + QStringLiteral(")."));
    return QString::number(id);
}

QString ApiService::_extractErrorMessage(const QString &body, const QString &fallback)
{
    const auto parsed = jsonread::parse(body.toUtf8());
    if (!parsed || !parsed->is_object())
        return fallback;
    const Json &doc = *parsed;
    for (const char *key : {"message", "error"}) {
        const auto it = doc.find(key);
        if (it != doc.end() && it->is_string() && !it->get_ref<const std::string &>().empty())
            return jsonread::qs(it->get_ref<const std::string &>());
    }
    const auto errors = doc.find("errors");
    if (errors != doc.end() && errors->is_object()) {
        for (const auto &entry : errors->items()) {
            const Json &value = entry.value();
            if (value.is_array() && !value.empty())
                return jsonread::textForm(value.front());
        }
    }
    return fallback;
}

bool ApiService::_isNetworkConnectionError(const std::exception_ptr &error)
{
    // Only failures of the transport count; a refusal of the server never does, whatever its
    // message says.
    return apiErrorIsAnyOf<ApiTransportError, ApiTimeoutError>(error);
}

QString ApiService::_formatConnectionError(const QString &operation)
{
    QString base = ApiConstants::defaultBaseUrl();
    const QUrl url(base);
    if (url.isValid() && !url.userInfo().isEmpty())
        base = url.adjusted(QUrl::RemoveUserInfo).toString();
    return QStringLiteral("Cannot connect to server (") + base + QStringLiteral(") during ") + operation +
        QStringLiteral(". Verify your internet connection or open Server Settings to update the server URL.");
}

ApiRefusal ApiService::messageOr(QString fallback)
{
    return [fallback](const ApiResponse &response) { return _extractErrorMessage(response.text(), fallback); };
}

ApiRefusal ApiService::messageOr(std::function<QString(int)> fallback)
{
    return [fallback](const ApiResponse &response) {
        return _extractErrorMessage(response.text(), fallback(response.status));
    };
}

ApiRefusal ApiService::fixedText(std::function<QString(int)> text)
{
    return [text](const ApiResponse &response) { return text(response.status); };
}

// ----- The request path ---------------------------------------------------------------------

QUrl ApiService::_url(const ApiRequest &request)
{
    QString address = request.absoluteUrl;
    if (address.isEmpty()) {
        // The URL layer decodes "%2E" and removes dot segments, so an identifier of "." or ".."
        // would still move the request to another path: such a request is never sent.
        for (const QString &segment : request.path.split(QLatin1Char('/'))) {
            const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
            if (decoded == QLatin1String(".") || decoded == QLatin1String(".."))
                throw ApiException(QStringLiteral("Invalid identifier in the request address."));
        }
        const QString base = request.baseUrl.isEmpty() ? ApiConstants::defaultBaseUrl() : request.baseUrl;
        address = base + request.path;
    }
    if (!request.query.isEmpty()) {
        QString query;
        for (const auto &item : request.query) {
            if (!query.isEmpty())
                query += QLatin1Char('&');
            query += QString::fromLatin1(QUrl::toPercentEncoding(item.first)) + QLatin1Char('=') +
                QString::fromLatin1(QUrl::toPercentEncoding(item.second));
        }
        address += (address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query;
    }
    return QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
}

QNetworkRequest ApiService::Instance::networkRequest(const ApiRequest &request) const
{
    QNetworkRequest networkRequest(_url(request));
    for (const auto &header : headersOf(request))
        networkRequest.setRawHeader(header.first, header.second);
    return networkRequest;
}

QCoro::Task<ApiResponse> ApiService::_exchange(
    std::shared_ptr<QNetworkAccessManager> network, StartRequest start, std::chrono::milliseconds timeout)
{
    auto reply = holdReply(start(*network));
    QNetworkReply *r = reply.get();
    const QUrl url = r->url();
    netreply::Deadline deadline(r, timeout);
    // The body is held in memory until the end: an answer over the limit (announced or arriving)
    // is stopped.
    const qint64 limit = HttpAnswerReader::Limits{}.maxBodyBytes;
    bool tooLarge = false;
    auto checkSize = [r, limit, &tooLarge] {
        bool announced = false;
        const qint64 length = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
        if (!tooLarge && ((announced && length > limit) || r->bytesAvailable() > limit)) {
            tooLarge = true;
            // Not from inside the reply's own signal: the HTTP layer is still busy with it.
            QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    };
    QObject sizeWatch; // the checks end with it
    QObject::connect(r, &QNetworkReply::metaDataChanged, &sizeWatch, checkSize);
    QObject::connect(r, &QNetworkReply::readyRead, &sizeWatch, checkSize);
    if (r->isRunning())
        co_await r;
    deadline.stop();
    if (tooLarge)
        throw http1::answerTooLarge(url, limit);

    const int status = statusOrThrow(*r, url, deadline.expired(), timeout);

    ApiResponse response;
    response.status = status;
    response.headers = r->rawHeaderPairs();
    response.body = r->readAll();
    co_return response;
}

namespace {

int g_requestsUnderWay = 0;

// Counts a request from its start until its coroutine ends, however it ends.
struct RequestUnderWay {
    RequestUnderWay() { ++g_requestsUnderWay; }
    ~RequestUnderWay() { --g_requestsUnderWay; }
    RequestUnderWay(const RequestUnderWay &) = delete;
    RequestUnderWay &operator=(const RequestUnderWay &) = delete;
};

} // namespace

int apiRequestsUnderWay()
{
    return g_requestsUnderWay;
}

namespace {

// ----- Reads in flight ------------------------------------------------------------------------
//
// One GET goes out per address, headers (the token and the workspace mode among them) and time
// limit at a time: a read that starts while an identical one is under way waits for that one's
// answer (or failure) instead of asking again. Pages, the gate and the client's own operations
// read the same data sets at the same moments (a sign-in reloads them all); the server answers
// each once. Only reads started in the same pass of the event loop share one (pages built or
// reloaded together): a read that starts later goes out anew, as a refresh must see what the
// server holds now, and so does one that starts after a write has ended (a payment, a sign-in).
struct SharedRead {
    bool done = false;
    std::optional<ApiResponse> response;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiting;
};

std::map<QByteArray, std::shared_ptr<SharedRead>> &readsInFlight()
{
    static std::map<QByteArray, std::shared_ptr<SharedRead>> reads;
    return reads;
}

// Grows whenever a request other than GET or HEAD has ended, however it ended.
quint64 g_writesEnded = 0;

struct WriteUnderWay {
    ~WriteUnderWay() { ++g_writesEnded; }
};

QByteArray readKey(const QNetworkRequest &request, std::chrono::milliseconds timeout)
{
    QByteArray key = QByteArray::number(g_writesEnded) + ' ' + request.url().toEncoded();
    key += '\n' + QByteArray::number(qint64(timeout.count()));
    for (const QByteArray &name : request.rawHeaderList())
        key += '\n' + name.toLower() + ": " + request.rawHeader(name);
    return key;
}

struct SharedReadAwaiter {
    std::shared_ptr<SharedRead> read;

    bool await_ready() const noexcept { return read->done; }
    void await_suspend(std::coroutine_handle<> awaiting) { read->waiting.push_back(awaiting); }
    ApiResponse await_resume() const
    {
        if (read->error)
            std::rethrow_exception(read->error);
        return *read->response;
    }
};

// Runs the one exchange of a shared read and then wakes everybody who waits for it (the first
// asker among them). Started without being awaited; catches everything.
QCoro::Task<void> runSharedRead(QByteArray key, std::shared_ptr<SharedRead> read, QCoro::Task<ApiResponse> exchange)
{
    try {
        read->response = co_await std::move(exchange);
    } catch (...) {
        read->error = std::current_exception();
    }
    auto &reads = readsInFlight();
    const auto it = reads.find(key);
    if (it != reads.end() && it->second == read)
        reads.erase(it);
    read->done = true;
    const std::vector<std::coroutine_handle<>> waiting = std::exchange(read->waiting, {});
    for (const std::coroutine_handle<> awaiting : waiting)
        awaiting.resume();
}

} // namespace

int apiReadsInFlight()
{
    return int(readsInFlight().size());
}

QCoro::Task<ApiResponse> ApiService::Instance::send(ApiRequest request)
{
    const RequestUnderWay underWay;
    const QByteArray method = request.method;
    if (http1::needsAtMostOnce(method)) {
        const WriteUnderWay write; // reads after it ends are not answered from before it
        // Qt's HTTP layer would write it again after a connection dropped before the answer.
        const QUrl url = _url(request);
        const HttpHeaderList headers = headersOf(request);
        QByteArray body = request.json ? jsonread::dump(*request.json) : request.body;
        auto firstFrame = FirstFrameGate::passed();
        co_await std::move(firstFrame);
        auto once = http1::sendOnce(method, url, headers, std::move(body), request.timeout);
        co_return co_await std::move(once);
    }
    auto manager = network;
    const QNetworkRequest networkRequest = this->networkRequest(request);
    // Requests go out once the app's first frame is on screen (at once where nothing holds it);
    // everything they need is copied above: the client may be gone by then.
    auto firstFrame = FirstFrameGate::passed();
    co_await std::move(firstFrame);
    // The start function and the exchange are built outside the co_await expression: GCC 12
    // destroys a lambda temporary of a co_await expression twice.
    StartRequest start = [networkRequest, method](QNetworkAccessManager &nam) -> QNetworkReply * {
        if (method == "GET")
            return nam.get(networkRequest);
        if (method == "HEAD")
            return nam.head(networkRequest);
        return nam.sendCustomRequest(networkRequest, method);
    };
    if (method != "GET") { // HEAD
        auto exchange = _exchange(std::move(manager), std::move(start), request.timeout);
        co_return co_await std::move(exchange);
    }
    // An identical read under way answers this one too (see readsInFlight).
    const QByteArray key = readKey(networkRequest, request.timeout);
    std::shared_ptr<SharedRead> read;
    auto &reads = readsInFlight();
    if (const auto it = reads.find(key); it != reads.end()) {
        read = it->second;
    } else {
        read = std::make_shared<SharedRead>();
        reads.emplace(key, read);
        // Reads of a later pass of the event loop ask anew.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [key, weak = std::weak_ptr<SharedRead>(read)] {
                auto &all = readsInFlight();
                const auto it = all.find(key);
                if (it != all.end() && it->second == weak.lock())
                    all.erase(it);
            },
            Qt::QueuedConnection);
        auto exchange = _exchange(std::move(manager), std::move(start), request.timeout);
        auto running = runSharedRead(key, read, std::move(exchange));
        Q_UNUSED(running); // runs on by itself; it catches everything
    }
    SharedReadAwaiter answer{read};
    co_return co_await answer;
}

ApiResponse ApiService::_accept(ApiResponse response, const ApiRequest &rules)
{
    if (rules.decodeFirst)
        response.decoded = response.jsonObject();
    bool accepted = rules.accepted.contains(response.status);
    if (accepted && rules.requireSuccessTrue) {
        const Json object = response.jsonObject();
        const auto it = object.find("success");
        accepted = it != object.end() && it->is_boolean() && it->get<bool>();
    }
    if (!accepted) {
        if (rules.refusal)
            throw ApiException(rules.refusal(response));
        throw ApiException(_extractErrorMessage(response.text(),
            QStringLiteral("Request failed (HTTP ") + QString::number(response.status) + QStringLiteral(").")));
    }
    return response;
}

QCoro::Task<ApiResponse> ApiService::Instance::request(ApiRequest request)
{
    ApiRequest copy = request;
    ApiResponse response = co_await send(std::move(copy));
    co_return _accept(std::move(response), request);
}

QCoro::Task<Json> ApiService::Instance::requestObject(ApiRequest request)
{
    const ApiResponse response = co_await this->request(std::move(request));
    co_return response.jsonObject();
}
