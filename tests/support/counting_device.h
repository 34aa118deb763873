#pragma once
// A read-only QIODevice over another that counts the bytes read through it (the MP4 length
// reader must read headers only).

#include <QIODevice>

namespace testsupport {

class CountingDevice : public QIODevice {
public:
    explicit CountingDevice(QIODevice &inner) : m_inner(inner) { }

    bool open(OpenMode mode) override;
    bool isSequential() const override { return m_inner.isSequential(); }
    qint64 size() const override { return m_inner.size(); }
    bool seek(qint64 position) override;

    qint64 bytesRead() const { return m_bytesRead; }
    int reads() const { return m_reads; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_inner;
    qint64 m_bytesRead = 0;
    int m_reads = 0;
};

} // namespace testsupport
