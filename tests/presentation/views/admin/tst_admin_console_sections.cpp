// The console's policy, video profile, curation and certificates and inquiries sections against
// the fake academy server: what each save sends and says, the saves held back until their values
// were read, the curation changes with their reloads and notices, the deletion flow and every way
// of not confirming it, and each list card with its own failure.

#include "core/localization/app_localizations.h"
#include "data/services/api_service.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/views/admin/curation_section.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/choice_dialog.h"
#include "presentation/widgets/row_list_view.h"
#include "presentation/widgets/toggle_switch.h"
#include "support/academy_scenario.h"
#include "support/admin_console_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTest>

#include <memory>
#include <vector>

using testsupport::AcademyScenario;
using testsupport::AdminConsoleScenario;
using testsupport::ConsoleRead;

namespace {

// Looks a widget up by its object name anywhere below root, not just among direct children. A
// missing name, or a widget of another type than T, gives null, so a caller that uses the result
// straight away relies on the page having built it. The default T suits checks of mere presence or
// visibility.
template <typename T = QWidget>
T *sectionKey(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// Gives a label's text, or "<no name>" when there is no such label. A wrong or missing object name
// then fails a comparison with a readable value in place of a null dereference.
QString sectionText(QWidget *root, const QString &name)
{
    auto *label = sectionKey<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

QString staffNotice(QWidget *page)
{
    return testsupport::shownNotice(page, QStringLiteral("staff_notice"));
}

// Builds one course as the console's course list expects it. The Arabic title is left empty, so
// these courses have just an English title to show, and the two flags and the program type are
// what the curation controls start from.
Json curationCourse(const QString &id, const QString &title, bool recommended = false, bool trending = false,
    const QString &programType = QStringLiteral("course"))
{
    return Json{{"id", id.toStdString()}, {"titleEn", title.toStdString()}, {"titleAr", ""},
        {"category", {{"name", "VFX"}}}, {"instructor", {{"name", "Omar"}}}, {"is_recommended", recommended},
        {"is_trending", trending}, {"program_type", programType.toStdString()}};
}

// Wraps the courses in the "data" envelope. The list starts out as an array so that an empty
// vector gives "data": [] and not a null, which is what the empty list test needs.
Json courseList(const std::vector<Json> &courses)
{
    Json data = Json::array();
    for (const Json &course : courses)
        data.push_back(course);
    return Json{{"data", data}};
}

// The confirmation open over the window, once shown.
ChoiceDialog *deleteDialog()
{
    // Stays null when five seconds pass with no dialog, so a caller that expects no dialog pays
    // the whole wait. The wait runs the event loop, which lets a dialog opened by a queued call
    // appear.
    ChoiceDialog *found = nullptr;
    QTest::qWaitFor(
        [&] {
            // Searches the whole application, which makes no assumption about the dialog's parent.
            // The visibility check passes over a dialog that was closed but not yet destroyed,
            // such as the first one when a test opens two in a row.
            for (QWidget *widget : QApplication::allWidgets()) {
                auto *dialog = qobject_cast<ChoiceDialog *>(widget);
                if (dialog && dialog->isVisible() && dialog->objectName() == QLatin1String("admin_delete_course_dialog"))
                    found = dialog;
            }
            return found != nullptr;
        },
        5000);
    return found;
}

} // namespace

// Drives the real console page against a fake server. A test sets the answers it cares about,
// opens the page at a tab, finds widgets by object name and clicks or types into them, then waits
// for a state, a text or a notice before it counts the recorded requests. That last order matters:
// requests go out asynchronously, so a count taken before the wait could miss one.
class TestAdminConsoleSections : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savesWaitForTheirValuesToBeRead();
    void theCounterStaysWithinItsBounds();
    void thePolicySaveNamesTheNumberSent();
    void aRefusedPolicySaveShowsTheRefusal_data();
    void aRefusedPolicySaveShowsTheRefusal();
    void theProfileSendsItsStoredValuesUnchanged();
    void theProfileFollowsTheSliderChipsAndKeys();
    void aCurationChangeReloadsThenSaysWhatChanged_data();
    void aCurationChangeReloadsThenSaysWhatChanged();
    void aRefusedCurationChangeReloadsNothing();
    void theDeletionRunsInItsOrder();
    void notConfirmingDeletesNothing_data();
    void notConfirmingDeletesNothing();
    void curationShowsLoadingEmptyAndRows();
    void eachListCardShowsItsOwnFailure_data();
    void eachListCardShowsItsOwnFailure();
    void aLongCertificateListShowsItsFirstThirty();

private:
    // Opens the page and returns once its first loads have ended, so it does not suit a test whose
    // reads are stalled.
    AdminCommandCenterView *open(int tab, int width = 1300);

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<AcademyScenario> m_academy;
    std::unique_ptr<AdminConsoleScenario> m_console;
    // Turns null when the page is deleted. Tests that delete their page halfway can therefore
    // leave cleanup() to delete again, which then does nothing.
    QPointer<AdminCommandCenterView> m_page;
    // Counts the calls of the page's reloadCourses callback, which is how the page tells the shell
    // around it that the course list changed.
    int m_coursesChanged = 0;
};

// Runs before each test function and before each data row. The server has to be started first
// because both scenarios are built on it. The console scenario then answers all its reads, so a
// test needs to override just the ones it is about.
void TestAdminConsoleSections::init()
{
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_academy->signedInAs("admin");
    m_academy->catalogue(2);
    m_console = std::make_unique<AdminConsoleScenario>(*m_fx.server);
    m_console->answersEverything();
    // One object runs all the tests, so a count left from an earlier test would otherwise carry
    // over.
    m_coursesChanged = 0;
}

// Takes things down in the reverse order of their use: the page, then the requests it left under
// way, then the scenarios that refer to the server, and the server last.
void TestAdminConsoleSections::cleanup()
{
    delete m_page;
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_console.reset();
    m_academy.reset();
    m_fx.stop();
    // This cache belongs to the class and not to a test's page or server, so the courses of one
    // test could otherwise show up in the next.
    ApiService::clearCachedCatalog();
    // Some tests end in Arabic while the others compare English texts. The pending events are run
    // so that the change is dealt with before the next test starts.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

AdminCommandCenterView *TestAdminConsoleSections::open(int tab, int width)
{
    PageContext context = m_academy->context();
    context.tab = tab;
    // Replaces the shell's own reload with a counter, so tests can tell a reload of the console's
    // list, seen as a request, from a reload asked of the shell.
    context.reloadCourses = [this] { ++m_coursesChanged; };
    m_page = new AdminCommandCenterView(context);
    m_page->resize(width, 1200);
    m_page->show();
    // A timeout here gives just a warning and the page is still returned. The test then goes on to
    // its own checks, which say more about what is missing than a failure at this point would.
    if (!QTest::qWaitFor([this] { return !m_page->state().isRefreshing(); }, 10000))
        qWarning("the console's first loads did not end");
    return m_page;
}

// Covers both halves of the rule: a save stays disabled, with a tooltip, while the stored value is
// unknown, and once a value was read a later failed read leaves the save usable. Saving earlier
// would overwrite the server's value with one the user was not shown.
void TestAdminConsoleSections::savesWaitForTheirValuesToBeRead()
{
    m_console->stalls(ConsoleRead::settings);
    m_console->stalls(ConsoleRead::videoSettings);
    // The page is built by hand because open() waits for all the first loads, and two of them are
    // stalled here.
    PageContext context = m_academy->context();
    context.tab = 2;
    m_page = new AdminCommandCenterView(context);
    m_page->show();
    auto *rule = sectionKey<BusyButton>(m_page, "admin_save_exam_rule_btn");
    auto *profile = sectionKey<BusyButton>(m_page, "admin_save_hls_profile_btn");
    // Waiting for another section's read to finish shows that the page is past its start and that
    // the two saves are held by their own reads, not by loading in general.
    QTRY_VERIFY(m_page->state().certsAndInquiries.hasLoaded());
    QVERIFY(!rule->isEnabled());
    QVERIFY(!profile->isEnabled());
    QVERIFY(!rule->toolTip().isEmpty());
    QVERIFY(!profile->toolTip().isEmpty());
    // A click on a disabled button has no effect, so no request may be recorded. This checks the
    // outcome as well as the enabled flag above.
    QTest::mouseClick(rule, Qt::LeftButton);
    QCOMPARE(m_fx.server->requestsTo("PUT", "/api/admin/settings").size(), 0);
    // Drops the page with its two stalled reads before the second page opens with answers for
    // them.
    delete m_page;

    // Read once, both go; a later failed read does not take that back.
    m_console->answers(ConsoleRead::settings, Json{{"settings", {{"min_exam_questions", "12"}}}});
    // The scenario's stock answer serves here, since this test looks at the video values being
    // read and not at what they are.
    m_console->answers(ConsoleRead::videoSettings, AdminConsoleScenario::sampleAnswer(ConsoleRead::videoSettings));
    AdminCommandCenterView *page = open(2);
    rule = sectionKey<BusyButton>(page, "admin_save_exam_rule_btn");
    profile = sectionKey<BusyButton>(page, "admin_save_hls_profile_btn");
    QVERIFY(rule->isEnabled());
    QVERIFY(profile->isEnabled());
    QVERIFY(rule->toolTip().isEmpty());
    QCOMPARE(sectionText(page, "admin_exam_rule_count"), QString("12 Questions"));
    // From here both reads fail, so the refresh below brings no new values. The count still
    // reading 12 afterwards shows that the failure did not put a default in its place.
    m_console->refuses(ConsoleRead::settings);
    m_console->refuses(ConsoleRead::videoSettings);
    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_refresh_live_data_btn"), Qt::LeftButton);
    QTRY_VERIFY(!page->state().isRefreshing());
    QVERIFY(rule->isEnabled());
    QVERIFY(profile->isEnabled());
    QCOMPARE(sectionText(page, "admin_exam_rule_count"), QString("12 Questions"));
}

void TestAdminConsoleSections::theCounterStaysWithinItsBounds()
{
    // One below the upper bound, so a single press reaches 50. The value is a JSON number here and
    // a string in other answers, and the page has to read both forms.
    m_console->answers(ConsoleRead::settings, Json{{"settings", {{"min_exam_questions", 49}}}});
    AdminCommandCenterView *page = open(2);
    auto *fewer = sectionKey<QAbstractButton>(page, "admin_exam_rule_decrease_btn");
    auto *more = sectionKey<QAbstractButton>(page, "admin_exam_rule_increase_btn");
    QVERIFY(more->isEnabled());
    QTest::mouseClick(more, Qt::LeftButton);
    QCOMPARE(sectionText(page, "admin_exam_rule_count"), QString("50 Questions"));
    // At 50 the increase button turns off by itself, while the decrease button has room again.
    QVERIFY(!more->isEnabled());
    QVERIFY(fewer->isEnabled());

    // The server's 75 shows 50; its 1 disables "−"; nothing is sent by either button.
    m_console->answers(ConsoleRead::settings, Json{{"settings", {{"min_exam_questions", "1"}}}});
    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_refresh_live_data_btn"), Qt::LeftButton);
    QTRY_COMPARE(sectionText(page, "admin_exam_rule_count"), QString("1 Questions"));
    QVERIFY(!fewer->isEnabled());
    // Pressing the disabled button must leave the state at 1, the lower bound, and not take it to
    // 0.
    QTest::mouseClick(fewer, Qt::LeftButton);
    QCOMPARE(page->state().requiredExamQuestions, 1);
    QCOMPARE(m_fx.server->requestsTo("PUT", "/api/admin/settings").size(), 0);
    // The label is put into Arabic in place, with the same count and without another read.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QTRY_COMPARE(sectionText(page, "admin_exam_rule_count"), QString("1 سؤال"));
}

// Shows that the number is fixed at the moment of the press. The counter starts at 20, is saved at
// 21 and moves on to 22 while the save runs; the request and the notice both say 21, and the
// counter keeps 22.
void TestAdminConsoleSections::thePolicySaveNamesTheNumberSent()
{
    m_fx.server->on("PUT", "/api/admin/settings").reply(200, Json{{"success", true}, {"message", "Saved."}});
    AdminCommandCenterView *page = open(2);
    auto *more = sectionKey<QAbstractButton>(page, "admin_exam_rule_increase_btn");
    auto *save = sectionKey<BusyButton>(page, "admin_save_exam_rule_btn");
    QTest::mouseClick(more, Qt::LeftButton); // 21
    QTest::mouseClick(save, Qt::LeftButton);
    // Checked without waiting, so the busy state has to begin within the click itself. A delay
    // would leave room for a second press to send the rule twice.
    QVERIFY(save->isBusy());
    QCOMPARE(save->label(), QString("Saving..."));
    QVERIFY(more->isEnabled()); // usable while the save runs
    QTest::mouseClick(more, Qt::LeftButton); // 22, not sent
    QTRY_VERIFY(!save->isBusy());
    QCOMPARE(save->label(), QString("Save Regulation Rule"));
    const auto sent = m_fx.server->requestsTo("PUT", "/api/admin/settings");
    QCOMPARE(sent.size(), 1);
    // The whole body is compared, which also fixes that the number travels as the string "21" and
    // that no other setting goes along with it.
    QVERIFY(*sent.first().json() == (Json{{"settings", {{"min_exam_questions", "21"}}}}));
    QCOMPARE(staffNotice(page),
        QString("Platform Rule Saved: Instructors must provide at least 21 exam questions for certified courses."));
    // Neither the success nor anything read after it may put the counter back to 21, or the change
    // made during the save would be lost without a word.
    QCOMPARE(sectionText(page, "admin_exam_rule_count"), QString("22 Questions"));
}

// Two ways for a save to fail: an HTTP refusal, whose own message is shown, and a 200 whose body
// says success is false. The second has no message, so the page's general text stands in.
void TestAdminConsoleSections::aRefusedPolicySaveShowsTheRefusal_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("notice");

    QTest::newRow("refused with a message") << 422 << QByteArray(R"({"message": "The rule is locked."})")
                                            << "The rule is locked.";
    QTest::newRow("200 without success") << 200 << QByteArray(R"({"success": false})")
                                         << "Failed to update platform settings.";
}

void TestAdminConsoleSections::aRefusedPolicySaveShowsTheRefusal()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_fx.server->on("PUT", "/api/admin/settings").reply(status, Json::parse(body.toStdString()));
    AdminCommandCenterView *page = open(2);
    // Goes from 20 to 19, so that the value left after the failure differs from the stored one.
    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_exam_rule_decrease_btn"), Qt::LeftButton);
    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_save_exam_rule_btn"), Qt::LeftButton);
    QTRY_VERIFY(!page->state().isSavingExamRule());
    // The save's end is awaited first and the notice is then compared without a further wait, so
    // it has to be up by the time the saving state is lifted.
    QTEST(staffNotice(page), "notice");
    QCOMPARE(page->state().requiredExamQuestions, 19); // kept as it failed
}

// The controls can show just what they offer, while the stored profile may hold values they lack.
// Saving without touching anything must send the stored values, or opening the tab and pressing
// Save would change the profile.
void TestAdminConsoleSections::theProfileSendsItsStoredValuesUnchanged()
{
    // Each value lies outside its control: 25000 is above the slider's 20000, 1024x768 is not in
    // the resolution list, and 160 is not in the audio list. The controls show 20000, 720p and 128
    // in their place.
    m_console->answers(ConsoleRead::videoSettings,
        Json{{"settings", {{"video_bitrate", 25000}, {"video_width", 1024}, {"video_height", 768}, {"audio_bitrate", 160}}}});
    m_fx.server->on("PUT", "/api/admin/video-settings").reply(200, Json{{"success", true}});
    AdminCommandCenterView *page = open(3);
    QCOMPARE(sectionText(page, "admin_video_bitrate_readout"), QString("20.0 Mbps (20000 kbps)"));
    QCOMPARE(sectionKey<QSlider>(page, "admin_video_bitrate_slider")->value(), 20000);
    QVERIFY(sectionKey<QAbstractButton>(page, "admin_bitrate_preset_20000")->isChecked());
    QCOMPARE(sectionKey<QComboBox>(page, "admin_video_resolution_dropdown")->currentText(), QString("720p HD (1280x720)"));
    QCOMPARE(sectionKey<QComboBox>(page, "admin_audio_bitrate_dropdown")->currentText(), QString("128 kbps AAC"));
    // The estimates add the real audio bitrate.
    QCOMPARE(sectionText(page, "admin_estimated_total_bitrate"), QString("20.16 Mbps (20000k + 160k)"));

    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_save_hls_profile_btn"), Qt::LeftButton);
    QTRY_VERIFY(!page->state().videoProfileSave.isRunning());
    const auto sent = m_fx.server->requestsTo("PUT", "/api/admin/video-settings");
    QCOMPARE(sent.size(), 1);
    QVERIFY(*sent.first().json() ==
        (Json{{"video_bitrate", 25000}, {"video_width", 1024}, {"video_height", 768}, {"audio_bitrate", 160}}));
    // The notice names the values that were sent, 25000 and 160, and not those the controls
    // display.
    QCOMPARE(staffNotice(page), QString("HLS Video Profile saved: 1024x768 @ 25000kbps / 160kbps audio."));

    // A refusal keeps the values for another try; nothing is read back.
    m_fx.server->on("PUT", "/api/admin/video-settings").reply(422, Json{{"message", "Bitrate too high."}});
    // Taken before the second save, so that the comparison after the refusal catches a read caused
    // by it.
    const int reads = m_console->requests(ConsoleRead::videoSettings);
    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_save_hls_profile_btn"), Qt::LeftButton);
    // The notice of the first save has another text, so this wait cannot be met by a notice still
    // showing from before.
    QTRY_COMPARE(staffNotice(page), QString("Bitrate too high."));
    QCOMPARE(page->state().videoProfile.videoBitrate, qint64(25000));
    QCOMPARE(m_console->requests(ConsoleRead::videoSettings), reads);
}

// Follows one bitrate through three inputs that share it. Slider keys, preset chips and the
// readout must agree after each step, and the resolution list changes width and height together.
void TestAdminConsoleSections::theProfileFollowsTheSliderChipsAndKeys()
{
    m_console->answers(ConsoleRead::videoSettings,
        Json{{"settings", {{"video_bitrate", 500}, {"video_width", 1280}, {"video_height", 720}, {"audio_bitrate", 128}}}});
    AdminCommandCenterView *page = open(3);
    auto *slider = sectionKey<QSlider>(page, "admin_video_bitrate_slider");
    // 500 matches no preset, so none of these chips may be checked. The lowest and highest are
    // included because they are where a value forced into the preset range would end up.
    for (int kbps : {1000, 1500, 20000})
        QVERIFY(!sectionKey<QAbstractButton>(page, QStringLiteral("admin_bitrate_preset_%1").arg(kbps))->isChecked());
    slider->setFocus();
    // One arrow key takes 500 to 1000, which happens to be a preset, so its chip becomes checked
    // although it was not clicked.
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(page->state().videoProfile.videoBitrate, qint64(1000));
    QVERIFY(sectionKey<QAbstractButton>(page, "admin_bitrate_preset_1000")->isChecked());
    QCOMPARE(sectionText(page, "admin_video_bitrate_readout"), QString("1.0 Mbps (1000 kbps)"));
    QTest::keyClick(slider, Qt::Key_PageUp); // to the next preset
    QCOMPARE(page->state().videoProfile.videoBitrate, qint64(1500));
    // Goes from 1500 to 2500, a step of 1000 where the one before was 500. Page Up therefore
    // follows the list of presets and not a fixed page size.
    QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(page->state().videoProfile.videoBitrate, qint64(2500));
    QTest::keyClick(slider, Qt::Key_PageDown);
    QCOMPARE(page->state().videoProfile.videoBitrate, qint64(1500));
    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_bitrate_preset_8000"), Qt::LeftButton);
    QCOMPARE(slider->value(), 8000);
    // Worked out from video plus audio: 8000 + 128 = 8128 kbps, times 3600 seconds, divided by 8,
    // gives 3657600 kilobytes, and dividing twice by 1024 gives about 3.49.
    QCOMPARE(sectionText(page, "admin_estimated_size_per_hour"), QString("≈ 3.49 GB/hour"));
    auto *resolution = sectionKey<QComboBox>(page, "admin_video_resolution_dropdown");
    resolution->setFocus();
    // Down on the closed list picks the next entry, from 1280x720 to 1920x1080, so both dimensions
    // have to change from one key press.
    QTest::keyClick(resolution, Qt::Key_Down);
    QCOMPARE(page->state().videoProfile.videoWidth, qint64(1920));
    QCOMPARE(page->state().videoProfile.videoHeight, qint64(1080));
    QCOMPARE(m_fx.server->requestsTo("PUT", "/api/admin/video-settings").size(), 0); // only the save sends
}

// The columns are the control's object name, the path its change must go to, whether both flags
// start on, and the notice. A notice is worded by the direction of the change, which is why each
// switch has a row for on and one for off.
void TestAdminConsoleSections::aCurationChangeReloadsThenSaysWhatChanged_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("wasOn");
    QTest::addColumn<QString>("notice");

    QTest::newRow("recommended on") << "admin_recommended_switch_7" << "/api/admin/courses/7/toggle-recommended" << false
                                    << "Nuke Compositing marked as Recommended";
    QTest::newRow("recommended off") << "admin_recommended_switch_7" << "/api/admin/courses/7/toggle-recommended" << true
                                     << "Nuke Compositing removed from Recommended";
    QTest::newRow("trending on") << "admin_trending_switch_7" << "/api/admin/courses/7/toggle-trending" << false
                                 << "Nuke Compositing marked as Trending";
    QTest::newRow("trending off") << "admin_trending_switch_7" << "/api/admin/courses/7/toggle-trending" << true
                                  << "Nuke Compositing removed from Trending";
    QTest::newRow("program type") << "admin_program_type_7" << "/api/admin/courses/7/program-type" << false
                                  << "Nuke Compositing tier persisted as bootcamp";
}

// One body serves both kinds of control. Whichever it is, the change is sent, the console's list
// is read again and the notice follows.
void TestAdminConsoleSections::aCurationChangeReloadsThenSaysWhatChanged()
{
    QFETCH(QString, control);
    QFETCH(QString, path);
    QFETCH(bool, wasOn);
    // The reload gets this same list again, since the fake server does not apply the change. That
    // is enough here: what is checked is that the reload happens and when, not what it brings.
    m_console->answers(ConsoleRead::courses, courseList({curationCourse("7", "Nuke Compositing", wasOn, wasOn)}));
    m_fx.server->on("PUT", path).reply(200, Json{{"success", true}});
    AdminCommandCenterView *page = open(4);
    QWidget *widget = nullptr;
    // The row exists only once the list has been applied, so the lookup is repeated until it
    // succeeds. The inner brackets keep the assignment a single macro argument and mark it as
    // meant.
    QTRY_VERIFY((widget = sectionKey(page, control)));
    const int reloads = m_console->requests(ConsoleRead::courses);
    if (auto *toggle = qobject_cast<ToggleSwitch *>(widget)) {
        QCOMPARE(toggle->isOn(), wasOn);
        QTest::mouseClick(toggle, Qt::LeftButton);
        // It shows the loaded list, not the click, until a reloaded list arrives.
        QCOMPARE(toggle->isOn(), wasOn);
    } else {
        auto *types = qobject_cast<QComboBox *>(widget);
        QCOMPARE(types->currentData().toString(), QString("course"));
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down); // Bootcamp
        // Like the switches, the list goes back to the loaded type at once, so a change the server
        // refuses would not be left showing.
        QCOMPARE(types->currentData().toString(), QString("course"));
    }
    QFETCH(QString, notice);
    // The checks below do not wait, so they also require the reload to have been sent by the time
    // the notice is up.
    QTRY_COMPARE(staffNotice(page), notice);
    // The request, then the reload; the shell's list is not reloaded.
    const QList<testsupport::RecordedRequest> &all = m_fx.server->requests();
    // Both loops keep the last match. The first load of the list is recorded too, but a reload
    // overwrites its position. Had no reload been sent, the position would still be that of the
    // first load, which comes before the change, and the comparison would fail.
    qsizetype change = -1;
    qsizetype reload = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].path == path)
            change = i;
        if (all[i].path == QLatin1String("/api/admin/all-courses"))
            reload = i;
    }
    QVERIFY(change >= 0);
    QVERIFY(reload > change);
    QCOMPARE(m_console->requests(ConsoleRead::courses), reloads + 1);
    QCOMPARE(m_coursesChanged, 0);
    // The type change has to say which type was chosen. For the switches no body is checked, since
    // their paths ask the server to flip the flag.
    if (control.startsWith(QLatin1String("admin_program_type")))
        QVERIFY(*m_fx.server->requestsTo("PUT", path).first().json() == (Json{{"program_type", "bootcamp"}}));
}

// With a refusal there is nothing new to read, so the server's message is shown, the list is not
// asked for again and the switch keeps its loaded position.
void TestAdminConsoleSections::aRefusedCurationChangeReloadsNothing()
{
    m_console->answers(ConsoleRead::courses, courseList({curationCourse("7", "Nuke Compositing")}));
    m_fx.server->on("PUT", "/api/admin/courses/7/toggle-trending").reply(403, Json{{"message", "Course is archived."}});
    AdminCommandCenterView *page = open(4);
    ToggleSwitch *trending = nullptr;
    QTRY_VERIFY((trending = sectionKey<ToggleSwitch>(page, "admin_trending_switch_7")));
    // Counted after the page has loaded, so the first read is not mistaken for a reload.
    const int reloads = m_console->requests(ConsoleRead::courses);
    QTest::mouseClick(trending, Qt::LeftButton);
    QTRY_COMPARE(staffNotice(page), QString("Course is archived."));
    QCOMPARE(m_console->requests(ConsoleRead::courses), reloads);
    QVERIFY(!trending->isOn());
}

// Follows a deletion through confirmation, busy mark, request, reload of the console's list, call
// to the shell and notice, and then a second one that the server refuses.
void TestAdminConsoleSections::theDeletionRunsInItsOrder()
{
    // Two courses are needed: the second shows that the busy mark stays on the row being deleted,
    // and it is the one whose deletion is refused later.
    m_console->answers(ConsoleRead::courses,
        courseList({curationCourse("7", "Nuke Compositing"), curationCourse("8", "Houdini Dynamics")}));
    // The delete answers late enough to see the busy mark.
    m_fx.server->on("DELETE", "/api/admin/courses/7").reply(200, Json{{"success", true}}).delay(400);
    AdminCommandCenterView *page = open(4);
    BusyButton *remove = nullptr;
    QTRY_VERIFY((remove = sectionKey<BusyButton>(page, "admin_delete_course_btn_7")));
    QTest::mouseClick(remove, Qt::LeftButton);
    ChoiceDialog *dialog = deleteDialog();
    QVERIFY(dialog);
    // The button's object name and the message with the course title show that this is the
    // confirmation for course 7 and not just any open dialog.
    QCOMPARE(dialog->confirmButton()->objectName(), QString("admin_confirm_delete_course_btn"));
    QCOMPARE(sectionText(dialog, "admin_delete_course_dialog_message"),
        QString("Are you sure you want to permanently delete \"Nuke Compositing\" and all of its videos, HLS files, "
                "and resources from the platform? This action cannot be undone."));
    const int reloads = m_console->requests(ConsoleRead::courses);
    // Swapped before confirming, so that the reload after the deletion finds course 7 gone. The
    // page still shows it until then, because no read happens in between.
    m_console->answers(ConsoleRead::courses, courseList({curationCourse("8", "Houdini Dynamics")}));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The busy mark: a spinner, and another press does nothing.
    QTRY_VERIFY(remove->isBusy());
    QVERIFY(!remove->isEnabled());
    QVERIFY(!sectionKey<BusyButton>(page, "admin_delete_course_btn_8")->isBusy());
    // Holds while the delayed answer is still on its way: the shell must not be told before the
    // server has agreed.
    QCOMPARE(m_coursesChanged, 0);
    QTRY_COMPARE(m_coursesChanged, 1);
    QCOMPARE(m_console->requests(ConsoleRead::courses), reloads + 1); // reloaded before the shell was told
    QTRY_COMPARE(staffNotice(page), QString("Deleted \"Nuke Compositing\" and its media files."));
    // The mark is kept as a course id in the page's state, not just on the button, so it has to be
    // taken out there as well as vanish with the row.
    QVERIFY(page->state().deletingCourseIds.isEmpty());
    // Waits for the row itself to go, as the state can change before the widgets are rebuilt.
    QTRY_VERIFY(!sectionKey(page, "admin_delete_course_btn_7"));
    QCOMPARE(m_coursesChanged, 1);

    // A refused deletion keeps the course, reloads nothing and lifts the mark.
    m_fx.server->on("DELETE", "/api/admin/courses/8").reply(500, Json::object());
    const int before = m_console->requests(ConsoleRead::courses);
    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_delete_course_btn_8"), Qt::LeftButton);
    // Opens a new dialog. The pointer from the first deletion is replaced and must not be used
    // past this point.
    QVERIFY((dialog = deleteDialog()));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(staffNotice(page), QString("Failed to delete course (HTTP 500)."));
    QTRY_VERIFY(page->state().deletingCourseIds.isEmpty());
    QCOMPARE(m_console->requests(ConsoleRead::courses), before);
    QCOMPARE(m_coursesChanged, 1);
    // The row stays, and with it the way to try again.
    QVERIFY(sectionKey(page, "admin_delete_course_btn_8"));
}

// The column names a gesture, which the test turns into a click or key. All four must end the same
// way.
void TestAdminConsoleSections::notConfirmingDeletesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Enter takes the default, Cancel") << "enter";
    QTest::newRow("a click beside the dialog") << "outside";
}

void TestAdminConsoleSections::notConfirmingDeletesNothing()
{
    QFETCH(QString, how);
    m_console->answers(ConsoleRead::courses, courseList({curationCourse("7", "Nuke Compositing")}));
    AdminCommandCenterView *page = open(4);
    QAbstractButton *remove = nullptr;
    QTRY_VERIFY((remove = sectionKey<QAbstractButton>(page, "admin_delete_course_btn_7")));
    QTest::mouseClick(remove, Qt::LeftButton);
    ChoiceDialog *dialog = deleteDialog();
    QVERIFY(dialog);
    // Enter presses the default button. With Cancel as the default, a key pressed without reading
    // the message cannot delete a course.
    QVERIFY(dialog->cancelButton()->isDefault());
    // Becomes null once the dialog is destroyed, which lets the test wait for the dialog to be
    // gone without touching a deleted object.
    QPointer<ChoiceDialog> guard(dialog);
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(dialog, Qt::Key_Return);
    else
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4)); // on the barrier beside the panel
    QTRY_VERIFY(!guard);
    // Gives a deletion that was merely queued the chance to start, so that the count of zero below
    // means something.
    QCoreApplication::processEvents();
    QCOMPARE(m_fx.server->requestsTo("DELETE", "/api/admin/courses/7").size(), 0);
    QVERIFY(page->state().deletingCourseIds.isEmpty());
    QCOMPARE(m_coursesChanged, 0);
}

// Takes the section through its states: loading and empty texts that exclude each other, then
// rows, including a course of an unlisted type and one with no id.
void TestAdminConsoleSections::curationShowsLoadingEmptyAndRows()
{
    m_console->stalls(ConsoleRead::courses);
    PageContext context = m_academy->context();
    context.tab = 4;
    m_page = new AdminCommandCenterView(context);
    m_page->resize(1300, 1200);
    m_page->show();
    // Looked at straight after show(), with the read stalled. An empty text at this point would
    // claim that there are no courses before the answer is known.
    QVERIFY(sectionKey(m_page, "admin_curation_loading")->isVisible());
    QVERIFY(!sectionKey(m_page, "admin_curation_empty")->isVisible());
    delete m_page;

    // An answer with no courses is a successful read, so the loading text gives way to the empty
    // one.
    m_console->answers(ConsoleRead::courses, courseList({}));
    AdminCommandCenterView *page = open(4);
    QVERIFY(!sectionKey(page, "admin_curation_loading")->isVisible());
    QVERIFY(sectionKey(page, "admin_curation_empty")->isVisible());
    QCOMPARE(sectionText(page, "admin_curation_empty"), QString("No published courses found."));
    QCOMPARE(sectionText(page, "admin_curation_tag"), QString("HOME SHOWCASE LIVE SYNC"));

    // A type outside the three shows Course; a course with no Arabic title keeps its English one.
    m_console->answers(ConsoleRead::courses,
        courseList({curationCourse("7", "Nuke Compositing", true, false, "workshop"), curationCourse("", "No id")}));
    // Refreshing the same page takes it from empty to rows, which a newly opened page would not
    // test.
    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_refresh_live_data_btn"), Qt::LeftButton);
    QComboBox *types = nullptr;
    QTRY_VERIFY((types = sectionKey<QComboBox>(page, "admin_program_type_7")));
    QCOMPARE(types->currentText(), QString("Course"));
    QVERIFY(sectionKey<ToggleSwitch>(page, "admin_recommended_switch_7")->isOn());
    // The course without an id: its button does nothing.
    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_delete_course_btn_"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Takes the full five seconds of deleteDialog(), since no dialog is there to end the wait
    // early.
    QVERIFY(!deleteDialog());
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    // The same list widget is looked at before and after, so its entries have to be translated in
    // place.
    QTRY_COMPARE(types->currentText(), QString("دورة"));
}

// One row for each of the two cards. The flag says which read fails, and the other card is then
// expected to load.
void TestAdminConsoleSections::eachListCardShowsItsOwnFailure_data()
{
    QTest::addColumn<bool>("certificatesFail");
    QTest::newRow("certificates fail") << true;
    QTest::newRow("inquiries fail") << false;
}

// The two cards share a tab but not a read, so one refusal must not blank the other card or put
// its message there.
void TestAdminConsoleSections::eachListCardShowsItsOwnFailure()
{
    QFETCH(bool, certificatesFail);
    m_console->refuses(certificatesFail ? ConsoleRead::certificates : ConsoleRead::inquiries, 503, "Registry offline.");
    AdminCommandCenterView *page = open(5);
    // These prefixes let the same checks run for either row, with the two cards changing roles.
    const QString failed = certificatesFail ? QStringLiteral("admin_certificates") : QStringLiteral("admin_inquiries");
    const QString loaded = certificatesFail ? QStringLiteral("admin_inquiries") : QStringLiteral("admin_certificates");
    QCOMPARE(sectionText(page, failed + "_empty"), QString("Registry offline."));
    QVERIFY(sectionKey(page, failed + "_empty")->isVisible());
    // A failed card counts zero in its title and shows the refusal where its empty text would
    // stand. The other counts the one entry of the scenario's stock answer.
    QVERIFY(sectionText(page, failed + "_title").endsWith("(0)"));
    QVERIFY(!sectionKey(page, loaded + "_empty")->isVisible());
    QVERIFY(sectionText(page, loaded + "_title").endsWith("(1)"));
    // Checks the contents of the card that did load, so the row tested depends on which one
    // failed.
    if (certificatesFail) {
        QCOMPARE(sectionText(page, "admin_inquiry_row_0_headline"), QString("Karim Saleh (karim@academy.test)"));
        QCOMPARE(sectionText(page, "admin_inquiry_row_0_status"), QString("NEW"));
        QCOMPARE(sectionText(page, "admin_inquiry_row_0_message"), QString("Do you offer group licences?"));
    } else {
        QCOMPARE(sectionText(page, "admin_certificate_row_0_detail"),
            QString("Code: VQ-CERT-1  •  Score: 92%  •  2026-04-02"));
        QCOMPARE(sectionText(page, "admin_certificate_row_0_validity"), QString("ACTIVE"));
    }
    // Empty answers show the empty texts.
    m_console->answers(ConsoleRead::certificates, Json{{"certificates", Json::array()}});
    m_console->answers(ConsoleRead::inquiries, Json{{"inquiries", Json::array()}});
    QTest::mouseClick(sectionKey<QAbstractButton>(page, "admin_refresh_live_data_btn"), Qt::LeftButton);
    QTRY_COMPARE(sectionText(page, "admin_certificates_empty"), QString("No certificates issued yet."));
    QTRY_COMPARE(sectionText(page, "admin_inquiries_empty"), QString("No client inquiries received yet."));
}

// Separates how many certificates there are from how many are drawn: the title says 45 while the
// rows stop at index 29.
void TestAdminConsoleSections::aLongCertificateListShowsItsFirstThirty()
{
    Json certificates = Json::array();
    // The entries carry just a name, a course and a code, which leaves validity, score and date to
    // the page's fallbacks checked below.
    for (int i = 0; i < 45; ++i)
        certificates.push_back(Json{{"student_name", QStringLiteral("Holder %1").arg(i).toStdString()},
            {"course_title", "Nuke"}, {"certificate_code", QStringLiteral("C-%1").arg(i).toStdString()}});
    m_console->answers(ConsoleRead::certificates, Json{{"certificates", certificates}});
    AdminCommandCenterView *page = open(5);
    QCOMPARE(sectionText(page, "admin_certificates_title"), QString("Issued Certificates Registry (45)"));
    QCOMPARE(sectionText(page, "admin_certificate_row_0_headline"), QString("Holder 0 — Nuke"));
    QCOMPARE(sectionText(page, "admin_certificate_row_29_headline"), QString("Holder 29 — Nuke"));
    // Row indexes start at 0, so thirty rows end at 29 and index 30 must not exist, though the
    // answer holds an entry for it.
    QVERIFY(!sectionKey(page, "admin_certificate_row_30"));
    // A certificate that does not say it is valid is shown as revoked, so a missing flag does not
    // pass for a valid one.
    QCOMPARE(sectionText(page, "admin_certificate_row_29_validity"), QString("REVOKED"));
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QTRY_COMPARE(sectionText(page, "admin_certificates_title"), QString("سجل الشهادات الصادرة (45)"));
    // A missing score reads as 100%, and a missing date leaves its place empty after the last
    // separator, which is why the expected text ends in spaces.
    QCOMPARE(sectionText(page, "admin_certificate_row_0_detail"), QString("الرمز: C-0  •  النتيجة: 100%  •  "));
}

ORVANA_TEST(TestAdminConsoleSections)
#include "tst_admin_console_sections.moc"
