// End to end: the lesson player page against the real demo academy process. The demo student
// opens an enrolled lesson; the video plays offscreen through the real video component (the
// playback check is skipped where GStreamer lacks its plugins); a note is saved, a question posted
// and a message sent from the side panels; closing the page sends the last progress report, which
// the academy keeps.

#include "core/constants/api_constants.h"
#include "data/models/json_read.h"
#include "data/services/api_service_catalogue.h"
#include "data/services/api_service_lecture.h"
#include "presentation/views/player/player_chat_panel.h"
#include "presentation/views/player/player_course_workspace.h"
#include "presentation/views/player/player_notes_panel.h"
#include "presentation/views/player/player_qa_panel.h"
#include "presentation/views/player/secure_player_view.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/video_surface_widget.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/fake_video_component.h"
#include "support/gstreamer_probe.h"
#include "support/sample_media.h"
#include "support/test_main.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

constexpr int waitMs = 30000;

// The academy's progress rows of a lesson (its saved state).
Json progressRows(const DemoAcademy &academy, qint64 lessonId)
{
    QFile file(academy.dataDir() + "/state.json");
    if (!file.open(QIODevice::ReadOnly))
        return Json::array();
    const Json state = Json::parse(file.readAll().toStdString(), nullptr, false);
    Json rows = Json::array();
    if (state.is_object() && state.contains("progress")) {
        for (const Json &row : state["progress"]) {
            if (row.value("lesson_id", Json()) == Json(lessonId))
                rows.push_back(row);
        }
    }
    return rows;
}

} // namespace

class PlayerPageEndToEnd : public QObject {
    Q_OBJECT

private:
    DemoAcademy m_academy;
    bool m_canPlay = false;

private slots:
    void initTestCase()
    {
        m_canPlay =
            missingGStreamerElements(playbackElements()).isEmpty() && QFile::exists(sampleMediaPath("lesson.mp4"));
        QVERIFY2(m_academy.start({}, sampleMediaPath({})), qPrintable(m_academy.output()));
        await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    }
    void cleanupTestCase() { m_academy.stop(); }

    void studentWatchesAndUsesThePanels()
    {
        const DemoAcademy::Session session = m_academy.signIn("student");
        QVERIFY(!session.token.isEmpty());
        const auto student =
            std::make_shared<const UserModel>(UserModel::fromJson(session.user).copyWith(session.token));
        ApiService api(student);
        const CourseModel enrolled = await(api.getCourseDetails("4"));
        std::optional<LessonModel> lesson;
        for (const LessonModel &entry : enrolled.lessons()) {
            if (entry.id() == "4003")
                lesson = entry;
        }
        QVERIFY(lesson);

        PageContext context;
        context.user = student;
        context.course = std::make_shared<const CourseModel>(enrolled);
        context.lesson = std::make_shared<const LessonModel>(*lesson);
        LearningPlayerViewModel::Options options;
        if (!m_canPlay)
            options.videoFactory = FakeVideoComponent::factory();
        auto page = std::make_unique<SecurePlayerView>(context, options);
        page->resize(1200, 720);
        page->show();
        LearningPlayerViewModel *model = page->viewModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->errorMessage() || (model->controller() && !model->isLoading()), waitMs);
        QVERIFY2(!model->errorMessage(), qPrintable(model->errorMessage().value_or(QString())));
        if (m_canPlay) {
            QTRY_VERIFY_WITH_TIMEOUT(model->controller()->state().position > 0ms, waitMs);
            QTRY_VERIFY_WITH_TIMEOUT(page->videoSurface()->framesReceived() > 0, waitMs);
        } else {
            qInfo("GStreamer cannot play here: the playback part is left out");
        }
        // The side panels' data arrives once.
        QTRY_VERIFY_WITH_TIMEOUT(!model->discussions().empty() && !model->isWorkspaceLoading(), waitMs);

        // A note, saved by the academy (the local copy is replaced by the academy's).
        PlayerNotesPanel *notes = page->workspace()->notesPanel();
        page->workspace()->setCurrentTab(PlayerCourseWorkspace::NotesTab);
        notes->input()->setPlainText("Fracture starts here.");
        QTest::mouseClick(notes->saveButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!model->notes().empty() && !model->notes().front().id().startsWith("note_"), waitMs);
        QCOMPARE(model->notes().front().noteText(), QString("Fracture starts here."));

        // A question.
        const size_t questionsBefore = model->discussions().size();
        PlayerQaPanel *qa = page->workspace()->qaPanel();
        page->workspace()->setCurrentTab(PlayerCourseWorkspace::QaTab);
        qa->titleInput()->setText("Why so many pieces?");
        qa->detailsInput()->setPlainText("The wall breaks into hundreds.");
        QTest::mouseClick(qa->postButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(model->discussions().size(), questionsBefore + 1, waitMs);
        QCOMPARE(model->discussions().front().title(), QString("Why so many pieces?"));
        QCOMPARE(await(api.getLectureDiscussions("4")).size(), questionsBefore + 1);

        // A message to the instructor, answered by the academy.
        const size_t messagesBefore = model->creatorChatEntries().size();
        PlayerChatPanel *chat = page->workspace()->chatPanel();
        chat->input()->setText("Is there a next part?");
        QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(model->creatorChatEntries().size(), messagesBefore + 2, waitMs);
        QVERIFY(model->creatorChatEntries().back().message.isFromInstructor());

        // Closing sends the last progress report; the academy keeps it.
        QVERIFY(page->close());
        QTRY_VERIFY_WITH_TIMEOUT(!progressRows(m_academy, 4003).empty(), waitMs);
        page.reset();
        QTRY_COMPARE_WITH_TIMEOUT(LearningPlayerViewModel::reportsUnderWay(), 0, waitMs);
    }
};

ORVANA_TEST(PlayerPageEndToEnd)
#include "tst_multimedia_player_page_e2e.moc"
