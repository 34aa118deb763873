// End to end: the whole app (as the program starts it) against the real demo academy process with
// its sample media, driven with clicks and keys only. The demo student opens an enrolled course
// from My Courses and picks a lesson in the player; the video plays offscreen through the real
// video component (the playback check is skipped where GStreamer lacks its plugins); a note is
// saved, a question posted and a message sent from the side panels; closing the player sends the
// last progress report, which the academy keeps.

#include "core/localization/app_localizations.h"
#include "core/platform/video_component.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/gstreamer_probe.h"
#include "support/sample_media.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace testsupport;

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

// The text of the visible widget with that key inside a widget read from the screen.
QString labelText(const ShownWidget &widget, const QString &key)
{
    return widget.has(key) ? widget.part(key) : QStringLiteral("<no %1>").arg(key);
}

} // namespace

class PlayerPageEndToEnd : public QObject {
    Q_OBJECT

private:
    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
    bool m_canPlay = false;

private slots:
    void initTestCase()
    {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        m_canPlay =
            missingGStreamerElements(playbackElements()).isEmpty() && QFile::exists(sampleMediaPath("lesson.mp4"));
        QVERIFY2(m_academy.start({}, sampleMediaPath({})), qPrintable(m_academy.output()));
        m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
        QVERIFY(m_app->start());
        QVERIFY(m_app->signIn(QStringLiteral("student")));
    }
    void cleanupTestCase()
    {
        m_app.reset();
        m_academy.stop();
    }

    void studentWatchesAndUsesThePanels()
    {
        AppJourney &app = *m_app;
        // My Courses: the enrolled course opens in the player; the lesson is picked from its list.
        QVERIFY(app.click(QStringLiteral("sidebar_nav_5")));
        QVERIFY(app.click(QStringLiteral("course_card_inkwell_4")));
        QVERIFY(app.waitFor(QStringLiteral("secure_player_view")));
        QVERIFY(app.click(QStringLiteral("player_tab_lectures")));
        QVERIFY(app.click(QStringLiteral("player_lesson_row_4003")));
        QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("player_lesson_row_4003"))
                                     ->accessibleDescription.startsWith(QStringLiteral("Currently playing")),
            waitMs);
        if (m_canPlay) {
            QVERIFY(app.waitFor(QStringLiteral("player_video_surface")));
            QVERIFY(app.waitForVideo(QStringLiteral("player_video_surface"), waitMs));
            QVERIFY2(!app.find(QStringLiteral("player_stream_error_overlay")),
                qPrintable(app.text("player_stream_error_message")));
        } else {
            qInfo("GStreamer cannot play here: the playback part is left out");
        }

        // A note, saved by the academy (the local copy is replaced by the academy's).
        QVERIFY(app.click(QStringLiteral("player_tab_notes")));
        QVERIFY(app.type(QStringLiteral("player_note_input"), QStringLiteral("Fracture starts here.")));
        QVERIFY(app.click(QStringLiteral("player_note_save_btn")));
        const auto savedNote = [&app] {
            for (const ShownWidget &card : app.findAll(QStringLiteral("player_note_card_"))) {
                if (!card.key.startsWith(QStringLiteral("player_note_card_note_")) &&
                    labelText(card, QStringLiteral("player_note_text")) == QStringLiteral("Fracture starts here."))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(savedNote(), waitMs);

        // A question, the first of the course's list, which the academy keeps.
        QVERIFY(app.click(QStringLiteral("player_tab_qa")));
        QVERIFY(app.waitUntilGone(QStringLiteral("player_qa_loading")));
        const QString cards = QStringLiteral("player_question_card_");
        QTRY_VERIFY_WITH_TIMEOUT(!app.findAll(cards).isEmpty(), waitMs); // the side panels' data arrived
        const qsizetype before = app.findAll(cards).size();
        QVERIFY(app.type(QStringLiteral("player_qa_title_input"), QStringLiteral("Why so many pieces?")));
        QVERIFY(app.type(QStringLiteral("player_qa_details_input"), QStringLiteral("The wall breaks into hundreds.")));
        QVERIFY(app.click(QStringLiteral("player_qa_post_btn")));
        QTRY_COMPARE_WITH_TIMEOUT(app.findAll(cards).size(), before + 1, waitMs);
        QCOMPARE(labelText(app.findAll(cards).constFirst(), QStringLiteral("player_question_title")),
            QStringLiteral("Why so many pieces?"));
        QCOMPARE(qsizetype(m_academy.get("/api/courses/4/questions").json()["questions"].size()), before + 1);

        // A message to the instructor, answered by the academy.
        QVERIFY(app.click(QStringLiteral("player_tab_chat")));
        const QString bubbles = QStringLiteral("player_chat_bubble");
        const qsizetype messages = app.findAll(bubbles).size();
        QVERIFY(app.type(QStringLiteral("player_chat_input"), QStringLiteral("Is there a next part?")));
        QVERIFY(app.click(QStringLiteral("player_chat_send_btn")));
        QTRY_COMPARE_WITH_TIMEOUT(app.findAll(bubbles).size(), messages + 2, waitMs);
        const QList<ShownWidget> shown = app.findAll(bubbles);
        QCOMPARE(labelText(shown[messages], QStringLiteral("player_chat_text")), QStringLiteral("Is there a next part?"));
        QCOMPARE(labelText(shown[messages + 1], QStringLiteral("player_chat_sender")), QStringLiteral("Dana Youssef"));

        // Closing sends the last progress report; the academy keeps it.
        QVERIFY(app.click(QStringLiteral("player_back_button")));
        QVERIFY(app.waitUntilGone(QStringLiteral("secure_player_view")));
        QTRY_VERIFY_WITH_TIMEOUT(!progressRows(m_academy, 4003).empty(), waitMs);
    }
};

ORVANA_TEST(PlayerPageEndToEnd)
#include "tst_multimedia_player_page_e2e.moc"
