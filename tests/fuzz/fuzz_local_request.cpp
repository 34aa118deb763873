// Fuzzes what the loopback stream endpoint reads from any local process: a request head, and the
// "Range" header against a file length the input chooses. A parsed request keeps its parts within
// the head; a range is either the whole file, unsatisfiable, or bytes inside the file.

#include "data/services/byte_range.h"
#include "data/services/local_http_request.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkRange(QByteArrayView header, qint64 length)
{
    const byterange::Request range = byterange::parse(header, length);
    if (range.kind == byterange::Request::Kind::Partial) {
        check(range.start >= 0 && range.start <= range.end && range.end < length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8)
        return 0;
    // The first eight bytes choose the file's length (any length a file can have: 0 to 2^63 - 1).
    quint64 bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const qint64 length = qint64(bits & 0x7FFF'FFFF'FFFF'FFFFull);
    const QByteArrayView rest(reinterpret_cast<const char *>(data + 8), qsizetype(size - 8));

    checkRange(rest, length);
    checkRange(rest, length & 0xFFFFFF); // a file of a plausible size

    if (const std::optional<LocalHttpRequest> request = LocalHttpRequest::parse(rest)) {
        check(request->method.size() <= rest.size() && request->path.size() <= rest.size());
        check(!request->method.isEmpty());
        for (const auto &header : request->headers)
            check(header.first.size() + header.second.size() <= rest.size());
        checkRange(request->header("Range"), length & 0xFFFFFF);
        (void)request->wantsClose();
        (void)request->hasBody();
    }
    (void)byterange::headerNumber(rest);
    (void)byterange::contentRangeTotal(rest);
    (void)byterange::contentRangeFirst(rest);
    return 0;
}
