#include "data/models/json_object_view.h"

#include <bit>
#include <cstring>
#include <new>

namespace jsonread {

namespace {

// JsonKey::headOf for a key inside the parser's string buffer, which always holds more bytes after
// a key than eight: one load instead of a loop.
std::uint64_t headOfParsedKey(std::string_view key)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t head;
        std::memcpy(&head, key.data(), sizeof head);
        return key.size() >= 8 ? head : head & ((std::uint64_t(1) << (8 * key.size())) - 1);
    } else {
        return JsonKey::headOf(key.data(), key.size());
    }
}

} // namespace

JsonObjectView::JsonObjectView(const JsonView &object)
{
    if (!object || !object.is_object())
        return;
    m_isObject = true;
    const simdjson::dom::object members = object.element().get_object().value_unsafe();
    const std::size_t count = object.size();
    Member *entries = m_inline;
    if (count > inlineMembers) {
        m_heap = std::make_unique<Member[]>(count);
        entries = m_heap.get();
    }
    for (auto it = members.begin(); it != members.end() && m_count < count; ++it) {
        const std::string_view key = it.key();
        const std::uint64_t head = headOfParsedKey(key);
        m_marks |= JsonKey::markOf(head, key.size());
        new (&entries[m_count++]) Member{head, key, it.value()};
    }
}

} // namespace jsonread
