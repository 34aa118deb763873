#include "support/counting_device.h"

namespace testsupport {

bool CountingDevice::open(OpenMode mode)
{
    // Unbuffered: every read reaches the inner device with the size the reader asked for.
    return (mode & WriteOnly) == 0 && QIODevice::open(mode | Unbuffered);
}

bool CountingDevice::seek(qint64 position)
{
    return QIODevice::seek(position) && m_inner.seek(position);
}

qint64 CountingDevice::readData(char *data, qint64 maxSize)
{
    const qint64 read = m_inner.read(data, maxSize);
    if (read > 0)
        m_bytesRead += read;
    ++m_reads;
    return read;
}

} // namespace testsupport
