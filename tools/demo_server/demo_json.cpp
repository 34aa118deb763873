/*
 * Checks request JSON field by field and builds the JSON replies. A reader fetches its value
 * through member(), which turns a missing key into null, then tests type and range and throws a
 * Refusal with status 422 when a test fails. The Refusal already carries its finished body, so a
 * handler can use a returned value without testing it again. Text, number and integer readers come
 * in pairs, the required one calling the optional one and refusing an empty result.
 */
#include "demo_json.h"

#include "http_engine/decimal.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// Gives a null value for a missing key and for a body that is no object, so callers test is_null()
// alone. The result refers into `body` and must not outlive it.
const Json &member(const Json &body, const char *key)
{
    // Static because a reference to it is returned; a default-constructed Json is null.
    static const Json absent;
    if (!body.is_object())
        return absent;
    const auto it = body.find(key);
    return it == body.end() ? absent : *it;
}

// Used for the message text alone: "exam_questions_count" reads "exam questions count", while the
// key under "errors" keeps its underscores.
QString fieldLabel(const char *key)
{
    return QString::fromLatin1(key).replace(u'_', u' ');
}

// The value of a required field, or the refusal that names it.
template <typename T>
T present(std::optional<T> value, const char *key)
{
    // refuseField does not return, so the dereference below is reached only with a value.
    if (!value)
        refuseField(key, u"The %1 field is required."_s.arg(fieldLabel(key)));
    return *value;
}

// A JSON number as a real when it is finite and within [min, max].
std::optional<double> numberIn(const Json &value, double min, double max)
{
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    // NaN compares false with both bounds and would pass without the isfinite test. Both bounds
    // are themselves allowed.
    if (!std::isfinite(number) || number < min || number > max)
        return std::nullopt;
    return number;
}

} // namespace

Refusal::Refusal(int status, const QString &message, Json errors) : status(status)
{
    body = Json::object();
    body["success"] = false;
    body["message"] = utf8(message);
    // A plain refuse() leaves `errors` null, and the body then has no "errors" key at all.
    if (!errors.is_null())
        body["errors"] = std::move(errors);
}

void refuse(int status, const QString &message)
{
    throw Refusal(status, message);
}

void refuseField(const char *field, const QString &message)
{
    // The message appears twice, at the top and as a one-element list under the field: {"errors":
    // {"price": ["The price field is required."]}}.
    Json errors = Json::object();
    errors[field] = Json::array({utf8(message)});
    throw Refusal(422, message, std::move(errors));
}

httpengine::Reply jsonReply(int status, const Json &body)
{
    // Indent -1 writes one line. The replace handler puts U+FFFD in place of invalid UTF-8, where
    // the default handler would throw while the reply is being built.
    return httpengine::Reply::bytes(status,
        QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace)),
        "application/json; charset=utf-8");
}

Json success(Json members)
{
    Json body = Json::object();
    body["success"] = true;
    // Members that are no object are ignored. A member named "success" would overwrite the flag
    // set above.
    if (members.is_object()) {
        for (auto it = members.begin(); it != members.end(); ++it)
            body[it.key()] = it.value();
    }
    return body;
}

httpengine::Reply answer(const char *key, Json value, int status, const char *message)
{
    Json body = success();
    // Set before the value because the ordered JSON keeps insertion order. With the key "message"
    // the value below replaces this text.
    if (message)
        body["message"] = message;
    body[key] = std::move(value);
    return jsonReply(status, body);
}

bool matches(const QString &search, const QStringList &fields)
{
    // An empty search matches even an empty list of fields.
    if (search.isEmpty())
        return true;
    for (const QString &field : fields) {
        if (field.contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString qtext(const std::string &text)
{
    return QString::fromStdString(text);
}

QString textOf(const Json &value)
{
    // A string is returned without its JSON quotes; dump() would add them.
    if (value.is_string())
        return qtext(value.get<std::string>());
    if (value.is_null())
        return {};
    return qtext(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

double cents(double amount)
{
    // 19.999 becomes 1999.9, then 2000, then 20.0. Halves round away from zero.
    return std::round(amount * 100.0) / 100.0;
}

std::optional<Json> parseJsonBody(const QByteArray &bytes, int maxDepth)
{
    // The nesting is measured before parsing, so that no document can exhaust the stack of the
    // code that later walks or writes it.
    int depth = 0;
    // Brackets inside strings must not count as nesting, and an escaped quote must not end the
    // string: in "a\"[" the bracket is still text.
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 32, the 32nd open bracket passes and the 33rd ends the scan.
            if (++depth > maxDepth)
                return std::nullopt;
        } else if (c == ']' || c == '}') {
            // Unbalanced closing brackets can take the depth below zero; the parser then rejects
            // the text.
            --depth;
        }
    }
    // The last argument turns exceptions off, so a syntax error yields a discarded value. The text
    // "null" is valid JSON and gives a filled optional that holds null.
    Json parsed = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

QString requiredText(const Json &body, const char *key, int maxLength)
{
    const QString value = optionalText(body, key, maxLength);
    // optionalText has trimmed the value, so a text of blanks counts as missing.
    if (value.isEmpty())
        refuseField(key, u"The %1 field is required."_s.arg(fieldLabel(key)));
    return value;
}

QString optionalText(const Json &body, const char *key, int maxLength)
{
    const Json &value = member(body, key);
    if (value.is_null())
        return {};
    if (!value.is_string())
        refuseField(key, u"The %1 field must be a text."_s.arg(fieldLabel(key)));
    // Trimmed before it is measured, so outer blanks do not use up the limit. The size counts
    // UTF-16 units, two for a character outside the basic plane.
    const QString text = qtext(value.get<std::string>()).trimmed();
    if (text.size() > maxLength)
        refuseField(key, u"The %1 field may not be longer than %2 characters."_s.arg(fieldLabel(key)).arg(maxLength));
    return text;
}

double requiredNumber(const Json &body, const char *key, double min, double max)
{
    return present(optionalNumber(body, key, min, max), key);
}

std::optional<double> optionalNumber(const Json &body, const char *key, double min, double max)
{
    const Json &value = member(body, key);
    if (value.is_null())
        return std::nullopt;
    const auto number = numberIn(value, min, max);
    // Absent values have left above, so an empty result here means a wrong type or a number out of
    // range.
    if (!number)
        refuseField(key, u"The %1 field must be a number between %2 and %3."_s.arg(fieldLabel(key)).arg(min).arg(max));
    return number;
}

qint64 requiredInteger(const Json &body, const char *key, qint64 min, qint64 max)
{
    return present(optionalInteger(body, key, min, max), key);
}

std::optional<qint64> optionalInteger(const Json &body, const char *key, qint64 min, qint64 max)
{
    const Json &value = member(body, key);
    if (value.is_null())
        return std::nullopt;
    // Stays empty for a form that is not accepted, so the single test at the end refuses wrong
    // types, fractions and range errors alike.
    std::optional<qint64> whole;
    // The parser stores non-negative integers as unsigned and negative ones as signed. An unsigned
    // value is compared with `max` before the cast, which could otherwise wrap; `max` must
    // therefore not be negative.
    if (value.is_number_integer()) {
        // Unsigned values beyond the signed range are out of every allowed range anyway.
        if (value.is_number_unsigned())
            whole = value.get<quint64>() <= quint64(max) ? std::optional<qint64>(qint64(value.get<quint64>()))
                                                         : std::nullopt;
        else
            whole = value.get<qint64>();
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // 5.0 is taken as 5 and 5.5 is refused. Below 9.0e15, which is under 2^53, a double holds
        // whole numbers exactly and the cast cannot overflow.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9.0e15)
            whole = qint64(number);
    } else if (value.is_string()) {
        const QByteArray text = QByteArray::fromStdString(value.get<std::string>()).trimmed();
        // The sign is taken off before parsing and put back afterwards: " -12 " is trimmed, parsed
        // as 12 and stored as -12.
        const bool negative = text.startsWith('-');
        const httpengine::Decimal decimal = httpengine::parseDecimal(negative ? text.mid(1) : text);
        if (decimal.status == httpengine::Decimal::Status::Ok)
            whole = negative ? -decimal.value : decimal.value;
    }
    if (!whole || *whole < min || *whole > max)
        refuseField(
            key, u"The %1 field must be a whole number between %2 and %3."_s.arg(fieldLabel(key)).arg(min).arg(max));
    return whole;
}

bool optionalBool(const Json &body, const char *key, bool fallback)
{
    const Json &value = member(body, key);
    if (value.is_null())
        return fallback;
    // No conversion takes place: 1 and "true" are refused.
    if (!value.is_boolean())
        refuseField(key, u"The %1 field must be true or false."_s.arg(fieldLabel(key)));
    return value.get<bool>();
}

const Json &requiredObject(const Json &body, const char *key)
{
    const Json &value = member(body, key);
    // A missing key arrives as null, which is no object, so it gets this same refusal. The
    // returned reference points into `body`.
    if (!value.is_object())
        refuseField(key, u"The %1 field must be an object."_s.arg(fieldLabel(key)));
    return value;
}

QString requiredEmail(const Json &body, const char *key)
{
    const QString email = requiredText(body, key, 254).toLower();
    const qsizetype at = email.indexOf(u'@');
    if (at < 1 || at != email.lastIndexOf(u'@') || !email.mid(at + 1).contains(u'.') || email.endsWith(u'.') ||
        email.contains(u' '))
        refuseField(key, u"The %1 must be a valid e-mail address."_s.arg(fieldLabel(key)));
    return email;
}

QString requiredPassword(const Json &body, const char *key, int minLength)
{
    // Read directly because requiredText would trim it, and blanks are part of a password.
    const Json &value = member(body, key);
    if (!value.is_string() || value.get<std::string>().empty())
        refuseField(key, u"The %1 field is required."_s.arg(fieldLabel(key)));
    const QString password = qtext(value.get<std::string>());
    if (password.size() < minLength)
        refuseField(key, u"The %1 must be at least %2 characters."_s.arg(fieldLabel(key)).arg(minLength));
    if (password.size() > 256)
        refuseField(key, u"The %1 may not be longer than 256 characters."_s.arg(fieldLabel(key)));
    return password;
}

std::optional<qint64> positiveId(const QString &text)
{
    const httpengine::Decimal decimal = httpengine::parseDecimal(text.toLatin1());
    // Zero parses as a number but is no id.
    if (decimal.status != httpengine::Decimal::Status::Ok || decimal.value < 1)
        return std::nullopt;
    return decimal.value;
}

} // namespace demo
