#pragma once
// A folder on a file system of its own, a few KiB large, for tests of a full disk.
//
//   SmallDisk disk(64 * 1024);
//   if (!disk.isReady()) QSKIP(qPrintable(disk.whyNot()));
//   ... write into disk.path() until it is full ...
//
// It is a tmpfs mounted in a mount namespace of the test's own thread (Linux): nothing outside
// the test sees it, and it goes with the object. Mounting needs the right to (root in CI's
// container); without it the disk is not ready and the test says why.

#include <QString>
#include <QtGlobal>

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    ~SmallDisk();

    bool isReady() const { return !m_path.isEmpty(); }
    // The mounted folder (empty when not ready).
    const QString &path() const { return m_path; }
    const QString &whyNot() const { return m_whyNot; }

private:
    QString m_path;
    QString m_whyNot;
};

} // namespace testsupport
