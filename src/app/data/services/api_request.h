#pragma once
// The request path of ApiService: one request as the operation tables describe it (ApiRequest),
// one answer (ApiResponse) and what a client is made of (ApiService::Instance). Included by the
// api_service_<area>.cpp files and by the tests of the request path; callers of the operations
// include api_service_<area>.h instead.

#include "data/models/json_read.h"
#include "data/models/off_thread.h"
#include "data/services/api_service.h"
#include "data/services/api_timeouts.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// One answer of the server, read to its end.
struct ApiResponse {
    int status = 0;
    HttpHeaderList headers;      // in the order received
    QByteArray body;             // raw bytes
    std::optional<Json> decoded; // the body as a JSON object, filled for decode-first requests

    // The value of the first header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray &name) const;
    // The body as text in the character set of "Content-Type"; without one: UTF-8 for
    // "application/json", Latin-1 otherwise.
    QString text() const;
    // The body as UTF-8 bytes (for the JSON reader): the raw bytes when they are UTF-8 already
    // (the character set names UTF-8, or a JSON answer names none), else text() in UTF-8.
    QByteArray utf8() const;
    // The body text decoded as JSON of any kind; ApiJsonSyntaxError when it is not JSON.
    Json json() const;
    // The body as a JSON object (ApiJsonSyntaxError / ApiJsonShapeError).
    Json jsonObject() const;
    // The body as a JSON list (ApiJsonSyntaxError / ApiJsonShapeError).
    Json jsonArray() const;
};

// jsonObject() of an answer, read on a worker thread when its body is large (a long list), so that
// the UI thread does not wait for the parser; the same value and the same errors.
QCoro::Task<Json> jsonObjectOffThread(ApiResponse response);
// Reads an answer on a worker thread when its body is large: `read` gets the body as a JSON object
// (jsonObject()) and makes the records; they come back moved. Build `read` into a named local
// first (g++ 12 and coroutine temporaries).
namespace apiread_detail {
// Made outside the coroutine below (g++ 12 releases init-captures of a coroutine body twice).
template <class F>
auto reader(std::shared_ptr<ApiResponse> held, F read)
{
    return [held, read = std::move(read)]() mutable { return read(held->jsonObject()); };
}
} // namespace apiread_detail

template <class F, class R = std::invoke_result_t<F &, const Json &>>
QCoro::Task<R> readObjectOffThread(ApiResponse response, F read)
{
    const qsizetype size = response.body.size();
    auto readAll = apiread_detail::reader(std::make_shared<ApiResponse>(std::move(response)), std::move(read));
    auto reading = offThreadIfLarge(size, std::move(readAll));
    co_return co_await std::move(reading);
}

// One request, described the way the operation tables read. Built fluently:
//   ApiRequest::post("/api/checkout").withCommonJsonHeaders().withJson(body)
//       .withTimeout(ApiTimeouts::walletCheckout).accepting(200, 201).refusedAs(ApiService::messageOr("..."))
// (GCC 12 miscompiles a braced list inside a co_await expression, and may destroy a temporary that
// becomes a coroutine's by-value argument inside a co_await expression twice: build requests and
// start functions in a named local first, then co_await the call with std::move(local).)
struct ApiRequest {
    QByteArray method = "GET";
    QString path;                         // "/api/..."; identifiers through pathSegment()
    QList<QPair<QString, QString>> query; // appended in order, percent-encoded
    // The common headers, put in place by the client when it sends the request: "Accept", then
    // "Content-Type" (json), then "Authorization" (the token the token table gives), then
    // "X-Active-Workspace-Mode". `none`: only `headers`.
    enum class Common { none, plain, json };
    Common common = Common::none;
    HttpHeaderList headers;                   // sent in this order (after the common ones)
    std::optional<Json> json;                 // a JSON body (sent as UTF-8)
    QByteArray body;                          // a raw body, used when json is empty
    std::chrono::milliseconds timeout{10000}; // nominal limit, scaled by ApiTimeouts
    QList<int> accepted = {200};              // accepted statuses
    bool decodeFirst = false;                 // read the body as a JSON object before the status
    bool requireSuccessTrue = false;          // accepted also needs "success": true
    ApiRefusal refusal;                       // default: message or "Request failed (HTTP n)."
    QString baseUrl;                          // empty: ApiConstants::defaultBaseUrl() when sent
    QString absoluteUrl;                      // when set, used as the whole address (no base, no path)

    static ApiRequest make(QByteArray method, QString path)
    {
        ApiRequest request;
        request.method = std::move(method);
        request.path = std::move(path);
        return request;
    }
    static ApiRequest get(QString path) { return make("GET", std::move(path)); }
    static ApiRequest post(QString path) { return make("POST", std::move(path)); }
    static ApiRequest put(QString path) { return make("PUT", std::move(path)); }
    static ApiRequest patch(QString path) { return make("PATCH", std::move(path)); }
    static ApiRequest del(QString path) { return make("DELETE", std::move(path)); }

    ApiRequest withQuery(QString key, QString value) &&
    {
        query.append({std::move(key), std::move(value)});
        return std::move(*this);
    }
    ApiRequest withCommonHeaders() &&
    {
        common = Common::plain;
        return std::move(*this);
    }
    ApiRequest withCommonJsonHeaders() &&
    {
        common = Common::json;
        return std::move(*this);
    }
    ApiRequest withHeaders(HttpHeaderList list) &&
    {
        headers = std::move(list);
        return std::move(*this);
    }
    ApiRequest withJson(Json value) &&
    {
        json = std::move(value);
        return std::move(*this);
    }
    ApiRequest withBody(QByteArray bytes) &&
    {
        body = std::move(bytes);
        return std::move(*this);
    }
    ApiRequest withTimeout(std::chrono::milliseconds limit) &&
    {
        timeout = limit;
        return std::move(*this);
    }
    ApiRequest withHeader(QByteArray name, QByteArray value) &&
    {
        headers.append(qMakePair(std::move(name), std::move(value)));
        return std::move(*this);
    }
    template <typename... Statuses>
    ApiRequest accepting(Statuses... statuses) &&
    {
        accepted = QList<int>{int(statuses)...};
        return std::move(*this);
    }
    ApiRequest decodingFirst() &&
    {
        decodeFirst = true;
        return std::move(*this);
    }
    ApiRequest requiringSuccessTrue() &&
    {
        requireSuccessTrue = true;
        return std::move(*this);
    }
    ApiRequest refusedAs(ApiRefusal text) &&
    {
        refusal = std::move(text);
        return std::move(*this);
    }
    ApiRequest withBaseUrl(QString base) &&
    {
        baseUrl = std::move(base);
        return std::move(*this);
    }
    ApiRequest withAbsoluteUrl(QString url) &&
    {
        absoluteUrl = std::move(url);
        return std::move(*this);
    }
};

// What a client is made of, shared with the operations in flight so that dropping the client
// never deletes its HTTP client or cache under a running operation. Operations send through a
// copy of the pointer (`Client`), never through `this`.
struct ApiService::Instance {
    std::shared_ptr<QNetworkAccessManager> network;
    // Course details by course id (filled by getCourseDetails).
    std::map<QString, std::shared_ptr<const CourseModel>> courseCache;
    // The token of the user the client acts for (as it is, even empty); none for a client of
    // the session.
    std::optional<QString> userToken;

    // The token that a request of `method` to `path` carries, by the token table; for a
    // request that needs a session when there is none, ApiException with the table's text.
    QString tokenFor(const QByteArray &method, const QString &path) const;
    // The request's headers as sent: the common ones (when it asks for them), then its own.
    HttpHeaderList headersOf(const ApiRequest &request) const;
    // The address and headers of a request (the base address is read now).
    QNetworkRequest networkRequest(const ApiRequest &request) const;

    // The request path. Each reads what it needs before its first co_await (the caller
    // holds the instance while it awaits).
    // Sends the request and returns whatever status comes back (transport errors, the
    // time-out and an answer body over 64 MiB throw). GET and HEAD go through the HTTP
    // client (kept connections); every other method reaches the server at most once, on a
    // connection of its own (http_connection.h).
    QCoro::Task<ApiResponse> send(ApiRequest request);
    // Sends the request and applies its status rules: returns the response of an accepted
    // status, throws ApiException(refusal) otherwise; decode-first and success-true as the
    // request says.
    QCoro::Task<ApiResponse> request(ApiRequest request);
    // request() for the many operations whose result is the answer as a JSON object.
    QCoro::Task<Json> requestObject(ApiRequest request);
    // A streamed download of a GET request into the file `target` (file_download.cpp). The body
    // goes to a temporary file beside the target, which replaces the target only once the whole
    // body has arrived, as its framing says (the terminating chunk, or Content-Length bytes): a
    // failure of any kind leaves an earlier file as it was and nothing new behind. The request's
    // time-out covers the wait for the answer's head. A status other than 200 throws
    // ApiException(request.refusal), a body without framing ApiTransportError, a full disk or
    // another local failure ApiFileError; `cancel` stops it ("Download cancelled.").
    QCoro::Task<void> download(ApiRequest request, QString target, std::shared_ptr<DownloadCancel> cancel);
};
