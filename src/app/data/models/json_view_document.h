#pragma once
// A body parsed by the fast reader (simdjson): several times quicker than the general parser of
// json_read.h, for the large lists the server sends (the catalogue). Its values are read through
// JsonView with the same lenient readers.
//
// It refuses everything the general parser refuses, and a few forms the general parser takes (an
// integer beyond 64 bits, a leading byte-order mark, a NUL byte after the value): a caller falls
// back to jsonread::parse when it refuses, and so ends up with exactly the general parser's answer.
//
// Parsers are reused: a document takes the idle parser of its thread (or a new one) and hands it
// back when it goes, so a thread that parses one answer after another keeps the parser's buffers
// instead of allocating and touching fresh ones every time. A thread keeps at most one idle
// parser, and none whose buffers were sized for more than `keptCapacity` bytes.

#include "data/models/json_view.h"

#include <QByteArray>

#include <cstddef>
#include <memory>

namespace jsonread {

class JsonViewDocument {
public:
    // Null when the fast reader refuses the bytes (see above) or they nest deeper than maxDepth.
    // The reader looks a few bytes past the end: bytes with fewer than `padding` spare bytes of
    // capacity are copied first (reserve them to spare the copy).
    static std::unique_ptr<JsonViewDocument> parse(const QByteArray &bytes, int maxDepth = 256);
    static constexpr qsizetype padding = simdjson::SIMDJSON_PADDING;
    static constexpr std::size_t keptCapacity = std::size_t(16) << 20;

    ~JsonViewDocument(); // hands the parser back to this thread
    JsonViewDocument(const JsonViewDocument &) = delete;
    JsonViewDocument &operator=(const JsonViewDocument &) = delete;

    JsonView root() const { return JsonView(m_root); }

private:
    explicit JsonViewDocument(std::unique_ptr<simdjson::dom::parser> parser);

    std::unique_ptr<simdjson::dom::parser> m_parser;
    simdjson::dom::element m_root;
};

} // namespace jsonread
