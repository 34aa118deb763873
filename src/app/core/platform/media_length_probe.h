#pragma once
// MediaLengthProbe: the platform's way of reading a video's length when the MP4 reader cannot
// (a .mkv, .webm or .avi file, an MP4 without a readable movie header).
//
//   const std::optional<qint64> seconds = MediaLengthProbe::lengthSeconds(path);   // blocking
//
// Linux: ffprobe (ffmpeg's) with an argument list, its format duration rounded to whole seconds,
// halves up. Windows: the shell's media length (details column 27 of the file's folder item) in a
// PowerShell child process running a fixed script that reads the path from its environment. Both
// run under a time limit; a missing program, a failure, a time-out or any other output gives none.
// Blocks until the child ends: call it off the UI thread (the folder scan runs it on its worker).
// Tests replace the probe with setProbe (a ScopedProbe restores it).

#include "core/platform/power_shell_command.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class MediaLengthProbe {
public:
    MediaLengthProbe() = delete;

    using Probe = std::function<std::optional<qint64>(const QString &path)>;
    static constexpr std::chrono::milliseconds defaultTimeLimit{15000};

    static std::optional<qint64> lengthSeconds(const QString &path);

    // Replaces the platform's probe (an empty probe restores it); returns the previous one. Set it
    // while no scan runs.
    static Probe setProbe(Probe probe);

    class ScopedProbe {
    public:
        explicit ScopedProbe(Probe probe) : m_previous(setProbe(std::move(probe))) { }
        ~ScopedProbe() { setProbe(std::move(m_previous)); }
        ScopedProbe(const ScopedProbe &) = delete;
        ScopedProbe &operator=(const ScopedProbe &) = delete;

    private:
        Probe m_previous;
    };

    // ffprobe (the Linux probe).
    struct Ffprobe {
        QString program = QStringLiteral("ffprobe");
        std::chrono::milliseconds timeLimit = defaultTimeLimit;
    };
    // The file is named "file:" + its absolute path, so that no path reads as an option or as
    // another of ffmpeg's protocols.
    static QStringList ffprobeArguments(const QString &path);
    static std::optional<qint64> runFfprobe(const QString &path);
    static std::optional<qint64> runFfprobe(const QString &path, const Ffprobe &ffprobe);
    // ffprobe's printed duration ("12.000000") in whole seconds, halves up; none for anything but
    // digits with an optional fraction, or a value beyond a 64-bit count.
    static std::optional<qint64> readFfprobeSeconds(const QByteArray &output);

    // The Windows shell query: the fixed script, the path in ORVANA_MEDIA_PATH.
    static QString windowsScript();
    static PowerShellCommand windowsCommand(const QString &path);
    // The script's printed whole seconds; none for anything else.
    static std::optional<qint64> readWholeSeconds(const QByteArray &output);
};
