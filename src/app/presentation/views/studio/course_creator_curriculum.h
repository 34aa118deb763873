#pragma once
// The curriculum step's rules over the creator's state: adding and removing modules, lessons and
// resources, writing a picked or dropped file into its record, taking a folder scan, sorting a
// dropped list, and the step's texts. Plain functions over CourseCreatorState, so that the step only
// shows what they decide.
//
//   if (!creatorcurriculum::removeModule(state, key)) notice(creatorcurriculum::lastModuleNotice(ar));
//   creatorcurriculum::takeScan(state, std::move(*scan), path, ar);

#include "presentation/views/studio/course_creator_state.h"
#include "presentation/views/studio/scan_result.h"

#include "core/constants/app_colors.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace creatorcurriculum {

// ----- Records ---------------------------------------------------------------------------------

// Appends a module with an empty title holding one empty lesson.
void addModule(CourseCreatorState &state);
// Removes the module with that key (its lessons with it); false when it is the last one (refused)
// or not found.
bool removeModule(CourseCreatorState &state, quint64 moduleKey);
// Appends an empty lesson to the module with that key.
void addLesson(CourseCreatorState &state, quint64 moduleKey);
// Removes the lesson with that key; false when it is its module's last lesson (refused) or not found.
bool removeLesson(CourseCreatorState &state, quint64 lessonKey);
// Appends a resource with every default (type "3ds_max").
void addResource(CourseCreatorState &state);
// Removes the resource with that key; there is no minimum.
void removeResource(CourseCreatorState &state, quint64 resourceKey);

// The lesson or resource with that key, or null once it went.
LessonDraft *findLesson(const CourseCreatorState &state, quint64 lessonKey);
ProjectAssetDraft *findResource(const CourseCreatorState &state, quint64 resourceKey);

// Empties a lesson's video: source, size, conversion and status (title and lengths stay).
void clearLessonVideo(LessonDraft &lesson);

// A video file chosen for a lesson, measured: its length in seconds (0: not measured) and size in
// bytes (0: not read).
struct PickedVideo {
    QString path;
    qint64 lengthSeconds = 0;
    qint64 sizeBytes = 0;
};
// Writes the picked video into the lesson: source, size, "local", the title from the file name when
// blank, the measured length and its text ("20 mins" when not measured). Answers the duration text.
QString takePickedVideo(LessonDraft &lesson, const PickedVideo &video);

// A resource file chosen for a resource: its size in bytes, or none when it cannot be read.
struct PickedFile {
    QString path;
    std::optional<qint64> sizeBytes;
};
// Writes the picked file into the resource: path, type from the extension, size text, the title
// (with the extension) when blank. Answers the size text.
QString takePickedFile(ProjectAssetDraft &resource, const PickedFile &file);

// A folder scan taken: every module and resource replaced, the summary kept, the folder path field
// set; a blank course title becomes the suggested title and the exam questions are made again for
// it. False (nothing changed) when the scan found no module.
bool takeScan(CourseCreatorState &state, ScanResult scan, const QString &path, bool isAr);

// A dropped video: appended to the last module ("Module 01" made when there is none), a preview only
// when it is the sole module and had no lessons. Answers the duration text ("15 mins" unmeasured).
QString addDroppedVideo(CourseCreatorState &state, const QString &path, qint64 lengthSeconds, bool isAr);
// A dropped file of another kind: a resource typed by its bare extension ("project_zip" without
// one). Answers the size text.
QString addDroppedFile(CourseCreatorState &state, const QString &path, qint64 sizeBytes);

// ----- Dropped lists ---------------------------------------------------------------------------

enum class PathKind { folder, file, missing, unknown };
// What a path names; `unknown` when that cannot be found out (no right to look, for instance).
PathKind pathKind(const QString &path);

struct DropPlan {
    enum class Kind { nothing, importFolder, addVideo, addFile };
    Kind kind = Kind::nothing;
    QString path;
    bool moveToStep = false; // the curriculum step comes to the front
};
// What a dropped list does: the first folder anywhere wins (imported); else the existing files
// only: several import the first one's parent folder, one video of the dropped-video set becomes a
// lesson, any other file a resource. A path whose kind is unknown ends the drop with nothing.
DropPlan planDrop(const QStringList &paths, const std::function<PathKind(const QString &)> &kindOf = pathKind);

// ".mp4" ".mov" ".mkv" ".avi" ".webm" (the lower-cased text from the name's last ".").
bool isDroppedVideo(const QString &fileName);

// ----- Texts -----------------------------------------------------------------------------------

QString summaryText(const ScanSummary &summary, bool ar);
QString importedNotice(const ScanSummary &summary, bool ar);
QString nothingFoundNotice(bool ar);
QString importErrorNotice(const QString &error, bool ar);
QString lastModuleNotice(bool ar);
QString lastLessonNotice(bool ar);
QString attachedVideoNotice(const QString &name, const QString &duration, bool ar);
QString attachedFileNotice(const QString &name, const QString &size, bool ar);
QString droppedVideoNotice(const QString &name, const QString &duration, bool ar);
QString droppedFileNotice(const QString &name, const QString &size, bool ar);

// A lesson's status badge: shown only when its size text is neither "" nor "0 B".
struct Badge {
    QString text;
    QColor color;
    QString icon;
};
std::optional<Badge> lessonBadge(const LessonDraft &lesson, bool ar);

// The six labelled types of the resource menu, in order: label and value.
struct TypeEntry {
    QString label;
    QString value;
};
std::vector<TypeEntry> resourceTypeEntries(bool ar);

// Status colours of the step.
inline constexpr QColor green = appcolors_detail::argb(0xFF10B981);
inline constexpr QColor red = appcolors_detail::argb(0xFFFF2A4B);
inline constexpr QColor cyan = appcolors_detail::argb(0xFF00D2FF);
inline constexpr QColor amber = appcolors_detail::argb(0xFFFFC107);

// The dialogs' filters and titles.
QString lessonVideoFilter();
QString lessonVideoTitle(bool ar);
QString resourceFilter();
QString resourceTitle(bool ar);
QString folderDescription(bool ar);

} // namespace creatorcurriculum
