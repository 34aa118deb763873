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
    const QString profile = profileFolder();
    const QString downloads = filePath(profile, QStringLiteral("Downloads"));
    return QFileInfo(downloads).isDir() ? downloads : profile;
}

QString UserFolders::filePath(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(folder)).filePath(name));
}
