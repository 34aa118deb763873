#pragma once
// The members of one object of a parsed body, listed once so that a record can look up its many
// keys (each through a chain of alternatives) without walking the object again for each. Lookups
// follow JsonView::find: the last member with a key counts.

#include "data/models/json_key.h"
#include "data/models/json_view.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace jsonread {

class JsonObjectView {
public:
    // No members when the view is absent or not an object.
    explicit JsonObjectView(const JsonView &object);
    JsonObjectView(const JsonObjectView &) = delete;
    JsonObjectView &operator=(const JsonObjectView &) = delete;

    bool is_object() const { return m_isObject; }

    JsonView find(const JsonKey &key) const
    {
        if (!(m_marks & key.mark))
            return {};
        const Member *all = members();
        for (std::size_t i = m_count; i-- > 0;) {
            const Member &m = all[i];
            if (m.head == key.head && m.key.size() == key.length &&
                (key.length <= 8 || std::memcmp(m.key.data() + 8, key.text + 8, key.length - 8) == 0))
                return JsonView(m.value);
        }
        return {};
    }

private:
    struct Member {
        std::uint64_t head; // the key's first eight bytes, zero-filled
        std::string_view key;
        simdjson::dom::element value;
    };
    // Records have a few dozen keys: those sit here, more go to the heap.
    static constexpr std::size_t inlineMembers = 40;

    const Member *members() const { return m_heap ? m_heap.get() : m_inline; }

    union {
        Member m_inline[inlineMembers];
    };
    std::unique_ptr<Member[]> m_heap;
    std::size_t m_count = 0;
    std::uint64_t m_marks = 0; // JsonKey::mark of every member's key
    bool m_isObject = false;
};

} // namespace jsonread
