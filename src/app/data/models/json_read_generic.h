#pragma once
// The lenient readers of json_read.h as templates, written once for both kinds of parsed value.
// json_read.cpp instantiates them; a record that reads many values of the fast reader (the
// course list) includes this header as well so that they are inlined into it.

#include "data/models/json_object_view.h"
#include "data/models/json_read.h"
#include "data/models/json_view.h"

#include <QString>
#include <QStringView>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace jsonread::detail {

// ----- The readers, written once for both kinds of parsed value ------------------------------
//
// `V` is a value (Json or JsonView); `Ref` a maybe-absent value (const Json * or JsonView), read
// with `!ref`, `ref->` and `*ref`.

inline std::string_view stringOf(const Json &value)
{
    return value.get_ref<const std::string &>();
}

inline std::string_view stringOf(const JsonView &value)
{
    return value.string();
}

inline bool isNothing(const Json &value)
{
    return value.is_null() || value.is_discarded();
}

inline bool isNothing(const JsonView &value)
{
    return value.is_null();
}

inline QByteArray compactText(const Json &value)
{
    return dump(value);
}

// Lists and objects as text are rare: written as the general parser's.
inline QByteArray compactText(const JsonView &value)
{
    return dump(value.toJson());
}

template <class V>
QString textFormOf(const V &value)
{
    if (isNothing(value))
        return {};
    if (value.is_string()) {
        const std::string_view text = stringOf(value);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    if (value.is_boolean())
        return value.template get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_number_unsigned())
        return QString::number(value.template get<std::uint64_t>());
    if (value.is_number_integer())
        return QString::number(value.template get<std::int64_t>());
    if (value.is_number_float())
        return realText(value.template get<double>());
    return QString::fromUtf8(compactText(value));
}

template <class Ref>
QString textFormOfRef(const Ref &value)
{
    return value ? textFormOf(*value) : QString();
}

template <class V>
std::optional<qint64> intFromJsonNumber(const V &value)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.template get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return qint64(u);
        }
        return value.template get<std::int64_t>();
    }
    if (value.is_number_float())
        return truncateToInt(value.template get<double>());
    return std::nullopt;
}

inline bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// [+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?, whole, where the end may also be a single
// final newline (as `$` of a regular expression has it).
bool hasRealSyntax(QStringView text);
// parseIntegerText and parseRealText.
std::optional<qint64> integerOf(QStringView view);
std::optional<double> realOf(QStringView text);

// The trimmed text form of a value, as the text readers see it. A short text of ASCII only -- the
// usual number, flag or count sent as text -- is trimmed and widened into a buffer on the stack
// (trimming and lower-casing ASCII is exactly what QString does with it); anything else goes
// through a QString.
class TrimmedText {
public:
    template <class Ref>
    explicit TrimmedText(const Ref &value)
    {
        if (value && value->is_string() && widenAscii(stringOf(*value)))
            return;
        m_heap = textFormOfRef(value).trimmed();
        m_view = m_heap;
    }
    TrimmedText(const TrimmedText &) = delete;
    TrimmedText &operator=(const TrimmedText &) = delete;

    QStringView view() const { return m_view; }
    // Lower-cases it in place (ASCII only on the stack, as QString::toLower would).
    void toLower()
    {
        if (m_view.utf16() != m_stack) {
            m_heap = std::move(m_heap).toLower();
            m_view = m_heap;
            return;
        }
        for (qsizetype i = 0; i < m_view.size(); ++i) {
            if (m_stack[i] >= u'A' && m_stack[i] <= u'Z')
                m_stack[i] = char16_t(m_stack[i] + (u'a' - u'A'));
        }
    }

private:
    static bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    bool widenAscii(std::string_view text)
    {
        while (!text.empty() && isAsciiSpace(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && isAsciiSpace(text.back()))
            text.remove_suffix(1);
        if (text.size() > std::size(m_stack))
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x80)
                return false;
            m_stack[i] = char16_t(c);
        }
        m_view = QStringView(m_stack, qsizetype(text.size()));
        return true;
    }

    char16_t m_stack[64];
    QString m_heap;
    QStringView m_view;
};

template <class Ref>
bool isNonEmptyTextOf(const Ref &value)
{
    return value && value->is_string() && !stringOf(*value).empty();
}

template <class Ref>
bool parseBoolOf(const Ref &value, bool fallback)
{
    if (!value)
        return fallback;
    if (value->is_boolean())
        return value->template get<bool>();
    if (value->is_number())
        return value->template get<double>() != 0.0;
    TrimmedText trimmed(value);
    trimmed.toLower();
    const QStringView text = trimmed.view();
    if (text == u"true" || text == u"1" || text == u"yes")
        return true;
    if (text == u"false" || text == u"0" || text == u"no")
        return false;
    return fallback;
}

template <class Ref>
std::optional<double> parseNullableDoubleOf(const Ref &value)
{
    if (!value)
        return std::nullopt;
    if (value->is_number()) {
        const double d = value->template get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    const TrimmedText trimmed(value);
    if (trimmed.view().isEmpty())
        return std::nullopt;
    return realOf(trimmed.view());
}

template <class Ref>
qint64 parseLessonIntOf(const Ref &value, qint64 fallback)
{
    if (!value)
        return fallback;
    if (value->is_number())
        return intFromJsonNumber(*value).value_or(fallback);
    const TrimmedText trimmed(value);
    const QStringView text = trimmed.view();
    if (const auto i = integerOf(text))
        return *i;
    if (const auto d = realOf(text))
        return truncateToInt(*d).value_or(fallback);
    return fallback;
}

template <class Ref>
qint64 parseIntOf(const Ref &value, qint64 fallback)
{
    if (!value || value->is_number())
        return parseLessonIntOf(value, fallback);
    const TrimmedText trimmed(value);
    const QStringView text = trimmed.view();
    if (const auto i = integerOf(text))
        return *i;
    if (hasRealSyntax(text)) { // a real, possibly too large to hold: never mined for digits
        const auto d = realOf(text);
        return d ? truncateToInt(*d).value_or(fallback) : fallback;
    }
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (isDigit(c) || c == u'-')
            digits += c;
    }
    return integerOf(digits).value_or(fallback);
}

template <class Ref>
std::optional<qint64> parseNullableIntOf(const Ref &value)
{
    if (!value)
        return std::nullopt;
    if (value->is_number())
        return intFromJsonNumber(*value);
    const TrimmedText trimmed(value);
    const QStringView text = trimmed.view();
    if (text.isEmpty())
        return std::nullopt;
    if (const auto i = integerOf(text))
        return i;
    if (const auto d = realOf(text))
        return truncateToInt(*d);
    return std::nullopt;
}

// The first key of the chain that is present and not null; absent when none is.
template <class Object>
JsonView pickView(const Object &object, std::initializer_list<JsonKey> keys)
{
    if (!object.is_object())
        return {};
    for (const JsonKey &key : keys) {
        const JsonView value = object.find(key);
        if (value && !value.is_null())
            return value;
    }
    return {};
}

template <class Object, class Keys>
QString pickTextOf(const Object &object, Keys keys, const QString &fallback)
{
    const auto value = pick(object, keys);
    return value ? textFormOf(*value) : fallback;
}

template <class Object, class Keys>
std::optional<QString> pickNullableTextOf(const Object &object, Keys keys)
{
    const auto value = pick(object, keys);
    if (!value)
        return std::nullopt;
    return textFormOf(*value);
}

inline bool sameText(const Json *a, const Json *b)
{
    return a && a == b;
}

inline bool sameText(const JsonView &a, const JsonView &b)
{
    return a && b && a.is_string() && b.is_string() && a.string().data() == b.string().data();
}

template <class Object, class Keys>
std::pair<QString, QString> pickTextsOf(
    const Object &object, Keys first, Keys second, const QString &firstFallback, const QString &secondFallback)
{
    const auto a = pick(object, first);
    const auto b = pick(object, second);
    std::pair<QString, QString> texts{a ? textFormOf(*a) : firstFallback, {}};
    texts.second = sameText(a, b) ? texts.first : (b ? textFormOf(*b) : secondFallback);
    return texts;
}

} // namespace jsonread::detail

namespace jsonread {

template <JsonViewObject Object>
JsonView pick(const Object &object, std::initializer_list<JsonKey> keys)
{
    return detail::pickView(object, keys);
}

template <JsonViewObject Object>
JsonView pick(const Object &object, const JsonKey &key)
{
    return detail::pickView(object, {key});
}

template <JsonViewValue V>
bool isNonEmptyText(const V &value)
{
    return detail::isNonEmptyTextOf(value);
}

template <JsonViewValue V>
QString textForm(const V &value)
{
    return detail::textFormOfRef(value);
}

template <JsonViewValue V>
bool parseBool(const V &value, bool fallback)
{
    return detail::parseBoolOf(value, fallback);
}

template <JsonViewValue V>
double parseDouble(const V &value)
{
    return detail::parseNullableDoubleOf(value).value_or(0.0);
}

template <JsonViewValue V>
std::optional<double> parseNullableDouble(const V &value)
{
    return detail::parseNullableDoubleOf(value);
}

template <JsonViewValue V>
qint64 parseLessonInt(const V &value, qint64 fallback)
{
    return detail::parseLessonIntOf(value, fallback);
}

template <JsonViewValue V>
qint64 parseInt(const V &value, qint64 fallback)
{
    return detail::parseIntOf(value, fallback);
}

template <JsonViewValue V>
std::optional<qint64> parseNullableInt(const V &value)
{
    return detail::parseNullableIntOf(value);
}

template <JsonViewObject Object>
QString pickText(const Object &object, std::initializer_list<JsonKey> keys, const QString &fallback)
{
    return detail::pickTextOf(object, keys, fallback);
}

template <JsonViewObject Object>
std::optional<QString> pickNullableText(const Object &object, std::initializer_list<JsonKey> keys)
{
    return detail::pickNullableTextOf(object, keys);
}

template <JsonViewObject Object>
std::pair<QString, QString> pickTexts(const Object &object, std::initializer_list<JsonKey> first,
    std::initializer_list<JsonKey> second, const QString &firstFallback, const QString &secondFallback)
{
    return detail::pickTextsOf(object, first, second, firstFallback, secondFallback);
}

} // namespace jsonread
