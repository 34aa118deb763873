#pragma once
// A key of a key chain as the readers of parsed views look it up: its text with its length and
// its first eight bytes as one number, worked out at compile time (keys are literals: the
// constructor is consteval, so no lookup ever pays for measuring its key), so that a lookup
// compares two numbers per member before it compares any text, and most often learns from one
// bit that the object has no such key. A helper that passes a key on takes a `const JsonKey &`.

#include <cstddef>
#include <cstdint>
#include <string>

namespace jsonread {

struct JsonKey {
    consteval JsonKey(const char *key)
        : text(key), length(std::char_traits<char>::length(key)), head(headOf(key, length)), mark(markOf(head, length))
    {
    }

    // The first eight bytes of a text, zero-filled, as one number.
    static constexpr std::uint64_t headOf(const char *text, std::size_t length)
    {
        std::uint64_t head = 0;
        for (std::size_t i = 0; i < length && i < 8; ++i)
            head |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
        return head;
    }

    // One bit of 64 that stands for a key in an object's summary of its keys: a key whose bit is
    // not in the summary is not in the object.
    static constexpr std::uint64_t markOf(std::uint64_t head, std::size_t length)
    {
        const std::uint64_t mixed = (head ^ (head >> 31) ^ (std::uint64_t(length) << 57)) * 0x9E3779B97F4A7C15ull;
        return std::uint64_t(1) << (mixed >> 58);
    }

    const char *text;
    std::size_t length;
    std::uint64_t head;
    std::uint64_t mark;
};

} // namespace jsonread
