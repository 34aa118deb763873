#pragma once
// The method-call encoding of the host-to-app channels, shared by the host program and the app
// library. Plain C++ (no Qt), so the host's Windows code can use it as it is.
//
// A message is a method name and one argument value. A value is nothing, a boolean, a number,
// a text (UTF-8), a list of values or a map from texts to values:
//
//     MethodCall call{"setLanguage", ChannelMap{{"code", "ar"}}};
//     std::optional<Bytes> bytes = encodeMethodCall(call);   // none: over the limits
//     std::optional<MethodCall> back = decodeMethodCall(*bytes); // none: not a well-formed message
//
// Every message carries its own copy of its data. Decoding accepts exactly one well-formed
// message: truncated input, bytes left over, unknown type tags, invalid UTF-8, duplicate map keys,
// non-finite numbers, nesting deeper than maxNestingDepth, anything larger than maxMessageBytes
// and a message whose decoded form would take more memory than its bound (below) are refused.
//
// Byte layout (integers little-endian):
//   message := text(method) value
//   value   := 0x00                                  nothing
//            | 0x01 | 0x02                           false | true
//            | 0x03 f64                              number (IEEE 754 double)
//            | 0x04 text                             text
//            | 0x05 u32(count) value*                list
//            | 0x06 u32(count) (text(key) value)*    map
//   text    := u32(byte length) UTF-8 bytes
//   reply   := 0x00 value                            the empty success is 0x00 0x00

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

struct ChannelValue;
struct ChannelMapEntry;
using ChannelList = std::vector<ChannelValue>;
using ChannelMap = std::vector<ChannelMapEntry>; // in the order written; keys are unique

struct ChannelValue {
    std::variant<std::monostate, bool, double, std::string, ChannelList, ChannelMap> data;

    // Defined below ChannelMapEntry: a constructor's body destroys a ChannelMap, which needs the
    // entry type complete.
    ChannelValue();
    ChannelValue(std::nullptr_t);
    ChannelValue(bool value);
    ChannelValue(int value);
    ChannelValue(double value);
    ChannelValue(std::string value);
    ChannelValue(std::string_view value);
    ChannelValue(const char *value);
    ChannelValue(ChannelList value);
    ChannelValue(ChannelMap value);

    bool isNull() const { return std::holds_alternative<std::monostate>(data); }
    const bool *boolValue() const { return std::get_if<bool>(&data); }
    const double *numberValue() const { return std::get_if<double>(&data); }
    const std::string *textValue() const { return std::get_if<std::string>(&data); }
    const ChannelList *listValue() const { return std::get_if<ChannelList>(&data); }
    const ChannelMap *mapValue() const { return std::get_if<ChannelMap>(&data); }

    // The value of `key` when this is a map holding it, else nullptr.
    const ChannelValue *find(std::string_view key) const;

    bool operator==(const ChannelValue &other) const;
};

struct ChannelMapEntry {
    std::string key;
    ChannelValue value;
    bool operator==(const ChannelMapEntry &other) const = default;
};

inline ChannelValue::ChannelValue() = default;
inline ChannelValue::ChannelValue(std::nullptr_t) { }
inline ChannelValue::ChannelValue(bool value) : data(value) { }
inline ChannelValue::ChannelValue(int value) : data(double(value)) { }
inline ChannelValue::ChannelValue(double value) : data(value) { }
inline ChannelValue::ChannelValue(std::string value) : data(std::move(value)) { }
inline ChannelValue::ChannelValue(std::string_view value) : data(std::string(value)) { }
inline ChannelValue::ChannelValue(const char *value) : data(std::string(value)) { }
inline ChannelValue::ChannelValue(ChannelList value) : data(std::move(value)) { }
inline ChannelValue::ChannelValue(ChannelMap value) : data(std::move(value)) { }

struct MethodCall {
    std::string method;
    ChannelValue argument;
    bool operator==(const MethodCall &other) const = default;
};

inline constexpr std::size_t maxMessageBytes = 16u * 1024u * 1024u;
inline constexpr int maxNestingDepth = 32;
// What one message may decode to in memory (values, texts, map entries, counted as they are
// made): maxDecodedExpansion times its bytes, plus decodedAllowance. Real messages (a method name,
// a language code, a list of paths) stay far below; a message of a million nulls or keys is
// refused before it is built.
inline constexpr std::size_t maxDecodedExpansion = 8;
inline constexpr std::size_t decodedAllowance = 64u * 1024u;

// None when the call is larger than maxMessageBytes, nests deeper than maxNestingDepth, or holds
// a text that is not valid UTF-8, a non-finite number or a repeated map key.
std::optional<Bytes> encodeMethodCall(const MethodCall &call);
std::optional<MethodCall> decodeMethodCall(const Bytes &bytes);

// The reply to every call on these channels: a success without a value.
Bytes encodeEmptySuccess();
bool isEmptySuccess(const Bytes &reply);

// The text form of a value: a text as it is; "null", "true", "false"; a number in its shortest
// round-trip form ("5", "0.25"); lists and maps as "[a, b]" and "{key: value}".
std::string textForm(const ChannelValue &value);

bool isValidUtf8(std::string_view text);

} // namespace engine
