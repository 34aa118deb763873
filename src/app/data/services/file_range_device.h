#pragma once
// A read-only, random-access view of one byte range of an open file, used as the body of an
// upload so that a file is streamed from disk instead of being read into memory.
//
// The file must keep the size it had when the upload began: when its size changes (it grows, is
// truncated or rewritten) or a read comes up short, reading fails, `changed()` turns true and
// `onChanged` is called once, so the upload can be stopped instead of sending a mixed file.

#include <QFile>
#include <QIODevice>

#include <functional>
#include <memory>

class FileRangeDevice : public QIODevice {
public:
    // `length` bytes of `file` from `offset`; `expectedFileSize` is the file's size when the
    // upload began. The file must be open for reading. The device opens itself (read-only,
    // unbuffered: reads go straight to the file).
    FileRangeDevice(
        std::shared_ptr<QFile> file, qint64 offset, qint64 length, qint64 expectedFileSize, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 position) override;
    bool atEnd() const override { return pos() >= m_length; }
    qint64 bytesAvailable() const override { return m_length - pos() + QIODevice::bytesAvailable(); }

    // True once the file was found changed while reading.
    bool changed() const { return m_changed; }
    // Called once, when the change is found (from inside a read).
    std::function<void()> onChanged;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 fail(const QString &reason);

    std::shared_ptr<QFile> m_file;
    qint64 m_offset;
    qint64 m_length;
    qint64 m_expectedFileSize;
    bool m_changed = false;
};
