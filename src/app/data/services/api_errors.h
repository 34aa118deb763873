#pragma once
// The errors that server operations raise.
//
//  ApiException            the generic error: every refusal of the server and every fixed failure
//                          text; its text form is "Exception: " followed by the message.
//  UnauthorizedException   no token, or the server rejected the session (current user only).
//  ApiTransportError       the server could not be reached: refused, reset, unreachable, host not
//                          found, TLS failure, HTTP client failure.
//  ApiTimeoutError         no response within the operation's limit.
//  ApiJsonSyntaxError      a body that had to be JSON is not JSON (the JSON reader's error).
//  ApiJsonShapeError       JSON of an unexpected kind (an object was expected, ...).
//  ApiFileError            a local file could not be created, written or put in place.
//
// Texts never carry tokens, passwords or request addresses with their query. The failure texts are
// English; a failure that the user can act on (a full disk, a refused redirect) also carries its
// Arabic text, which pages show in Arabic (apiErrorDisplayText with `arabic`).

#include <QString>

#include <chrono>
#include <exception>
#include <string>

class QUrl;

class ApiError : public std::exception {
public:
    explicit ApiError(QString message, QString arabicMessage = {});
    const QString &message() const { return m_message; }
    // The message in Arabic; empty when the failure has an English text only.
    const QString &arabicMessage() const { return m_arabicMessage; }
    // The error's text form, as it reaches pages.
    virtual QString text() const { return m_message; }
    const char *what() const noexcept override;

private:
    QString m_message;
    QString m_arabicMessage;
    mutable std::string m_what;
};

class ApiException : public ApiError {
public:
    using ApiError::ApiError;
    QString text() const override { return QStringLiteral("Exception: ") + message(); }
};

class UnauthorizedException : public ApiError {
public:
    using ApiError::ApiError;
};

class ApiTransportError : public ApiError {
public:
    enum class Kind { ConnectionRefused, ConnectionReset, HostUnreachable, HostNotFound, Tls, ClientFailure };
    ApiTransportError(Kind kind, QString message, QString arabicMessage = {})
        : ApiError(std::move(message), std::move(arabicMessage)), m_kind(kind)
    {
    }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

class ApiTimeoutError : public ApiError {
public:
    using ApiError::ApiError;
    // "The request to <host> timed out after <limit> s." (the nominal limit, before scaling).
    static ApiTimeoutError forRequest(const QUrl &url, std::chrono::milliseconds limit);
};

class ApiBodyError : public ApiError {
public:
    using ApiError::ApiError;
};

class ApiJsonSyntaxError : public ApiBodyError {
public:
    using ApiBodyError::ApiBodyError;
};

class ApiJsonShapeError : public ApiBodyError {
public:
    using ApiBodyError::ApiBodyError;
};

class ApiFileError : public ApiError {
public:
    using ApiError::ApiError;
};

// "host" or "host:port" of an address, as failure texts name the server (never the path or query,
// which may carry a token).
QString apiHostLabel(const QUrl &url);

// Whether the failure is of type E (or derived from it).
template <typename E>
bool apiErrorIsA(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const E &) {
        return true;
    } catch (...) {
    }
    return false;
}

// Whether the failure is of one of the types E.
template <typename... E>
bool apiErrorIsAnyOf(const std::exception_ptr &error)
{
    return (apiErrorIsA<E>(error) || ...);
}

// The text form of any failure an operation can raise (ApiError::text, else what()).
QString apiErrorText(const std::exception &error);
QString apiErrorText(const std::exception_ptr &error);

// The text a page shows: the text form without the leading "Exception: " of a generic error.
// Only a leading prefix goes, so a text such as "FormatException: ..." stays whole. With `arabic`,
// a failure's Arabic text when it has one.
QString apiErrorDisplayText(const std::exception_ptr &error, bool arabic = false);
