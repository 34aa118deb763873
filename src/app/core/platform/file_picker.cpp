/*
 * Asks the user for one file or folder and gives its path once the choice is made. Both picks use
 * the installed handler if there is one, otherwise the platform's dialog: a PowerShell script on
 * Windows, a QFileDialog elsewhere. The path then passes through existing(), so a cancelled
 * dialog, a failed one and a path of the wrong kind all end as none. The handler slot is shared by
 * the whole process, and ScopedHandler puts the previous one back.
 */
#include "core/platform/file_picker.h"

#include "core/platform/dialog_end.h"

#include <QApplication>
#include <QCoroTask>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

#ifdef Q_OS_WIN
#include <QCoroSignal>
#include <QProcess>
#endif

namespace {

FilePicker::Handler &installedHandler()
{
    static FilePicker::Handler handler;
    return handler;
}

std::optional<QString> existing(const std::optional<QString> &path, bool folder)
{
    // The Windows scripts print nothing when cancelled, so an empty text has to count as no
    // choice.
    if (!path || path->isEmpty())
        return std::nullopt;
    const QFileInfo info(*path);
    // A folder given for a file, a file given for a folder and a path that does not exist all
    // become none.
    if (folder ? !info.isDir() : !info.isFile())
        return std::nullopt;
    return path;
}

#ifdef Q_OS_WIN

// Runs a dialog script and gives its printed path (trimmed), or none. The process is made
// synchronously on Windows, so after start() it runs or has failed; the user then takes their time.
QCoro::Task<std::optional<QString>> runDialogScript(PowerShellCommand command)
{
    // Lives in the coroutine's frame, so it stays alive while the user has the dialog open.
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setProcessEnvironment(command.processEnvironment());
    process.start(QIODevice::ReadOnly);
    if (process.state() == QProcess::NotRunning)
        co_return std::nullopt;
    auto finishing = qCoro(&process, &QProcess::finished);
    co_await std::move(finishing);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        co_return std::nullopt;
    co_return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QCoro::Task<std::optional<QString>> platformPickFile(QString filter, QString title)
{
    // The filter goes on unchanged, since the Windows dialog reads the "description|patterns" form
    // itself.
    const PowerShellCommand command = FilePicker::windowsFileCommand(filter, title);
    co_return co_await runDialogScript(command);
}

QCoro::Task<std::optional<QString>> platformPickFolder(QString description)
{
    const PowerShellCommand command = FilePicker::windowsFolderCommand(description);
    co_return co_await runDialogScript(command);
}

#else

// Shows `dialog` over the active window and gives its first chosen path, or none.
QCoro::Task<std::optional<QString>> runDialog(QFileDialog *dialog)
{
    // The dialog can be destroyed with its parent window during the wait. The guard is null then,
    // and deleteLater is not called on a dead pointer.
    QPointer<QFileDialog> guard(dialog);
    // Taken when the dialog accepts: afterwards its view may still be loading and change it.
    auto chosen = std::make_shared<QStringList>();
    // The list is shared with the lambda, so it stays valid whichever goes first, the dialog or
    // this coroutine.
    QObject::connect(
        dialog, &QFileDialog::filesSelected, dialog, [chosen](const QStringList &files) { *chosen = files; });
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    auto ending = awaitDialogEnd(dialog);
    const std::optional<int> result = co_await std::move(ending);
    if (guard)
        guard->deleteLater();
    // A destroyed dialog gives no result, which is not equal to Accepted, so it ends like a
    // cancelled one.
    if (result != QDialog::Accepted || chosen->isEmpty())
        co_return std::nullopt;
    co_return chosen->first();
}

QCoro::Task<std::optional<QString>> platformPickFile(QString filter, QString title)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow(), title, QString(), FilePicker::qtFilter(filter));
    dialog->setObjectName(QStringLiteral("file_picker_dialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    co_return co_await runDialog(dialog);
}

QCoro::Task<std::optional<QString>> platformPickFolder(QString description)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow(), description);
    dialog->setObjectName(QStringLiteral("folder_picker_dialog"));
    dialog->setFileMode(QFileDialog::Directory);
    // Takes effect only together with the Directory mode set above.
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    co_return co_await runDialog(dialog);
}

#endif

// Patterns in Qt's form: blank-separated, "*.*" as "*".
QString qtPatterns(const QString &patterns)
{
    QStringList result;
    for (const QString &pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (!trimmed.isEmpty())
            result << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    // Without a usable pattern everything matches. "*.mp4; ;*.*" gives "*.mp4 *", as the blank
    // part is dropped.
    return result.isEmpty() ? QStringLiteral("*") : result.join(QLatin1Char(' '));
}

} // namespace

QCoro::Task<std::optional<QString>> FilePicker::pickFile(QString filter, QString title)
{
    // A copy, so a setHandler call during the wait does not destroy the handler whose coroutine is
    // still running.
    const Handler handler = installedHandler();
    std::optional<QString> chosen;
    if (handler) {
        auto picking = handler.pickFile(std::move(filter), std::move(title));
        chosen = co_await std::move(picking);
    } else {
        auto picking = platformPickFile(std::move(filter), std::move(title));
        chosen = co_await std::move(picking);
    }
    co_return existing(chosen, false);
}

QCoro::Task<std::optional<QString>> FilePicker::pickFolder(QString description)
{
    const Handler handler = installedHandler();
    std::optional<QString> chosen;
    if (handler) {
        auto picking = handler.pickFolder(std::move(description));
        chosen = co_await std::move(picking);
    } else {
        auto picking = platformPickFolder(std::move(description));
        chosen = co_await std::move(picking);
    }
    co_return existing(chosen, true);
}

FilePicker::Handler FilePicker::setHandler(Handler handler)
{
    // Hands back the handler that was installed, which lets the caller restore it later.
    return std::exchange(installedHandler(), std::move(handler));
}

FilePicker::ScopedHandler::ScopedHandler(Handler handler) : m_previous(setHandler(std::move(handler)))
{
}

FilePicker::ScopedHandler::~ScopedHandler()
{
    // Nested scopes have to end in reverse order; ending the outer one first would remove the
    // inner one's handler while that scope is still open.
    setHandler(std::move(m_previous));
}

QString FilePicker::qtFilter(const QString &windowsFilter)
{
    // Cuts a bracketed pattern list off the end of a description, because one is added below.
    // "Video (*.mp4)|*.mp4" gives "Video (*.mp4)", not two lists.
    static const QRegularExpression ownPatterns(QStringLiteral(R"(\s*\([^()]*\)\s*$)"));
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(ownPatterns);
        description = description.trimmed();
        // A last description without a partner gets empty patterns, which qtPatterns turns into
        // "*": "All files" alone gives "All files (*)".
        const QString rawPatterns = i + 1 < parts.size() ? parts[i + 1] : QString();
        if (description.isEmpty() && rawPatterns.trimmed().isEmpty())
            continue; // an empty pair
        const QString patterns = qtPatterns(rawPatterns);
        filters << (description.isEmpty() ? patterns
                                          : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QString FilePicker::windowsFileScript()
{
    // Title and filter come from environment variables and are not pasted into the script, so
    // quotes or dollar signs in them stay plain text. Stop ends the script at the first error
    // instead of going on without a dialog.
    return PowerShellCommand::utf8OutputLine() + QStringLiteral(R"ps($ErrorActionPreference = 'Stop'
Add-Type -AssemblyName System.Windows.Forms
$dialog = New-Object System.Windows.Forms.OpenFileDialog
$dialog.Title = $env:ORVANA_PICKER_TITLE
$dialog.Filter = $env:ORVANA_PICKER_FILTER
$dialog.Multiselect = $false
if ($dialog.ShowDialog() -eq [System.Windows.Forms.DialogResult]::OK) { [Console]::Out.Write($dialog.FileName) }
)ps");
}

QString FilePicker::windowsFolderScript()
{
    // The button for new folders is off, so the dialog itself offers no way to create one.
    return PowerShellCommand::utf8OutputLine() + QStringLiteral(R"ps($ErrorActionPreference = 'Stop'
Add-Type -AssemblyName System.Windows.Forms
$dialog = New-Object System.Windows.Forms.FolderBrowserDialog
$dialog.Description = $env:ORVANA_PICKER_DESCRIPTION
$dialog.ShowNewFolderButton = $false
if ($dialog.ShowDialog() -eq [System.Windows.Forms.DialogResult]::OK) { [Console]::Out.Write($dialog.SelectedPath) }
)ps");
}

PowerShellCommand FilePicker::windowsFileCommand(const QString &filter, const QString &title)
{
    // The names must match those read by the script; otherwise the dialog would not receive its
    // title or filter.
    return PowerShellCommand::make(windowsFileScript(),
        {{QStringLiteral("ORVANA_PICKER_TITLE"), title}, {QStringLiteral("ORVANA_PICKER_FILTER"), filter}}, true);
}

PowerShellCommand FilePicker::windowsFolderCommand(const QString &description)
{
    return PowerShellCommand::make(
        windowsFolderScript(), {{QStringLiteral("ORVANA_PICKER_DESCRIPTION"), description}}, true);
}
