/*
 * Judges a path in stages, from its text to the disk. regularFileOf turns an address into a path,
 * isLocalDrivePath follows links from it, and each link target passes hasLocalForm before the
 * system is asked about it. The functions keep no state.
 */
#include "core/platform/local_drive_path.h"

#include <QFileInfo>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace localdrive {

namespace {

bool isSeparator(QChar c, Rules rules)
{
    return c == u'/' || (rules == Rules::Windows && c == u'\\');
}

Rules concrete(Rules rules)
{
    if (rules != Rules::Native)
        return rules;
#ifdef Q_OS_WIN
    return Rules::Windows;
#else
    return Rules::Posix;
#endif
}

// Links followed at most: a chain longer than this is refused.
constexpr int linkLimit = 8;

} // namespace

bool hasLocalForm(const QString &path, Rules rules)
{
    rules = concrete(rules);
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    if (rules == Rules::Windows) {
        // "X:" and a separator; anything starting with two separators is UNC or a device.
        return path.size() >= 3 && path[0].isLetter() && path[0].unicode() < 128 && path[1] == u':' &&
            isSeparator(path[2], rules);
    }
    return path[0] == u'/' && !(path.size() >= 2 && path[1] == u'/');
}

bool isLocalDrivePath(const QString &path)
{
    QString current = path;
    // Up to nine paths are examined: the one given and the targets of at most eight links. A cycle
    // of links therefore ends in a refusal.
    for (int links = 0; links <= linkLimit; ++links) {
        if (!hasLocalForm(current))
            return false;
#ifdef Q_OS_WIN
        // hasLocalForm has just ensured three characters, so this is a root such as "C:\".
        const std::wstring root = current.left(3).toStdWString();
        if (GetDriveTypeW(root.c_str()) == DRIVE_REMOTE)
            return false;
#endif
        const QFileInfo info(current);
        if (!info.isSymLink())
            return true;
        current = info.symLinkTarget();
    }
    return false;
}

std::optional<QString> regularFileOf(const QString &address)
{
    const QString path = address.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)
        ? QUrl(address).toLocalFile()
        : address;
    if (path.isEmpty() || !isLocalDrivePath(path) || !QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

} // namespace localdrive
