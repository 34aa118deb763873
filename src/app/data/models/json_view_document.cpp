#include "data/models/json_view_document.h"

#include <algorithm>
#include <utility>

namespace jsonread {

namespace {

// The parser this thread used last, kept for its next document.
thread_local std::unique_ptr<simdjson::dom::parser> idleParser;

std::unique_ptr<simdjson::dom::parser> takeParser()
{
    if (idleParser)
        return std::move(idleParser);
    return std::make_unique<simdjson::dom::parser>();
}

} // namespace

JsonViewDocument::JsonViewDocument(std::unique_ptr<simdjson::dom::parser> parser) : m_parser(std::move(parser)) { }

JsonViewDocument::~JsonViewDocument()
{
    // A parser sized for a very large body gives its memory back instead.
    if (!idleParser && m_parser->capacity() <= keptCapacity)
        idleParser = std::move(m_parser);
}

std::unique_ptr<JsonViewDocument> JsonViewDocument::parse(const QByteArray &bytes, int maxDepth)
{
    if (bytes.isEmpty() || maxDepth < 1)
        return nullptr;
    std::unique_ptr<JsonViewDocument> document(new JsonViewDocument(takeParser()));
    simdjson::dom::parser &parser = *document->m_parser;
    // The parse grows the buffers when the body needs more than they hold, and only then; the
    // depth limit is set apart, keeping the capacity the buffers already have.
    const std::size_t size = std::size_t(bytes.size());
    if (parser.max_depth() != std::size_t(maxDepth) || parser.capacity() == 0) {
        if (parser.allocate(std::max(parser.capacity(), size), std::size_t(maxDepth)))
            return nullptr;
    }
    // Without spare capacity to read past the end, the parser copies the bytes into a padded buffer.
    const bool padded = bytes.capacity() - bytes.size() >= padding;
    if (parser.parse(bytes.constData(), size, !padded).get(document->m_root))
        return nullptr;
    return document;
}

} // namespace jsonread
