/*
 * Changes the module, lesson and resource lists of the course creator's state and builds the
 * English and Arabic texts that report those changes. Records are looked up by key and owned by
 * their lists through unique_ptr, so a pointer to a draft survives growth of the list but ends
 * with its record. A picked file fills an existing draft, a dropped one is appended as a new
 * draft, and a folder scan replaces both lists. For a drop, planDrop sorts out the paths without
 * touching the state. The text functions read their arguments and change nothing.
 */
#include "presentation/views/studio/course_creator_curriculum.h"

#include "core/localization/language.h"
#include "presentation/views/studio/course_directory_scanner.h"
#include "presentation/views/studio/creator_paths.h"
#include "presentation/views/studio/default_exam_questions.h"
#include "presentation/views/studio/file_picker_helper.h"
#include "presentation/views/studio/media_metadata_helper.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace creatorcurriculum {

namespace {

// The lower-cased text from a file name's last "." (with the dot); "" without one.
QString nameExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot).toLower();
}

// QString::number ignores the locale, so counts have plain digits without grouping in both
// languages: 1234 gives "1234".
QString n(qint64 value)
{
    return QString::number(value);
}

} // namespace

// ----- Records ---------------------------------------------------------------------------------

void addModule(CourseCreatorState &state)
{
    state.modules.push_back(ModuleDraft::withEmptyLesson());
}

// False means nothing was removed, either because one module is left or because the key is
// unknown. The size is tested first, so with a single module even an unknown key ends there.
bool removeModule(CourseCreatorState &state, quint64 moduleKey)
{
    if (state.modules.size() <= 1)
        return false;
    const auto found = std::find_if(state.modules.begin(), state.modules.end(),
        [moduleKey](const std::unique_ptr<ModuleDraft> &module) { return module->key() == moduleKey; });
    if (found == state.modules.end())
        return false;
    state.modules.erase(found);
    return true;
}

// The new lesson goes to the end of the module with this key; an unknown key changes nothing.
void addLesson(CourseCreatorState &state, quint64 moduleKey)
{
    for (const auto &module : state.modules) {
        if (module->key() == moduleKey) {
            module->lessons.push_back(std::make_unique<LessonDraft>());
            return;
        }
    }
}

// The minimum of one lesson holds for each module separately: with two modules of one lesson each,
// neither lesson can be removed. As in removeModule, false covers both a refusal and an unknown
// key.
bool removeLesson(CourseCreatorState &state, quint64 lessonKey)
{
    for (const auto &module : state.modules) {
        auto &lessons = module->lessons;
        const auto found = std::find_if(lessons.begin(), lessons.end(),
            [lessonKey](const std::unique_ptr<LessonDraft> &lesson) { return lesson->key() == lessonKey; });
        if (found == lessons.end())
            continue;
        if (lessons.size() <= 1)
            return false;
        lessons.erase(found);
        return true;
    }
    return false;
}

void addResource(CourseCreatorState &state)
{
    state.projectAssets.push_back(std::make_unique<ProjectAssetDraft>());
}

// Resources have no minimum, so the list may end up empty. The draft is destroyed here, and a
// pointer from findResource to it must not be used afterwards.
void removeResource(CourseCreatorState &state, quint64 resourceKey)
{
    std::erase_if(state.projectAssets,
        [resourceKey](const std::unique_ptr<ProjectAssetDraft> &resource) { return resource->key() == resourceKey; });
}

// The state is const but the draft can be edited, since a const unique_ptr does not make its
// target const. The caller does not own the result, and removing the lesson or its module, or a
// successful takeScan, ends its life.
LessonDraft *findLesson(const CourseCreatorState &state, quint64 lessonKey)
{
    for (const auto &module : state.modules) {
        if (LessonDraft *lesson = module->findLesson(lessonKey))
            return lesson;
    }
    return nullptr;
}

ProjectAssetDraft *findResource(const CourseCreatorState &state, quint64 resourceKey)
{
    for (const auto &resource : state.projectAssets) {
        if (resource->key() == resourceKey)
            return resource.get();
    }
    return nullptr;
}

// Title and duration stay as they are; what goes is the source with its size and processing state.
// The emptied size text also makes lessonBadge return no badge.
void clearLessonVideo(LessonDraft &lesson)
{
    lesson.videoSource.clear();
    lesson.videoSizeBytes = 0;
    lesson.videoSizeFormatted.clear();
    lesson.isHlsConverted = false;
    lesson.processingStatus.clear();
}

// Fills the draft from the pick and returns the duration text it stored, for use in
// attachedVideoNotice. Negative lengths and sizes count as 0, meaning not known.
QString takePickedVideo(LessonDraft &lesson, const PickedVideo &video)
{
    const QString name = creatorpaths::fileName(video.path);
    const qint64 length = qMax<qint64>(0, video.lengthSeconds);
    const qint64 size = qMax<qint64>(0, video.sizeBytes);
    // With no known length the text falls back to "20 mins" while durationSeconds stays 0, so the
    // number still tells that nothing was measured.
    const QString duration = length < 1 ? u"20 mins"_s : MediaMetadataHelper::formatDuration(length);
    lesson.videoSource = video.path;
    lesson.videoSizeBytes = size;
    lesson.videoSizeFormatted = size < 1 ? QString() : FilePickerHelper::formatBytes(size);
    // Must be reset when a new file replaces a converted one: lessonBadge tests this flag before
    // the status and would go on showing the HLS badge.
    lesson.isHlsConverted = false;
    lesson.processingStatus = u"local"_s;
    // A title that is already there is kept; one of blanks alone counts as empty.
    if (lesson.title.trimmed().isEmpty())
        lesson.title = creatorpaths::baseName(name);
    lesson.durationSeconds = length;
    lesson.duration = duration;
    return duration;
}

// An absent size gives an empty text, while a size of zero is still formatted. The title falls
// back to the full file name with its extension, where a lesson takes the base name.
QString takePickedFile(ProjectAssetDraft &resource, const PickedFile &file)
{
    const QString name = creatorpaths::fileName(file.path);
    const QString size = file.sizeBytes ? FilePickerHelper::formatBytes(*file.sizeBytes) : QString();
    resource.filePath = file.path;
    resource.fileType = CourseDirectoryScanner::detectAssetType(nameExtension(name));
    resource.fileSize = size;
    if (resource.title.trimmed().isEmpty())
        resource.title = name;
    return size;
}

// A scan without modules returns false and leaves the state untouched, even if it found resources.
// Otherwise both lists are replaced as a whole, which destroys the former drafts and ends pointers
// to them.
bool takeScan(CourseCreatorState &state, ScanResult scan, const QString &path, bool isAr)
{
    if (scan.modules.empty())
        return false;
    state.modules = std::move(scan.modules);
    state.projectAssets = std::move(scan.resources);
    state.lastScanSummary = scan.summary;
    state.folderPath = path;
    // Questions are generated from the suggested title only when the course has none yet. With a
    // title present, the existing questions and their errors stay. The errors are cleared along
    // with the questions they belonged to.
    if (state.title.trimmed().isEmpty()) {
        state.title = scan.suggestedTitle;
        state.examQuestions = generateDefaultQuestions(scan.suggestedTitle, state.minExamQuestions, isAr);
        state.questionErrors.clear();
    }
    return true;
}

QString addDroppedVideo(CourseCreatorState &state, const QString &path, qint64 lengthSeconds, bool isAr)
{
    const qint64 length = qMax<qint64>(0, lengthSeconds);
    const QString duration = length < 1 ? u"15 mins"_s : MediaMetadataHelper::formatDuration(length);
    // back() below needs at least one module, so an empty list first gets one named in the current
    // language.
    if (state.modules.empty())
        state.modules.push_back(std::make_unique<ModuleDraft>(lang::pick(isAr, u"Module 01"_s, u"الوحدة 01"_s)));
    ModuleDraft &last = *state.modules.back();
    // Has to be worked out before the lesson is appended. It is true only for the first lesson of
    // a sole module; a module already holding a lesson, even a blank one, gives false.
    const bool preview = state.modules.size() == 1 && last.lessons.empty();
    LessonDraft::Fields fields;
    fields.title = creatorpaths::baseName(creatorpaths::fileName(path));
    fields.duration = duration;
    fields.videoSource = path;
    fields.durationSeconds = length;
    fields.isPreview = preview;
    last.lessons.push_back(std::make_unique<LessonDraft>(std::move(fields)));
    return duration;
}

QString addDroppedFile(CourseCreatorState &state, const QString &path, qint64 sizeBytes)
{
    const QString name = creatorpaths::fileName(path);
    const QString extension = nameExtension(name);
    ProjectAssetDraft::Fields fields;
    fields.title = name;
    fields.filePath = path;
    fields.fileType = extension.isEmpty() ? u"project_zip"_s : extension.mid(1);
    fields.fileSize = FilePickerHelper::formatBytes(sizeBytes);
    state.projectAssets.push_back(std::make_unique<ProjectAssetDraft>(std::move(fields)));
    // The text is read from the stored draft because fields has been moved from.
    return state.projectAssets.back()->fileSize;
}

// ----- Dropped lists ---------------------------------------------------------------------------

PathKind pathKind(const QString &path)
{
    if (path.isEmpty())
        return PathKind::missing;
    std::error_code error;
    // The overload with an error code does not throw on file system errors. It follows symbolic
    // links, so a link to a folder counts as a folder.
    const std::filesystem::file_status status =
        std::filesystem::status(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
            return PathKind::missing;
        // Other failures, such as denied access, do not prove that the path is absent, so they are
        // kept apart from missing; planDrop gives up on them.
        return PathKind::unknown;
    }
    if (std::filesystem::is_directory(status))
        return PathKind::folder;
    // Whatever exists and is not a folder counts as a file.
    if (std::filesystem::exists(status))
        return PathKind::file;
    return PathKind::missing;
}

// The extension is lower-cased before the comparison, so "Clip.MP4" is a video.
bool isDroppedVideo(const QString &fileName)
{
    static const QStringList videos{u".mp4"_s, u".mov"_s, u".mkv"_s, u".avi"_s, u".webm"_s};
    return videos.contains(nameExtension(fileName));
}

// Paths are judged in order. The first folder wins at once and the files before it are dropped; an
// unknown path reached earlier gives the default plan instead. Missing paths are skipped. kindOf
// is passed in, so the decision itself does not depend on the disk.
DropPlan planDrop(const QStringList &paths, const std::function<PathKind(const QString &)> &kindOf)
{
    if (paths.isEmpty())
        return {};
    QStringList files;
    for (const QString &path : paths) {
        switch (kindOf(path)) {
        case PathKind::unknown:
            return {};
        case PathKind::folder:
            return {DropPlan::Kind::importFolder, path, true};
        case PathKind::file:
            files << path;
            break;
        case PathKind::missing:
            break;
        }
    }
    if (files.isEmpty())
        return {};
    // Several files stand for the folder of the first one; the folders of the others are not
    // compared. "D:\course\a.mp4" becomes "D:/course", "/a.mp4" gives "/", and a bare "a.mp4"
    // gives an empty parent, which leaves the first file to be taken alone.
    if (files.size() > 1) {
        QString parent = files.front();
        parent.replace(u'\\', u'/');
        const qsizetype slash = parent.lastIndexOf(u'/');
        parent = slash < 0 ? QString() : (slash == 0 ? u"/"_s : parent.left(slash));
        if (!parent.isEmpty() && kindOf(parent) == PathKind::folder)
            return {DropPlan::Kind::importFolder, parent, true};
        // Without its folder the first file is taken alone.
    }
    const QString &first = files.front();
    return {isDroppedVideo(creatorpaths::fileName(first)) ? DropPlan::Kind::addVideo : DropPlan::Kind::addFile, first,
        true};
}

// ----- Texts -----------------------------------------------------------------------------------

QString summaryText(const ScanSummary &summary, bool ar)
{
    const QString folder = u"\""_s + summary.folderName + u"\""_s;
    if (ar)
        return u"تم استيراد "_s + n(summary.moduleCount) + u" وحدات، و"_s + n(summary.lessonCount) + u" درساً ("_s +
            summary.totalDuration + u")، و"_s + n(summary.resourceCount) + u" ملفات مصادر من "_s + folder +
            u". يمكنك تعديل أي تفاصيل أدناه."_s;
    return u"Imported "_s + n(summary.moduleCount) + u" Modules, "_s + n(summary.lessonCount) + u" Lessons ("_s +
        summary.totalDuration + u"), and "_s + n(summary.resourceCount) + u" Resource Files from "_s + folder +
        u". You can edit any details below."_s;
}

QString importedNotice(const ScanSummary &summary, bool ar)
{
    if (ar)
        return u"اكتمل الاستيراد: تم استيراد "_s + n(summary.moduleCount) + u" وحدات، و"_s + n(summary.lessonCount) +
            u" درساً ("_s + summary.totalDuration + u")، و"_s + n(summary.resourceCount) + u" ملفات ومصادر!"_s;
    return u"Course Import Complete: "_s + n(summary.moduleCount) + u" Modules, "_s + n(summary.lessonCount) +
        u" Lessons ("_s + summary.totalDuration + u"), and "_s + n(summary.resourceCount) + u" Resources imported!"_s;
}

QString nothingFoundNotice(bool ar)
{
    // lang::pick takes the English text before the Arabic one, although the flag in front of them
    // is true for Arabic.
    return lang::pick(ar, u"No supported video files or modules found in the selected folder."_s,
        u"لم يتم العثور على ملفات فيديو مدعومة أو وحدات في المجلد المحدد."_s);
}

QString importErrorNotice(const QString &error, bool ar)
{
    return lang::pick(ar, u"Folder import error: "_s, u"خطأ في استيراد المجلد: "_s) + error;
}

QString lastModuleNotice(bool ar)
{
    return lang::pick(
        ar, u"At least one curriculum module is required."_s, u"يجب وجود وحدة منهجية واحدة على الأقل."_s);
}

QString lastLessonNotice(bool ar)
{
    return lang::pick(
        ar, u"A module must contain at least one lesson."_s, u"يجب أن تحتوي الوحدة على درس واحد على الأقل."_s);
}

QString attachedVideoNotice(const QString &name, const QString &duration, bool ar)
{
    if (ar)
        return u"تم إرفاق الفيديو: "_s + name + u" (تم احتساب المدة "_s + duration + u" تلقائياً)"_s;
    return u"Attached video: "_s + name + u" ("_s + duration + u" calculated automatically)"_s;
}

QString attachedFileNotice(const QString &name, const QString &size, bool ar)
{
    return lang::pick(ar, u"Attached project asset: "_s, u"تم إرفاق ملف المشروع: "_s) + name + u" ("_s + size + u")"_s;
}

QString droppedVideoNotice(const QString &name, const QString &duration, bool ar)
{
    return lang::pick(ar, u"Dropped video added: "_s, u"تمت إضافة الفيديو: "_s) + name + u" ("_s + duration + u")"_s;
}

QString droppedFileNotice(const QString &name, const QString &size, bool ar)
{
    return lang::pick(ar, u"Dropped 3D/project asset attached: "_s, u"تم إرفاق ملف المشروع ثلاثي الأبعاد: "_s) + name +
        u" ("_s + size + u")"_s;
}

// The order of the tests decides: a converted lesson shows the HLS badge whatever its status says,
// and a status other than "processing" or "local", including an empty one, ends as a stored video.
std::optional<Badge> lessonBadge(const LessonDraft &lesson, bool ar)
{
    const QString &size = lesson.videoSizeFormatted;
    // Each badge ends in the size, so without a usable one there is none. The comparison is with
    // the exact text "0 B".
    if (size.isEmpty() || size == u"0 B"_s)
        return std::nullopt;
    if (lesson.isHlsConverted)
        return Badge{lang::pick(ar, u"HLS Converted · "_s, u"محوّل HLS · "_s) + size, green, u"verified"_s};
    if (lesson.processingStatus == u"processing"_s)
        return Badge{lang::pick(ar, u"Transcoding... · "_s, u"جارٍ التحويل... · "_s) + size, amber, u"sync"_s};
    if (lesson.processingStatus == u"local"_s)
        return Badge{lang::pick(ar, u"Local File · "_s, u"ملف محلي · "_s) + size, cyan, u"storage"_s};
    return Badge{lang::pick(ar, u"Stored Video · "_s, u"فيديو محفوظ · "_s) + size, cyan, u"storage"_s};
}

// Each entry pairs a label with the code for the type. Labels may follow the language; the codes
// must stay the same in both.
std::vector<TypeEntry> resourceTypeEntries(bool ar)
{
    return {
        {u"3ds Max (.max)"_s, u"3ds_max"_s},
        {u"Blender (.blend)"_s, u"blender"_s},
        {u"Houdini (.hip)"_s, u"houdini"_s},
        {lang::pick(ar, u"FBX/OBJ Mesh"_s, u"نموذج FBX/OBJ"_s), u"fbx_mesh"_s},
        {lang::pick(ar, u"Project (.zip)"_s, u"ملف مشروع (.zip)"_s), u"project_zip"_s},
        {lang::pick(ar, u"Other File"_s, u"ملف آخر"_s), u"other"_s},
    };
}

// Labels and patterns alternate, separated by "|", and the patterns of one label are separated by
// ";". A new extension belongs in both the label and its pattern list.
QString lessonVideoFilter()
{
    return u"Video Files (*.mp4, *.mkv, *.mov, *.webm, *.m3u8)|*.mp4;*.mkv;*.mov;*.webm;*.m3u8|All Files (*.*)|*.*"_s;
}

QString lessonVideoTitle(bool ar)
{
    return lang::pick(ar, u"Select Lesson Video File"_s, u"اختر ملف فيديو الدرس"_s);
}

QString resourceFilter()
{
    // The two adjacent literals join into one string before the suffix applies, so the "|" closing
    // the first half must stay to part the label from its patterns.
    return u"3D & Project Files (*.max, *.blend, *.hip, *.fbx, *.obj, *.zip, *.rar)|"
           u"*.max;*.blend;*.hip;*.fbx;*.obj;*.zip;*.rar|All Files (*.*)|*.*"_s;
}

QString resourceTitle(bool ar)
{
    return lang::pick(ar, u"Attach Course Resource or Project File"_s, u"إرفاق مصدر دورة أو ملف مشروع"_s);
}

QString folderDescription(bool ar)
{
    return lang::pick(ar, u"Select Course Root Folder on HDD"_s, u"اختر المجلد الرئيسي للدورة"_s);
}

} // namespace creatorcurriculum
