#include "data/models/json_view_document.h"

namespace jsonread {

std::unique_ptr<JsonViewDocument> JsonViewDocument::parse(const QByteArray &bytes, int maxDepth)
{
    if (bytes.isEmpty() || maxDepth < 1)
        return nullptr;
    std::unique_ptr<JsonViewDocument> document(new JsonViewDocument());
    if (document->m_parser.allocate(std::size_t(bytes.size()), std::size_t(maxDepth)))
        return nullptr;
    // Without spare capacity to read past the end, the parser copies the bytes into a padded buffer.
    const bool padded = bytes.capacity() - bytes.size() >= padding;
    if (document->m_parser.parse(bytes.constData(), std::size_t(bytes.size()), !padded).get(document->m_root))
        return nullptr;
    return document;
}

} // namespace jsonread
