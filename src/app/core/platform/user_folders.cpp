/*
 * Derives folder and file paths from the profile folder, in native separators; downloadsFolder
 * also checks the disk to choose between two of them.
 */
#include "core/platform/user_folders.h"

#include <QDir>
#include <QFileInfo>

QString UserFolders::profileFolder()
{
    for (const char *variable : {"USERPROFILE", "HOME"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return QDir::toNativeSeparators(value);
    }
    return QDir::toNativeSeparators(QDir::tempPath());
}

QString UserFolders::downloadsFolder()
{
    const QString downloads = profileDownloadsFolder();
    // A plain file named Downloads also leads to the profile folder.
    return QFileInfo(downloads).isDir() ? downloads : profileFolder();
}

QString UserFolders::profileDownloadsFolder()
{
    return filePath(profileFolder(), QStringLiteral("Downloads"));
}

QString UserFolders::filePath(const QString &folder, const QString &name)
{
    // QDir works with forward slashes, hence both conversions.
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(folder)).filePath(name));
}
