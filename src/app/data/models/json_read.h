#pragma once
// The one place where server JSON is read leniently (and, for the strict records, strictly).
//
// Conventions shared by every record:
//  - key chains: the first key that is present and not null wins; a present empty text counts;
//  - text form: texts as they are, integers in plain digits, reals in their shortest round-trip
//    form with at least one digit after the point, booleans as "true"/"false";
//  - numbers and booleans may arrive as text;
//  - a NaN, infinite or out-of-range number never reaches an integer conversion.
//
// Every lenient reader takes a value of the general parser (`const Json *`, null for absent) or a
// view into a body read by the fast reader (JsonView, absent when false; see json_view_document.h)
// and answers the same for the same body. Records write their fromJson once, as a template over
// the object they read, and read either.

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/models/json_fwd.h"
#include "data/models/json_key.h"

#include <nlohmann/json.hpp>

namespace jsonread {

// Thrown by the strict readers when a value has the wrong JSON type.
class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses bytes as JSON. Returns nullopt for anything that is not valid JSON, including
// invalid UTF-8, nesting deeper than maxDepth and anything but white space after the document
// (a NUL byte too). Never throws.
std::optional<Json> parse(const QByteArray &bytes, int maxDepth = 256);

// Serialises a document; invalid UTF-8 in texts is replaced rather than thrown on.
QByteArray dump(const Json &value);

// The value of the first key of the chain that is present and not null; nullptr (absent) when
// none is.
const Json *pick(const Json &object, std::initializer_list<const char *> keys);
inline const Json *pick(const Json &object, const char *key)
{
    return pick(object, {key});
}
// The same for a key that a helper passes on (written once for both kinds of parsed value).
inline const Json *pick(const Json &object, const JsonKey &key)
{
    return pick(object, {key.text});
}
template <JsonViewObject Object>
JsonView pick(const Object &object, std::initializer_list<JsonKey> keys);
template <JsonViewObject Object>
JsonView pick(const Object &object, const JsonKey &key);

// True when the value is a JSON text that is not empty (no trimming).
bool isNonEmptyText(const Json *value);
template <JsonViewValue V>
bool isNonEmptyText(const V &value);

// The text form of a value (see above). Null and absent give "". Lists and objects give their
// compact JSON serialisation.
QString textForm(const Json &value);
QString textForm(const Json *value);
template <JsonViewValue V>
QString textForm(const V &value);

// The "message" an answer of the server carries for the user: its text form when it is a text or a
// number that is not blank; none for an answer that is not an object, a missing, null or blank
// message, or a list or object in its place (the caller then shows its own text).
std::optional<QString> answerMessage(const Json &answer);

// Shortest decimal form of a real that reads back to the same value, with at least one digit
// after the point (4.0, 4.85, 1e+21 stays in exponent form).
QString realText(double value);

// Strict text parsers: an optional sign followed by digits, or 0x and hex digits / a decimal real.
std::optional<qint64> parseIntegerText(const QString &text);
std::optional<double> parseRealText(const QString &text);

// A finite double converted to qint64 by truncation toward zero; nullopt when it is NaN,
// infinite or outside the range of qint64.
std::optional<qint64> truncateToInt(double value);

// Lenient readers.
bool parseBool(const Json *value, bool fallback);
template <JsonViewValue V>
bool parseBool(const V &value, bool fallback);
double parseDouble(const Json *value);
template <JsonViewValue V>
double parseDouble(const V &value);
std::optional<double> parseNullableDouble(const Json *value);
template <JsonViewValue V>
std::optional<double> parseNullableDouble(const V &value);
qint64 parseInt(const Json *value, qint64 fallback);
template <JsonViewValue V>
qint64 parseInt(const V &value, qint64 fallback);
qint64 parseLessonInt(const Json *value, qint64 fallback);
template <JsonViewValue V>
qint64 parseLessonInt(const V &value, qint64 fallback);
// An integer, a real truncated toward zero, or a trimmed text parsed as an integer, else as a
// real and truncated; none for absent, null, empty text, anything unreadable or out of range.
std::optional<qint64> parseNullableInt(const Json *value);
template <JsonViewValue V>
std::optional<qint64> parseNullableInt(const V &value);

// Text form of the first key of the chain that is present and not null, else the fallback
// (pickText), else none (pickNullableText).
QString pickText(const Json &object, std::initializer_list<const char *> keys, const QString &fallback = {});
template <JsonViewObject Object>
QString pickText(const Object &object, std::initializer_list<JsonKey> keys, const QString &fallback = {});
std::optional<QString> pickNullableText(const Json &object, std::initializer_list<const char *> keys);
template <JsonViewObject Object>
std::optional<QString> pickNullableText(const Object &object, std::initializer_list<JsonKey> keys);

// pickText of two key chains at once, for an English and an Arabic text that may fall back to the
// same key: when both chains land on the same value its text is made once and shared.
std::pair<QString, QString> pickTexts(const Json &object, std::initializer_list<const char *> first,
    std::initializer_list<const char *> second, const QString &firstFallback = {}, const QString &secondFallback = {});
template <JsonViewObject Object>
std::pair<QString, QString> pickTexts(const Object &object, std::initializer_list<JsonKey> first,
    std::initializer_list<JsonKey> second, const QString &firstFallback = {}, const QString &secondFallback = {});

// Strict readers: nullopt for absent or null, JsonTypeError for a value of another type.
std::optional<QString> strictText(const Json &object, const char *key);
std::optional<bool> strictBool(const Json &object, const char *key);
std::optional<double> strictNumber(const Json &object, const char *key);
std::optional<qint64> strictInt(const Json &object, const char *key);
// The same over a key chain: the first key that is present and not null is the one checked.
std::optional<QString> strictText(const Json &object, std::initializer_list<const char *> keys);
std::optional<bool> strictBool(const Json &object, std::initializer_list<const char *> keys);
std::optional<double> strictNumber(const Json &object, std::initializer_list<const char *> keys);
// A number of any kind truncated toward zero; JsonTypeError when it is not a number or does not
// fit in qint64.
std::optional<qint64> strictTruncatedInt(const Json &object, const char *key);

// Kind-checked readers (the staff records): a value of the kind named, else none. A present
// value of another kind reads as absent, so that the record's default applies; nothing throws.
//   numberValue: a finite JSON number (text, a list, 1e400 read as infinity: none);
//   wholeNumberValue: a finite JSON number truncated toward zero that fits in qint64;
//   scalarText: the text form of a text, a number or a boolean (a list or an object: none).
std::optional<double> numberValue(const Json *value);
std::optional<qint64> wholeNumberValue(const Json *value);
std::optional<QString> scalarText(const Json *value);
// The object under the key, or null when it is absent or not an object.
const Json *objectValue(const Json &object, const char *key);

// Amounts and marks the user acts on (prices, discounts, scores): a JSON number that is finite
// (an overflowing literal such as 1e400 reads as infinity) and, for the integer form, fits in
// qint64 once truncated toward zero. nullopt for absent or null; any other value throws
// JsonTypeError carrying `refusal`, the text the page shows.
std::optional<double> finiteNumber(const Json &object, const char *key, const char *refusal);
std::optional<qint64> finiteTruncatedInt(const Json &object, const char *key, const char *refusal);

// A std::string from the server as a QString (invalid UTF-8 is replaced).
inline QString qs(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
inline std::string ss(const QString &text)
{
    return text.toStdString();
}

} // namespace jsonread
