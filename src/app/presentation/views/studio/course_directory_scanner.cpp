/*
 * Reads a course folder two levels deep and builds draft modules, lessons and resources from it,
 * with totals and a suggested title. The asynchronous entry hands the blocking one to a worker;
 * that one checks the root and starts a single run object, which collects everything in one
 * result. Subfolders are handled before the root's own files, because the preview flag and the
 * title of the root's module depend on which modules exist by then. The text helpers for names and
 * extensions keep no state.
 */
#include "presentation/views/studio/course_directory_scanner.h"

#include "data/models/off_thread.h"
#include "data/services/api_errors.h"
#include "presentation/views/studio/creator_paths.h"
#include "presentation/views/studio/file_picker_helper.h"
#include "presentation/views/studio/media_metadata_helper.h"

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace {

// Lower case and with the dot, the form scanExtension returns. The local static is built once, on
// first use, even when two threads get here together.
const QStringList &videoExtensions()
{
    static const QStringList set = {QStringLiteral(".mp4"), QStringLiteral(".mov"), QStringLiteral(".mkv"),
        QStringLiteral(".webm"), QStringLiteral(".avi"), QStringLiteral(".m4v")};
    return set;
}

const QStringList &resourceExtensions()
{
    static const QStringList set = {QStringLiteral(".max"), QStringLiteral(".blend"), QStringLiteral(".hip"),
        QStringLiteral(".fbx"), QStringLiteral(".obj"), QStringLiteral(".zip"), QStringLiteral(".rar"),
        QStringLiteral(".7z")};
    return set;
}

// Matches anywhere in the name, so "My_Assets" and "Project 1" both count.
bool isResourceFolderName(const QString &folderName)
{
    static const char *const words[] = {"asset", "model", "scene", "project", "download"};
    const QString lower = folderName.toLower();
    return std::any_of(
        std::begin(words), std::end(words), [&lower](const char *word) { return lower.contains(QLatin1String(word)); });
}

// Uses the platform's native form, wide characters on Windows and encoded bytes elsewhere, so that
// names outside ASCII reach the file system intact. fromFsPath is the way back.
fs::path toFsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromFsPath(const fs::path &path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

// The sort key is stored with the path so that lower-casing happens once per entry and not in each
// comparison.
struct FolderEntry {
    QString path;
    QString sortKey; // the path lower-cased
};

struct FolderListing {
    std::vector<FolderEntry> folders;
    std::vector<FolderEntry> files;
};

// Marked noreturn because listFolder relies on leaving here: what follows its checks assumes the
// listing succeeded.
[[noreturn]] void throwListingError(const QString &folder, const std::error_code &error)
{
    throw ApiFileError(QStringLiteral("Cannot read the folder \"") + folder + QStringLiteral("\": ") +
        QString::fromLocal8Bit(error.message()));
}

void sortEntries(std::vector<FolderEntry> &entries)
{
    // Compares code units, so "10.mp4" comes before "2.mp4". The original path breaks ties:
    // "A.mp4" and "a.mp4" share a key, and the capital goes first. Without that step their order
    // would depend on the sort.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry &a, const FolderEntry &b) {
        const int order = QString::compare(a.sortKey, b.sortKey, Qt::CaseSensitive);
        return order != 0 ? order < 0 : QString::compare(a.path, b.path, Qt::CaseSensitive) < 0;
    });
}

// The folder's direct children that are folders or regular files (links are neither), sorted.
FolderListing listFolder(const QString &folder)
{
    FolderListing listing;
    std::error_code error;
    // The error_code overload reports a folder that cannot be opened through `error` instead of
    // throwing a filesystem exception, so callers see one error type.
    fs::directory_iterator it(toFsPath(folder), error);
    if (error)
        throwListingError(folder, error);
    // A failed increment turns the iterator into the end iterator, which ends the loop like a
    // normal finish. Only the check of `error` after the loop tells the two apart and keeps a
    // partial listing from being returned.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        std::error_code statusError;
        // symlink_status looks at the link itself. Following it would make a link to a parent
        // folder look like an ordinary subfolder.
        const fs::file_status status = it->symlink_status(statusError);
        if (statusError || fs::is_symlink(status))
            continue; // gone meanwhile, or a link
        const QString path = fromFsPath(it->path());
        if (fs::is_directory(status))
            listing.folders.push_back({path, path.toLower()});
        else if (fs::is_regular_file(status))
            listing.files.push_back({path, path.toLower()});
    }
    if (error)
        throwListingError(folder, error);
    sortEntries(listing.folders);
    sortEntries(listing.files);
    return listing;
}

// A file that cannot be read counts as 0 bytes, so one bad file does not end the scan. Sizes
// beyond qint64 are capped at its maximum.
qint64 fileLength(const QString &path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(toFsPath(path), error);
    if (error)
        return 0;
    return size > std::uintmax_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                     : qint64(size);
}

// On overflow the sum is set to the largest qint64, so a running total stays at the top instead of
// wrapping to a negative value.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    return qAddOverflow(a, b, &sum) ? std::numeric_limits<qint64>::max() : sum;
}

// State of one scan: the result being built and the running totals. run() moves the result out at
// the end, so each scan needs a new object. When a listing throws, the drafts made so far are
// released with it.
class ScanRun {
public:
    explicit ScanRun(bool isAr) : m_isAr(isAr) { }

    ScanResult run(const QString &root)
    {
        // Listing the root first means an unreadable root fails before any video is measured.
        const FolderListing top = listFolder(root);
        for (const FolderEntry &folder : top.folders)
            _scanSubfolder(folder.path);

        // Held back until all the files are sorted into kinds, because the lessons go together
        // into one module; resources can be added at once.
        std::vector<QString> rootVideos;
        for (const FolderEntry &file : top.files) {
            const QString extension = creatorpaths::scanExtension(file.path);
            if (CourseDirectoryScanner::isVideoExtension(extension))
                rootVideos.push_back(file.path);
            else if (CourseDirectoryScanner::isResourceExtension(extension))
                m_result.resources.push_back(_resource(file.path, std::nullopt));
        }
        if (!rootVideos.empty()) {
            std::vector<std::unique_ptr<LessonDraft>> lessons;
            // lessons.empty() is true for the first video alone, which marks it as the one opening
            // the module.
            for (const QString &video : rootVideos)
                lessons.push_back(_lesson(video, lessons.empty()));
            // True when subfolders already gave modules; the root's videos are then titled as an
            // introduction rather than as the whole curriculum.
            const bool first = !m_result.modules.empty();
            QString title = first ? (m_isAr ? QStringLiteral("الوحدة 01: نظرة عامة ومقدمة الدورة")
                                            : QStringLiteral("Module 01: Course Overview & Introduction"))
                                  : (m_isAr ? QStringLiteral("الوحدة 01: المنهج الكامل للدورة")
                                            : QStringLiteral("Module 01: Complete Course Curriculum"));
            // Inserted at the front although made last. The preview flag does not move with it:
            // with subfolder modules present, the preview stays on the first lesson of the first
            // of them.
            m_result.modules.insert(
                m_result.modules.begin(), std::make_unique<ModuleDraft>(std::move(title), std::move(lessons)));
        }

        const QString folderName = creatorpaths::fileName(root);
        // Filled after the insertion above so that the module count includes the root's own
        // module.
        m_result.summary = {qint64(m_result.modules.size()), m_lessonCount, qint64(m_result.resources.size()),
            MediaMetadataHelper::formatDuration(m_totalSeconds), folderName};
        m_result.suggestedTitle = CourseDirectoryScanner::cleanName(folderName);
        // A member is not moved automatically on return, and the result owns its drafts through
        // unique_ptr, so it cannot be copied.
        return std::move(m_result);
    }

private:
    // Turns one subfolder into a module with resources, into resources alone, or into nothing.
    // Folders inside it appear in the listing but are not entered.
    void _scanSubfolder(const QString &folder)
    {
        const QString folderName = creatorpaths::fileName(folder);
        const FolderListing listing = listFolder(folder);
        std::vector<QString> videos;
        std::vector<QString> resources;
        for (const FolderEntry &file : listing.files) {
            const QString extension = creatorpaths::scanExtension(file.path);
            if (CourseDirectoryScanner::isVideoExtension(extension))
                videos.push_back(file.path);
            else if (CourseDirectoryScanner::isResourceExtension(extension))
                resources.push_back(file.path);
        }
        if (videos.empty()) {
            if (isResourceFolderName(folderName)) {
                for (const QString &resource : resources)
                    m_result.resources.push_back(_resource(resource, std::nullopt));
            }
            return; // neither: nothing, not even its resource files
        }
        std::vector<std::unique_ptr<LessonDraft>> lessons;
        // The lessons are made before the module is added, since _lesson checks whether any module
        // exists to choose the preview.
        for (const QString &video : videos)
            lessons.push_back(_lesson(video, lessons.empty()));
        // The cleaned name serves as module title and resource prefix: "02_rigging" with
        // "arm-rig.blend" gives the module "02. Rigging" and the resource "02. Rigging - Arm Rig".
        const QString cleanedFolder = CourseDirectoryScanner::cleanName(folderName);
        for (const QString &resource : resources)
            m_result.resources.push_back(_resource(resource, cleanedFolder));
        m_result.modules.push_back(std::make_unique<ModuleDraft>(cleanedFolder, std::move(lessons)));
    }

    // A lesson of the video at `path`; `firstOfModule` tells whether it opens its module.
    std::unique_ptr<LessonDraft> _lesson(const QString &path, bool firstOfModule)
    {
        // A video that cannot be measured counts as 0 seconds: it adds nothing to the total but is
        // still a lesson.
        const qint64 seconds = MediaMetadataHelper::measureVideoDurationSeconds(path).value_or(0);
        m_totalSeconds = saturatingAdd(m_totalSeconds, seconds);
        const qint64 size = fileLength(path);
        ++m_lessonCount;
        LessonDraft::Fields fields;
        fields.title = CourseDirectoryScanner::cleanName(creatorpaths::baseName(creatorpaths::fileName(path)));
        // The "20 mins" label is a display fallback; durationSeconds stays at the measured value
        // and the summary total does not include it.
        fields.duration = seconds < 1 ? QStringLiteral("20 mins") : MediaMetadataHelper::formatDuration(seconds);
        fields.videoSource = path;
        fields.durationSeconds = seconds;
        // Both parts are needed: the first holds once per module, the second only until a module
        // has been added. Together they pick one lesson per scan.
        fields.isPreview = firstOfModule && m_result.modules.empty();
        fields.videoSizeBytes = size;
        fields.videoSizeFormatted = size < 1 ? QString() : FilePickerHelper::formatBytes(size);
        fields.processingStatus = QStringLiteral("local");
        return std::make_unique<LessonDraft>(std::move(fields));
    }

    // A resource of the file at `path`; `folderTitle` (cleaned) goes before its own title when given.
    static std::unique_ptr<ProjectAssetDraft> _resource(const QString &path, const std::optional<QString> &folderTitle)
    {
        const QString own = CourseDirectoryScanner::cleanName(creatorpaths::baseName(creatorpaths::fileName(path)));
        ProjectAssetDraft::Fields fields;
        fields.title = folderTitle ? *folderTitle + QStringLiteral(" - ") + own : own;
        fields.filePath = path;
        fields.fileType = CourseDirectoryScanner::detectAssetType(creatorpaths::scanExtension(path));
        fields.fileSize = FilePickerHelper::formatBytes(fileLength(path));
        return std::make_unique<ProjectAssetDraft>(std::move(fields));
    }

    bool m_isAr;
    ScanResult m_result;
    qint64 m_lessonCount = 0;
    qint64 m_totalSeconds = 0;
};

} // namespace

// The root is taken by value and moved into the job, so the worker does not depend on the caller's
// string while this coroutine is suspended.
QCoro::Task<std::optional<ScanResult>> CourseDirectoryScanner::scan(QString root, bool isAr)
{
    // On a worker thread; an exception of the scan is thrown again here.
    auto scanning = offThread([root = std::move(root), isAr] { return scanBlocking(root, isAr); });
    co_return co_await std::move(scanning);
}

std::optional<ScanResult> CourseDirectoryScanner::scanBlocking(const QString &root, bool isAr)
{
    // A missing or wrong root gives no result, while a root that exists but cannot be listed
    // throws. isDir follows links, so the root itself may be a link to a folder, unlike its
    // children.
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return std::nullopt;
    return ScanRun(isAr).run(root);
}

QString CourseDirectoryScanner::cleanName(const QString &name)
{
    QString spaced = name;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    // Trims the ends and joins blank runs, so the split below yields no empty words: "lesson__2-b"
    // becomes "lesson 2 b" here and "Lesson 2. B" at the end.
    spaced = spaced.simplified();
    // A name of separators alone, such as "__", would vanish, so it is returned unchanged.
    if (spaced.isEmpty())
        return name;
    QStringList words = spaced.split(QLatin1Char(' '));
    for (QString &word : words) {
        // The whole word must be digits: "01" becomes "01.", while "2nd" goes on to the capital
        // step, which leaves it as it is.
        const bool digits = std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits) {
            word += QLatin1Char('.');
            continue;
        }
        // A character outside the basic plane takes two UTF-16 units. Both go to toUpper together;
        // half a pair has no upper case.
        const qsizetype first = word.size() > 1 && word[0].isHighSurrogate() && word[1].isLowSurrogate() ? 2 : 1;
        // The rest of the word keeps its case, so "myRig" becomes "MyRig".
        word = word.left(first).toUpper() + word.mid(first);
    }
    return words.join(QLatin1Char(' '));
}

QString CourseDirectoryScanner::detectAssetType(const QString &extension)
{
    // Lowers the extension itself, so ".ZIP" works here; the two set tests below compare exactly.
    const QString e = extension.toLower();
    if (e == QLatin1String(".max"))
        return QStringLiteral("3ds_max");
    if (e == QLatin1String(".blend"))
        return QStringLiteral("blender");
    if (e == QLatin1String(".hip"))
        return QStringLiteral("houdini");
    if (e == QLatin1String(".fbx") || e == QLatin1String(".obj"))
        return QStringLiteral("fbx_mesh");
    if (e == QLatin1String(".zip") || e == QLatin1String(".rar") || e == QLatin1String(".7z"))
        return QStringLiteral("project_zip");
    return QStringLiteral("other");
}

// Expects the form scanExtension gives: ".mp4" matches, ".MP4" and "mp4" do not.
bool CourseDirectoryScanner::isVideoExtension(const QString &extension)
{
    return videoExtensions().contains(extension);
}

bool CourseDirectoryScanner::isResourceExtension(const QString &extension)
{
    return resourceExtensions().contains(extension);
}
