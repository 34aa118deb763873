#pragma once
// CourseDirectoryScanner: a course folder on the local disk turned into a curriculum.
//
//   const std::optional<ScanResult> result = co_await CourseDirectoryScanner::scan(root, isAr);
//
// Only the root's children and the children of each subfolder are read; links are skipped.
// Subfolders and files are taken in the order of their lower-cased full paths (UTF-16 code units,
// no natural number order; names that differ only in letter case by their original paths). A
// subfolder with videos becomes a module of lessons (its resource files become resources titled
// "<folder> - <file>"); a subfolder whose name holds "asset", "model", "scene", "project" or
// "download" and has no videos gives its resource files as resources; any other contributes
// nothing. The root's resource files become resources; its videos form one more module, first
// ("Module 01: Course Overview & Introduction") beside subfolder modules, else the only one
// ("Module 01: Complete Course Curriculum"). The first lesson made while no module exists yet is
// the preview. Every video is measured (MediaMetadataHelper), one after another.
//
// The disk and the videos are read on a worker thread; the result comes back to the caller's
// thread. None when the root is not a folder; an error listing the root or a subfolder ends the
// scan with an ApiFileError carrying its text.

#include "presentation/views/studio/scan_result.h"

#include <QString>

#include <optional>

namespace QCoro {
template <typename T>
class Task;
}

class CourseDirectoryScanner {
public:
    CourseDirectoryScanner() = delete;

    static QCoro::Task<std::optional<ScanResult>> scan(QString root, bool isAr);

    // The scan itself, blocking (what scan runs on its worker). Throws ApiFileError on a listing
    // error.
    static std::optional<ScanResult> scanBlocking(const QString &root, bool isAr);

    // "01_intro-to_modeling" -> "01. Intro To Modeling": "_" and "-" read as blanks, blank runs as
    // one, every word of ASCII digits gets a ".", every other word a capital first letter. A name
    // that cleans to nothing is kept as it is.
    static QString cleanName(const QString &name);
    // ".max" 3ds_max, ".blend" blender, ".hip" houdini, ".fbx"/".obj" fbx_mesh,
    // ".zip"/".rar"/".7z" project_zip, anything else other (the lower-cased extension with its dot).
    static QString detectAssetType(const QString &extension);

    static bool isVideoExtension(const QString &extension);
    static bool isResourceExtension(const QString &extension);
};
