// The course creator's curriculum step against files in a temporary folder: dropped lists (what
// each kind of list does, from any step), picks with a fake picker, the folder import through the
// path field (title and questions, nothing found, a listing error, real MP4 files with their
// badges and summary), the removal refusals and the buttons that come and go, clearing a video,
// and results for records removed meanwhile.

#include "core/localization/app_localizations.h"
#include "core/services/native_drop_service.h"
#include "presentation/views/studio/course_creator_curriculum.h"
#include "presentation/views/studio/course_creator_dialog.h"
#include "presentation/views/studio/file_picker_helper.h"
#include "presentation/widgets/modal_dialog.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"
#include "support/api_test_fixture.h"
#include "support/fake_file_picker.h"
#include "support/fake_media_length_probe.h"
#include "support/mp4_boxes.h"
#include "support/sample_media.h"
#include "support/shown_notice.h"
#include "support/spin.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// When no notice is up, shownNotice() gives "<no notice>", a text the tests below compare with
// directly.
const QString noticeKey = u"course_creator_curriculum_notice"_s;

// Looks among all descendants for an object name and a type. A null root, an unknown name or a
// widget of another type gives nullptr; the default type is enough when only visibility matters.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

// A mouse click does nothing useful on a hidden or disabled button, so both are checked first,
// with the button's name in the failure. A failed check returns from this helper only: the test is
// marked as failed, but its next line still runs.
void click(QWidget *root, const QString &name)
{
    auto *button = key<QAbstractButton>(root, name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isVisible(), qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// isVisible() is true only if the parents are shown too, so a widget on a step that is not in
// front counts as not visible, and so does one that does not exist.
bool visible(QWidget *root, const QString &name)
{
    QWidget *widget = key(root, name);
    return widget && widget->isVisible();
}

// Writes the files of `tree` under `root`: ".mp4" files hold a movie header of 5 seconds, the
// others 1536 bytes.
bool writeTree(const QString &root, const QStringList &tree)
{
    for (const QString &relative : tree) {
        const QString path = root + u'/' + relative;
        // mkpath() creates the folders in between and also succeeds when they exist, so a tree can
        // list files in any order.
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        // Only this exact ending gets a movie header. A .mkv or .m4v file is filled with the
        // letter x like the rest and has no length to measure.
        if (relative.endsWith(u".mp4"_s)) {
            if (!testsupport::mp4::writeFile(path, testsupport::mp4::fileOfSeconds(5)))
                return false;
            continue;
        }
        QFile file(path);
        // 1536 bytes are one and a half times 1024, hence the "1.5 KB" in the expected texts.
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(1536, 'x')) != 1536)
            return false;
    }
    return true;
}

// The curriculum as one line: "[module: lesson, lesson] [module: …]".
QString curriculum(const CourseCreatorState &state)
{
    // A star marks a preview lesson. A new course, with one untitled module of one untitled
    // lesson, reads "[: ]"; with a second lesson called intro_clip it reads "[: , intro_clip]".
    QStringList modules;
    for (const auto &module : state.modules) {
        QStringList lessons;
        for (const auto &lesson : module->lessons)
            lessons << lesson->title + (lesson->isPreview ? u"*"_s : QString());
        modules << u"["_s + module->title + u": "_s + lessons.join(u", "_s) + u"]"_s;
    }
    return modules.join(u' ');
}

// The resources as one line: "title (type, size); …".
QString resources(const CourseCreatorState &state)
{
    // Without resources the result is an empty string, which the tests compare with QString().
    QStringList shown;
    for (const auto &resource : state.projectAssets)
        shown << resource->title + u" ("_s + resource->fileType + u", "_s + resource->fileSize + u")"_s;
    return shown.join(u"; "_s);
}

// Hands the paths to the drop service as the method call "onFilesDropped", so no drag events or
// drop position are involved. The call goes to the shared service instance and not to a dialog, so
// an open creator has to be reached from there.
void dropPaths(const QStringList &paths)
{
    engine::ChannelList list;
    for (const QString &path : paths)
        list.emplace_back(QFile::encodeName(path).toStdString());
    NativeDropService::instance().handleMethodCall(engine::MethodCall{"onFilesDropped", list});
}

} // namespace

// A test writes its files into m_dir, calls open() and usually toCurriculum(), acts on widgets
// found by name, and compares both the widgets and CourseCreatorState. The numbers in the
// curriculum's object names start at 1 and follow the position, while the vectors in the state
// start at 0: lesson_title_1_2 belongs to modules[0]->lessons[1]. Imports, measurements and picks
// finish through the event loop, so tests wait for a notice or a state flag before reading the
// rest. The .moc include at the end is needed because the class is declared in a .cpp file.
class TestCourseCreatorCurriculumStep : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void droppedLists_data();
    void droppedLists();
    void picks_data();
    void picks();
    void resultsForRemovedRecordsAreDropped();
    void importThroughThePathField_data();
    void importThroughThePathField();
    void importFindsNothing();
    void importReportsAListingError();
    void removalRefusalsAndButtons();
    void clearingAVideoKeepsTitleAndLength();
    void resourceWithAnUnlabelledType();
    void tabFollowsReadingOrder();
    void realVideosImportedAndDropped();

private:
    CourseCreatorDialog *open();
    void toCurriculum(CourseCreatorDialog *dialog);

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<QWidget> m_page;
    // The frame can disappear when the creator is closed; the QPointer then turns null instead of
    // dangling.
    QPointer<ModalDialog> m_frame;
    // One folder for the whole class, emptied by cleanup() between tests and rows.
    QTemporaryDir m_dir;
};

void TestCourseCreatorCurriculumStep::init()
{
    QVERIFY(m_dir.isValid());
    m_fx.start();
    // Both routes have to be scripted before open(), which waits until the dialog has finished
    // loading from them.
    m_fx.server->on("GET", "/api/categories").reply(200, Json{{"data", Json::array()}});
    // The 3 returns in importThroughThePathField() as the number of questions made anew.
    m_fx.server->on("GET", "/api/courses/certification-config").reply(200, Json{{"min_exam_questions", 3}});
    m_page = std::make_unique<QWidget>();
    m_page->resize(1200, 960);
    m_page->show();
    // The tests depend on visibility, focus and clicks, so they start only when the window is
    // really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestCourseCreatorCurriculumStep::cleanup()
{
    // Deleting null does nothing, so a test whose frame has already gone needs no special case.
    delete m_frame.data();
    m_page.reset();
    // Some tests end in Arabic, and the expected texts of the others are English.
    AppLocalizations::setCurrentLanguage(u"en"_s);
    // QTemporaryDir keeps its path for as long as the object lives, so the folder is removed with
    // its contents and made again under the same name.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

// Opens the creator over m_page and returns the dialog inside the frame, or nullptr if no frame
// came or the loads took longer than ten seconds. Callers have to check the result before using
// it. The frame keeps the dialog; the returned pointer owns nothing.
CourseCreatorDialog *TestCourseCreatorCurriculumStep::open()
{
    m_frame = CourseCreatorDialog::open(CourseCreatorRequest{m_page.get(), false, std::nullopt, std::nullopt});
    if (!m_frame)
        return nullptr;
    auto *dialog = qobject_cast<CourseCreatorDialog *>(m_frame->content());
    // Waits for the categories and the certification settings, so that neither answer arrives in
    // the middle of a test.
    const bool loaded = testsupport::waitFor(
        [dialog] { return !dialog->state().categoriesLoad.isRunning() && !dialog->state().certificationLoad.isRunning(); },
        10000);
    return loaded ? dialog : nullptr;
}

// Fills in a title and a price and presses the primary button, which takes the creator from step 0
// to step 1. Tests that go this way therefore have "Typed Title" as the course title.
void TestCourseCreatorCurriculumStep::toCurriculum(CourseCreatorDialog *dialog)
{
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_title_field"_s), u"Typed Title"_s);
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_price_field"_s), u"10"_s);
    click(dialog, u"course_creator_primary_action_btn"_s);
    QTRY_COMPARE(dialog->state().currentStep, 1);
}

// The notice column also steers the test: a text beginning with "<" marks a row in which nothing
// may change.
void TestCourseCreatorCurriculumStep::droppedLists_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("dropped"); // relative to the folder; "" is the folder itself
    QTest::addColumn<QString>("curriculum");
    QTest::addColumn<QString>("resources");
    QTest::addColumn<QString>("notice");

    // The pdf is in the folder but in none of the expected results: a folder import leaves it out,
    // whereas a pdf dropped alone becomes a resource.
    const QStringList course{u"Course/01_Intro/a.mp4"_s, u"Course/01_Intro/b.mp4"_s, u"Course/setup.zip"_s,
        u"Course/notes.pdf"_s};
    // The import tidies names, so 01_Intro becomes "01. Intro" and a.mp4 becomes "A", and makes
    // the first lesson a preview.
    const QString imported = u"[01. Intro: A*, B]"_s;
    // Two videos of 5 seconds give the 10 secs; setup.zip is the one resource.
    const QString importedNotice = u"Course Import Complete: 1 Modules, 2 Lessons (10 secs), and 1 Resources imported!"_s;

    // The lesson is added after the untitled one a new course starts with, hence the comma. Unlike
    // in an import, the file name is kept as it is, without its extension.
    QTest::newRow("one video into a new course: a second lesson, no preview")
        << QStringList{u"intro_clip.mp4"_s} << QStringList{u"intro_clip.mp4"_s} << u"[: , intro_clip]"_s << QString()
        << u"Dropped video added: intro_clip.mp4 (5 secs)"_s;
    // No folder is in the list itself. The files lie at different depths, and the folder they
    // share is what gets imported.
    QTest::newRow("three files of one folder import the whole folder")
        << course << QStringList{u"Course/setup.zip"_s, u"Course/notes.pdf"_s, u"Course/01_Intro/a.mp4"_s} << imported
        << u"Setup (project_zip, 1.5 KB)"_s << importedNotice;
    // With a folder in the list, the single file is not attached as well. The next row shows that
    // the order makes no difference.
    QTest::newRow("a file, then a folder: the folder")
        << course << QStringList{u"Course/notes.pdf"_s, u"Course"_s} << imported << u"Setup (project_zip, 1.5 KB)"_s
        << importedNotice;
    QTest::newRow("a folder, then a file: the folder")
        << course << QStringList{u"Course"_s, u"Course/notes.pdf"_s} << imported << u"Setup (project_zip, 1.5 KB)"_s
        << importedNotice;
    QTest::newRow("a pdf: a resource typed by its extension")
        << QStringList{u"workbook.pdf"_s} << QStringList{u"workbook.pdf"_s} << u"[: ]"_s
        << u"workbook.pdf (pdf, 1.5 KB)"_s << u"Dropped 3D/project asset attached: workbook.pdf (1.5 KB)"_s;
    // With no extension to take the type from, project_zip is used.
    QTest::newRow("no extension: a project archive")
        << QStringList{u"LICENSE"_s} << QStringList{u"LICENSE"_s} << u"[: ]"_s << u"LICENSE (project_zip, 1.5 KB)"_s
        << u"Dropped 3D/project asset attached: LICENSE (1.5 KB)"_s;
    // Dropped, this extension does not count as a lesson video, so the file is attached under its
    // bare extension.
    QTest::newRow("an m4v video is a resource")
        << QStringList{u"talk.m4v"_s} << QStringList{u"talk.m4v"_s} << u"[: ]"_s << u"talk.m4v (m4v, 1.5 KB)"_s
        << u"Dropped 3D/project asset attached: talk.m4v (1.5 KB)"_s;
    // gone.pdf is never written, so the drop names nothing that exists and the basics step stays
    // in front.
    QTest::newRow("a missing path: nothing") << QStringList{u"here.pdf"_s} << QStringList{u"gone.pdf"_s} << u"[: ]"_s
                                             << QString() << u"<no notice>"_s;
    // The missing path comes first in the list, and it must not keep the second one from being
    // attached.
    QTest::newRow("a missing file beside one that exists: that one")
        << QStringList{u"kept.blend"_s} << QStringList{u"gone.mp4"_s, u"kept.blend"_s} << u"[: ]"_s
        << u"kept.blend (blend, 1.5 KB)"_s << u"Dropped 3D/project asset attached: kept.blend (1.5 KB)"_s;
}

// Every list is dropped while the basics step shows: whatever it adds brings the curriculum step
// to the front; a list that adds nothing leaves the basics.
void TestCourseCreatorCurriculumStep::droppedLists()
{
    QFETCH(QStringList, tree);
    QFETCH(QStringList, dropped);
    QFETCH(QString, curriculum);
    QFETCH(QString, resources);
    QFETCH(QString, notice);
    QVERIFY(writeTree(m_dir.path(), tree));
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    QStringList paths;
    for (const QString &relative : dropped)
        paths << QDir::cleanPath(m_dir.filePath(relative));

    dropPaths(paths);
    const bool changes = !notice.startsWith(u'<');
    if (changes) {
        // The notice comes last, after any scan or measurement, so it is the sign that the state
        // can be read.
        QTRY_COMPARE(testsupport::shownNotice(dialog, noticeKey), notice);
    } else {
        QCoreApplication::processEvents();
        // There is no event to wait for when nothing should happen, so the list just gets some
        // time to have an effect.
        QTest::qWait(50);
    }
    QTRY_VERIFY(!dialog->state().isScanningFolder);
    // The fetched columns hide the helper functions of the same names, hence the leading "::".
    QCOMPARE(::curriculum(dialog->state()), curriculum);
    QCOMPARE(::resources(dialog->state()), resources);
    QCOMPARE(dialog->state().currentStep, changes ? 1 : 0);
    QCOMPARE(testsupport::shownNotice(dialog, noticeKey), notice);
    if (changes) // the cards follow
        QTRY_VERIFY(visible(dialog, u"course_creator_curriculum_lesson_card_1_1"_s));
}

// typeOrDuration is the expected duration in a lesson row and the expected file type in a resource
// row.
void TestCourseCreatorCurriculumStep::picks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("lesson"); // else a resource
    QTest::addColumn<QString>("typedTitle");
    QTest::addColumn<QString>("typedDuration");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("typeOrDuration");
    QTest::addColumn<QString>("notice");

    // The blank title becomes the file's name without its extension, but is not tidied to "01.
    // Welcome" as in a folder import. The typed 45 gives way to the 5 seconds of the movie header.
    QTest::newRow("an mp4, the blank title filled")
        << u"01_welcome.mp4"_s << true << QString() << u"45"_s << u"01_welcome"_s << u"5 secs"_s
        << u"Attached video: 01_welcome.mp4 (5 secs calculated automatically)"_s;
    // The file has no movie header and the fake probe finds no length, so the duration becomes "20
    // mins" and replaces the typed 12:00.
    QTest::newRow("an unmeasured video, the typed title kept, the typed duration replaced")
        << u"take.mkv"_s << true << u"My Lesson"_s << u"12:00"_s << u"My Lesson"_s << u"20 mins"_s
        << u"Attached video: take.mkv (20 mins calculated automatically)"_s;
    // A blank resource title takes the whole file name, extension included, where a lesson title
    // drops it.
    QTest::newRow("a 3ds Max scene") << u"scene.max"_s << false << QString() << QString() << u"scene.max"_s
                                     << u"3ds_max"_s << u"Attached project asset: scene.max (1.5 KB)"_s;
    // A picked pdf gets the type "other", while the same kind of file dropped on the creator keeps
    // "pdf".
    QTest::newRow("a pdf, the typed title kept")
        << u"guide.pdf"_s << false << u"Workbook"_s << QString() << u"Workbook"_s << u"other"_s
        << u"Attached project asset: guide.pdf (1.5 KB)"_s;
}

void TestCourseCreatorCurriculumStep::picks()
{
    QFETCH(QString, file);
    QFETCH(bool, lesson);
    QFETCH(QString, typedTitle);
    QFETCH(QString, typedDuration);
    QFETCH(QString, title);
    QFETCH(QString, typeOrDuration);
    QFETCH(QString, notice);
    QVERIFY(writeTree(m_dir.path(), {file}));
    const QString path = m_dir.filePath(file);
    // Neither fake is handed to the dialog: they work by being alive, so both are created before
    // open() and kept until the test ends.
    testsupport::FakeMediaLengthProbe probe; // nothing but the MP4 header measures
    testsupport::FakeFilePicker picker;
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    toCurriculum(dialog);

    // The answer is set before the click, because the click is what asks for it.
    picker.answerFile(path);
    if (lesson) {
        // An empty typed title sends no keys, which leaves the field blank for the pick to fill.
        QTest::keyClicks(key<QLineEdit>(dialog, u"course_creator_curriculum_lesson_title_1_1"_s), typedTitle);
        QTest::keyClicks(key<QLineEdit>(dialog, u"course_creator_curriculum_lesson_duration_1_1"_s), typedDuration);
        QVERIFY(!visible(dialog, u"course_creator_curriculum_lesson_badge_1_1"_s));
        click(dialog, u"course_creator_curriculum_lesson_browse_1_1"_s);
        // The notice contains the duration, so once it shows, the measurement is over and the
        // lesson can be read.
        QTRY_COMPARE(testsupport::shownNotice(dialog, noticeKey), notice);
        QCOMPARE(picker.fileRequests().back().title, u"Select Lesson Video File"_s);
        // Label and pattern alternate, separated by "|", and the patterns within one entry by ";".
        QCOMPARE(picker.fileRequests().back().filter,
            u"Video Files (*.mp4, *.mkv, *.mov, *.webm, *.m3u8)|*.mp4;*.mkv;*.mov;*.webm;*.m3u8|All Files (*.*)|*.*"_s);
        const LessonDraft &picked = *dialog->state().modules[0]->lessons[0];
        QCOMPARE(picked.title, title);
        QCOMPARE(picked.duration, typeOrDuration);
        QCOMPARE(picked.processingStatus, u"local"_s);
        // The fields on the card have to follow the record, which the pick changed without any
        // typing.
        QCOMPARE(key<QLineEdit>(dialog, u"course_creator_curriculum_lesson_duration_1_1"_s)->text(), typeOrDuration);
        QCOMPARE(key<QLineEdit>(dialog, u"course_creator_curriculum_lesson_video_1_1"_s)->text(), path);
        QCOMPARE(key<QAbstractButton>(dialog, u"course_creator_curriculum_lesson_browse_1_1"_s)->text(), u"Replace Video"_s);
        // The expected size is worked out from the file with the same formatter, since the length
        // of the generated movie file is not fixed here.
        QCOMPARE(key<QLabel>(dialog, u"course_creator_curriculum_lesson_badge_1_1"_s)->text(),
            u"Local File · "_s + FilePickerHelper::formatBytes(QFileInfo(path).size()));
        QVERIFY(visible(dialog, u"course_creator_curriculum_lesson_badge_1_1"_s));
    } else {
        // A new course has no resources, so one must be added before there is anything to browse
        // for.
        click(dialog, u"course_creator_curriculum_add_resource_btn"_s);
        QTRY_VERIFY(visible(dialog, u"course_creator_curriculum_resource_title_1"_s));
        QVERIFY(!visible(dialog, u"course_creator_curriculum_resources_empty_note"_s));
        QTest::keyClicks(key<QLineEdit>(dialog, u"course_creator_curriculum_resource_title_1"_s), typedTitle);
        click(dialog, u"course_creator_curriculum_resource_browse_1"_s);
        QTRY_COMPARE(testsupport::shownNotice(dialog, noticeKey), notice);
        QCOMPARE(picker.fileRequests().back().title, u"Attach Course Resource or Project File"_s);
        const ProjectAssetDraft &picked = *dialog->state().projectAssets[0];
        QCOMPARE(picked.title, title);
        QCOMPARE(picked.fileType, typeOrDuration);
        QCOMPARE(picked.fileSize, u"1.5 KB"_s);
        // The menu entry is compared by its data, which holds the type itself, and not by its
        // translated label.
        QCOMPARE(key<QComboBox>(dialog, u"course_creator_curriculum_resource_type_1"_s)->currentData().toString(),
            typeOrDuration);
    }
}

// A pick or a dropped video's measurement that ends after its lesson, resource or the creator went
// changes nothing.
void TestCourseCreatorCurriculumStep::resultsForRemovedRecordsAreDropped()
{
    QVERIFY(writeTree(m_dir.path(), {u"late.mp4"_s, u"late.zip"_s}));
    testsupport::FakeFilePicker picker;
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    toCurriculum(dialog);
    // A second lesson is needed, because the only lesson of a module has no remove button.
    click(dialog, u"course_creator_curriculum_add_lesson_1"_s);
    click(dialog, u"course_creator_curriculum_add_resource_btn"_s);
    QTRY_VERIFY(visible(dialog, u"course_creator_curriculum_lesson_card_1_2"_s));

    // Held answers keep the pick open, so that the lesson can be removed while its result is still
    // to come.
    picker.holdAnswers();
    picker.answerFile(m_dir.filePath(u"late.mp4"_s));
    click(dialog, u"course_creator_curriculum_lesson_browse_1_2"_s);
    // Makes sure the request has reached the picker; otherwise the removal could come before the
    // pick had begun.
    QTRY_COMPARE(picker.waiting(), 1);
    click(dialog, u"course_creator_curriculum_lesson_remove_1_2"_s);
    picker.release();
    QTRY_VERIFY(!dialog->state().lessonVideoPick.isRunning());
    // The remaining lesson must not receive the video meant for the removed one.
    QCOMPARE(dialog->state().modules[0]->lessons.size(), size_t(1));
    QCOMPARE(dialog->state().modules[0]->lessons[0]->videoSource, QString());

    // The same sequence for a resource: ask, remove the record, then let the answer through.
    picker.holdAnswers();
    picker.answerFile(m_dir.filePath(u"late.zip"_s));
    click(dialog, u"course_creator_curriculum_resource_browse_1"_s);
    QTRY_COMPARE(picker.waiting(), 1);
    click(dialog, u"course_creator_curriculum_resource_remove_1"_s);
    QVERIFY(visible(dialog, u"course_creator_curriculum_resources_empty_note"_s));
    picker.release();
    QTRY_VERIFY(!dialog->state().resourcePick.isRunning());
    QVERIFY(dialog->state().projectAssets.empty());
    // Both late results must stay silent as well, so no notice tells of a file that was not
    // attached.
    QCOMPARE(testsupport::shownNotice(dialog, noticeKey), u"<no notice>"_s);

    // A drop lands, then the creator closes before its video is measured (or at once).
    dropPaths({m_dir.filePath(u"late.mp4"_s)});
    click(dialog, u"course_creator_close_btn"_s);
    // Closing may delete the frame or only hide it; either counts as closed.
    QTRY_VERIFY(!m_frame || !m_frame->isVisible());
    QTest::qWait(100);
    QVERIFY(dialog->state().modules.empty());
}

// The first question shows whether the exam was made again: it names the folder's title if it was,
// and "Course Curriculum" if the questions are still those of the opening.
void TestCourseCreatorCurriculumStep::importThroughThePathField_data()
{
    QTest::addColumn<QString>("typedTitle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstQuestion");
    // blender_basics becomes "Blender Basics", tidied like the module names.
    QTest::newRow("a blank title: the folder's, and questions about it")
        << QString() << u"Blender Basics"_s
        << u"Question 1: In Blender Basics, what is the primary standard workflow for Module Topic 1?"_s;
    QTest::newRow("a typed title and its questions stay")
        << u"Typed Title"_s << u"Typed Title"_s
        << u"Question 1: In Course Curriculum, what is the primary standard workflow for Module Topic 1?"_s;
}

void TestCourseCreatorCurriculumStep::importThroughThePathField()
{
    QFETCH(QString, typedTitle);
    QFETCH(QString, title);
    QFETCH(QString, firstQuestion);
    // 02_Modeling is written before 01_Intro, so the expected module order has to come from the
    // names and not from the order of creation.
    QVERIFY(writeTree(m_dir.path(), {u"blender_basics/02_Modeling/a.mp4"_s, u"blender_basics/01_Intro/b.mp4"_s,
                                        u"blender_basics/Assets/rig.blend"_s}));
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    // The curriculum is reached by a drop of nothing known, then Back… simpler: by Continue.
    if (typedTitle.isEmpty()) {
        dropPaths({m_dir.filePath(u"blender_basics/Assets/rig.blend"_s)}); // brings the step, adds a resource
        QTRY_COMPARE(dialog->state().currentStep, 1);
    } else {
        toCurriculum(dialog);
    }
    // Counted before the import, for the row in which the questions must stay as they were.
    const size_t questions = dialog->state().examQuestions.size();
    auto *field = key<QLineEdit>(dialog, u"course_creator_curriculum_folder_path_field"_s);
    // The blanks around the path have to be dropped, both for the import and in the field, whose
    // text is compared below with the bare path.
    QTest::keyClicks(field, u"  "_s + m_dir.filePath(u"blender_basics"_s) + u" "_s);
    QTest::keyClick(field, Qt::Key_Return);
    // The summary is set by a finished import, which makes it the thing to wait for here.
    QTRY_VERIFY(dialog->state().lastScanSummary.has_value());
    QCOMPARE(dialog->state().currentStep, 1); // Enter imported and did not move on
    // Only the first lesson of the first module is a preview, so A in the second module has no
    // star.
    QCOMPARE(::curriculum(dialog->state()), u"[01. Intro: B*] [02. Modeling: A]"_s);
    // The import gives a .blend file the type "blender", while the drop above had stored the bare
    // "blend".
    QCOMPARE(::resources(dialog->state()), u"Rig (blender, 1.5 KB)"_s); // the dropped one replaced
    QCOMPARE(dialog->state().title, title);
    QCOMPARE(key<QLineEdit>(dialog, u"course_title_field"_s)->text(), title);
    QCOMPARE(dialog->state().examQuestions[0]->question, firstQuestion);
    // Made again: the academy's minimum of questions (3 here); kept: the 20 of the opening.
    QCOMPARE(dialog->state().examQuestions.size(), typedTitle.isEmpty() ? size_t(3) : questions);
    QCOMPARE(field->text(), m_dir.filePath(u"blender_basics"_s));
    // Two videos of 5 seconds each make the 10 secs.
    QCOMPARE(key<TextLabel>(dialog, u"course_creator_curriculum_summary_text"_s)->text(),
        u"Imported 2 Modules, 2 Lessons (10 secs), and 1 Resource Files from \"blender_basics\". You can edit any "
        u"details below."_s);
    QTRY_VERIFY(visible(dialog, u"course_creator_curriculum_module_title_2"_s));
    QCOMPARE(key<QLineEdit>(dialog, u"course_creator_curriculum_module_title_2"_s)->text(), u"02. Modeling"_s);
}

// Videos two levels down are not found: the curriculum, the resources and the summary stay.
void TestCourseCreatorCurriculumStep::importFindsNothing()
{
    // First is a folder that can be imported; it gives the curriculum and the summary that the
    // failing import of Deep must leave alone.
    QVERIFY(writeTree(m_dir.path(), {u"Deep/Part1/Videos/a.mp4"_s, u"Deep/Assets/x.zip"_s, u"First/01/a.mp4"_s}));
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    toCurriculum(dialog);
    auto *field = key<QLineEdit>(dialog, u"course_creator_curriculum_folder_path_field"_s);
    QTest::keyClicks(field, m_dir.filePath(u"First"_s));
    click(dialog, u"course_creator_curriculum_import_btn"_s);
    QTRY_VERIFY(dialog->state().lastScanSummary.has_value());
    const QString before = ::curriculum(dialog->state());

    // keyClicks() adds to the text already there, so without this the second path would be joined
    // to the first.
    field->clear();
    QTest::keyClicks(field, m_dir.filePath(u"Deep"_s));
    click(dialog, u"course_creator_curriculum_import_btn"_s);
    QTRY_COMPARE(testsupport::shownNotice(dialog, noticeKey),
        u"No supported video files or modules found in the selected folder."_s);
    QVERIFY(!dialog->state().isScanningFolder);
    QCOMPARE(::curriculum(dialog->state()), before);
    // The archive in Deep/Assets is not taken over on its own when no videos are found.
    QCOMPARE(::resources(dialog->state()), QString());
    // The summary still speaks of the last import that succeeded.
    QCOMPARE(dialog->state().lastScanSummary->folderName, u"First"_s);
    // A failed import must leave the button usable for another try.
    QVERIFY(key<QAbstractButton>(dialog, u"course_creator_curriculum_import_btn"_s)->isEnabled());
}

void TestCourseCreatorCurriculumStep::importReportsAListingError()
{
#ifdef Q_OS_WIN
    QSKIP("made unreadable with POSIX permissions");
#else
    // Root is not held back by permission bits, so the listing would succeed and there would be no
    // error to report.
    if (geteuid() == 0)
        QSKIP("root reads every folder");
#endif
    // One folder stays readable, which lets the test see whether half an import gets through.
    QVERIFY(writeTree(m_dir.path(), {u"C/01/a.mp4"_s, u"C/02/b.mp4"_s}));
    const QString locked = m_dir.filePath(u"C/02"_s);
    // An empty set of permissions takes away reading and entering, so that listing the folder
    // fails.
    QVERIFY(QFile::setPermissions(locked, QFile::Permissions()));
    // Runs on early returns from a failed check too. cleanup() could not remove the folder while
    // it cannot be listed.
    const auto restore = qScopeGuard(
        [&locked] { QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    toCurriculum(dialog);
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_creator_curriculum_folder_path_field"_s), m_dir.filePath(u"C"_s));
    click(dialog, u"course_creator_curriculum_import_btn"_s);
    // Only the beginning is compared, since the rest of the message depends on the system.
    QTRY_VERIFY(testsupport::shownNotice(dialog, noticeKey).startsWith(u"Folder import error: "_s));
    QVERIFY(!dialog->state().isScanningFolder);
    // The readable folder C/01 is not imported either: after an error the curriculum is as it was.
    QCOMPARE(::curriculum(dialog->state()), u"[: ]"_s);
}

void TestCourseCreatorCurriculumStep::removalRefusalsAndButtons()
{
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    toCurriculum(dialog);
    QTRY_VERIFY(visible(dialog, u"course_creator_curriculum_lesson_card_1_1"_s));
    // One module of one lesson: neither button.
    QVERIFY(!visible(dialog, u"course_creator_curriculum_module_delete_1"_s));
    QVERIFY(!visible(dialog, u"course_creator_curriculum_lesson_remove_1_1"_s));

    // The new module comes with one lesson, and the next click adds a second. With the lesson of
    // the first module that makes the three in the step label.
    click(dialog, u"course_creator_curriculum_add_module_btn"_s);
    click(dialog, u"course_creator_curriculum_add_lesson_2"_s);
    QVERIFY(visible(dialog, u"course_creator_curriculum_module_delete_1"_s));
    QVERIFY(visible(dialog, u"course_creator_curriculum_module_delete_2"_s));
    // The two rules are separate: there are now two modules to choose from, but this is still the
    // only lesson in its module.
    QVERIFY(!visible(dialog, u"course_creator_curriculum_lesson_remove_1_1"_s));
    QVERIFY(visible(dialog, u"course_creator_curriculum_lesson_remove_2_2"_s));
    // The step labels are numbered from 0 in their names, unlike the cards, so label_1 is the one
    // that reads "2.".
    QCOMPARE(key<QLabel>(dialog, u"course_creator_step_label_1"_s)->text(), u"2. Curriculum & Resources (3 Lessons • 0 Files)"_s);
    // A text to recognise this card by once its number changes.
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_creator_curriculum_lesson_title_2_1"_s), u"Second module"_s);

    // Removing the first module renumbers the second, whose card and text stay.
    click(dialog, u"course_creator_curriculum_module_delete_1"_s);
    QCOMPARE(dialog->state().modules.size(), size_t(1));
    // What was lesson_title_2_1 must now be found as lesson_title_1_1, still with the typed text.
    QTRY_COMPARE(key<QLineEdit>(dialog, u"course_creator_curriculum_lesson_title_1_1"_s)->text(), u"Second module"_s);
    QVERIFY(!visible(dialog, u"course_creator_curriculum_module_delete_1"_s));
    // By keys (a second click at once would read as a double click).
    auto *remove = key<QAbstractButton>(dialog, u"course_creator_curriculum_lesson_remove_1_2"_s);
    // The key goes to this button directly, and the focus is set first as it would be for a
    // keyboard user.
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    QCOMPARE(dialog->state().modules[0]->lessons.size(), size_t(1));
    QVERIFY(!visible(dialog, u"course_creator_curriculum_lesson_remove_1_1"_s));

    // What the buttons no longer offer is refused by the rules too, and nothing changes.
    CourseCreatorState state;
    // A bare state without a dialog, holding exactly one module of one lesson, the smallest
    // curriculum the rules allow.
    state.modules.push_back(ModuleDraft::withEmptyLesson());
    // The rules identify records by key and not by position, so the keys are read from the state.
    const quint64 module = state.modules[0]->key();
    const quint64 lesson = state.modules[0]->lessons[0]->key();
    // False is the refusal; the sizes compared below show that the state was not touched on the
    // way.
    QVERIFY(!creatorcurriculum::removeModule(state, module));
    QVERIFY(!creatorcurriculum::removeLesson(state, lesson));
    QCOMPARE(state.modules.size(), size_t(1));
    QCOMPARE(state.modules[0]->lessons.size(), size_t(1));
    QCOMPARE(creatorcurriculum::lastModuleNotice(false), u"At least one curriculum module is required."_s);
    // The argument chooses the language: true gives the Arabic text, false the English one above.
    QCOMPARE(creatorcurriculum::lastLessonNotice(true), u"يجب أن تحتوي الوحدة على درس واحد على الأقل."_s);
}

void TestCourseCreatorCurriculumStep::clearingAVideoKeepsTitleAndLength()
{
    QVERIFY(writeTree(m_dir.path(), {u"clip.mp4"_s}));
    testsupport::FakeFilePicker picker;
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    toCurriculum(dialog);
    // Without a video source there is nothing to clear, so the button is not there yet.
    QVERIFY(!visible(dialog, u"course_creator_curriculum_lesson_clear_1_1"_s));
    picker.answerFile(m_dir.filePath(u"clip.mp4"_s));
    click(dialog, u"course_creator_curriculum_lesson_browse_1_1"_s);
    QTRY_VERIFY(visible(dialog, u"course_creator_curriculum_lesson_clear_1_1"_s));
    QVERIFY(visible(dialog, u"course_creator_curriculum_lesson_badge_1_1"_s));

    click(dialog, u"course_creator_curriculum_lesson_clear_1_1"_s);
    // The reference is used to the end of the test, which works because the lesson is changed in
    // place and no lesson is added or removed.
    const LessonDraft &lesson = *dialog->state().modules[0]->lessons[0];
    QCOMPARE(lesson.videoSource, QString());
    QCOMPARE(lesson.videoSizeBytes, qint64(0));
    QCOMPARE(lesson.videoSizeFormatted, QString());
    QCOMPARE(lesson.processingStatus, QString());
    // Title and length came from the video, but they stay when it is cleared; just the source, the
    // sizes and the status are reset.
    QCOMPARE(lesson.title, u"clip"_s);
    QCOMPARE(lesson.duration, u"5 secs"_s);
    QCOMPARE(lesson.durationSeconds, qint64(5));
    QVERIFY(!visible(dialog, u"course_creator_curriculum_lesson_clear_1_1"_s));
    QVERIFY(!visible(dialog, u"course_creator_curriculum_lesson_badge_1_1"_s));
    QCOMPARE(key<QAbstractButton>(dialog, u"course_creator_curriculum_lesson_browse_1_1"_s)->text(), u"Browse Video"_s);

    // Typing a source brings the clear button; the preview chip toggles with Space.
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_creator_curriculum_lesson_video_1_1"_s), u"https://cdn/x.m3u8"_s);
    // A typed address counts as a source just as a picked file does.
    QVERIFY(visible(dialog, u"course_creator_curriculum_lesson_clear_1_1"_s));
    auto *preview = key<QAbstractButton>(dialog, u"course_creator_curriculum_lesson_preview_1_1"_s);
    // Compared with its own earlier value, so the test does not depend on whether a new lesson
    // starts as a preview.
    const bool was = lesson.isPreview;
    preview->setFocus(Qt::TabFocusReason);
    QTest::keyClick(preview, Qt::Key_Space);
    QCOMPARE(lesson.isPreview, !was);
}

// A dropped file's bare extension shows as one more, unlabelled entry of the type menu until a
// labelled one is chosen.
void TestCourseCreatorCurriculumStep::resourceWithAnUnlabelledType()
{
    QVERIFY(writeTree(m_dir.path(), {u"brief.docx"_s}));
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    // Dropped while the basics step is in front; the drop itself brings the curriculum step, so
    // toCurriculum() is not needed.
    dropPaths({m_dir.filePath(u"brief.docx"_s)});
    QTRY_VERIFY(visible(dialog, u"course_creator_curriculum_resource_type_1"_s));
    auto *type = key<QComboBox>(dialog, u"course_creator_curriculum_resource_type_1"_s);
    // Six labelled types and the bare extension of this file.
    QCOMPARE(type->count(), 7);
    QCOMPARE(type->currentText(), u"docx"_s);
    // The additional entry must not shift the labelled ones, whose positions are used below.
    QCOMPARE(type->itemText(3), u"FBX/OBJ Mesh"_s);
    type->setCurrentIndex(5);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand.
    emit type->activated(5);
    QCOMPARE(dialog->state().projectAssets[0]->fileType, u"other"_s);
    // With a labelled type chosen, the additional entry has no use and goes.
    QCOMPARE(type->count(), 6);
    QCOMPARE(type->currentText(), u"Other File"_s);

    AppLocalizations::setCurrentLanguage(u"ar"_s);
    // The open menu has to be translated in place, without losing its entries; a product name like
    // the first one reads the same in both languages.
    QTRY_COMPARE(type->itemText(5), u"ملف آخر"_s);
    QCOMPARE(type->itemText(0), u"3ds Max (.max)"_s);
}

// A lesson added to the first module after a second module came is still reached before the
// second module, and Shift+Tab walks back the same way.
void TestCourseCreatorCurriculumStep::tabFollowsReadingOrder()
{
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    toCurriculum(dialog);
    // The order of these two clicks matters: the second lesson is created after the second module,
    // so a tab order by creation would visit them the wrong way round.
    click(dialog, u"course_creator_curriculum_add_module_btn"_s);
    click(dialog, u"course_creator_curriculum_add_lesson_1"_s);
    QTRY_VERIFY(visible(dialog, u"course_creator_curriculum_lesson_card_1_2"_s));
    // The browse button is the last stop of the first lesson, so the next Tab has to enter the
    // second one.
    key<QWidget>(dialog, u"course_creator_curriculum_lesson_browse_1_1"_s)->setFocus(Qt::TabFocusReason);
    // The clear button is missing from the list because it is hidden while the lesson has no
    // video.
    const QStringList forward{u"course_creator_curriculum_lesson_title_1_2"_s,
        u"course_creator_curriculum_lesson_duration_1_2"_s, u"course_creator_curriculum_lesson_preview_1_2"_s,
        u"course_creator_curriculum_lesson_remove_1_2"_s, u"course_creator_curriculum_lesson_video_1_2"_s,
        u"course_creator_curriculum_lesson_browse_1_2"_s, u"course_creator_curriculum_add_lesson_1"_s,
        u"course_creator_curriculum_module_title_2"_s, u"course_creator_curriculum_module_delete_2"_s};
    for (const QString &expected : forward) {
        // Each key goes to the widget that has the focus at that moment, so a wrong stop shows up
        // at once under its own name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    }
    // The focus is already on the last of the nine names, so the way back begins at index 7. The
    // index is signed so that the loop can end below 0.
    for (qsizetype i = forward.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), forward[i]);
    }
}

// Two copies of the sample lesson and an archive, imported through the path field: the scanner's
// module, lessons with measured lengths and sizes ("Local File · …") and the summary card. The same
// folder dropped on the app's channel (as the host sends it) imports it again.
void TestCourseCreatorCurriculumStep::realVideosImportedAndDropped()
{
    const QString folder = m_dir.filePath(u"Lighting_Course"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString sample = testsupport::sampleMediaPath(u"lesson.mp4"_s);
    // Checked first, with its path in the message, so that a sample that is not there is not
    // mistaken for a failed copy.
    QVERIFY2(QFile::exists(sample), qPrintable(sample));
    QVERIFY(QFile::copy(sample, folder + u"/01_key_light.mp4"_s));
    QVERIFY(QFile::copy(sample, folder + u"/02_fill_light.mp4"_s));
    QVERIFY(writeTree(folder, {u"scenes.zip"_s}));
    // The copies are as large as the sample, so one formatted size serves for both badges.
    const QString size = FilePickerHelper::formatBytes(QFileInfo(sample).size());

    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    toCurriculum(dialog);
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_creator_curriculum_folder_path_field"_s), folder);
    click(dialog, u"course_creator_curriculum_import_btn"_s);
    // Each copy measures 12 secs, which makes 24 for the two.
    QTRY_COMPARE(testsupport::shownNotice(dialog, noticeKey),
        u"Course Import Complete: 1 Modules, 2 Lessons (24 secs), and 1 Resources imported!"_s);
    // The videos lie directly in the folder, so there is no subfolder to name a module after and a
    // general title is used. The lesson titles come from the file names.
    QCOMPARE(::curriculum(dialog->state()), u"[Module 01: Complete Course Curriculum: 01. Key Light*, 02. Fill Light]"_s);
    QCOMPARE(::resources(dialog->state()), u"Scenes (project_zip, 1.5 KB)"_s);
    // The cards are built after the state has changed, so the second one is awaited before its
    // texts are read.
    QTRY_VERIFY(visible(dialog, u"course_creator_curriculum_lesson_badge_1_2"_s));
    QCOMPARE(key<QLabel>(dialog, u"course_creator_curriculum_lesson_badge_1_1"_s)->text(), u"Local File · "_s + size);
    QCOMPARE(key<QLineEdit>(dialog, u"course_creator_curriculum_lesson_duration_1_2"_s)->text(), u"12 secs"_s);
    QVERIFY(visible(dialog, u"course_creator_curriculum_summary_card"_s));
    QCOMPARE(key<TextLabel>(dialog, u"course_creator_curriculum_summary_text"_s)->text(),
        u"Imported 1 Modules, 2 Lessons (24 secs), and 1 Resource Files from \"Lighting_Course\". You can edit any "
        u"details below."_s);

    // Edited, then dropped from the basics step: the import replaces the edits.
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_creator_curriculum_lesson_title_1_1"_s), u" (edited)"_s);
    // Going back puts the basics in front, so that the drop has to bring the curriculum step
    // forward again.
    click(dialog, u"course_creator_back_btn"_s);
    QCOMPARE(dialog->state().currentStep, 0);
    // Set before the drop, because the title of the general module is made in the language of the
    // import. The duration inside the Arabic notice keeps its English form.
    AppLocalizations::setCurrentLanguage(u"ar"_s);
    dropPaths({folder});
    QTRY_COMPARE(dialog->state().currentStep, 1);
    QTRY_COMPARE(testsupport::shownNotice(dialog, noticeKey),
        u"اكتمل الاستيراد: تم استيراد 1 وحدات، و2 درساً (24 secs)، و1 ملفات ومصادر!"_s);
    QCOMPARE(dialog->state().modules[0]->title, u"الوحدة 01: المنهج الكامل للدورة"_s);
    // Without the typed " (edited)": the import put new records in place of the old ones. A title
    // taken from a file name is not translated.
    QCOMPARE(dialog->state().modules[0]->lessons[0]->title, u"01. Key Light"_s);
    QTRY_COMPARE(key<QLabel>(dialog, u"course_creator_curriculum_lesson_badge_1_1"_s)->text(), u"ملف محلي · "_s + size);
}

ORVANA_TEST(TestCourseCreatorCurriculumStep)
#include "tst_course_creator_curriculum_step.moc"
