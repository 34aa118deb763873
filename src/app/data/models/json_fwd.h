#pragma once
// The JSON types of server data, declared without the libraries: a record header needs no more
// than this (its .cpp includes json_read.h).

#include <nlohmann/json_fwd.hpp>

#include <concepts>

using Json = nlohmann::ordered_json;

namespace jsonread {

class JsonView;       // a value of a body read by the fast reader (json_view.h)
class JsonObjectView; // an object of such a body, indexed for lookups (json_object_view.h)

// Functions that take a view are templates limited to these types, so that a `Json` argument is
// never weighed for a conversion to a view (which the incomplete view types cannot answer).
template <class T>
concept JsonViewValue = std::same_as<T, JsonView>;
template <class T>
concept JsonViewObject = std::same_as<T, JsonView> || std::same_as<T, JsonObjectView>;

} // namespace jsonread
