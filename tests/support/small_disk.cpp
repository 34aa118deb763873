/*
 * Makes the disk in three steps that depend on their order: a mount namespace for the calling
 * thread, private propagation from the root down, then a size-limited tmpfs on a fresh temporary
 * folder. A failed step records its reason and leaves m_path empty, which the destructor reads as
 * nothing to undo.
 */
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#endif

namespace testsupport {

SmallDisk::SmallDisk(qint64 bytes)
{
#ifdef Q_OS_LINUX
    // A mount namespace of this thread's own, whose mounts do not travel back to the system's.
    if (unshare(CLONE_NEWNS) != 0) {
        m_whyNot = QStringLiteral("no mount namespace of its own: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_whyNot = QStringLiteral("mounts cannot be made private: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/orvana-small-disk-XXXXXX"));
    // The folder must outlive this local object, since the destructor removes it after the
    // unmount.
    folder.setAutoRemove(false);
    const QByteArray where = QFile::encodeName(folder.path());
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (!folder.isValid() || mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) != 0) {
        m_whyNot = QStringLiteral("no tmpfs could be mounted: ") + QString::fromLocal8Bit(std::strerror(errno));
        QDir().rmdir(folder.path());
        return;
    }
    m_path = folder.path();
#else
    Q_UNUSED(bytes);
    m_whyNot = QStringLiteral("a small disk is made on Linux only");
#endif
}

SmallDisk::~SmallDisk()
{
#ifdef Q_OS_LINUX
    if (m_path.isEmpty())
        return;
    // The mount exists in the creating thread's namespace, so destruction belongs on that thread.
    umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    QDir().rmdir(m_path);
#endif
}

} // namespace testsupport
