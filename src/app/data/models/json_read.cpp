#include "data/models/json_read.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace jsonread {

namespace {

// Deepest bracket nesting of a JSON text, counted outside strings. Cheap linear scan that lets
// us refuse absurdly deep documents before they are parsed.
bool nestingWithin(const QByteArray &bytes, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxDepth)
                return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

QString trimmedText(const Json *value)
{
    return textForm(value).trimmed();
}

std::optional<qint64> intFromJsonNumber(const Json &value)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return qint64(u);
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float())
        return truncateToInt(value.get<double>());
    return std::nullopt;
}

} // namespace

std::optional<Json> parse(const QByteArray &bytes, int maxDepth)
{
    if (!nestingWithin(bytes, maxDepth))
        return std::nullopt;
    Json doc = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded())
        return std::nullopt;
    return doc;
}

QByteArray dump(const Json &value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

const Json *pick(const Json &object, std::initializer_list<const char *> keys)
{
    if (!object.is_object())
        return nullptr;
    for (const char *key : keys) {
        const auto it = object.find(key);
        if (it != object.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

bool isNonEmptyText(const Json *value)
{
    return value && value->is_string() && !value->get_ref<const std::string &>().empty();
}

QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QString textForm(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    case Json::value_t::string:
        return qs(value.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return realText(value.get<double>());
    default:
        return QString::fromUtf8(dump(value));
    }
}

QString textForm(const Json *value)
{
    return value ? textForm(*value) : QString();
}

std::optional<qint64> truncateToInt(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double t = std::trunc(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        return std::nullopt;
    return qint64(t);
}

std::optional<qint64> parseIntegerText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QStringView view(text);
    bool negative = false;
    if (view.front() == u'+' || view.front() == u'-') {
        negative = view.front() == u'-';
        view = view.mid(1);
    }
    if (view.isEmpty())
        return std::nullopt;
    int base = 10;
    if (view.size() > 2 && view[0] == u'0' && (view[1] == u'x' || view[1] == u'X')) {
        base = 16;
        view = view.mid(2);
    }
    for (const QChar c : view) {
        const bool ok = base == 10 ? (c >= u'0' && c <= u'9') : std::isxdigit(c.unicode() < 128 ? int(c.unicode()) : 0);
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = view.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (negative) {
        if (magnitude > qulonglong(std::numeric_limits<qint64>::max()) + 1ULL)
            return std::nullopt;
        return qint64(0ULL - magnitude);
    }
    if (magnitude > qulonglong(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(magnitude);
}

namespace {
bool hasRealSyntax(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    return !text.isEmpty() && pattern.match(text).hasMatch();
}
} // namespace

std::optional<double> parseRealText(const QString &text)
{
    if (!hasRealSyntax(text))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool parseBool(const Json *value, bool fallback)
{
    if (!value)
        return fallback;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number())
        return value->get<double>() != 0.0;
    const QString text = trimmedText(value).toLower();
    if (text == u"true" || text == u"1" || text == u"yes")
        return true;
    if (text == u"false" || text == u"0" || text == u"no")
        return false;
    return fallback;
}

double parseDouble(const Json *value)
{
    return parseNullableDouble(value).value_or(0.0);
}

std::optional<double> parseNullableDouble(const Json *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_number()) {
        const double d = value->get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    const QString text = trimmedText(value);
    if (text.isEmpty())
        return std::nullopt;
    return parseRealText(text);
}

qint64 parseLessonInt(const Json *value, qint64 fallback)
{
    if (!value)
        return fallback;
    if (value->is_number())
        return intFromJsonNumber(*value).value_or(fallback);
    const QString text = trimmedText(value);
    if (const auto i = parseIntegerText(text))
        return *i;
    if (const auto d = parseRealText(text))
        return truncateToInt(*d).value_or(fallback);
    return fallback;
}

qint64 parseInt(const Json *value, qint64 fallback)
{
    if (!value || value->is_number())
        return parseLessonInt(value, fallback);
    const QString text = trimmedText(value);
    if (const auto i = parseIntegerText(text))
        return *i;
    if (hasRealSyntax(text)) { // a real, possibly too large to hold: never mined for digits
        const auto d = parseRealText(text);
        return d ? truncateToInt(*d).value_or(fallback) : fallback;
    }
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'-')
            digits += c;
    }
    return parseIntegerText(digits).value_or(fallback);
}

std::optional<qint64> parseNullableInt(const Json *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_number())
        return intFromJsonNumber(*value);
    const QString text = trimmedText(value);
    if (text.isEmpty())
        return std::nullopt;
    if (const auto i = parseIntegerText(text))
        return i;
    if (const auto d = parseRealText(text))
        return truncateToInt(*d);
    return std::nullopt;
}

QString pickText(const Json &object, std::initializer_list<const char *> keys, const QString &fallback)
{
    const Json *value = pick(object, keys);
    return value ? textForm(*value) : fallback;
}

std::optional<QString> pickNullableText(const Json &object, std::initializer_list<const char *> keys)
{
    const Json *value = pick(object, keys);
    if (!value)
        return std::nullopt;
    return textForm(*value);
}

namespace {

// The first key of the chain that is present and not null, with its value.
std::pair<const char *, const Json *> pickWithKey(const Json &object, std::initializer_list<const char *> keys)
{
    if (!object.is_object())
        return {nullptr, nullptr};
    for (const char *key : keys) {
        const auto it = object.find(key);
        if (it != object.end() && !it->is_null())
            return {key, &*it};
    }
    return {nullptr, nullptr};
}

[[noreturn]] void typeError(const char *key, const char *what)
{
    throw JsonTypeError(std::string("\"") + key + "\" " + what);
}

} // namespace

std::optional<QString> strictText(const Json &object, std::initializer_list<const char *> keys)
{
    const auto [key, value] = pickWithKey(object, keys);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        typeError(key, "is not a text");
    return qs(value->get_ref<const std::string &>());
}

std::optional<bool> strictBool(const Json &object, std::initializer_list<const char *> keys)
{
    const auto [key, value] = pickWithKey(object, keys);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        typeError(key, "is not a boolean");
    return value->get<bool>();
}

std::optional<double> strictNumber(const Json &object, std::initializer_list<const char *> keys)
{
    const auto [key, value] = pickWithKey(object, keys);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        typeError(key, "is not a number");
    return value->get<double>();
}

std::optional<QString> strictText(const Json &object, const char *key)
{
    return strictText(object, {key});
}

std::optional<bool> strictBool(const Json &object, const char *key)
{
    return strictBool(object, {key});
}

std::optional<double> strictNumber(const Json &object, const char *key)
{
    return strictNumber(object, {key});
}

std::optional<qint64> strictInt(const Json &object, const char *key)
{
    const Json *value = pick(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        typeError(key, "is not an integer");
    const auto i = intFromJsonNumber(*value);
    if (!i)
        typeError(key, "is out of range");
    return i;
}

std::optional<qint64> strictTruncatedInt(const Json &object, const char *key)
{
    const Json *value = pick(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        typeError(key, "is not a number");
    const auto i = intFromJsonNumber(*value);
    if (!i)
        typeError(key, "is out of range");
    return i;
}

std::optional<double> finiteNumber(const Json &object, const char *key, const char *refusal)
{
    const Json *value = pick(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number() || !std::isfinite(value->get<double>()))
        throw JsonTypeError(refusal);
    return value->get<double>();
}

std::optional<qint64> finiteTruncatedInt(const Json &object, const char *key, const char *refusal)
{
    const Json *value = pick(object, key);
    if (!value)
        return std::nullopt;
    const std::optional<qint64> number = value->is_number() ? intFromJsonNumber(*value) : std::nullopt;
    if (!number)
        throw JsonTypeError(refusal);
    return number;
}

} // namespace jsonread
