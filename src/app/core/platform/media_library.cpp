/*
 * Loads the media library from an absolute path when the first component is asked for, and makes
 * video components through its entry point. create runs _load once per MediaLibrary object; after
 * that m_entryPoint or m_error holds the lasting result. A failure reaches the caller as a
 * component that reports the reason when opened, so create does not return null.
 */
#include "core/platform/media_library.h"

#include "core/platform/video_component.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <iterator>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A component whose initialisation fails at once with why video cannot be played.
class UnavailableVideoComponent final : public VideoComponent {
public:
    UnavailableVideoComponent(VideoSource source, QString reason)
        : VideoComponent(std::move(source)), m_reason(std::move(reason))
    {
    }
    // Disposed here because virtual calls made from the base destructor would no longer reach this
    // class's overrides.
    ~UnavailableVideoComponent() override { dispose(); }

protected:
    void _open() override { _fail(m_reason); }
    void _play() override { }
    void _pause() override { }
    void _seekTo(std::chrono::milliseconds) override { }
    void _applyVolume(double) override { }
    void _applyPlaybackSpeed(double) override { }
    void _applyLooping(bool) override { }
    void _release() override { }

private:
    QString m_reason;
};

// The file this code was loaded from (the app library), empty when the system does not say.
QString appLibraryFile()
{
    // Static, so that its address lies in the loaded module; a local variable's would lie on the
    // stack.
    static const char anchor = 0; // any address inside the app library
#ifdef Q_OS_WIN
    HMODULE module = nullptr;
    // The reference count is left unchanged, so the handle is not ours to free.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&anchor), &module))
        return {};
    wchar_t name[32768];
    const DWORD length = GetModuleFileNameW(module, name, DWORD(std::size(name)));
    // A length equal to the buffer size means the name was cut off.
    if (length == 0 || length >= std::size(name))
        return {};
    return QString::fromWCharArray(name, int(length));
#else
    Dl_info info{};
    if (dladdr(&anchor, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    return QFile::decodeName(info.dli_fname);
#endif
}

QString unavailable(const QString &why)
{
    return u"Video playback is not available: "_s + why;
}

} // namespace

MediaLibrary::MediaLibrary(QString path) : m_path(std::move(path))
{
}

// The library is never unloaded: QLibrary's destructor leaves it mapped.
MediaLibrary::~MediaLibrary() = default;

MediaLibrary &MediaLibrary::installed()
{
    static MediaLibrary library(installedPath());
    return library;
}

QString MediaLibrary::installedPath()
{
    // A relative answer is passed over too, as it would depend on the working directory.
    const QString appLibrary = appLibraryFile();
    // Without an answer from the system, the app's data folder: "data" beside the program.
    const QString folder = !appLibrary.isEmpty() && QFileInfo(appLibrary).isAbsolute()
        ? QFileInfo(appLibrary).absolutePath()
        : QCoreApplication::applicationDirPath() + u"/data"_s;
    return QDir(folder).absoluteFilePath(QStringLiteral(ORVANA_MEDIA_LIBRARY_FILE));
}

std::unique_ptr<VideoComponent> MediaLibrary::create(const VideoSource &source)
{
    // Tests m_tried rather than the entry point, so a failed load is not repeated and its message
    // serves later calls.
    if (!m_tried)
        _load();
    if (!m_entryPoint)
        return std::make_unique<UnavailableVideoComponent>(source, m_error);
    std::unique_ptr<VideoComponent> made(m_entryPoint(source));
    if (!made)
        return std::make_unique<UnavailableVideoComponent>(
            source, unavailable(u"the video component could not be made."_s));
    return made;
}

void MediaLibrary::_load()
{
    // Set before the checks, so that each early return below counts as the one attempt.
    m_tried = true;
    const QFileInfo file(m_path);
    const QString shown = QDir::toNativeSeparators(m_path);
    // Given a bare name, QLibrary would search the system's library folders and might load a
    // different file.
    if (!file.isAbsolute()) {
        m_error = unavailable(u"its library has no fixed place (%1)."_s.arg(shown));
        return;
    }
    if (!file.isFile()) {
        m_error = unavailable(u"its library %1 is missing."_s.arg(shown));
        return;
    }
    m_library = std::make_unique<QLibrary>(file.absoluteFilePath());
    // Set before load() so that the code stays mapped: components made by the library run its
    // functions for as long as they live.
    m_library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library->load()) {
        m_error = unavailable(u"its library could not be loaded (%1)."_s.arg(m_library->errorString()));
        return;
    }
    // The cast is unchecked: only the name is looked up, so the exported function's signature must
    // match EntryPoint.
    m_entryPoint = reinterpret_cast<EntryPoint>(m_library->resolve(entryPointName));
    if (!m_entryPoint) {
        m_error = unavailable(u"%1 is not the media library of this version."_s.arg(shown));
        return;
    }
    m_error.clear();
}
