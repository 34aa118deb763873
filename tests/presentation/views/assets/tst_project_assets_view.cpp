// The course resources page against the fake academy server: the selected course as the gate's
// list changes, late answers of another course, downloads side by side into the profile's
// Downloads folder, a failed download next to an earlier copy, what survives a course switch,
// "Open Folder"; and the safe form of the server's file names.

#include "core/platform/file_revealer.h"
#include "core/utils/asset_download_target.h"
#include "presentation/views/assets/project_assets_view.h"
#include "presentation/widgets/notice_host.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testsupport;

namespace {

// Finds a descendant of root at any depth by object name and type T. The result is null when
// nothing matches, and the tests use it both ways: to wait until a widget appears and to check
// that one is gone.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    // The rows of a long list are made once the layout work already posted is done.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    return root->findChild<T *>(name);
}

// Runs each id through the model's own JSON reader, so the page gets courses built as from a
// server answer. Order matters: the page selects the first course of the list.
std::shared_ptr<const CourseList> courses(const QStringList &ids)
{
    CourseList list;
    for (const QString &id : ids)
        list.push_back(CourseModel::fromJson(AcademyScenario::courseJson(id)));
    return std::make_shared<const CourseList>(std::move(list));
}

// The title holds only the id, never the file name, so a test that searches the labels for a file
// name can't match the title by accident.
Json resource(const QString &id, const QString &fileName, bool canDownload = true)
{
    return Json{{"id", id.toStdString()}, {"title", "Pack " + id.toStdString()}, {"file_name", fileName.toStdString()},
        {"file_type", "Text"}, {"file_size", "1 KB"}, {"can_download", canDownload}};
}

// Each element is an object, so the list becomes a JSON array even when it holds a single
// resource.
Json resources(std::initializer_list<Json> list)
{
    return Json{{"resources", Json(list)}};
}

// Reads the text of the notice now showing. The name is the notice's own prefix, so a download
// notice is not found under the default name. No notice and a notice of another name both give an
// empty string.
QString noticeText(QWidget *page, const QString &name = "app_notice")
{
    QFrame *notice = NoticeHost::of(page)->currentNotice();
    if (!notice)
        return {};
    auto *label = notice->findChild<QLabel *>(name + "_text");
    return label ? label->text() : QString();
}

// A file that can't be opened gives a marker instead of empty bytes, so a missing file is never
// mistaken for an empty one and the failed comparison shows which it was.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every case
// starts with its own server state, profile folder and launcher record. The tests click real
// buttons, then compare the page's state, the server's request log and the files on disk.
class TestProjectAssetsView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void safeFileNames_data();
    void safeFileNames();
    void targetFolderIsUnderTheProfilesDownloads();
    void revealCommandPerPlatform();

    void emptyCourseListShowsTheEmptyText();
    void newCourseListKeepsOrResetsTheSelection();
    void answerOfAnEarlierCourseIsDropped();
    void downloadsRunSideBySideThenOpenTheFolder();
    void failedDownloadLeavesTheEarlierFile();
    void reorderingNameIsShownAndSavedInItsOrder();
    void savedStateSurvivesACourseSwitch();
    void lockedResourceNeverDownloads();

private:
    ProjectAssetsView *open(std::shared_ptr<const CourseList> list, int width = 1000);
    // Counts what reached the server since init() cleared its log, so a check for 1 also proves
    // that nothing was asked for twice.
    int count(const char *method, const QString &path) const
    {
        return int(m_fx.server->requestsTo(method, path).size());
    }

    ApiTestFixture m_fx;
    // The folder is deleted together with this object, so it has to outlive the page that writes
    // into it.
    std::unique_ptr<QTemporaryDir> m_profile;
    // An empty value stands for a variable that was not set; cleanup() then removes it instead of
    // setting it to an empty string.
    QByteArray m_savedProfile;
    std::unique_ptr<ProjectAssetsView> m_page;
    // Filled by the launcher that init() installs, so a click on "Open Folder" is recorded and no
    // file manager starts.
    QList<FileRevealer::Command> m_revealed;
};

void TestProjectAssetsView::init()
{
    m_fx.start();
    AcademyScenario academy(*m_fx.server);
    academy.signedInAs("student");
    // Counting starts after sign-in. Checks on the total, such as 0 requests for an empty course
    // list, depend on this order.
    m_fx.server->clearRequests();
    m_profile = std::make_unique<QTemporaryDir>();
    m_savedProfile = qgetenv("USERPROFILE");
    // Has to happen before any test asks for the download folder, which is derived from this
    // variable. Without it the tests would write into the real Downloads folder of whoever runs
    // them.
    qputenv("USERPROFILE", QDir::toNativeSeparators(m_profile->path()).toLocal8Bit());
    m_revealed.clear();
    FileRevealer::setLauncher([this](const FileRevealer::Command &command) { m_revealed << command; });
}

void TestProjectAssetsView::cleanup()
{
    // The page goes first, while the server, the launcher and the profile folder it may still be
    // using exist. The launcher is reset next because its lambda holds a pointer to this test
    // object.
    m_page.reset();
    FileRevealer::setLauncher({});
    if (m_savedProfile.isEmpty())
        qunsetenv("USERPROFILE");
    else
        qputenv("USERPROFILE", m_savedProfile);
    m_profile.reset();
    m_fx.stop();
}

// The returned pointer is owned by m_page and is valid until the next open() or cleanup(). The
// page is shown because isVisible() is false for every child of a hidden window.
ProjectAssetsView *TestProjectAssetsView::open(std::shared_ptr<const CourseList> list, int width)
{
    PageContext context;
    context.courses = std::move(list);
    m_page = std::make_unique<ProjectAssetsView>(context);
    m_page->resize(width, 800);
    m_page->show();
    return m_page.get();
}

void TestProjectAssetsView::safeFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "scene_pack.zip"
                           << "4"
                           << "scene_pack.zip";
    // Each of the nine characters turns into one underscore, so the length stays the same and the
    // ten letters keep their places.
    QTest::newRow("nine characters") << "a<b>c:d\"e/f\\g|h?i*j.txt"
                                     << "4"
                                     << "a_b_c_d_e_f_g_h_i_j.txt";
    // Only the separators are replaced. The dots stay, but without a separator the result is a
    // single file name and can't climb out of the folder.
    QTest::newRow("a path") << "../../.bashrc"
                            << "4"
                            << ".._.._.bashrc";
    QTest::newRow("control characters") << QString("notes\n\t\x01\x7f.txt") << "4"
                                        << "notes____.txt";
    // Dots and blanks at the end are dropped together in whatever order they come, here ". . "
    // after the extension. Windows would strip them itself, and the saved name would then differ
    // from the expected one.
    QTest::newRow("trailing dots and blanks") << "report.pdf. . "
                                              << "4"
                                              << "report.pdf";
    QTest::newRow("device name") << "con.txt"
                                 << "4"
                                 << "_con.txt";
    // The device check looks at the part before the first dot, ignoring case and a blank at its
    // end: "NUL " still counts as NUL. The blank itself stays in the result.
    QTest::newRow("device name with blank") << "NUL .tar.gz"
                                            << "4"
                                            << "_NUL .tar.gz";
    QTest::newRow("com port") << "COM7"
                              << "4"
                              << "_COM7";
    QTest::newRow("not a device") << "COM0.txt"
                                  << "4"
                                  << "COM0.txt";
    // From here on nothing usable is left of the name, so the resource id supplies one: id 12
    // gives resource_12.
    QTest::newRow("empty") << ""
                           << "12"
                           << "resource_12";
    QTest::newRow("dot") << "."
                         << "12"
                         << "resource_12";
    QTest::newRow("dot dot") << ".."
                             << "12"
                             << "resource_12";
    QTest::newRow("blanks") << "   "
                            << "12"
                            << "resource_12";
    // The id also comes from the server and goes through the same replacement: "../x" becomes
    // ".._x" behind the prefix.
    QTest::newRow("hostile id") << ""
                                << "../x"
                                << "resource_.._x";
    QTest::newRow("arabic kept") << "ملف المشروع.zip"
                                 << "4"
                                 << "ملف المشروع.zip";
    QTest::newRow("right-to-left override") << QStringLiteral("report\u202Efdp.exe") << "4"
                                            << "report_fdp.exe";
    QTest::newRow("every bidi control")
        << QStringLiteral("a\u200Eb\u200Fc\u202Ad\u202Be\u202Cf\u202Dg\u2066h\u2067i\u2068j\u2069.txt") << "4"
        << "a_b_c_d_e_f_g_h_i_j_.txt";
}

void TestProjectAssetsView::safeFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    const QString safe = AssetDownloadTarget::safeFileName(name, id);
    QCOMPARE(safe, expected);
    // The download call has its own rule for file names. This keeps the two in step: a name made
    // here must never be one that rule refuses.
    QVERIFY(ApiService::isSafeDownloadFileName(safe));
}

void TestProjectAssetsView::targetFolderIsUnderTheProfilesDownloads()
{
    const QString folder = AssetDownloadTarget::folder();
    QCOMPARE(folder, QDir::toNativeSeparators(m_profile->path() + "/Downloads/VQ_Platform_Assets"));
    QCOMPARE(AssetDownloadTarget::path("a?b.txt", "1"), QDir::toNativeSeparators(folder + "/a_b.txt"));

    // Long names are cut to the byte limit, whole characters, the extension kept.
    const QString longLatin = QString(300, QChar('x')) + ".pdf";
    // Each x is one byte, so the shortened stem can fill the limit exactly and the size is
    // compared for equality.
    const QString latin = AssetDownloadTarget::safeFileName(longLatin, "1");
    QCOMPARE(latin.toUtf8().size(), AssetDownloadTarget::maxNameBytes);
    QVERIFY(latin.endsWith("x.pdf"));
    const QString longArabic = QString(300, QChar(0x0645)) + ".zip"; // two bytes each in UTF-8
    const QString arabic = AssetDownloadTarget::safeFileName(longArabic, "1");
    // With two-byte letters a stem limit that is odd leaves one byte unused, so the size may fall
    // just below the limit.
    QVERIFY(arabic.toUtf8().size() <= AssetDownloadTarget::maxNameBytes);
    QVERIFY(arabic.endsWith(QString(QChar(0x0645)) + ".zip"));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(80); // four bytes, two UTF-16 units each
    const QString cut = AssetDownloadTarget::safeFileName(emoji, "1");
    // Without an extension the whole name is 320 bytes of four-byte characters. The equality holds
    // only while the limit is a multiple of four; with another limit whole characters would end
    // short of it.
    QCOMPARE(cut.toUtf8().size(), AssetDownloadTarget::maxNameBytes);
    QVERIFY(!cut.back().isHighSurrogate());
}

// The platform is an argument, so both commands are checked on whichever system the test runs.
// Windows selects the file itself and needs backslashes; the desktop command opens the parent
// folder and drops the file name. Paths are separate arguments, so blanks and "&" need no quoting.
void TestProjectAssetsView::revealCommandPerPlatform()
{
    using Command = FileRevealer::Command;
    QCOMPARE(FileRevealer::commandFor(
                 "C:/Users/Ada/Downloads/VQ_Platform_Assets/a b&c.zip", FileRevealer::Platform::Windows),
        (Command{"explorer", {"/select,", "C:\\Users\\Ada\\Downloads\\VQ_Platform_Assets\\a b&c.zip"}}));
    QCOMPARE(
        FileRevealer::commandFor("/home/ada/Downloads/VQ_Platform_Assets/a b;rm.zip", FileRevealer::Platform::Desktop),
        (Command{"xdg-open", {"/home/ada/Downloads/VQ_Platform_Assets"}}));
}

void TestProjectAssetsView::emptyCourseListShowsTheEmptyText()
{
    ProjectAssetsView *page = open(std::make_shared<const CourseList>());
    QVERIFY(!page->state().isLoading());
    QVERIFY(!key(page, "assets_course_chips")->isVisible());
    QVERIFY(key(page, "assets_empty")->isVisible());
    QCOMPARE(key<QLabel>(page, "assets_empty_text")->text(),
        QString("No downloadable project assets are attached to this course yet."));
    // A request would arrive a little later, so the zero below means something only after the
    // event loop has run for a while.
    QTest::qWait(50);
    QCOMPARE(m_fx.server->requests().size(), 0);
}

void TestProjectAssetsView::newCourseListKeepsOrResetsTheSelection()
{
    ProjectAssetsView *page = open(courses({"1", "2"}));
    QCOMPARE(page->state().selectedCourseId, QString("1"));
    QTRY_VERIFY(page->state().assets.isReady());
    QCOMPARE(count("GET", "/api/courses/1/resources"), 1);
    PageContext context;
    // Course 1 is still in the list, though no longer first, so it stays selected and its
    // resources are not loaded again.
    context.courses = courses({"3", "1"});
    page->setContext(context);
    // An empty list must not clear the selection either: course 1 stays selected.
    context.courses = std::make_shared<const CourseList>();
    page->setContext(context);
    QCOMPARE(page->state().selectedCourseId, QString("1"));
    // Course 1 is gone from a list that has entries, so the selection moves to the first one, 4,
    // and its resources are loaded.
    context.courses = courses({"4", "5"});
    page->setContext(context);
    QCOMPARE(page->state().selectedCourseId, QString("4"));
    QTRY_COMPARE(count("GET", "/api/courses/4/resources"), 1);
    QCOMPARE(count("GET", "/api/courses/1/resources"), 1);
    // One load for course 1 and one for course 4: the two list changes in between sent nothing.
    QCOMPARE(m_fx.server->requests().size(), 2);
}

void TestProjectAssetsView::answerOfAnEarlierCourseIsDropped()
{
    m_fx.server->on("GET", "/api/courses/1/resources").reply(200, resources({resource("1", "old.txt")})).delay(500);
    m_fx.server->on("GET", "/api/courses/2/resources").reply(200, resources({resource("2", "new.txt")}));
    ProjectAssetsView *page = open(courses({"1", "2"}));
    // Makes sure the request for course 1 is really under way before the switch; otherwise there
    // would be no late answer to drop.
    QVERIFY(m_fx.server->waitForRequests(1));
    QTest::mouseClick(key<QPushButton>(page, "assets_course_chip_2"), Qt::LeftButton);
    QTRY_VERIFY(page->state().assets.isReady());
    QCOMPARE(page->state().assets.value()->front().fileName(), QString("new.txt"));
    // The answer for course 1 is held back 500 ms, so after 700 ms more it has come in and had its
    // chance to replace the new list.
    QTest::qWait(700);
    QCOMPARE(page->state().assets.value()->size(), std::size_t(1));
    QCOMPARE(page->state().assets.value()->front().fileName(), QString("new.txt"));
}

void TestProjectAssetsView::downloadsRunSideBySideThenOpenTheFolder()
{
    m_fx.server->on("GET", "/api/courses/1/resources")
        .reply(200, resources({resource("10", "scene<1>.txt"), resource("11", "notes.md")}));
    // Both answers are held back 400 ms so that the second click falls while the first download is
    // still running.
    m_fx.server->on("GET", "/api/courses/1/resources/10/download")
        .reply(200, QByteArray("first file"), "text/plain")
        .delay(400);
    m_fx.server->on("GET", "/api/courses/1/resources/11/download")
        .reply(200, QByteArray("second file"), "text/plain")
        .delay(400);
    ProjectAssetsView *page = open(courses({"1"}));
    QTRY_VERIFY(page->state().assets.isReady());
    QTest::mouseClick(key<QPushButton>(page, "assets_download_btn_10"), Qt::LeftButton);
    QTRY_VERIFY(key(page, "assets_downloading_10"));
    QTest::mouseClick(key<QPushButton>(page, "assets_download_btn_11"), Qt::LeftButton);
    // Checked without waiting: the click itself puts the id into the set, and the first id must
    // still be there.
    QCOMPARE(page->state().downloadingIds, (std::set<QString>{"10", "11"}));
    QTRY_VERIFY(key(page, "assets_downloading_11"));
    QTRY_VERIFY(page->state().downloadingIds.empty());

    const QString folder = AssetDownloadTarget::folder();
    const QString first = QDir::toNativeSeparators(folder + "/scene_1_.txt");
    const QString second = QDir::toNativeSeparators(folder + "/notes.md");
    QCOMPARE(page->state().savedPaths, (std::map<QString, QString>{{"10", first}, {"11", second}}));
    QCOMPARE(contents(first), QByteArray("first file"));
    QCOMPARE(contents(second), QByteArray("second file"));
    // Either download may finish last and leave its notice on top, so only the common beginning is
    // compared.
    QVERIFY(noticeText(page, "assets_download_notice").startsWith("Downloaded: "));
    QCOMPARE(count("GET", "/api/courses/1/resources/10/download"), 1);

    QTRY_VERIFY(key<QPushButton>(page, "assets_open_folder_btn_10"));
    // The "Open Folder" button takes the place of the download button, so a saved resource offers
    // no second download.
    QVERIFY(!key(page, "assets_download_btn_10"));
    QTest::mouseClick(key<QPushButton>(page, "assets_open_folder_btn_10"), Qt::LeftButton);
    QCOMPARE(m_revealed.size(), 1);
    QCOMPARE(m_revealed.front(), FileRevealer::commandFor(first, FileRevealer::currentPlatform()));
}

void TestProjectAssetsView::reorderingNameIsShownAndSavedInItsOrder()
{
    // A right-to-left override would show "report\u202Efdp.exe" as "reportexe.pdf".
    m_fx.server->on("GET", "/api/courses/1/resources")
        .reply(200, resources({resource("5", QStringLiteral("report\u202Efdp.exe"))}));
    m_fx.server->on("GET", "/api/courses/1/resources/5/download").reply(200, QByteArray("exe"), "text/plain");
    ProjectAssetsView *page = open(courses({"1"}));
    QTRY_VERIFY(page->state().assets.isReady());
    QStringList shown;
    // No label on the page may carry the override, wherever the name is shown. The title is "Pack
    // 5", so only labels with the file name contain "report".
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        QVERIFY2(!label->text().contains(QChar(0x202E)), qPrintable(label->text()));
        if (label->text().contains(QStringLiteral("report")))
            shown << label->text();
    }
    QVERIFY2(!shown.isEmpty() && shown.front().contains(QStringLiteral("report_fdp.exe")), qPrintable(shown.join('|')));

    QTest::mouseClick(key<QPushButton>(page, "assets_download_btn_5"), Qt::LeftButton);
    QTRY_VERIFY(page->state().savedPaths.count("5"));
    QCOMPARE(page->state().savedPaths.at("5"),
        QDir::toNativeSeparators(AssetDownloadTarget::folder() + "/report_fdp.exe"));
}

void TestProjectAssetsView::failedDownloadLeavesTheEarlierFile()
{
    const QString folder = AssetDownloadTarget::folder();
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir::toNativeSeparators(folder + "/pack.zip");
    {
        // The inner block closes the file, so its bytes are on disk before the page starts a
        // download to the same path.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("good earlier copy");
    }
    m_fx.server->on("GET", "/api/courses/1/resources").reply(200, resources({resource("3", "pack.zip")}));
    // The replies are used in turn: the first click gets a 200 whose body breaks off, the second a
    // 404. Neither may touch the earlier copy.
    m_fx.server->on("GET", "/api/courses/1/resources/3/download")
        .reply(FakeReply::cutMidBody(200, QByteArray(64 * 1024, 'z')))
        .reply(404, Json{{"message", "Resource not found."}});
    ProjectAssetsView *page = open(courses({"1"}));
    QTRY_VERIFY(page->state().assets.isReady());
    QTest::mouseClick(key<QPushButton>(page, "assets_download_btn_3"), Qt::LeftButton);
    QTRY_VERIFY(page->state().downloadingIds.empty());
    QVERIFY(!noticeText(page).isEmpty());
    QCOMPARE(contents(path), QByteArray("good earlier copy"));
    QVERIFY(page->state().savedPaths.empty());
    QTRY_VERIFY(key<QPushButton>(page, "assets_download_btn_3")); // the button comes back

    QTest::mouseClick(key<QPushButton>(page, "assets_download_btn_3"), Qt::LeftButton);
    QTRY_COMPARE(noticeText(page), QString("Resource not found."));
    QCOMPARE(contents(path), QByteArray("good earlier copy"));
    // Hidden files are listed too, so a leftover partial file would show up even under a dotted
    // name.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"pack.zip"}); // no temporary left
}

void TestProjectAssetsView::savedStateSurvivesACourseSwitch()
{
    m_fx.server->on("GET", "/api/courses/1/resources").reply(200, resources({resource("10", "a.txt")}));
    m_fx.server->on("GET", "/api/courses/2/resources").reply(200, resources({resource("20", "b.txt")}));
    m_fx.server->on("GET", "/api/courses/1/resources/10/download").reply(200, QByteArray("A"), "text/plain");
    // This download never gets an answer, so id 20 stays in downloadingIds through both course
    // switches that follow.
    m_fx.server->on("GET", "/api/courses/2/resources/20/download").stall();
    ProjectAssetsView *page = open(courses({"1", "2"}), 560); // narrow cards
    QTRY_VERIFY(page->state().assets.isReady());
    QTest::mouseClick(key<QPushButton>(page, "assets_download_btn_10"), Qt::LeftButton);
    QTRY_VERIFY(page->state().savedPaths.contains("10"));

    QTest::mouseClick(key<QPushButton>(page, "assets_course_chip_2"), Qt::LeftButton);
    QTRY_VERIFY(page->state().assets.isReady());
    QTest::mouseClick(key<QPushButton>(page, "assets_download_btn_20"), Qt::LeftButton);
    // The four are two resource lists and two downloads; the fourth is the stalled one, now known
    // to have reached the server.
    QVERIFY(m_fx.server->waitForRequests(4));
    QCOMPARE(page->state().downloadingIds, std::set<QString>{"20"});

    QTest::mouseClick(key<QPushButton>(page, "assets_course_chip_1"), Qt::LeftButton);
    QTRY_VERIFY(page->state().assets.isReady());
    QTRY_VERIFY(key<QPushButton>(page, "assets_open_folder_btn_10"));
    // The running download belongs to course 2 but stays in the set while course 1 is shown: the
    // set is kept for the page, not for the selected course.
    QCOMPARE(page->state().downloadingIds, std::set<QString>{"20"});
    QTest::mouseClick(key<QPushButton>(page, "assets_course_chip_2"), Qt::LeftButton);
    QTRY_VERIFY(page->state().assets.isReady());
    QTRY_VERIFY(key(page, "assets_downloading_20")); // still running, not startable again
    QVERIFY(!key(page, "assets_download_btn_20"));
}

void TestProjectAssetsView::lockedResourceNeverDownloads()
{
    m_fx.server->on("GET", "/api/courses/1/resources").reply(200, resources({resource("5", "locked.zip", false)}));
    ProjectAssetsView *page = open(courses({"1"}));
    QTRY_VERIFY(page->state().assets.isReady());
    auto *button = key<QPushButton>(page, "assets_download_btn_5");
    QTRY_VERIFY(button);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QString("Enrolled Only"));
    // A disabled button ignores the click. The short wait gives a wrongly sent request time to
    // reach the server before the count is taken.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(50);
    QCOMPARE(count("GET", "/api/courses/1/resources/5/download"), 0);
}

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc file has to be included
// here, after the class.
ORVANA_TEST(TestProjectAssetsView)
#include "tst_project_assets_view.moc"
