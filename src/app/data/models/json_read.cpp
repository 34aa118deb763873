/*
 * Turns JSON bytes into a Json document and reads typed values out of it. Bytes go through parse,
 * which answers with a whole document or none; records then take values from it by key. The
 * lenient readers hand over to the templates of json_read_generic.h, which call back here for the
 * number syntax (hasRealSyntax, integerOf, realOf) and for truncateToInt. The strict and finite
 * readers find the value themselves and throw JsonTypeError when it does not suit. Nothing is kept
 * between calls, but pick and objectValue return pointers into the caller's document, which must
 * outlive them.
 */
#include "data/models/json_read.h"

#include "data/models/json_read_generic.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace jsonread {

namespace {

// Deepest bracket nesting of a JSON text, counted outside strings. Cheap linear scan that lets
// us refuse absurdly deep documents before they are parsed.
bool nestingWithin(const QByteArray &bytes, int maxDepth)
{
    // Goes below zero on a stray closing bracket; whether brackets match is left to the parser,
    // which stops at such a bracket anyway.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            // A backslash covers exactly one following character: in "a\"[" the inner quote does
            // not end the text, so the bracket after it is not counted, while in "a\\" the second
            // backslash clears the flag and the last quote does end it.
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
            // A depth equal to maxDepth still passes: with a limit of 2, "[[" is accepted and the
            // third "[" is refused at once, without scanning the rest.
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

} // namespace

namespace detail {

// [+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?, whole, where the end may also be a single
// final newline (as `$` of a regular expression has it).
bool hasRealSyntax(QStringView text)
{
    // Shortens only this function's own view; the caller's text keeps its newline.
    if (text.endsWith(u'\n'))
        text.chop(1);
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Digits before and after the point are counted apart, so that "5." and ".5" pass while "."
    // alone and a bare sign are refused.
    qsizetype whole = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++whole;
    }
    qsizetype fraction = 0;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++fraction;
        }
    }
    if (whole == 0 && fraction == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        // An exponent mark needs at least one digit after it: "1e5" passes, "1e" and "1e+" do not.
        qsizetype exponent = 0;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++exponent;
        }
        if (exponent == 0)
            return false;
    }
    // Leftover characters refuse the text: "12px" stops at i = 2 with n = 4.
    return i == n;
}

// The sign is taken off first and the rest read as an unsigned magnitude, so a sign also works
// before hex: "-0x10" gives -16.
std::optional<qint64> integerOf(QStringView view)
{
    if (view.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (view.front() == u'+' || view.front() == u'-') {
        negative = view.front() == u'-';
        view = view.mid(1);
    }
    if (view.isEmpty())
        return std::nullopt;
    int base = 10;
    // Needs a digit after the prefix: "0x" alone stays in base 10 and is refused at its "x".
    if (view.size() > 2 && view[0] == u'0' && (view[1] == u'x' || view[1] == u'X')) {
        base = 16;
        view = view.mid(2);
    }
    // Each character is checked before the conversion, so that a second sign, inner spaces or
    // digits of other scripts are refused whatever toULongLong accepts. Characters beyond ASCII
    // are passed to isxdigit as 0, because it is only defined for the values of an unsigned char.
    for (const QChar c : view) {
        const bool ok = base == 10 ? isDigit(c) : std::isxdigit(c.unicode() < 128 ? int(c.unicode()) : 0);
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = view.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (negative) {
        // The negative side reaches one further than the positive: 9223372036854775808 is accepted
        // with a minus sign and refused without one.
        if (magnitude > qulonglong(std::numeric_limits<qint64>::max()) + 1ULL)
            return std::nullopt;
        // Subtracts while still unsigned, where wrapping is defined; negating a qint64 would
        // overflow for the lowest value.
        return qint64(0ULL - magnitude);
    }
    if (magnitude > qulonglong(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<double> realOf(QStringView text)
{
    if (!hasRealSyntax(text))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace detail

using namespace detail;

std::optional<Json> parse(const QByteArray &bytes, int maxDepth)
{
    // The JSON library's reader takes a NUL byte for the end of its input, so "{}\0junk" would
    // pass. A NUL is never valid JSON (not white space, and escaped inside texts): refused.
    if (bytes.contains('\0'))
        return std::nullopt;
    if (!nestingWithin(bytes, maxDepth))
        return std::nullopt;
    // With exceptions off, a syntax error yields a discarded value instead of a throw, so it has
    // to be tested before the document is handed out.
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

// For {"a": null, "b": ""} the chain a, b skips the null and returns the empty text of b. The
// pointer refers into the object and is valid only as long as that element stays in place.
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
    return isNonEmptyTextOf(value);
}

QString realText(double value)
{
    // NaN and the infinities are named here because their to_chars forms have neither a point nor
    // an "e" and would get ".0" added below.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    // to_chars takes the shorter of the plain and the exponent form: 4.0 comes out as "4" and gets
    // its ".0" below, while 100000.0 comes out as "1e+05" and is left so. The shortest form of a
    // double fits well within the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QString textForm(const Json &value)
{
    return textFormOf(value);
}

QString textForm(const Json *value)
{
    return textFormOfRef(value);
}

std::optional<QString> answerMessage(const Json &answer)
{
    if (!answer.is_object())
        return std::nullopt;
    const auto message = answer.find("message");
    if (message == answer.end() || !(message->is_string() || message->is_number()))
        return std::nullopt;
    QString text = textForm(*message);
    // Trimming serves only this test; a message that is not blank is returned with its outer
    // spaces.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

std::optional<qint64> truncateToInt(double value)
{
    // Converting a double that does not fit in qint64 is undefined behaviour, so both checks must
    // come before the cast. 1.9 gives 1 and -1.9 gives -1.
    if (!std::isfinite(value))
        return std::nullopt;
    const double t = std::trunc(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        return std::nullopt;
    return qint64(t);
}

// Takes the text as it is: " 5" is refused here, while the lenient readers trim before they call
// integerOf.
std::optional<qint64> parseIntegerText(const QString &text)
{
    return integerOf(text);
}

std::optional<double> parseRealText(const QString &text)
{
    return realOf(text);
}

// A number is true unless it is zero; a text counts as "true", "1", "yes" or "false", "0", "no" in
// any letter case. Anything else, null and lists included, gives the fallback.
bool parseBool(const Json *value, bool fallback)
{
    return parseBoolOf(value, fallback);
}

// Absent and unreadable values give 0.0 as well, so a caller that must tell them from a real zero
// needs parseNullableDouble.
double parseDouble(const Json *value)
{
    return parseNullableDoubleOf(value).value_or(0.0);
}

std::optional<double> parseNullableDouble(const Json *value)
{
    return parseNullableDoubleOf(value);
}

// The text must be a number as a whole: "12.7" gives 12, "12 min" gives the fallback.
qint64 parseLessonInt(const Json *value, qint64 fallback)
{
    return parseLessonIntOf(value, fallback);
}

// Differs from parseLessonInt for texts that are not numbers: their digits and minus signs are
// gathered and read again, so "12 min" gives 12, but "3-4" stays unreadable and gives the
// fallback. A text with the syntax of a real is never gathered: "1e400" gives the fallback, not
// 1400.
qint64 parseInt(const Json *value, qint64 fallback)
{
    return parseIntOf(value, fallback);
}

std::optional<qint64> parseNullableInt(const Json *value)
{
    return parseNullableIntOf(value);
}

QString pickText(const Json &object, std::initializer_list<const char *> keys, const QString &fallback)
{
    return pickTextOf(object, keys, fallback);
}

std::optional<QString> pickNullableText(const Json &object, std::initializer_list<const char *> keys)
{
    return pickNullableTextOf(object, keys);
}

// Two chains such as {"name_en", "name"} and {"name_ar", "name"} end on the same element when only
// "name" is present; the equal pointers show it, and the second QString is then a cheap shared
// copy of the first.
std::pair<QString, QString> pickTexts(const Json &object, std::initializer_list<const char *> first,
    std::initializer_list<const char *> second, const QString &firstFallback, const QString &secondFallback)
{
    return pickTextsOf(object, first, second, firstFallback, secondFallback);
}

namespace {

// The first key of the chain that is present and not null, with its value.
std::pair<const char *, const Json *> pickWithKey(const Json &object, std::initializer_list<const char *> keys)
{
    if (!object.is_object())
        return {nullptr, nullptr};
    for (const char *key : keys) {
        const auto it = object.find(key);
        // The key is returned along with its value so that an error names the key that was
        // actually read, not the first of the chain.
        if (it != object.end() && !it->is_null())
            return {key, &*it};
    }
    return {nullptr, nullptr};
}

// Being noreturn, it ends the caller's type check: the lines after such a check may rely on the
// type.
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

// Integers are widened to double, exact only up to 2^53. Finiteness is not checked here;
// finiteNumber does that.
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
    // The braces choose the key chain overload, since a braced list prefers an initializer_list
    // parameter; passing the bare key would call this function again.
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
    // Looks at how the number is stored, not at its value: 5 passes, 5.0 is a real and throws,
    // though strictTruncatedInt reads it as 5.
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
    // 7.9 gives 7 and -7.9 gives -7; 1e19 is a number but beyond qint64, so it gets the range
    // error below.
    const auto i = intFromJsonNumber(*value);
    if (!i)
        typeError(key, "is out of range");
    return i;
}

std::optional<double> numberValue(const Json *value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<qint64> wholeNumberValue(const Json *value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    // Integers do not pass through a double on the way, so 9007199254740993 keeps its last digit;
    // only reals are truncated.
    return intFromJsonNumber(*value);
}

std::optional<QString> scalarText(const Json *value)
{
    if (!value || !(value->is_string() || value->is_number() || value->is_boolean()))
        return std::nullopt;
    return textFormOf(*value);
}

const Json *objectValue(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    // A null, text or list under the key fails is_object and reads like a missing key.
    return found != object.end() && found->is_object() ? &*found : nullptr;
}

// The readers of views, for the code that does not include json_read_generic.h.
template JsonView pick(const JsonView &, std::initializer_list<JsonKey>);
// The template bodies are in json_read_generic.h, so code that includes only json_read.h links
// against these instantiations. A new view reader needs its line here too: one for JsonView if it
// takes a value, and one for each of the two object types if it takes a key or a chain.
template JsonView pick(const JsonView &, const JsonKey &);
template JsonView pick(const JsonObjectView &, std::initializer_list<JsonKey>);
template JsonView pick(const JsonObjectView &, const JsonKey &);
template bool isNonEmptyText(const JsonView &);
template QString textForm(const JsonView &);
template bool parseBool(const JsonView &, bool);
template double parseDouble(const JsonView &);
template std::optional<double> parseNullableDouble(const JsonView &);
template qint64 parseLessonInt(const JsonView &, qint64);
template qint64 parseInt(const JsonView &, qint64);
template std::optional<qint64> parseNullableInt(const JsonView &);
template QString pickText(const JsonView &, std::initializer_list<JsonKey>, const QString &);
template QString pickText(const JsonObjectView &, std::initializer_list<JsonKey>, const QString &);
template std::optional<QString> pickNullableText(const JsonView &, std::initializer_list<JsonKey>);
template std::optional<QString> pickNullableText(const JsonObjectView &, std::initializer_list<JsonKey>);
template std::pair<QString, QString> pickTexts(
    const JsonView &, std::initializer_list<JsonKey>, std::initializer_list<JsonKey>, const QString &, const QString &);
template std::pair<QString, QString> pickTexts(const JsonObjectView &, std::initializer_list<JsonKey>,
    std::initializer_list<JsonKey>, const QString &, const QString &);

std::optional<double> finiteNumber(const Json &object, const char *key, const char *refusal)
{
    const Json *value = pick(object, key);
    if (!value)
        return std::nullopt;
    // The type is tested first because get<double>() on a text throws the library's own exception
    // instead of JsonTypeError with the refusal.
    if (!value->is_number() || !std::isfinite(value->get<double>()))
        throw JsonTypeError(refusal);
    return value->get<double>();
}

std::optional<qint64> finiteTruncatedInt(const Json &object, const char *key, const char *refusal)
{
    const Json *value = pick(object, key);
    if (!value)
        return std::nullopt;
    // A value of the wrong type and a number that does not fit both end as none here, so one check
    // throws the same refusal for either: 12.9 gives 12, while the text "12" and 1e19 throw.
    const std::optional<qint64> number = value->is_number() ? intFromJsonNumber(*value) : std::nullopt;
    if (!number)
        throw JsonTypeError(refusal);
    return number;
}

} // namespace jsonread
