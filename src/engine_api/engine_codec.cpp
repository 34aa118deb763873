/*
 * Turns method calls into bytes and back, with the limits enforced in both directions. Writer
 * appends to one buffer and records a failure in a flag that stops later writes, so
 * encodeMethodCall needs to check it only once, at the end. Reader returns an empty optional at
 * the first fault, and its callers pass that up. Both walk values recursively with the argument at
 * depth 0, and both check texts with isValidUtf8. textForm stands apart from this and gives
 * readable text.
 */
#include "engine_codec.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace engine {

namespace {

// These values are part of the byte layout, so the host and the app library must agree on them.
enum Tag : std::uint8_t {
    tagNull = 0x00,
    tagFalse = 0x01,
    tagTrue = 0x02,
    tagNumber = 0x03,
    tagText = 0x04,
    tagList = 0x05,
    tagMap = 0x06,
};

constexpr std::uint8_t replySuccess = 0x00;

// ----- Encoding -------------------------------------------------------------------------------

class Writer {
public:
    bool failed = false;
    Bytes bytes;

    void byte(std::uint8_t value) { put(&value, 1); }
    void u32(std::size_t value)
    {
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            failed = true;
            return;
        }
        std::uint8_t buffer[4];
        // Shifting puts the low byte first whatever the machine's own byte order: 300 (0x12C)
        // becomes 2C 01 00 00.
        for (int i = 0; i < 4; ++i)
            buffer[i] = std::uint8_t(value >> (8 * i));
        put(buffer, 4);
    }
    void number(double value)
    {
        std::uint64_t bits = 0;
        // Copying the bytes is the well-defined way to get the bit pattern of a double; a pointer
        // cast would break the aliasing rules.
        std::memcpy(&bits, &value, sizeof bits);
        std::uint8_t buffer[8];
        for (int i = 0; i < 8; ++i)
            buffer[i] = std::uint8_t(bits >> (8 * i));
        put(buffer, 8);
    }
    void text(std::string_view value)
    {
        // Checked before the length is written. The length counts bytes, not characters.
        if (!isValidUtf8(value)) {
            failed = true;
            return;
        }
        u32(value.size());
        put(reinterpret_cast<const std::uint8_t *>(value.data()), value.size());
    }

    void value(const ChannelValue &v, int depth)
    {
        if (failed)
            return;
        // Bounds the recursion as well as the message. A value inside 32 nested lists is at depth
        // 32 and passes; one more list around it fails the call.
        if (depth > maxNestingDepth) {
            failed = true;
            return;
        }
        if (v.isNull()) {
            byte(tagNull);
        } else if (const bool *b = v.boolValue()) {
            byte(*b ? tagTrue : tagFalse);
        } else if (const double *d = v.numberValue()) {
            // Reader.number refuses NaN and infinity, so they are stopped here, before the tag is
            // written.
            if (!std::isfinite(*d)) {
                failed = true;
                return;
            }
            byte(tagNumber);
            number(*d);
        } else if (const std::string *s = v.textValue()) {
            byte(tagText);
            text(*s);
        } else if (const ChannelList *list = v.listValue()) {
            byte(tagList);
            u32(list->size());
            for (const ChannelValue &element : *list)
                value(element, depth + 1);
        } else if (const ChannelMap *map = v.mapValue()) {
            byte(tagMap);
            u32(map->size());
            // Holds views of the keys, not copies, which works because the map is not changed
            // during the loop.
            std::set<std::string_view> keys;
            for (const ChannelMapEntry &entry : *map) {
                if (!keys.insert(entry.key).second) {
                    failed = true;
                    return;
                }
                text(entry.key);
                value(entry.value, depth + 1);
            }
        }
    }

private:
    void put(const std::uint8_t *data, std::size_t size)
    {
        if (failed)
            return;
        // Written as a subtraction so that a huge size cannot overflow a sum. The difference
        // cannot wrap, because every append passes this check and the buffer never grows beyond
        // the maximum.
        if (size > maxMessageBytes - bytes.size()) {
            failed = true;
            return;
        }
        bytes.insert(bytes.end(), data, data + size);
    }
};

// ----- Decoding -------------------------------------------------------------------------------

class Reader {
public:
    // Reads directly from the vector, which has to outlive the Reader. A message of 100 bytes gets
    // a budget of 8 * 100 + 65536 = 66336 bytes. decodeMethodCall limits the size first, which
    // keeps the product small.
    explicit Reader(const Bytes &bytes)
        : m_data(bytes.data()), m_left(bytes.size()), m_budget(maxDecodedExpansion * bytes.size() + decodedAllowance)
    {
    }

    bool atEnd() const { return m_left == 0; }

    std::optional<std::uint8_t> byte()
    {
        if (m_left < 1)
            return std::nullopt;
        --m_left;
        return *m_data++;
    }
    std::optional<std::uint32_t> u32()
    {
        if (m_left < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(m_data[i]) << (8 * i);
        skip(4);
        return value;
    }
    std::optional<double> number()
    {
        if (m_left < 8)
            return std::nullopt;
        // Reverses Writer.number: the integer is put together low byte first, then its bits are
        // copied into a double.
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= std::uint64_t(m_data[i]) << (8 * i);
        skip(8);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            return std::nullopt;
        return value;
    }
    std::optional<std::string> text()
    {
        const std::optional<std::uint32_t> length = u32();
        // The length comes from the message, so it is compared with the bytes left before anything
        // is allocated or read.
        if (!length || *length > m_left)
            return std::nullopt;
        // A text longer than the string's own storage takes a heap block of its own.
        if (*length >= sizeof(std::string) / 2 && !charge(*length + 1))
            return std::nullopt;
        std::string value(reinterpret_cast<const char *>(m_data), *length);
        skip(*length);
        if (!isValidUtf8(value))
            return std::nullopt;
        return value;
    }

    // Reads one tagged value and calls itself for the elements of lists and maps. A failure at any
    // depth ends the whole decoding, and the partly built containers are discarded on the way out.
    std::optional<ChannelValue> value(int depth)
    {
        if (depth > maxNestingDepth)
            return std::nullopt;
        const std::optional<std::uint8_t> tag = byte();
        if (!tag)
            return std::nullopt;
        switch (*tag) {
        case tagNull:
            return ChannelValue();
        case tagFalse:
            return ChannelValue(false);
        case tagTrue:
            return ChannelValue(true);
        case tagNumber: {
            const std::optional<double> d = number();
            if (!d)
                return std::nullopt;
            return ChannelValue(*d);
        }
        case tagText: {
            std::optional<std::string> s = text();
            if (!s)
                return std::nullopt;
            return ChannelValue(std::move(*s));
        }
        case tagList: {
            const std::optional<std::uint32_t> count = u32();
            // Every element takes at least one byte: a count beyond the bytes left is a lie.
            if (!count || *count > m_left || !charge(std::size_t(*count) * sizeof(ChannelValue)))
                return std::nullopt;
            ChannelList list;
            // The count has passed both the check against the bytes left and the budget, so the
            // size of this reservation is bounded before the first element is read.
            list.reserve(*count);
            for (std::uint32_t i = 0; i < *count; ++i) {
                std::optional<ChannelValue> element = value(depth + 1);
                if (!element)
                    return std::nullopt;
                list.push_back(std::move(*element));
            }
            return ChannelValue(std::move(list));
        }
        case tagMap: {
            const std::optional<std::uint32_t> count = u32();
            // Every entry takes at least five bytes (key length and value tag).
            if (!count || *count > m_left / 5
                || !charge(std::size_t(*count) * (sizeof(ChannelMapEntry) + setNodeBytes)))
                return std::nullopt;
            ChannelMap map;
            map.reserve(*count);
            // Unlike the set in Writer, this one owns copies of the keys, since each key is moved
            // into the map further down. The copies are covered by setNodeBytes in the charge
            // above.
            std::set<std::string> keys;
            for (std::uint32_t i = 0; i < *count; ++i) {
                std::optional<std::string> key = text();
                if (!key || !keys.insert(*key).second)
                    return std::nullopt;
                std::optional<ChannelValue> element = value(depth + 1);
                if (!element)
                    return std::nullopt;
                map.push_back({std::move(*key), std::move(*element)});
            }
            return ChannelValue(std::move(map));
        }
        default:
            return std::nullopt;
        }
    }

private:
    // A node of the set of keys seen: the key and the tree's links.
    static constexpr std::size_t setNodeBytes = sizeof(std::string) + 4 * sizeof(void *);

    // Counts memory the decoded form is about to take; false when that is beyond the message's bound.
    bool charge(std::size_t bytes)
    {
        // Compared before subtracting, because the budget is unsigned and would wrap round to a
        // huge value. Nothing is ever given back, so the budget limits the sum of all charges.
        if (bytes > m_budget)
            return false;
        m_budget -= bytes;
        return true;
    }
    // Callers must have checked the count against m_left; there is no check here.
    void skip(std::size_t count)
    {
        m_data += count;
        m_left -= count;
    }

    const std::uint8_t *m_data;
    std::size_t m_left;
    std::size_t m_budget;
};

std::string numberText(double value)
{
    if (value == 0)
        return "0"; // also for -0
    char buffer[64];
    // to_chars ignores the locale, so the decimal sign is always a point. It writes no terminating
    // zero, which is why the string is built from the range up to result.ptr.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

} // namespace

const ChannelValue *ChannelValue::find(std::string_view key) const
{
    // Searches the entries one after another. The pointer returned leads into this value and holds
    // only as long as the map is not changed or destroyed.
    if (const ChannelMap *map = mapValue()) {
        for (const ChannelMapEntry &entry : *map) {
            if (entry.key == key)
                return &entry.value;
        }
    }
    return nullptr;
}

bool ChannelValue::operator==(const ChannelValue &other) const
{
    // Maps are vectors of entries, so their order counts: the same keys and values written in
    // another order compare as different.
    return data == other.data;
}

std::optional<Bytes> encodeMethodCall(const MethodCall &call)
{
    // The method name goes out as a bare text without a tag, followed by the tagged argument. A
    // method "go" with the argument true becomes 02 00 00 00 67 6F 02.
    Writer writer;
    writer.text(call.method);
    writer.value(call.argument, 0);
    if (writer.failed)
        return std::nullopt;
    return std::move(writer.bytes);
}

std::optional<MethodCall> decodeMethodCall(const Bytes &bytes)
{
    if (bytes.size() > maxMessageBytes)
        return std::nullopt;
    Reader reader(bytes);
    std::optional<std::string> method = reader.text();
    if (!method)
        return std::nullopt;
    std::optional<ChannelValue> argument = reader.value(0);
    // The argument has to end exactly where the message ends.
    if (!argument || !reader.atEnd())
        return std::nullopt;
    return MethodCall{std::move(*method), std::move(*argument)};
}

Bytes encodeEmptySuccess()
{
    return Bytes{replySuccess, tagNull};
}

bool isEmptySuccess(const Bytes &reply)
{
    return reply == encodeEmptySuccess();
}

std::string textForm(const ChannelValue &value)
{
    if (value.isNull())
        return "null";
    if (const bool *b = value.boolValue())
        return *b ? "true" : "false";
    if (const double *d = value.numberValue())
        return numberText(*d);
    // Texts are not quoted or escaped, also inside lists and maps. A list holding the one text "a,
    // b" therefore reads the same as a list of "a" and "b", and the form cannot be turned back
    // into a value.
    if (const std::string *s = value.textValue())
        return *s;
    std::string text;
    if (const ChannelList *list = value.listValue()) {
        text = "[";
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i > 0)
                text += ", ";
            text += textForm((*list)[i]);
        }
        return text + "]";
    }
    if (const ChannelMap *map = value.mapValue()) {
        text = "{";
        for (std::size_t i = 0; i < map->size(); ++i) {
            if (i > 0)
                text += ", ";
            text += (*map)[i].key + ": " + textForm((*map)[i].value);
        }
        return text + "}";
    }
    return text;
}

bool isValidUtf8(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        std::uint32_t codePoint = 0;
        // The lead byte gives the length and the first bits of the code point. C0 and C1 are left
        // out because they could only start overlong forms, and F5 and above because they would
        // lie beyond U+10FFFF. A continuation byte in the lead position ends in the last branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (end - p < length)
            return false;
        // Each continuation byte adds six bits. For E2 82 AC the code point grows from 0x2 to 0x82
        // and then to 0x20AC.
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
            return false;
        p += length;
    }
    return true;
}

} // namespace engine
