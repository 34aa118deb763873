#include "core/platform/file_revealer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

FileRevealer::Launcher &launcher()
{
    static FileRevealer::Launcher instance;
    return instance;
}

} // namespace

FileRevealer::Command FileRevealer::commandFor(const QString &filePath, Platform platform)
{
    if (platform == Platform::Windows) {
        // Explorer reads "/select," and the path as two arguments and selects the file.
        QString path = filePath;
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return {QStringLiteral("explorer"), {QStringLiteral("/select,"), path}};
    }
    // Desktop file managers open a folder; the folder is what "xdg-open" is handed.
    const QString folder = QFileInfo(QDir::fromNativeSeparators(filePath)).absolutePath();
    return {QStringLiteral("xdg-open"), {QDir::toNativeSeparators(folder)}};
}

FileRevealer::Platform FileRevealer::currentPlatform()
{
#ifdef Q_OS_WIN
    return Platform::Windows;
#else
    return Platform::Desktop;
#endif
}

void FileRevealer::reveal(const QString &filePath)
{
    const Command command = commandFor(filePath, currentPlatform());
    if (launcher()) {
        launcher()(command);
        return;
    }
    QProcess::startDetached(command.program, command.arguments);
}

void FileRevealer::setLauncher(Launcher replacement)
{
    launcher() = std::move(replacement);
}
