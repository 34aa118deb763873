/*
 * Gets a media length by running a child program and accepting its output only when it has exactly
 * the expected shape. lengthSeconds uses the installed replacement if there is one, else
 * platformLength, which builds the command, runs it through ChildProcess and hands the output to
 * the matching reader. A failure at any stage comes back as none. The replacement probe is the
 * state shared between calls, and probeLock guards it.
 */
#include "core/platform/media_length_probe.h"

#include "core/platform/child_process.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <limits>

namespace {

QMutex &probeLock()
{
    static QMutex lock;
    return lock;
}

// The reference must be used only while probeLock is held.
MediaLengthProbe::Probe &installedProbe()
{
    static MediaLengthProbe::Probe probe;
    return probe;
}

// Decimal digits as a count; none when they do not fit a signed 64-bit count.
std::optional<qint64> digitsValue(QStringView digits)
{
    // Callers pass ASCII digits only, since the subtraction below does not check. Both steps can
    // overflow: 9223372036854775808 passes the multiplication and fails at the addition of its
    // last digit.
    qint64 value = 0;
    for (const QChar c : digits) {
        if (qMulOverflow(value, qint64(10), &value) || qAddOverflow(value, qint64(c.unicode() - u'0'), &value))
            return std::nullopt;
    }
    return value;
}

std::optional<qint64> platformLength(const QString &path)
{
#ifdef Q_OS_WIN
    const PowerShellCommand command = MediaLengthProbe::windowsCommand(path);
    const std::optional<QByteArray> output = ChildProcess::run({.program = command.program,
        .arguments = command.arguments,
        .environment = command.processEnvironment(),
        .timeLimit = MediaLengthProbe::defaultTimeLimit});
    return output ? MediaLengthProbe::readWholeSeconds(*output) : std::nullopt;
#else
    return MediaLengthProbe::runFfprobe(path);
#endif
}

} // namespace

std::optional<qint64> MediaLengthProbe::lengthSeconds(const QString &path)
{
    Probe probe;
    {
        // The probe is copied under the lock and called after its release, so a long run does not
        // hold up setProbe, and a probe that calls setProbe itself does not deadlock.
        QMutexLocker locker(&probeLock());
        probe = installedProbe();
    }
    return probe ? probe(path) : platformLength(path);
}

MediaLengthProbe::Probe MediaLengthProbe::setProbe(Probe probe)
{
    QMutexLocker locker(&probeLock());
    return std::exchange(installedProbe(), std::move(probe));
}

QStringList MediaLengthProbe::ffprobeArguments(const QString &path)
{
    // Without wrappers and key, ffprobe prints the bare number that readFfprobeSeconds matches.
    return {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
        QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1:nokey=1"),
        QStringLiteral("file:") + QFileInfo(path).absoluteFilePath()};
}

std::optional<qint64> MediaLengthProbe::runFfprobe(const QString &path)
{
    return runFfprobe(path, Ffprobe());
}

std::optional<qint64> MediaLengthProbe::runFfprobe(const QString &path, const Ffprobe &ffprobe)
{
    const std::optional<QByteArray> output = ChildProcess::run(
        {.program = ffprobe.program, .arguments = ffprobeArguments(path), .timeLimit = ffprobe.timeLimit});
    return output ? readFfprobeSeconds(*output) : std::nullopt;
}

std::optional<qint64> MediaLengthProbe::readFfprobeSeconds(const QByteArray &output)
{
    // Anchored at both ends, so "N/A", a sign or an exponent gives none.
    static const QRegularExpression number(QStringLiteral(R"(^([0-9]+)(?:\.([0-9]+))?$)"));
    const QRegularExpressionMatch match = number.match(QString::fromUtf8(output).trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    std::optional<qint64> seconds = digitsValue(match.capturedView(1));
    if (!seconds)
        return std::nullopt;
    const QStringView fraction = match.capturedView(2);
    // The first fraction digit settles the rounding: "12.499" stays 12 and "12.5" becomes 13.
    if (!fraction.isEmpty() && fraction.front() >= u'5' && qAddOverflow(*seconds, qint64(1), &*seconds))
        return std::nullopt;
    return seconds;
}

QString MediaLengthProbe::windowsScript()
{
    // The shell gives the length as text, split at the colons: "01:02:03" prints 3723 and "02:03"
    // prints 123. Any other number of parts exits with 1.
    return PowerShellCommand::utf8OutputLine() + QStringLiteral(R"ps($ErrorActionPreference = 'Stop'
$path = $env:ORVANA_MEDIA_PATH
if (-not (Test-Path -LiteralPath $path -PathType Leaf)) { exit 1 }
$item = Get-Item -LiteralPath $path
$shell = New-Object -ComObject Shell.Application
$folder = $shell.Namespace($item.DirectoryName)
$file = $folder.ParseName($item.Name)
$parts = $folder.GetDetailsOf($file, 27).Trim().Split(':')
if ($parts.Length -eq 3) { [Console]::Out.Write([int64]$parts[0] * 3600 + [int64]$parts[1] * 60 + [int64]$parts[2]) }
elseif ($parts.Length -eq 2) { [Console]::Out.Write([int64]$parts[0] * 60 + [int64]$parts[1]) }
else { exit 1 }
)ps");
}

PowerShellCommand MediaLengthProbe::windowsCommand(const QString &path)
{
    return PowerShellCommand::make(windowsScript(), {{QStringLiteral("ORVANA_MEDIA_PATH"), path}}, false);
}

std::optional<qint64> MediaLengthProbe::readWholeSeconds(const QByteArray &output)
{
    const QString text = QString::fromUtf8(output).trimmed();
    // The largest signed 64-bit value has 19 digits. A 19-digit number can still be too large,
    // which digitsValue catches.
    if (text.isEmpty() || text.size() > 19)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return digitsValue(text);
}
