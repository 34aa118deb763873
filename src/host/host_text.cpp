/*
 * Converts text between UTF-16 and UTF-8 and decides what becomes of malformed input. The UTF-16
 * side runs through one converter, whose callers choose between failing and substituting U+FFFD.
 * Text for display is repaired, while dropped paths are left out when they cannot be carried
 * exactly. Arguments keep their place in the list even when their conversion fails.
 */
#include "host_text.h"

#include "engine_codec.h"

#include <cstdint>

namespace host {

namespace {

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The value's range sets the byte count, and each byte after the first carries six bits: U+20AC
// becomes E2 82 AC.
void appendUtf8(std::string &out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

// Converts the units; a lone surrogate either fails the conversion (none) or becomes U+FFFD.
std::optional<std::string> convert(std::u16string_view text, bool replaceInvalid)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x3D << 10 | 0x200 = 0xF600, and adding
            // 0x10000 makes U+1F600.
            appendUtf8(out, 0x10000 + ((std::uint32_t(unit - 0xD800) << 10) | std::uint32_t(text[i + 1] - 0xDC00)));
            // The low half is already used; read again, it would count as a lone surrogate.
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            if (!replaceInvalid)
                return std::nullopt;
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace

std::string ToUtf8(std::u16string_view text)
{
    const std::size_t end = text.find(u'\0');
    if (end != std::u16string_view::npos)
        text = text.substr(0, end);
    return convert(text, false).value_or(std::string());
}

std::u16string fromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a continuation byte.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The bounds test has to precede the decoding below, which reads length bytes. Only one
        // byte is skipped on failure, so E2 82 41 gives two U+FFFD and then "A".
        if (length == 0 || i + length > text.size() || !engine::isValidUtf8(text.substr(i, length))) {
            out += char16_t(0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves just the lead byte's payload bits: for length 3 the mask is 0x0F.
        std::uint32_t codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // UTF-16 needs a surrogate pair from here up: U+1F600 leaves 0xF600, which splits into
        // D83D and DE00.
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            out += char16_t(0xD800 + (codePoint >> 10));
            out += char16_t(0xDC00 + (codePoint & 0x3FF));
        } else {
            out += char16_t(codePoint);
        }
        i += std::size_t(length);
    }
    return out;
}

std::string toUtf8Replacing(std::u16string_view text)
{
    // With replacement on, convert has no failing path, so the result can be dereferenced.
    return *convert(text, true);
}

std::vector<std::string> CommandLineArgumentsUtf8(const std::optional<std::vector<std::u16string>> &arguments)
{
    std::vector<std::string> result;
    if (!arguments)
        return result;
    for (std::size_t i = 1; i < arguments->size(); ++i)
        result.push_back(ToUtf8((*arguments)[i]));
    return result;
}

// Uses convert directly because ToUtf8 would cut a path at a zero unit and turn a failure into an
// empty text.
std::vector<std::string> collectDroppedPaths(const std::vector<std::u16string> &items)
{
    std::vector<std::string> paths;
    for (const std::u16string &item : items) {
        // A lone surrogate has no UTF-8 form: any text put in its place names another file.
        std::optional<std::string> path = item.empty() ? std::nullopt : convert(item, false);
        if (path && !path->empty())
            paths.push_back(std::move(*path));
    }
    return paths;
}

std::vector<std::string> collectNativeDroppedPaths(const std::vector<std::string> &items)
{
    std::vector<std::string> paths;
    for (const std::string &item : items) {
        // Accepted names are copied without conversion, which keeps their bytes unchanged.
        if (!item.empty() && engine::isValidUtf8(item))
            paths.push_back(item);
    }
    return paths;
}

} // namespace host
