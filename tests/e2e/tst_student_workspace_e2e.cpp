// End to end: the lecture forum and instructor chat page and the course resources page against
// the real demo academy process. The demo student asks a question, upvotes one, chats with the
// instructor of an enrolled course, and downloads a course resource whose bytes are the server's.

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "core/utils/asset_download_target.h"
#include "data/models/json_read.h"
#include "data/services/api_service_catalogue.h"
#include "presentation/views/assets/project_assets_view.h"
#include "presentation/views/mentor/ask_question_dialog.h"
#include "presentation/views/mentor/mentor_chat_view.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::DemoAcademy;

namespace {

template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

constexpr int kWait = 30000;

} // namespace

class TestStudentWorkspaceEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void studentAsksUpvotesAndChatsWithTheInstructor();
    void studentDownloadsACourseResource();

private:
    PageContext signedInContext();

    DemoAcademy m_academy;
    DemoAcademy::Session m_session;
};

void TestStudentWorkspaceEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestStudentWorkspaceEndToEnd::init()
{
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
    m_session = m_academy.signIn("student");
    QVERIFY(!m_session.token.isEmpty());
    ApiService::setSessionToken(m_session.token);
}

void TestStudentWorkspaceEndToEnd::cleanup()
{
    testsupport::resetClientState();
}

void TestStudentWorkspaceEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

// The student, and the gate's course list: the whole catalogue with the enrolments laid over it.
PageContext TestStudentWorkspaceEndToEnd::signedInContext()
{
    PageContext context;
    context.user = std::make_shared<const UserModel>(UserModel::fromJson(m_session.user).copyWith(m_session.token));
    ApiService api;
    context.courses = std::make_shared<const CourseList>(await(api.getEnrolledCourses()));
    return context;
}

void TestStudentWorkspaceEndToEnd::studentAsksUpvotesAndChatsWithTheInstructor()
{
    MentorChatView page(signedInContext());
    page.resize(1100, 800);
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(!page.state().isLoading(), kWait);
    QTest::mouseClick(key<QPushButton>(&page, "mentor_course_chip_4"), Qt::LeftButton); // enrolled
    QTRY_VERIFY_WITH_TIMEOUT(page.state().selectedCourseId == "4" && !page.state().isLoading(), kWait);
    const std::size_t before = page.state().questions().size();
    QVERIFY(before >= 1);

    // Ask a question.
    QTest::mouseClick(key<QPushButton>(&page, "mentor_ask_question_btn"), Qt::LeftButton);
    auto *dialog = page.findChild<AskQuestionDialog *>();
    QTRY_VERIFY(dialog->isVisible());
    key<QLineEdit>(dialog, "mentor_question_title_field")->setText("Caching the pyro sim");
    key<QPlainTextEdit>(dialog, "mentor_question_body_field")
        ->setPlainText("Which format keeps the fire's heat field?");
    QTest::mouseClick(key<QPushButton>(dialog, "mentor_question_post_btn"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page.state().questions().size(), before + 1, kWait);
    const QaDiscussionModel asked = page.state().questions().front();
    QCOMPARE(asked.title(), QString("Caching the pyro sim"));
    QCOMPARE(asked.authorName(), QString("Layla Nasser"));
    QVERIFY(!dialog->isVisible());
    const Json stored = m_academy.get("/api/courses/4/questions").json();
    QCOMPARE(QString::fromStdString(stored["questions"][0]["title"].get<std::string>()), asked.title());

    // Upvote a question of another student: the academy's count.
    const QaDiscussionModel other = page.state().questions().back();
    // End on the list brings the last question into view (its card is made then).
    auto *questions = key<QWidget>(&page, "mentor_questions");
    questions->setFocus(Qt::TabFocusReason);
    QTest::keyClick(questions, Qt::Key_End);
    QTRY_VERIFY(key<QPushButton>(&page, "mentor_upvote_btn_" + other.id()));
    QTest::mouseClick(key<QPushButton>(&page, "mentor_upvote_btn_" + other.id()), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page.state().questions().back().upvotes(), other.upvotes() + 1, kWait);

    // Chat with the instructor.
    key<KeyedTabBar>(&page, "mentor_tab_bar")->tab(1)->click();
    QCOMPARE(key<QLabel>(&page, "mentor_instructor_name")->text(), QString("Dana Youssef (Course Instructor)"));
    QCOMPARE(key<QLabel>(&page, "mentor_instructor_bio")->text(), QString("VFX supervisor"));
    const std::size_t messages = page.state().chatMessages().size();
    auto *input = key<QLineEdit>(&page, "mentor_chat_input");
    input->setText("Could the next lesson cover caching?");
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(input->text().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(page.state().chatMessages().size(), messages + 2, kWait);
    const auto &chat = page.state().chatMessages();
    QCOMPARE(chat[messages].message(), QString("Could the next lesson cover caching?"));
    QVERIFY(!chat[messages].isFromInstructor());
    QVERIFY(chat[messages + 1].isFromInstructor());
    QVERIFY(chat[messages + 1].message().contains("Dana Youssef"));

    // The conversation is the academy's: a refresh shows the same messages.
    QTest::mouseClick(key<QWidget>(&page, "mentor_chat_refresh_btn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page.state().isLoading(), kWait);
    QCOMPARE(page.state().chatMessages().size(), messages + 2);
}

void TestStudentWorkspaceEndToEnd::studentDownloadsACourseResource()
{
    QTemporaryDir profile;
    const QByteArray savedProfile = qgetenv("USERPROFILE");
    qputenv("USERPROFILE", QDir::toNativeSeparators(profile.path()).toLocal8Bit());

    ProjectAssetsView page(signedInContext());
    page.resize(1100, 800);
    page.show();
    QTest::mouseClick(key<QPushButton>(&page, "assets_course_chip_4"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(page.state().selectedCourseId == "4" && page.state().assets.isReady(), kWait);
    QCOMPARE(page.state().assets.value()->size(), std::size_t(1));
    const ProjectAssetModel asset = page.state().assets.value()->front();
    QVERIFY(asset.canDownload());
    QTest::mouseClick(key<QPushButton>(&page, "assets_download_btn_" + asset.id()), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(page.state().savedPaths.contains(asset.id()), kWait);

    const QString path = page.state().savedPaths.at(asset.id());
    QCOMPARE(path, AssetDownloadTarget::path(asset.fileName(), asset.id()));
    QVERIFY(path.startsWith(QDir::toNativeSeparators(profile.path() + "/Downloads/VQ_Platform_Assets/")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const DemoAcademy::Response served =
        m_academy.get("/api/courses/4/resources/" + asset.id() + "/download", m_session.token);
    QCOMPARE(served.status, 200);
    QVERIFY(!served.body.isEmpty());
    QCOMPARE(file.readAll(), served.body);
    QTRY_VERIFY(key<QPushButton>(&page, "assets_open_folder_btn_" + asset.id()));

    if (savedProfile.isEmpty())
        qunsetenv("USERPROFILE");
    else
        qputenv("USERPROFILE", savedProfile);
}

ORVANA_TEST(TestStudentWorkspaceEndToEnd)
#include "tst_student_workspace_e2e.moc"
