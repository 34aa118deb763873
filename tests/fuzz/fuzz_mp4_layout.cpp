// Fuzzes the MP4 box walks on any bytes taken as a whole file: the movie length reader and the
// index lookup end on every input, stay inside the file, and read only box headers and at most 36
// bytes of a movie header (each step reads at most 16 bytes and moves on by at least 8).

#include "data/services/mp4_duration.h"
#include "data/services/mp4_layout.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A read-only device over a buffer that counts what is read through it.
class CountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 read = QBuffer::readData(data, maxSize);
        if (read > 0)
            bytesRead += read;
        return read;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));

    CountingBuffer buffer(&file);
    check(buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const std::optional<qint64> seconds = mp4layout::movieDurationSeconds(buffer);
    check(!seconds || *seconds >= 0);
    // Headers of at most 16 bytes, each at least 8 bytes after the one before, and one movie header.
    check(buffer.bytesRead <= 2 * qint64(size) + 16 + mp4layout::movieHeaderReadLimit);

    // The index lookup over the same bytes as a file's head, for the real length and a longer file.
    for (const qint64 length : {qint64(size), qint64(size) + 1000, std::numeric_limits<qint64>::max()}) {
        const std::optional<qint64> after = mp4layout::indexAfterMedia(file, length);
        check(!after || (*after > 0 && *after < length));
    }
    return 0;
}
