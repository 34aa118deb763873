#pragma once
// The media library: the video component on Qt Multimedia, built as a shared library of its own
// that lies beside the app library, and loaded the first time a real video component is made.
// Starting the app so loads neither Qt Multimedia nor the sound and codec libraries it pulls in;
// only the player page and the course page's teaser need them.
//
//   auto video = MediaLibrary::installed().create(source);   // MultimediaVideoComponent::create
//
// The library is looked for beside the app library only (found from the app library's own
// location), never in the current folder nor in a folder named by the environment. When it is
// missing or cannot be loaded, `create` still returns a component: one whose initialisation fails
// (VideoComponentError Failed) with a readable reason, which the player shows like any other
// playback failure. Once loaded it stays loaded: its components and frames run its code. Used
// from the UI thread.

#include <QString>
#include <QtGlobal>

#include <memory>

// The name under which the media library exports its entry point (MediaLibrary::EntryPoint).
#define ORVANA_MEDIA_ENTRY_POINT orvanaMediaCreateVideoComponentV1

class QLibrary;
class VideoComponent;
class VideoSource;

class MediaLibrary {
public:
    // What the library exports under `entryPointName`: a new component for `source`, owned by the
    // caller. The name carries the version of this contract, so a library of another build that
    // lays out VideoComponent differently is refused instead of called.
    using EntryPoint = VideoComponent *(*)(const VideoSource &source);
    static constexpr char entryPointName[] = QT_STRINGIFY(ORVANA_MEDIA_ENTRY_POINT);

    // A library at `path` (absolute), not loaded yet.
    explicit MediaLibrary(QString path);
    ~MediaLibrary();
    MediaLibrary(const MediaLibrary &) = delete;
    MediaLibrary &operator=(const MediaLibrary &) = delete;

    // The library beside the app library (made on the first call; loads nothing).
    static MediaLibrary &installed();
    // Where that library lies: in the folder of the app library.
    static QString installedPath();

    const QString &path() const { return m_path; }
    bool isLoaded() const { return m_entryPoint != nullptr; }
    // Why the library cannot be used; empty until a load was tried, and after a good one.
    const QString &error() const { return m_error; }

    // A new component for `source`; the first call loads the library (once: a failed load is not
    // tried again).
    std::unique_ptr<VideoComponent> create(const VideoSource &source);

private:
    void _load();

    QString m_path;
    std::unique_ptr<QLibrary> m_library;
    EntryPoint m_entryPoint = nullptr;
    bool m_tried = false;
    QString m_error;
};
