/*
 * Reads values out of a simdjson document through a small view and answers as an nlohmann value
 * would. Each accessor looks at kind() or at simdjson's own error code, so a value of another kind
 * gives an empty or zero result instead of an exception. begin() and end() let a list be walked
 * with a range loop, which toJson() uses to copy a whole tree, calling itself for nested values.
 */
#include "data/models/json_view.h"

#include <nlohmann/json.hpp>

namespace jsonread {

// simdjson reports UINT64 only for integers above the int64 range, so a plain 5 arrives as INT64
// and needs the sign test to count as unsigned.
bool JsonView::is_number_unsigned() const
{
    if (kind() == Kind::UINT64)
        return true;
    return kind() == Kind::INT64 && m_element.get_int64().value_unsafe() >= 0;
}

template <>
bool JsonView::get<bool>() const
{
    bool value = false;
    return m_element.get_bool().get(value) ? false : value;
}

template <>
double JsonView::get<double>() const
{
    double value = 0.0;
    // simdjson's get_double() also accepts integers, so 3 reads as 3.0; an error code, as for a
    // text, gives 0.0.
    return m_element.get_double().get(value) ? 0.0 : value;
}

template <>
std::int64_t JsonView::get<std::int64_t>() const
{
    switch (kind()) {
    case Kind::INT64:
        return m_element.get_int64().value_unsafe();
    case Kind::UINT64:
        // Values of this kind exceed the int64 range and wrap: 18446744073709551615 becomes -1.
        return std::int64_t(m_element.get_uint64().value_unsafe());
    case Kind::DOUBLE:
        return std::int64_t(m_element.get_double().value_unsafe()); // callers check the range first
    default:
        return 0;
    }
}

template <>
std::uint64_t JsonView::get<std::uint64_t>() const
{
    switch (kind()) {
    case Kind::INT64:
        return std::uint64_t(m_element.get_int64().value_unsafe());
    case Kind::UINT64:
        return m_element.get_uint64().value_unsafe();
    case Kind::DOUBLE:
        return std::uint64_t(m_element.get_double().value_unsafe()); // callers check the range first
    default:
        return 0;
    }
}

std::string_view JsonView::string() const
{
    std::string_view text;
    return m_element.get_string().get(text) ? std::string_view() : text;
}

std::size_t JsonView::size() const
{
    switch (kind()) {
    case Kind::NULL_VALUE:
        return 0;
    case Kind::ARRAY: {
        const simdjson::dom::array array = m_element.get_array().value_unsafe();
        // The count the parser keeps saturates; a list that long is counted one by one.
        std::size_t count = array.size();
        if (count >= 0xFFFFFF) {
            count = 0;
            for ([[maybe_unused]] simdjson::dom::element e : array)
                ++count;
        }
        return count;
    }
    case Kind::OBJECT: {
        const simdjson::dom::object object = m_element.get_object().value_unsafe();
        // Repeated keys are counted each time: {"a":1,"a":2} has size 2, though toJson() builds
        // one member from it.
        std::size_t count = object.size();
        if (count >= 0xFFFFFF) {
            count = 0;
            for ([[maybe_unused]] const simdjson::dom::key_value_pair member : object)
                ++count;
        }
        return count;
    }
    default:
        return 1;
    }
}

JsonView JsonView::find(const JsonKey &key) const
{
    if (!m_present || kind() != Kind::OBJECT)
        return {};
    JsonView found;
    const simdjson::dom::object object = m_element.get_object().value_unsafe();
    // The scan runs to the end even after a match, since a later duplicate must win: "a" in
    // {"a":1,"a":2} finds 2. Comparing lengths first spares most text comparisons.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key_length() == key.length && it.key() == std::string_view(key.text, key.length))
            found = JsonView(it.value());
    }
    return found;
}

JsonView::Iterator JsonView::begin() const
{
    if (!m_present || kind() != Kind::ARRAY)
        return {};
    return Iterator(m_element.get_array().value_unsafe().begin());
}

JsonView::Iterator JsonView::end() const
{
    // Must test the same condition as begin(): two default iterators compare equal, so a loop over
    // a non-list stops at once.
    if (!m_present || kind() != Kind::ARRAY)
        return {};
    return Iterator(m_element.get_array().value_unsafe().end());
}

Json JsonView::toJson() const
{
    // An absent view and a JSON null both become null here, so the difference is lost in the copy.
    if (!m_present)
        return nullptr;
    switch (kind()) {
    case Kind::ARRAY: {
        Json list = Json::array();
        for (const JsonView element : *this)
            list.push_back(element.toJson());
        return list;
    }
    case Kind::OBJECT: {
        Json object = Json::object();
        const simdjson::dom::object members = m_element.get_object().value_unsafe();
        for (const simdjson::dom::key_value_pair member : members)
            object[std::string(member.key)] = JsonView(member.value).toJson(); // a repeated key: the last value
        return object;
    }
    case Kind::INT64: {
        const std::int64_t value = m_element.get_int64().value_unsafe();
        // The general parser stores non-negative integers as unsigned, so 7 is built unsigned and
        // -7 signed to give the same number type.
        return value >= 0 ? Json(std::uint64_t(value)) : Json(value);
    }
    case Kind::UINT64:
        return m_element.get_uint64().value_unsafe();
    case Kind::DOUBLE:
        return m_element.get_double().value_unsafe();
    case Kind::STRING:
        return std::string(string());
    case Kind::BOOL:
        return m_element.get_bool().value_unsafe();
    case Kind::NULL_VALUE:
        return nullptr;
    }
    return nullptr;
}

} // namespace jsonread
