#pragma once
// FilePicker: the system's open-file and folder dialogs, awaited.
//
//   const std::optional<QString> path = co_await FilePicker::pickFile(
//       "Image Files (*.jpg, *.png)|*.jpg;*.png|All Files (*.*)|*.*", title);
//
// The answer is the chosen path when it names an existing file (a folder for pickFolder), else
// none: cancelled, failed, or a path that does not exist (anymore). Filters are written in the
// Windows Forms form, pairs of description and patterns separated by "|", patterns by ";".
//
// Linux: QFileDialog, with the filter in Qt's form ("Image Files (*.jpg *.png);;All Files (*)")
// and, for folders, a dialog that shows folders only and carries the description as its title.
// Windows: the Windows Forms dialogs in a PowerShell child process running a fixed script; the
// title, filter and description reach the script only through the child's environment.
// Tests replace the dialogs with setHandler (a ScopedHandler restores them); the existence check
// applies to the handler's answers too.

#include "core/platform/power_shell_command.h"

#include <QString>

#include <functional>
#include <optional>

namespace QCoro {
template <typename T>
class Task;
}

class FilePicker {
public:
    FilePicker() = delete;

    struct Handler {
        std::function<QCoro::Task<std::optional<QString>>(QString filter, QString title)> pickFile;
        std::function<QCoro::Task<std::optional<QString>>(QString description)> pickFolder;
        explicit operator bool() const { return pickFile && pickFolder; }
    };

    static QCoro::Task<std::optional<QString>> pickFile(QString filter, QString title);
    static QCoro::Task<std::optional<QString>> pickFolder(QString description);

    // Replaces the dialogs (an empty handler restores them); returns the previous handler.
    static Handler setHandler(Handler handler);

    class ScopedHandler {
    public:
        explicit ScopedHandler(Handler handler);
        ~ScopedHandler();
        ScopedHandler(const ScopedHandler &) = delete;
        ScopedHandler &operator=(const ScopedHandler &) = delete;

    private:
        Handler m_previous;
    };

    // "Description|*.a;*.b|All Files (*.*)|*.*" -> "Description (*.a *.b);;All Files (*)": each
    // description without its own bracketed patterns, followed by the patterns in brackets ("*.*"
    // reads "*"). A description without patterns takes "*".
    static QString qtFilter(const QString &windowsFilter);

    // The Windows scripts and their commands (the data in ORVANA_PICKER_TITLE,
    // ORVANA_PICKER_FILTER, ORVANA_PICKER_DESCRIPTION).
    static QString windowsFileScript();
    static QString windowsFolderScript();
    static PowerShellCommand windowsFileCommand(const QString &filter, const QString &title);
    static PowerShellCommand windowsFolderCommand(const QString &description);
};
