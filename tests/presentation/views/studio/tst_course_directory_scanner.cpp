// The course folder scanner on folders made in a temporary directory: which subfolders become
// modules and resources, their order (lower-cased full paths, no natural order), the root's own
// videos and resources, the preview lesson, measured and unmeasured lessons, the summary, links
// skipped, and listing errors reaching the caller.

#include "data/services/api_errors.h"
#include "presentation/views/studio/course_directory_scanner.h"
#include "support/await.h"
#include "support/fake_media_length_probe.h"
#include "support/mp4_boxes.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace testsupport;

namespace {

// Makes the entries under `root`: "folder/name.ext" makes the folders on the way; "name.mp4=90"
// (also .mov, .m4v) an MP4 of 90 s; "name.mkv=90" (any other video) a file the probe measures at
// 90 s; other files get a few bytes.
bool makeTree(const QString &root, const QStringList &entries, FakeMediaLengthProbe &probe)
{
    // The first entry that fails ends the helper with false; entries made before it stay on disk,
    // so callers wrap the call in QVERIFY and stop there.
    for (const QString &entry : entries) {
        const QString relative = entry.section(QLatin1Char('='), 0, 0);
        // Empty when the entry has no "=". An MP4 then lasts 60 s, while any other video stays
        // unknown to the probe.
        const QString seconds = entry.section(QLatin1Char('='), 1);
        const QString path = QDir(root).filePath(relative);
        // mkpath() also succeeds when the folder already exists, so several entries can share one
        // folder.
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        // These three suffixes get real MP4 bytes, so their length comes from the file itself.
        // Letter case is ignored: "a.MP4" is written as an MP4 too.
        const bool mp4 = relative.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive) ||
            relative.endsWith(QLatin1String(".mov"), Qt::CaseInsensitive) ||
            relative.endsWith(QLatin1String(".m4v"), Qt::CaseInsensitive);
        // These 14 bytes also fix the size text "14.0 B" expected in makesLessonsAndSummary().
        // Changing the text changes that number.
        QByteArray bytes = "resource bytes";
        if (mp4)
            bytes = mp4::fileOfSeconds(seconds.isEmpty() ? 60 : seconds.toUInt());
        else if (!seconds.isEmpty())
            probe.setLength(path, seconds.toLongLong());
        if (!mp4::writeFile(path, bytes))
            return false;
    }
    return true;
}

// "Module: Lesson (duration)*, Lesson (duration) | Module: …" (* marks the preview).
QString modulesOutline(const ScanResult &result)
{
    // Joining everything into one string lets a single QCOMPARE check titles, order, durations and
    // preview marks, and a failure prints both outlines whole. No modules give an empty string,
    // which rows expect as "".
    QStringList modules;
    for (const auto &module : result.modules) {
        QStringList lessons;
        for (const auto &lesson : module->lessons)
            lessons << lesson->title + QStringLiteral(" (") + lesson->duration + QLatin1Char(')') +
                    (lesson->isPreview ? QStringLiteral("*") : QString());
        modules << module->title + QStringLiteral(": ") + lessons.join(QStringLiteral(", "));
    }
    return modules.join(QStringLiteral(" | "));
}

// "Title <type> | …"
QString resourcesOutline(const ScanResult &result)
{
    // The list keeps the scanner's own order, so the comparison checks sorting as well as titles
    // and types.
    QStringList resources;
    for (const auto &resource : result.resources)
        resources << resource->title + QStringLiteral(" <") + resource->fileType + QLatin1Char('>');
    return resources.join(QStringLiteral(" | "));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named like another plus "_data" fills the
// table for it: the test then runs once per row. Every test that scans makes its own temporary
// directory, so none depends on files left by another.
class CourseDirectoryScannerTest : public QObject {
    Q_OBJECT

private slots:
    void buildsTheCurriculum_data();
    void buildsTheCurriculum();
    void makesLessonsAndSummary();
    void rootEndingInASeparator();
    void skipsLinks();
    void reportsAnUnreadableFolder();
    void answersNoneWithoutAFolder();
    void cleansNames_data();
    void cleansNames();
    void detectsAssetTypes_data();
    void detectsAssetTypes();
};

void CourseDirectoryScannerTest::buildsTheCurriculum_data()
{
    // Column names and types must match the QFETCH lines in buildsTheCurriculum(), and each row
    // streams its values in this same order: tree, isAr, modules, resources.
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<bool>("isAr");
    QTest::addColumn<QString>("modules");
    QTest::addColumn<QString>("resources");

    // The tree lists 02_Modeling first to show that the result is sorted. Assets has no videos, so
    // it gives resources only, titled without a folder prefix, and notes.pdf is left out. 90 s
    // reads "1 mins 30 secs".
    QTest::newRow("two modules and an assets folder")
        << QStringList{"02_Modeling/01_blockout.mp4=120", "02_Modeling/02_details.mp4=60", "01_Intro/01_welcome.mp4=30",
               "01_Intro/02_tour.mp4=90", "Assets/character_rig.blend", "Assets/notes.pdf"}
        << false
        << "01. Intro: 01. Welcome (30 secs)*, 02. Tour (1 mins 30 secs) | "
           "02. Modeling: 01. Blockout (2 mins), 02. Details (1 mins)"
        << "Character Rig <blender>";
    // The preview goes to the first lesson of 01_Basics, although the module made from the root
    // videos stands before it.
    QTest::newRow("root videos beside modules come first, without a preview")
        << QStringList{"outro.mp4=15", "intro.mp4=45", "01_Basics/a.mp4"} << false
        << "Module 01: Course Overview & Introduction: Intro (45 secs), Outro (15 secs) | 01. Basics: A (1 mins)*"
        << "";
    // With no other module to hold the preview, the first root video takes it, and the generated
    // title changes too.
    QTest::newRow("root videos alone: the complete curriculum")
        << QStringList{"b_second.mp4=10", "a_first.mp4=20"} << false
        << "Module 01: Complete Course Curriculum: A First (20 secs)*, B Second (10 secs)"
        << "";
    // isAr changes only the generated module title; names taken from folders and files stay as
    // they are.
    QTest::newRow("Arabic module titles")
        << QStringList{"intro.mp4", "01_Basics/a.mp4"} << true
        << "الوحدة 01: نظرة عامة ومقدمة الدورة: Intro (1 mins) | 01. Basics: A (1 mins)*"
        << "";
    QTest::newRow("Arabic, root videos alone")
        << QStringList{"intro.mp4"} << true << "الوحدة 01: المنهج الكامل للدورة: Intro (1 mins)*"
        << "";
    // A folder with videos becomes a module, and its archive is still listed, with the folder's
    // name in front. "shot_01" becomes "Shot 01." because a word made only of digits gets a dot.
    QTest::newRow("videos and an archive in Scenes")
        << QStringList{"Scenes/shot_01.mp4=5", "Scenes/final-scene_files.zip"} << false << "Scenes: Shot 01. (5 secs)*"
        << "Scenes - Final Scene Files <project_zip>";
    QTest::newRow("archives only, no resource word: nothing")
        << QStringList{"Extras/pack.zip", "Extras/readme.txt"} << false << ""
        << "";
    // Sorted by lower-cased path, the folders run 3d models, big_assets, downloads, my_projects,
    // scene files, which gives Car, A, Pack, P, S. manual.pdf is left out even inside a resource
    // folder.
    QTest::newRow("resource folders by their words")
        << QStringList{"Downloads/pack.rar", "3D Models/car.fbx", "my_projects/p.hip", "Big_ASSETS/a.7z",
               "Scene Files/s.obj", "Downloads/manual.pdf"}
        << false << ""
        << "Car <fbx_mesh> | A <project_zip> | Pack <project_zip> | P <houdini> | S <fbx_mesh>";
    QTest::newRow("resources without videos: no modules")
        << QStringList{"scene.max", "Project Files/rig.obj", "notes.txt"} << false << ""
        << "Rig <fbx_mesh> | Scene <3ds_max>";
    // Sorting by path alone would not decide this: root files are added after all folders, so
    // a.zip comes last.
    QTest::newRow("root resources after the folders' ones")
        << QStringList{"a.zip", "01_Intro/a.mp4", "01_Intro/b.blend"} << false << "01. Intro: A (1 mins)*"
        << "01. Intro - B <blender> | A <project_zip>";
    // Only files directly inside a first-level folder count, so Section, holding nothing but
    // another folder, gives neither a module nor a resource.
    QTest::newRow("videos two levels down are not read")
        << QStringList{"Section/Part/clip.mp4", "Section/Part/rig.blend"} << false << ""
        << "";
    // Compared character by character, "1" sorts before "2", so 10_x precedes 2_x.
    QTest::newRow("no natural number order")
        << QStringList{"2_x/a.mp4", "10_x/a.mp4"} << false << "10. X: A (1 mins)* | 2. X: A (1 mins)"
        << "";
    // Compared without lower-casing, "Zeta" would come first, since capitals have lower codes than
    // small letters.
    QTest::newRow("letter case does not order")
        << QStringList{"Zeta/a.mp4", "alpha/a.mp4"} << false << "Alpha: A (1 mins)* | Zeta: A (1 mins)"
        << "";
    // Both lower-case to "intro", so the original spelling decides and "I" comes before "i". The
    // row needs a file system that tells letter case apart; otherwise both entries land in one
    // folder.
    QTest::newRow("names differing only in case: original order after")
        << QStringList{"intro/lower.mp4", "Intro/upper.mp4"} << false
        << "Intro: Upper (1 mins)* | Intro: Lower (1 mins)"
        << "";
    QTest::newRow("files in lower-cased order") << QStringList{"M/b.mp4", "M/A.mp4", "M/10.mp4", "M/9.mp4"} << false
                                                << "M: 10. (1 mins)*, 9. (1 mins), A (1 mins), B (1 mins)"
                                                << "";
    // The mkv, webm and avi lengths come from the probe, the first three from the MP4 data. g.flv
    // is expected to be missing from the outline, as .flv is not read as a video.
    QTest::newRow("every video extension, any letter case")
        << QStringList{"V/a.MP4", "V/b.mov", "V/c.m4v", "V/d.mkv=61", "V/e.webm=3600", "V/f.avi=7", "V/g.flv"} << false
        << "V: A (1 mins)*, B (1 mins), C (1 mins), D (1 mins 1 secs), E (1 hr), F (7 secs)"
        << "";
    QTest::newRow("an unmeasured video reads 20 mins")
        << QStringList{"clip.mkv"} << false << "Module 01: Complete Course Curriculum: Clip (20 mins)*"
        << "";
}

void CourseDirectoryScannerTest::buildsTheCurriculum()
{
    // Each name must equal a column name in the _data slot, and the type must match, or Qt Test
    // aborts the run.
    QFETCH(QStringList, tree);
    QFETCH(bool, isAr);
    QFETCH(QString, modules);
    QFETCH(QString, resources);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // scan() takes no probe argument, yet it reaches this object, as askedPaths() shows in
    // makesLessonsAndSummary(). Keep the probe alive from before the scan until its result has
    // been awaited.
    FakeMediaLengthProbe probe;
    const QString root = dir.filePath(QStringLiteral("course"));
    QVERIFY(QDir().mkpath(root));
    QVERIFY(makeTree(root, tree, probe));

    const std::optional<ScanResult> result = await(CourseDirectoryScanner::scan(root, isAr));
    // A failed QVERIFY returns from the test, so the dereferences below only run when there is a
    // result.
    QVERIFY(result);
    QCOMPARE(modulesOutline(*result), modules);
    QCOMPARE(resourcesOutline(*result), resources);
}

void CourseDirectoryScannerTest::makesLessonsAndSummary()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeMediaLengthProbe probe;
    // The name mixes "_" and "-" so that the raw folder name and the cleaned title in the summary
    // checks differ.
    const QString root = dir.filePath(QStringLiteral("blender_for-beginners"));
    QVERIFY(QDir().mkpath(root));
    QVERIFY(
        makeTree(root, {"01_Intro/welcome.mp4=3600", "01_Intro/tour.mkv", "01_Intro/scene.blend", "rig.zip"}, probe));
    // Written apart from the tree because makeTree() would turn "empty.mp4" into a valid 60 s MP4;
    // this one must have no bytes at all.
    QVERIFY(mp4::writeFile(QDir(root).filePath(QStringLiteral("01_Intro/empty.mp4")), {}));

    const std::optional<ScanResult> result = await(CourseDirectoryScanner::scan(root, false));
    QVERIFY(result);
    QCOMPARE(result->modules.size(), size_t(1));
    const auto &lessons = result->modules[0]->lessons;
    // Sorted by name, the lessons are empty, tour, welcome; the indexes below rely on that order.
    QCOMPARE(lessons.size(), size_t(3));
    // empty.mp4: nothing measured, no size.
    const LessonDraft &empty = *lessons[0];
    QCOMPARE(empty.title, QStringLiteral("Empty"));
    QCOMPARE(empty.duration, QStringLiteral("20 mins"));
    // "20 mins" is display text only. The number stays 0, which keeps an unmeasured lesson out of
    // the total.
    QCOMPARE(empty.durationSeconds, qint64(0));
    QCOMPARE(empty.videoSizeBytes, qint64(0));
    QCOMPARE(empty.videoSizeFormatted, QString());
    QCOMPARE(empty.processingStatus, QStringLiteral("local"));
    QVERIFY(empty.isPreview);
    // tour.mkv: the probe had nothing.
    QCOMPARE(lessons[1]->duration, QStringLiteral("20 mins"));
    // The probe is a fallback: it is asked about the MP4 without readable data and about the mkv,
    // but not about welcome.mp4, whose own data gives the length. The list also fixes the asking
    // order.
    QCOMPARE(probe.askedPaths(),
        QStringList({QDir(root).filePath("01_Intro/empty.mp4"), QDir(root).filePath("01_Intro/tour.mkv")}));
    // welcome.mp4: measured, with its size.
    const LessonDraft &welcome = *lessons[2];
    QCOMPARE(welcome.duration, QStringLiteral("1 hr"));
    QCOMPARE(welcome.durationSeconds, qint64(3600));
    QCOMPARE(welcome.videoSource, QDir(root).filePath(QStringLiteral("01_Intro/welcome.mp4")));
    QCOMPARE(welcome.videoSizeBytes, qint64(mp4::fileOfSeconds(3600).size()));
    // Only %1 is replaced; ".0 B" is literal text, so 14 bytes would read "14.0 B".
    QCOMPARE(welcome.videoSizeFormatted, QStringLiteral("%1.0 B").arg(mp4::fileOfSeconds(3600).size()));
    QVERIFY(!welcome.isPreview);
    QVERIFY(!welcome.id());
    // Resources: path, size text.
    QCOMPARE(result->resources.size(), size_t(2));
    QCOMPARE(result->resources[0]->title, QStringLiteral("01. Intro - Scene"));
    QCOMPARE(result->resources[0]->filePath, QDir(root).filePath(QStringLiteral("01_Intro/scene.blend")));
    QCOMPARE(result->resources[0]->fileSize, QStringLiteral("14.0 B"));
    QCOMPARE(result->resources[1]->title, QStringLiteral("Rig"));

    const ScanSummary &summary = result->summary;
    QCOMPARE(summary.moduleCount, qint64(1));
    QCOMPARE(summary.lessonCount, qint64(3));
    QCOMPARE(summary.resourceCount, qint64(2));
    // 3600 + 0 + 0 seconds. Counting the two "20 mins" placeholders would give 1 hr 40 mins
    // instead.
    QCOMPARE(summary.totalDuration, QStringLiteral("1 hr"));
    QCOMPARE(summary.folderName, QStringLiteral("blender_for-beginners"));
    QCOMPARE(result->suggestedTitle, QStringLiteral("Blender For Beginners"));
}

// With a trailing "/", nothing follows the last separator, so folder name and suggested title are
// both empty. The scan itself must still work, and the video path must not contain a doubled
// slash.
void CourseDirectoryScannerTest::rootEndingInASeparator()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeMediaLengthProbe probe;
    QVERIFY(makeTree(dir.path(), {"intro.mp4=30"}, probe));
    const std::optional<ScanResult> result = await(CourseDirectoryScanner::scan(dir.path() + QLatin1Char('/'), false));
    QVERIFY(result);
    QCOMPARE(result->summary.folderName, QString());
    QCOMPARE(result->suggestedTitle, QString());
    QCOMPARE(modulesOutline(*result), QStringLiteral("Module 01: Complete Course Curriculum: Intro (30 secs)*"));
    QCOMPARE(result->modules[0]->lessons[0]->videoSource, QDir(dir.path()).filePath(QStringLiteral("intro.mp4")));
}

void CourseDirectoryScannerTest::skipsLinks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeMediaLengthProbe probe;
    const QString root = dir.filePath(QStringLiteral("course"));
    // The tree is made under the temporary directory, not under root, so the link targets lie
    // outside the scanned folder and can only be reached through links.
    QVERIFY(
        makeTree(dir.path(), {"course/01_Real/a.mp4", "elsewhere/b.mp4", "elsewhere/Assets/c.blend", "d.zip"}, probe));
    // QFile::link() takes the target first, then the link to create. The four links cover a
    // would-be module folder, a resource folder, a root video and an archive inside a real folder;
    // following any of them would add something to the outlines checked below.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), QDir(root).filePath(QStringLiteral("02_Linked"))));
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("elsewhere/Assets")), QDir(root).filePath(QStringLiteral("Assets"))));
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("elsewhere/b.mp4")), QDir(root).filePath(QStringLiteral("root.mp4"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("d.zip")), QDir(root).filePath(QStringLiteral("01_Real/d.zip"))));

    const std::optional<ScanResult> result = await(CourseDirectoryScanner::scan(root, false));
    QVERIFY(result);
    QCOMPARE(modulesOutline(*result), QStringLiteral("01. Real: A (1 mins)*"));
    QCOMPARE(resourcesOutline(*result), QString());
}

void CourseDirectoryScannerTest::reportsAnUnreadableFolder()
{
#ifdef Q_OS_WIN
    QSKIP("made unreadable with POSIX permissions");
#else
    // The superuser passes permission checks, so the locked folder would be listed and no error
    // would come.
    if (geteuid() == 0)
        QSKIP("root reads every folder");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeMediaLengthProbe probe;
    QVERIFY(makeTree(dir.path(), {"01_Intro/a.mp4", "02_Locked/b.mp4"}, probe));
    const QString locked = dir.filePath(QStringLiteral("02_Locked"));
    QVERIFY(QFile::setPermissions(locked, QFile::Permissions()));
    // QTemporaryDir must be able to list the folder to delete it. The guard is declared after dir,
    // so it is destroyed first, and it also runs when a failed check returns early.
    const auto restore = qScopeGuard(
        [&locked] { QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

    // 01_Intro is readable, but one locked folder fails the whole scan: the caller gets an error,
    // not a partial curriculum.
    const std::exception_ptr error = awaitError(CourseDirectoryScanner::scan(dir.path(), false));
    QVERIFY(apiErrorIsA<ApiFileError>(error));
    const QString text = apiErrorDisplayText(error);
    // Leaving out the first letter matches both "Permission" and "permission". The text must also
    // name the folder that failed.
    QVERIFY2(text.contains(locked) && text.contains(QStringLiteral("ermission")), qPrintable(text));
}

void CourseDirectoryScannerTest::answersNoneWithoutAFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(mp4::writeFile(dir.filePath(QStringLiteral("file.mp4")), mp4::fileOfSeconds(5)));
    // A missing path, a plain file and an empty path all answer with an empty optional, not an
    // error, unlike a folder that exists but cannot be read.
    QVERIFY(!await(CourseDirectoryScanner::scan(dir.filePath(QStringLiteral("missing")), false)));
    QVERIFY(!await(CourseDirectoryScanner::scan(dir.filePath(QStringLiteral("file.mp4")), false)));
    QVERIFY(!await(CourseDirectoryScanner::scan(QString(), false)));
    // An empty folder is a folder: an empty curriculum.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("empty")));
    const std::optional<ScanResult> empty =
        await(CourseDirectoryScanner::scan(dir.filePath(QStringLiteral("empty")), false));
    QVERIFY(empty);
    QCOMPARE(empty->modules.size(), size_t(0));
    QCOMPARE(empty->summary.totalDuration, QStringLiteral("0 secs"));
    QCOMPARE(empty->suggestedTitle, QStringLiteral("Empty"));
}

void CourseDirectoryScannerTest::cleansNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");
    // "_" and "-" separate words, the all-digit word gets a dot, and each word's first letter is
    // raised.
    QTest::newRow("01_intro-to_modeling") << "01_intro-to_modeling"
                                          << "01. Intro To Modeling";
    QTest::newRow("Lesson 10") << "Lesson 10"
                               << "Lesson 10.";
    // A run of separators counts as one, so no empty words or double blanks appear.
    QTest::newRow("my__course--final") << "my__course--final"
                                       << "My Course Final";
    // Nothing but separators would leave an empty title, so the name comes back unchanged.
    QTest::newRow("three underscores stay") << "___"
                                            << "___";
    QTest::newRow("2024 update") << "2024 update"
                                 << "2024. Update";
    QTest::newRow("blank runs and tabs") << "  a \t b  "
                                         << "A B";
    // Only the first letter is touched; lower-casing the rest would spoil "SE".
    QTest::newRow("rest of the word unchanged") << "iPhone_SE"
                                                << "IPhone SE";
    // A dot needs a word made wholly of digits, so "3d" gets none, and its first character has no
    // upper case.
    QTest::newRow("digits with letters are a word") << "3d_art"
                                                    << "3d Art";
    QTest::newRow("Arabic words") << "مقدمة_الدورة"
                                  << "مقدمة الدورة";
    // A Unicode-wide digit test would accept these characters and add a dot; the rule covers 0 to
    // 9 only.
    QTest::newRow("Arabic-Indic digits are not ASCII digits") << "٠١"
                                                              << "٠١";
    QTest::newRow("empty") << ""
                           << "";
}

void CourseDirectoryScannerTest::cleansNames()
{
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QCOMPARE(CourseDirectoryScanner::cleanName(name), cleaned);
}

void CourseDirectoryScannerTest::detectsAssetTypes_data()
{
    // Extensions include their leading dot. Several may share a type, letter case is ignored, and
    // an unknown or empty extension gives "other".
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("type");
    QTest::newRow(".max") << ".max"
                          << "3ds_max";
    QTest::newRow(".blend") << ".blend"
                            << "blender";
    QTest::newRow(".hip") << ".hip"
                          << "houdini";
    QTest::newRow(".fbx") << ".fbx"
                          << "fbx_mesh";
    QTest::newRow(".obj") << ".obj"
                          << "fbx_mesh";
    QTest::newRow(".zip") << ".zip"
                          << "project_zip";
    QTest::newRow(".rar") << ".rar"
                          << "project_zip";
    QTest::newRow(".7z") << ".7z"
                         << "project_zip";
    QTest::newRow(".ZIP") << ".ZIP"
                          << "project_zip";
    QTest::newRow(".pdf") << ".pdf"
                          << "other";
    QTest::newRow("none") << ""
                          << "other";
}

void CourseDirectoryScannerTest::detectsAssetTypes()
{
    QFETCH(QString, extension);
    QFETCH(QString, type);
    QCOMPARE(CourseDirectoryScanner::detectAssetType(extension), type);
}

// The .moc include has to follow because the Q_OBJECT class is declared in a .cpp file; without it
// the class's meta-object code would be missing at link time.
ORVANA_GUILESS_TEST(CourseDirectoryScannerTest)
#include "tst_course_directory_scanner.moc"
