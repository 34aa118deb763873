// The lesson player page against the fake academy server and the fake video component: the layout
// by width (900 / 901) and full screen, the chat command per layout and the workspace sheet, the
// aspect ratio rule, switching lessons from Lectures, notes and chat messages that did not reach
// the server, the exam button, and closing the page while the side panels load.

#include "core/localization/app_localizations.h"
#include "presentation/pages/page_registry.h"
#include "presentation/views/player/player_chat_panel.h"
#include "presentation/views/player/player_course_workspace.h"
#include "presentation/views/player/player_lesson_row.h"
#include "presentation/views/player/player_notes_panel.h"
#include "presentation/views/player/player_qa_panel.h"
#include "presentation/views/player/player_workspace_sheet.h"
#include "presentation/views/player/secure_player_view.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/custom_video_controls.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/video_surface_widget.h"
#include "support/api_test_fixture.h"
#include "support/fake_video_component.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <memory>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// The upper limit in milliseconds for conditions that need an answer from the fake server or
// video. The waits return as soon as their condition holds, so the full ten seconds pass only when
// a test fails.
constexpr int waitMs = 10000;

// The id also makes the title, so lesson("1") is titled "Lesson 1", the text layoutByWidth()
// expects in the header. The course id has to match the one in course().
LessonModel lesson(const QString &id, bool locked = false)
{
    LessonModel::Fields fields;
    fields.id = id;
    fields.courseId = QStringLiteral("5");
    fields.titleEn = QStringLiteral("Lesson ") + id;
    fields.videoUrl = QStringLiteral("index.m3u8");
    fields.isLocked = locked;
    return LessonModel(std::move(fields));
}

// Lesson 1 comes first and is the one the page opens when the context names no lesson. Lesson 3 is
// the only locked one, which lecturesSwitchLessons() relies on. The id "5" is part of every
// /api/courses/5/ route the tests set up.
std::shared_ptr<const CourseModel> course()
{
    CourseModel::Fields fields;
    fields.id = QStringLiteral("5");
    fields.titleEn = QStringLiteral("Compositing");
    fields.instructorEn = QStringLiteral("Grace Hopper");
    fields.lessons = {lesson("1"), lesson("2"), lesson("3", /*locked=*/true)};
    fields.isEnrolled = true;
    fields.hasCertificate = true;
    return std::make_shared<const CourseModel>(std::move(fields));
}

// Built through fromJson() rather than from fields, so the role is read the way the model reads it
// from JSON. With "admin" the locked lesson 3 can be played, with "student" it can't.
std::shared_ptr<const UserModel> viewer(const char *role = "student")
{
    Json json = Json::object();
    json["id"] = 9;
    json["name"] = "Ada Lovelace";
    json["email"] = "ada@example.com";
    json["role"] = role;
    json["token"] = "tok";
    return std::make_shared<const UserModel>(UserModel::fromJson(json));
}

// Finds a widget at any depth by object name and type. On a miss it logs the name before returning
// null, so the log shows which lookup failed.
template <typename T>
T *key(QWidget *root, const QString &name)
{
    T *found = root->findChild<T *>(name);
    if (!found)
        qWarning() << "no widget" << name;
    return found;
}

} // namespace

// Each test adds its own server routes, then calls open(), which builds the page with a fake video
// factory and long timers, and drives it through real clicks or the page's public methods. init()
// and cleanup() run around every test function and every data row, so no page or server carries
// over from one row to the next.
class SecurePlayerViewTest : public QObject {
    Q_OBJECT

private:
    ApiTestFixture m_api;
    QList<QPointer<FakeVideoComponent>> m_videos;
    // Read by the factory at the moment a video is created, so a test that needs another size must
    // set it before open(). The default is 16:9, the same ratio the page uses when it has no valid
    // one.
    QSize m_videoSize{640, 360};
    // The test owns the page; the pointer open() returns is only borrowed and ends with the next
    // reset() or open().
    std::unique_ptr<SecurePlayerView> m_page;

    FakeAcademyServer &server() { return *m_api.server; }

    // The one hour values keep periodic progress reports and the loading of the side panels from
    // starting during a test. Only closingDuringTheLoads() passes a short delay, because it needs
    // those loads to begin.
    LearningPlayerViewModel::Options options(std::chrono::milliseconds workspaceDelay = 1h)
    {
        LearningPlayerViewModel::Options options;
        // Runs whenever the view model needs a video, so also after open() has returned; it
        // captures this and must not outlive the test object. Ownership of the video goes to the
        // caller.
        options.videoFactory = [this](const VideoSource &source) -> std::unique_ptr<VideoComponent> {
            auto video = std::make_unique<FakeVideoComponent>(source, FakeVideoComponent::BecomesReady, QString());
            video->setReadyValues(60s, m_videoSize);
            m_videos << video.get();
            return video;
        };
        options.initialisationLimit = 20s;
        options.progressInterval = 1h;
        options.workspaceDelay = workspaceDelay;
        return options;
    }

    // Fills in only what the context lacks, so a test can pass just a role, a lesson or a page
    // registry. The size is set before show(), so the page first appears in the layout the test
    // asked for.
    SecurePlayerView *open(QSize size, PageContext context = {}, std::chrono::milliseconds delay = 1h)
    {
        if (!context.course)
            context.course = course();
        if (!context.user)
            context.user = viewer();
        m_page = std::make_unique<SecurePlayerView>(context, options(delay));
        m_page->resize(size);
        m_page->show();
        return m_page.get();
    }

    // Waits for a controller and the end of loading, not for playback itself; a test that needs
    // playback checks isPlaying() as well. A failed QVERIFY leaves only this helper, and the
    // calling test goes on with the failure recorded.
    void waitPlaying()
    {
        QVERIFY(QTest::qWaitFor(
            [this] { return m_page->viewModel()->controller() && !m_page->viewModel()->isLoading(); }, waitMs));
    }

private slots:
    void init()
    {
        m_api.start();
        // Default answers for calls that are not the subject of any test here. They are in place
        // before a page exists, so nothing the page sends early goes unanswered.
        server().on("POST", "/api/student/progress").reply(200, Json{{"success", true}});
        server().on("POST", "/api/video/stream-token").reply(200, Json{{"success", true}});
    }
    void cleanup()
    {
        // The order matters: the page goes first, then the objects it left to deleteLater(), then
        // the wait for its last report, and the server stops only when nothing needs it any more.
        m_page.reset();
        // Deferred deletes normally wait for the event loop. Sending them here destroys those
        // objects now, while the server still runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The last progress report of a closed page.
        QTRY_COMPARE_WITH_TIMEOUT(LearningPlayerViewModel::reportsUnderWay(), 0, 20000);
        m_api.stop();
        // The direction belongs to the whole application, so without this the Arabic row would
        // mirror the rows and tests after it.
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // 901 and 900 are the two sides of the limit: 900 itself is still narrow. The Arabic row has
    // the same width as the first, so only the side of the panel may differ.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<SecurePlayerView::Layout>("layout");
        QTest::newRow("901: wide") << 901 << false << SecurePlayerView::Layout::Wide;
        QTest::newRow("901, Arabic: wide, panel on the left") << 901 << true << SecurePlayerView::Layout::Wide;
        QTest::newRow("900: narrow") << 900 << false << SecurePlayerView::Layout::Narrow;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, rightToLeft);
        QFETCH(SecurePlayerView::Layout, layout);
        // Set before the page is built, so it is laid out mirrored from the start.
        if (rightToLeft)
            QApplication::setLayoutDirection(Qt::RightToLeft);
        SecurePlayerView *page = open(QSize(width, 1000));
        QCOMPARE(page->currentLayout(), layout);
        QFrame *sidebar = key<QFrame>(page, "desktop_player_sidebar");
        if (layout == SecurePlayerView::Layout::Wide) {
            QVERIFY(sidebar->isVisible());
            QCOMPARE(sidebar->width(), 360);
            QCOMPARE(sidebar->height(), 1000);
            // At 901 the panel starts at 901 - 360 = 541, or at 0 when mirrored. The video gets
            // the remaining 541 pixels either way.
            QCOMPARE(sidebar->x(), rightToLeft ? 0 : width - 360);
            QCOMPARE(page->videoArea()->width(), width - 360);
            QVERIFY(sidebar->isAncestorOf(page->workspace()));
            QVERIFY(!page->narrowPanel()->isVisible());
            QVERIFY(page->controls()->state().offersDesktopSidebarToggle);
        } else {
            QVERIFY(!sidebar->isVisible());
            QVERIFY(page->narrowPanel()->isVisible());
            QVERIFY(page->narrowPanel()->isAncestorOf(page->workspace()));
            QCOMPARE(page->videoArea()->width(), width);
            // 900 * 9 / 16 is 506.25, so the video is 506 pixels high.
            QCOMPARE(page->videoArea()->height(), qRound(width * 9.0 / 16.0));
            QVERIFY(!page->controls()->state().isDesktopSidebarVisible);
            QCOMPARE(page->headerTitle(), QString("Lesson 1"));
            // Only the first name of "Grace Hopper" is shown after the course title.
            QCOMPARE(page->headerSubtitle(), QString("Compositing • Grace"));
        }
        QVERIFY(page->workspace()->isVisible());
        QCOMPARE(page->workspace()->currentTab(), int(PlayerCourseWorkspace::LecturesTab));
    }

    void fullscreenInAndOut()
    {
        SecurePlayerView *page = open(QSize(800, 700));
        // A tab other than the default Lectures, so the check at the end shows that the selection
        // survived full screen and not that it was reset.
        page->workspace()->setCurrentTab(PlayerCourseWorkspace::NotesTab);
        page->toggleFullscreen();
        QCOMPARE(page->currentLayout(), SecurePlayerView::Layout::Fullscreen);
        QCOMPARE(page->videoArea()->geometry(), page->rect());
        QVERIFY(!page->narrowPanel()->isVisible());
        QVERIFY(!page->workspace()->isVisible());
        QVERIFY(page->controls()->state().isFullscreen);
        // Wider than 900 stays in full screen.
        page->resize(1200, 700);
        QCOMPARE(page->currentLayout(), SecurePlayerView::Layout::Fullscreen);
        // Back below the limit before leaving, since the layout after full screen follows the
        // current width.
        page->resize(800, 700);
        page->toggleFullscreen();
        QCOMPARE(page->currentLayout(), SecurePlayerView::Layout::Narrow);
        QVERIFY(page->narrowPanel()->isVisible());
        QCOMPARE(page->workspace()->currentTab(), int(PlayerCourseWorkspace::NotesTab));
        QVERIFY(page->window()->isVisible()); // the window itself was not touched
        QCOMPARE(page->window()->windowState(), Qt::WindowNoState);
    }

    // One page goes through all three layouts, so each part starts from the tab and layout the
    // part before left behind.
    void chatCommandPerLayout()
    {
        SecurePlayerView *page = open(QSize(1200, 700));
        // Wide with the panel hidden: the panel comes back on Chat.
        page->toggleDesktopSidebar();
        QVERIFY(!page->sidebar()->isVisible());
        QCOMPARE(page->videoArea()->width(), 1200);
        page->openCreatorChat();
        QVERIFY(page->sidebar()->isVisible());
        QCOMPARE(page->workspace()->currentTab(), int(PlayerCourseWorkspace::ChatTab));

        // Full screen: the sheet, 85 % high, on Chat; closing it keeps full screen and the page's tab.
        page->workspace()->setCurrentTab(PlayerCourseWorkspace::QaTab);
        page->toggleFullscreen();
        page->openCreatorChat();
        PlayerWorkspaceSheet *sheet = page->workspaceSheet();
        QVERIFY(sheet);
        // 85 % of the 700 pixel page is 595.
        QCOMPARE(sheet->restingPanelRect().height(), qRound(700 * 0.85));
        QCOMPARE(page->workspace()->currentTab(), int(PlayerCourseWorkspace::ChatTab));
        // The sheet holds the page's one workspace, moved out of its usual parent, not a second
        // copy. That is why leaving full screen must find it inside the sidebar again.
        QVERIFY(sheet->isAncestorOf(page->workspace()));
        QTest::mouseClick(key<QAbstractButton>(sheet, "player_sheet_close_btn"), Qt::LeftButton);
        QVERIFY(!page->workspaceSheet());
        QCOMPARE(page->currentLayout(), SecurePlayerView::Layout::Fullscreen);
        QCOMPARE(page->workspace()->currentTab(), int(PlayerCourseWorkspace::QaTab));
        page->toggleFullscreen();
        QVERIFY(page->sidebar()->isAncestorOf(page->workspace()));
        QVERIFY(page->workspace()->isVisible());

        // Narrow: Chat is selected.
        page->resize(700, 700);
        page->openCreatorChat();
        QCOMPARE(page->workspace()->currentTab(), int(PlayerCourseWorkspace::ChatTab));
        QVERIFY(!page->workspaceSheet());
    }

    // Ratios are kept between 0.5 and 2.4, and 4:3 passes unchanged. Zero, infinity and NaN are
    // not moved to the nearest limit but replaced by 16:9, so infinity gives 1.78 and not 2.4.
    void aspectRatio_data()
    {
        QTest::addColumn<double>("reported");
        QTest::addColumn<double>("laidOut");
        QTest::newRow("3.0") << 3.0 << 2.4;
        QTest::newRow("0.3") << 0.3 << 0.5;
        QTest::newRow("4:3") << 4.0 / 3.0 << 4.0 / 3.0;
        QTest::newRow("0") << 0.0 << 16.0 / 9.0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 16.0 / 9.0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 16.0 / 9.0;
    }
    void aspectRatio()
    {
        QFETCH(double, reported);
        QFETCH(double, laidOut);
        // QCOMPARE compares doubles with a small tolerance, so rounding in the division doesn't
        // matter.
        QCOMPARE(SecurePlayerView::clampAspectRatio(reported), laidOut);
    }

    void videoLaidOutAtItsRatio()
    {
        // Without a controller there is no size to read, and 16:9 is used.
        QCOMPARE(SecurePlayerView::safeAspectRatio(nullptr), 16.0 / 9.0);
        m_videoSize = QSize(900, 300); // 3.0
        // Narrow on purpose, since there the height follows from the width and the ratio. The 16:9
        // fallback would give 405 pixels, so a height of 300 shows that the limited ratio of the
        // real video was applied.
        SecurePlayerView *page = open(QSize(720, 900));
        waitPlaying();
        QCOMPARE(SecurePlayerView::safeAspectRatio(page->viewModel()->controller()), 2.4);
        QTRY_COMPARE(page->videoArea()->height(), 300); // 720 / 2.4
        QCOMPARE(page->videoSurface()->aspectRatio(), 2.4);
    }

    void lecturesSwitchLessons_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("plays");
        QTest::newRow("student: a locked lesson is inert") << "student" << false;
        QTest::newRow("administrator: it plays") << "admin" << true;
    }
    void lecturesSwitchLessons()
    {
        QFETCH(QString, role);
        QFETCH(bool, plays);
        PageContext context;
        // The temporary byte array lives until the end of this statement, long enough for viewer()
        // to read the pointer.
        context.user = viewer(role.toUtf8().constData());
        SecurePlayerView *page = open(QSize(1200, 700), context);
        waitPlaying();
        auto *second = key<PlayerLessonRow>(page, "player_lesson_row_2");
        QTest::mouseClick(second, Qt::LeftButton);
        QTRY_COMPARE(page->currentLesson()->id(), QString("2"));
        QTRY_VERIFY(!page->viewModel()->isLoading());
        auto *locked = key<PlayerLessonRow>(page, "player_lesson_row_3");
        QCOMPARE(locked->isEnabled(), plays);
        QTest::mouseClick(locked, Qt::LeftButton);
        // The student's click should do nothing, and there is no event to wait for. One pass
        // through the event loop gives a wrongly started switch the chance to show before the
        // comparison.
        QCoreApplication::processEvents();
        QCOMPARE(page->currentLesson()->id(), plays ? QString("3") : QString("2"));
    }

    void unsentNotesAndMessagesStayMarked()
    {
        // Two different failures: the note gets an error reply from the server, the chat message
        // gets its connection cut.
        server().on("POST", "/api/courses/5/notes").reply(500, Json{{"message", "Disk full"}});
        server().on("POST", "/api/courses/5/creator-chat").cut();
        SecurePlayerView *page = open(QSize(1200, 700));
        waitPlaying();
        PlayerNotesPanel *notes = page->workspace()->notesPanel();
        page->workspace()->setCurrentTab(PlayerCourseWorkspace::NotesTab);
        notes->input()->setPlainText("<b>Remember</b>");
        QTest::mouseClick(notes->saveButton(), Qt::LeftButton);
        // Checked right after the click, without waiting for the reply: the input empties at once,
        // and from then on the text lives only in the card.
        QVERIFY(notes->input()->toPlainText().isEmpty());
        // The label may not exist yet, so the condition looks it up again on every try and tests
        // the pointer before reading its text.
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<QLabel *>("player_note_mark") &&
                page->findChild<QLabel *>("player_note_mark")->text() ==
                    AppLocalizations::text(u"player_note_not_saved"),
            waitMs);
        auto *text = key<QLabel>(page, "player_note_text");
        QCOMPARE(text->text(), QString("<b>Remember</b>"));
        // QLabel::text() returns the source string even for rich text, so only the format proves
        // that the tags are shown as typed and not rendered.
        QCOMPARE(text->textFormat(), Qt::PlainText);
        // The retry gets through: the mark goes.
        server()
            .on("POST", "/api/courses/5/notes")
            .reply(201, Json{{"note", Json{{"id", 8}, {"note_text", "<b>Remember</b>"}}}});
        QTest::mouseClick(key<QAbstractButton>(page, "player_note_retry_btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<QWidget *>("player_note_card_8"), waitMs);
        QVERIFY(!page->findChild<QLabel *>("player_note_mark"));

        PlayerChatPanel *chat = page->workspace()->chatPanel();
        page->workspace()->setCurrentTab(PlayerCourseWorkspace::ChatTab);
        chat->input()->setText("Hello?");
        QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
        QVERIFY(chat->input()->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<QLabel *>("player_chat_mark") &&
                page->findChild<QLabel *>("player_chat_mark")->text() ==
                    AppLocalizations::text(u"player_chat_not_sent"),
            waitMs);
        QVERIFY(key<QAbstractButton>(page, "player_chat_retry_btn"));
        QCOMPARE(key<QLabel>(page, "player_chat_text")->text(), QString("Hello?"));
    }

    void askingAndUpvoting()
    {
        // The new question comes back with one upvote and the upvote route answers two, so the
        // count has to move from 1 to 2.
        server()
            .on("POST", "/api/courses/5/questions")
            .reply(201, Json{{"success", true}, {"question", Json{{"id", 4}, {"title", "Why?"}, {"upvotes", 1}}}});
        server().on("POST", "/api/questions/4/upvote").reply(200, Json{{"success", true}, {"upvotes", 2}});
        SecurePlayerView *page = open(QSize(1200, 700));
        page->workspace()->setCurrentTab(PlayerCourseWorkspace::QaTab);
        PlayerQaPanel *qa = page->workspace()->qaPanel();
        qa->titleInput()->setText("Why?");
        QTest::mouseClick(qa->postButton(), Qt::LeftButton);
        QVERIFY(server().requestsTo("POST", "/api/courses/5/questions").isEmpty()); // details are missing
        qa->detailsInput()->setPlainText("Because.");
        QTest::mouseClick(qa->postButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<QWidget *>("player_question_card_4"), waitMs);
        QTRY_VERIFY(qa->titleInput()->text().isEmpty());
        // Singular for a count of one. The side panels don't load in this test, so the posted
        // question is the only one.
        QCOMPARE(qa->countText(), QString("1 question"));
        QTest::mouseClick(key<QAbstractButton>(page, "player_qa_upvote_btn"), Qt::LeftButton);
        // front() needs a question in the list, which the wait for its card has ensured. Both
        // sides must have the same type, hence the cast.
        QTRY_COMPARE_WITH_TIMEOUT(page->viewModel()->discussions().front().upvotes(), qint64(2), waitMs);
    }

    void examButtonOpensTheExam()
    {
        PageRegistry pages;
        std::vector<PageContext> opened;
        // Keeps the context each exam page was opened with, so the test can look at what was
        // passed on.
        pages.add(PageKind::courseExam, [&opened](const PageContext &context) -> QWidget * {
            opened.push_back(context);
            return new QWidget;
        });
        std::vector<std::unique_ptr<QWidget>> pushed;
        PageContext context;
        context.pages = &pages;
        // Takes ownership of every page opened, so the widgets are freed with the vector.
        context.openPage = [&pushed](QWidget *page) { pushed.emplace_back(page); };
        // Starts on a lesson, so the missing lesson in the exam's context shows that it was left
        // out on the way and not simply absent from the start.
        context.lesson = std::make_shared<const LessonModel>(lesson("2"));
        SecurePlayerView *page = open(QSize(1200, 700), context);
        waitPlaying();
        // Toggles only when paused, since toggling a playing video would stop it.
        if (!page->viewModel()->isPlaying())
            page->viewModel()->togglePlayPause();
        QTRY_VERIFY(page->viewModel()->isPlaying());
        QTest::mouseClick(key<QAbstractButton>(page, "player_curriculum_take_exam_btn"), Qt::LeftButton);
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened.front().course->id(), QString("5"));
        QVERIFY(!opened.front().lesson);
        QVERIFY(!page->viewModel()->isPlaying()); // paused first
    }

    void closingDuringTheLoads()
    {
        // The stalled chat reply holds the loads at a known point: chat has been requested, and
        // notes, which come after it, have not.
        server().on("GET", "/api/courses/5/creator-chat").stall();
        server().on("GET", "/api/courses/5/notes").reply(200, Json{{"notes", Json::array()}});
        bool closed = false;
        SecurePlayerView *page = open(QSize(1200, 700), {}, 10ms);
        connect(page, &QObject::destroyed, this, [&closed] { closed = true; });
        QTRY_COMPARE_WITH_TIMEOUT(server().requestsTo("GET", "/api/courses/5/creator-chat").size(), 1, waitMs);
        // Closing shuts down the view model and releases the video at once, but leaves the page
        // object alive, because m_page owns it and the next lines still use it.
        QVERIFY(page->close());
        QVERIFY(page->viewModel()->isDisposed());
        QVERIFY(!page->viewModel()->controller());
        m_page.reset();
        QVERIFY(closed);
        // Gives a load that went on after closing time to reach the server, so the empty list of
        // notes requests means something.
        QTest::qWait(200);
        QVERIFY(server().requestsTo("GET", "/api/courses/5/notes").isEmpty());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// below the class.
ORVANA_TEST(SecurePlayerViewTest)
#include "tst_secure_player_view.moc"
