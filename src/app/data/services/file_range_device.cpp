/*
 * Maps the device's positions onto a window of the shared file that starts at m_offset. Trouble
 * found while reading goes through fail(), whose flag m_changed makes later reads fail at once.
 */
#include "data/services/file_range_device.h"

#include <algorithm>

FileRangeDevice::FileRangeDevice(
    std::shared_ptr<QFile> file, qint64 offset, qint64 length, qint64 expectedFileSize, QObject *parent)
    : QIODevice(parent), m_file(std::move(file)), m_offset(offset), m_length(std::max<qint64>(0, length)),
      m_expectedFileSize(expectedFileSize)
{
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool FileRangeDevice::seek(qint64 position)
{
    // m_length itself is allowed: it is the end position, where a read gives 0 bytes.
    if (position < 0 || position > m_length)
        return false;
    return QIODevice::seek(position);
}

qint64 FileRangeDevice::fail(const QString &reason)
{
    setErrorString(reason);
    // The flag is set before the callback runs, so a read made from inside it gets -1 and cannot
    // trigger it again.
    if (!m_changed) {
        m_changed = true;
        if (onChanged)
            onChanged();
    }
    return -1;
}

qint64 FileRangeDevice::readData(char *data, qint64 maxSize)
{
    if (m_changed)
        return -1;
    const qint64 at = pos();
    const qint64 wanted = std::min(maxSize, m_length - at);
    if (wanted <= 0)
        return 0;
    if (!m_file || !m_file->isOpen())
        return fail(QStringLiteral("the file was closed"));
    // One fstat per read: a file that grows or shrinks under the upload is caught here.
    if (m_file->size() != m_expectedFileSize)
        return fail(QStringLiteral("the file changed size"));
    // Positioned before each read, because other holders of the shared file may have moved it.
    if (!m_file->seek(m_offset + at))
        return fail(QStringLiteral("the file cannot be read"));
    const qint64 got = m_file->read(data, wanted);
    // Fewer bytes than wanted are passed on as a normal read; only getting none, where the range
    // still promises some, is a failure.
    if (got <= 0)
        return fail(QStringLiteral("the file ended early"));
    return got;
}
