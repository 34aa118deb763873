#pragma once
// The JSON type of server data, declared without the whole library: a record header needs no
// more than this (its .cpp includes json_read.h).

#include <nlohmann/json_fwd.hpp>

using Json = nlohmann::ordered_json;
