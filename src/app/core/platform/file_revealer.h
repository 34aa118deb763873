#pragma once
// Shows a saved file in the system's file manager.
//
//   FileRevealer::reveal(path);   // Windows: explorer /select,<path>; elsewhere the folder
//
// The program is started directly with an argument list, never through a shell, so a path is
// always one argument whatever characters it holds. Its outcome is not checked: a file manager
// that cannot be started shows nothing. Tests replace the launcher to see what would be started.

#include <QString>
#include <QStringList>

#include <functional>

class FileRevealer {
public:
    FileRevealer() = delete;

    enum class Platform { Windows, Desktop };
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command &) const = default;
    };
    // What starts the file manager on `platform` for the file at `filePath`: on Windows
    // "explorer" with "/select," and the path (native separators) as two arguments; on a Linux
    // desktop "xdg-open" with the file's folder.
    static Command commandFor(const QString &filePath, Platform platform);
    // The platform this program runs on.
    static Platform currentPlatform();

    // Starts the file manager for `filePath` and returns at once.
    static void reveal(const QString &filePath);

    // Replaces what starts the command (empty: start the program detached, the default).
    using Launcher = std::function<void(const Command &command)>;
    static void setLauncher(Launcher launcher);
};
