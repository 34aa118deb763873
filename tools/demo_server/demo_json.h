#pragma once
// JSON of the demo academy: answers and refusals in the academy's shapes, and strict readers of
// request bodies that refuse a missing or wrongly typed value with 422 instead of failing.

#include "http_engine/reply.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>

namespace demo {

using Json = nlohmann::ordered_json;

// A refusal: the status and the body {"success": false, "message": ..., "errors": {...}}.
class Refusal : public std::exception {
public:
    Refusal(int status, const QString &message, Json errors = nullptr);
    const char *what() const noexcept override { return "refusal"; }

    int status;
    Json body;
};

// Throw a refusal; refuseField names the field in "errors" (status 422).
[[noreturn]] void refuse(int status, const QString &message);
[[noreturn]] void refuseField(const char *field, const QString &message);

httpengine::Reply jsonReply(int status, const Json &body);
// {"success": true} followed by the given members.
Json success(Json members = Json::object());
// The answer {"success": true, <key>: value} (with a "message" first when one is given).
httpengine::Reply answer(const char *key, Json value, int status = 200, const char *message = nullptr);

std::string utf8(const QString &text);
QString qtext(const std::string &text);
// The text form of a JSON value: a text as it is, a number in decimal, other values as JSON.
QString textOf(const Json &value);
// Money rounded to cents.
double cents(double amount);

// The body as JSON, or none when it is not JSON or nests deeper than maxDepth.
std::optional<Json> parseJsonBody(const QByteArray &bytes, int maxDepth = 32);

// Body readers. "Absent" means missing or null. Texts are trimmed.
QString requiredText(const Json &body, const char *key, int maxLength = 5000);
QString optionalText(const Json &body, const char *key, int maxLength = 5000);
double requiredNumber(const Json &body, const char *key, double min, double max);
std::optional<double> optionalNumber(const Json &body, const char *key, double min, double max);
// A whole number, sent as a JSON number without fraction or as decimal text.
qint64 requiredInteger(const Json &body, const char *key, qint64 min, qint64 max);
std::optional<qint64> optionalInteger(const Json &body, const char *key, qint64 min, qint64 max);
bool optionalBool(const Json &body, const char *key, bool fallback);
const Json &requiredObject(const Json &body, const char *key);
// An e-mail address, trimmed and lower-cased.
QString requiredEmail(const Json &body, const char *key);
// A password as sent (not trimmed), at least minLength characters long.
QString requiredPassword(const Json &body, const char *key, int minLength);

// Whether the search text is empty or found in one of the fields (any case).
bool matches(const QString &search, const QStringList &fields);

// Whole decimal text (an id in a path or a query) within 1..max, else none.
std::optional<qint64> positiveId(const QString &text);

} // namespace demo
