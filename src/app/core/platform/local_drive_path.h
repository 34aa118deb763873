#pragma once
// Whether a path that came from outside (a course record naming a video on this computer) may be
// opened as a local file. Only an absolute path on a local drive counts: on Windows a drive letter
// followed by a separator ("C:\videos\a.mp4"), never a UNC or device path ("\\host\share\a.mp4",
// "\\?\C:\a.mp4", "//host/share"), a drive-relative path ("C:a.mp4") or a mapped network drive;
// elsewhere a path from the root ("/home/u/a.mp4"), never one that starts with "//". A file that
// is a symbolic link counts only when its target does.
//
// The rule is checked on the text first, so a refused path is never looked at on disk: asking
// whether "\\host\share\a.mp4" exists would already contact that machine.

#include <QString>

#include <optional>

namespace localdrive {

enum class Rules {
    Native,  // the rules of the platform the program runs on
    Windows, // for tests on any platform (the text alone)
    Posix,
};

// The text alone: an absolute path on a local drive under `rules`.
bool hasLocalForm(const QString &path, Rules rules = Rules::Native);

// hasLocalForm, then (Native rules only) the drive is not a network drive and a symbolic link's
// target has the local form too.
bool isLocalDrivePath(const QString &path);

// The path of the regular file on a local drive that `address` names, as a path or as a "file:"
// address; none for anything else (a network path, a folder, a device, a missing file). The text is
// checked before the disk is asked.
std::optional<QString> regularFileOf(const QString &address);

} // namespace localdrive
