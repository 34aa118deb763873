#pragma once
// A body parsed by the fast reader (simdjson): several times quicker than the general parser of
// json_read.h, for the large lists the server sends (the catalogue). Its values are read through
// JsonView with the same lenient readers.
//
// It refuses everything the general parser refuses, and a few forms the general parser takes (an
// integer beyond 64 bits, a leading byte-order mark, a NUL byte after the value): a caller falls
// back to jsonread::parse when it refuses, and so ends up with exactly the general parser's answer.

#include "data/models/json_view.h"

#include <QByteArray>

#include <memory>

namespace jsonread {

class JsonViewDocument {
public:
    // Null when the fast reader refuses the bytes (see above) or they nest deeper than maxDepth.
    // The reader looks a few bytes past the end: bytes with fewer than `padding` spare bytes of
    // capacity are copied first (reserve them to spare the copy).
    static std::unique_ptr<JsonViewDocument> parse(const QByteArray &bytes, int maxDepth = 256);
    static constexpr qsizetype padding = simdjson::SIMDJSON_PADDING;

    JsonView root() const { return JsonView(m_root); }

private:
    JsonViewDocument() = default;

    simdjson::dom::parser m_parser;
    simdjson::dom::element m_root;
};

} // namespace jsonread
