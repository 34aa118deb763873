#pragma once
// A read-only view of a value inside a body parsed by the fast reader (JsonViewDocument). It
// answers the questions the lenient readers ask of an nlohmann value (kind, number, text, elements,
// members) in the same words, so that json_read.h reads both alike and a record reads a view
// exactly as it reads the same body parsed into `Json`.
//
// A default view is absent (false): it stands for a missing key as a null pointer does for `Json`;
// `->` and `*` give the view itself, so reader code is written once for both. A view points into
// its document and must not outlive it.

#include "data/models/json_fwd.h"
#include "data/models/json_key.h"

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jsonread {

class JsonView {
public:
    JsonView() = default;
    explicit JsonView(simdjson::dom::element element) : m_element(element), m_present(true) { }

    explicit operator bool() const { return m_present; }
    const JsonView *operator->() const { return this; }
    const JsonView &operator*() const { return *this; }

    bool is_null() const { return kind() == Kind::NULL_VALUE; }
    bool is_boolean() const { return kind() == Kind::BOOL; }
    bool is_number() const { return is_number_integer() || kind() == Kind::DOUBLE; }
    bool is_number_integer() const { return kind() == Kind::INT64 || kind() == Kind::UINT64; }
    // As the general parser has it: every integer that is not negative counts as unsigned.
    bool is_number_unsigned() const;
    bool is_number_float() const { return kind() == Kind::DOUBLE; }
    bool is_string() const { return kind() == Kind::STRING; }
    bool is_array() const { return kind() == Kind::ARRAY; }
    bool is_object() const { return kind() == Kind::OBJECT; }

    // The value as T (bool, double, std::int64_t, std::uint64_t), converted like Json::get<T>:
    // an integer read as double, a double read as an integer truncated. Only for numbers and
    // booleans of the matching kind.
    template <class T>
    T get() const;
    // The bytes of a text (valid UTF-8); empty for anything else.
    std::string_view string() const;

    // Elements of a list or members of an object; 0 for null, 1 for any other single value.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // The member called `key`; when the object repeats the key the last one counts, as in `Json`.
    // Absent when there is none or this is not an object.
    JsonView find(const JsonKey &key) const;

    // The elements of a list, in order; nothing for anything else.
    class Iterator {
    public:
        Iterator() = default; // the end of "no elements"
        explicit Iterator(simdjson::dom::array::iterator it) : m_it(it), m_inList(true) { }
        JsonView operator*() const { return JsonView(*m_it); }
        Iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator==(const Iterator &other) const
        {
            return m_inList == other.m_inList && (!m_inList || m_it == other.m_it);
        }

    private:
        simdjson::dom::array::iterator m_it;
        bool m_inList = false;
    };
    Iterator begin() const;
    Iterator end() const;

    // The same value as the general parser builds it (member order kept, a repeated key's last
    // value in the place of its first).
    Json toJson() const;

    simdjson::dom::element element() const { return m_element; }

private:
    using Kind = simdjson::dom::element_type;
    // An absent view is of no kind: every is_...() of it is false.
    Kind kind() const { return m_present ? m_element.type() : Kind(0); }

    simdjson::dom::element m_element;
    bool m_present = false;
};

template <>
bool JsonView::get<bool>() const;
template <>
double JsonView::get<double>() const;
template <>
std::int64_t JsonView::get<std::int64_t>() const;
template <>
std::uint64_t JsonView::get<std::uint64_t>() const;

} // namespace jsonread
