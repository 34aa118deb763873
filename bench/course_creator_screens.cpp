// Renders the course creator over a window in English and in Arabic to PNG files: the basics step
// empty, refused with its field errors, with the custom category and with a cover preview; the
// frame on the curriculum, exam and preview steps in create and in edit mode (edit mode opened on a
// stored course); the exam step without and with a certificate, with the strip amber and a
// question marked in red. Then times, in create mode with 20 generated questions, the opening to
// the creator's first paint and one keystroke in the title field; and, on a certified course of
// 200 questions, the exam step's first paint after Continue, a keystroke in a question and a change
// of a question's points (the UI thread's work until it is idle), medians of several runs.
// Usage: bench_course_creator_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/instructor_course_detail.h"
#include "presentation/views/studio/course_creator_dialog.h"
#include "presentation/widgets/modal_dialog.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QPainter>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

// Finds a descendant of root at any depth by its object name. The result is null when no widget of
// type T has that name yet. Most callers use it at once, so the widget must already exist; the
// wait for the last question card instead relies on the null to tell that the card is not made
// yet.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// Notes the first paint of a widget.
class FirstPaint : public QObject {
public:
    // Latches on the first paint, so later repaints leave the noted time alone. A new measurement
    // needs a new object.
    bool painted = false;
    qint64 at = 0;
    // Borrowed, not owned. It must be set before the filter is installed, because the first paint
    // reads it without a check, and the clock must live as long as paints can arrive.
    QElapsedTimer *clock = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter sees the event before the widget does, so the time noted is when the first
        // paint begins, not when it ends.
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            at = clock->nsecsElapsed();
        }
        // The base class returns false, which lets the event go on to the widget; the measurement
        // swallows nothing.
        return QObject::eventFilter(watched, event);
    }
};

// Takes a copy, so sorting does not disturb the caller's samples. The list must not be empty. With
// an even count it gives the upper of the two middle values: of 140 keystrokes, the one at index
// 70.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Draws a 1280 by 720 gradient with a word on it, saves it as cover.png in the folder and returns
// the path. The file stays there beside the screenshots, since the creator is given its path as a
// cover to load.
QString coverPicture(const QString &folder)
{
    QImage image(1280, 720, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1280, 720);
    gradient.setColorAt(0, QColor(0xFF0EA5E9));
    gradient.setColorAt(1, QColor(0xFF7C3AED));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(120);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, u"COVER"_s);
    // Ends the painting before the image is saved, so that the painter no longer holds it.
    painter.end();
    const QString path = QDir(folder).filePath(u"cover.png"_s);
    image.save(path);
    return path;
}

// A stored course as the instructor's course read gives it: two sections, a resource and an exam
// of `questions` questions (a certificate when `certified`).
InstructorCourseDetail storedCourse(int questions, bool certified)
{
    // The same three lessons go into both sections, so ids 101 to 103 occur twice in the course.
    // They differ on purpose of coverage: the first is converted and a preview, the third is still
    // processing, and the durations are 637, 674 and 711 seconds.
    Json lessons = Json::array();
    for (int i = 1; i <= 3; ++i)
        lessons.push_back(Json{{"id", 100 + i}, {"title", "Grading pass " + std::to_string(i)},
            {"duration_seconds", 600 + 37 * i}, {"video_file", "courses/42/lesson_" + std::to_string(i) + ".mp4"},
            {"video_size_bytes", 48000000 + i}, {"video_size_formatted", "45.8 MB"}, {"is_hls_converted", i == 1},
            {"processing_status", i == 3 ? "processing" : "ready"}, {"is_preview", i == 1}});
    Json exam = Json{{"title", "Color Grading Certification"}, {"passing_percentage", 80}, {"time_limit_minutes", 45}};
    Json list = Json::array();
    // The remainder of i by 4 varies the answer and the points together: question 1 has correct
    // option 1 and 10 points, question 3 has option 3 and 20 points, question 4 wraps to option 0
    // and 5 points.
    for (int i = 1; i <= questions; ++i)
        list.push_back(Json{{"question_text", "Which scope shows the balance of shot " + std::to_string(i) + "?"},
            {"options", Json::array({"Vectorscope", "Histogram", "Waveform", "Parade"})},
            {"correct_option_index", i % 4}, {"points", 5 * (1 + i % 4)}});
    exam["questions"] = std::move(list);
    // The minimum number of exam questions stands beside "data", not inside it, so the whole
    // answer is handed to fromJson rather than the course object alone.
    const Json answer = Json{{"min_exam_questions", 20},
        {"data", Json{{"title", "Cinematic Color Grading"}, {"price", 49}, {"description", "Grade like a colorist."},
                     {"thumbnail", "storage/covers/42.jpg"}, {"category_id", 3},
                     {"category", "Film, Video & Photography"}, {"level", "advanced"}, {"program_type", "course"},
                     {"has_certificate", certified},
                     {"sections", Json::array({Json{{"id", 1}, {"title", "Primary correction"}, {"lessons", lessons}},
                                      Json{{"id", 2}, {"title", "Look design"}, {"lessons", lessons}}})},
                     {"resources", Json::array({Json{{"id", 9}, {"title", "LUT pack"},
                                       {"file_url", "courses/42/luts.zip"}, {"file_type", "project_zip"},
                                       {"file_size", "12.4 MB"}}})},
                     {"exam", exam}}}};
    return InstructorCourseDetail::fromJson(answer);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"course_creator_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    // The in-memory store is put in place before the override is set, and the override is awaited,
    // so the address of the fake server is settled before the first creator opens and asks for its
    // categories.
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    // Id 3 is the category that the stored course names, so an edit finds its own category in this
    // list.
    server.on("GET", "/api/categories")
        .reply(200, Json{{"data", Json::array({Json{{"id", 1}, {"name", "AI, Data & Automation"}},
                                       Json{{"id", 2}, {"name", "Game Development"}},
                                       Json{{"id", 3}, {"name", "Film, Video & Photography"}}})}});
    // The same minimum of 20 as in storedCourse; the green and amber pictures of the exam step
    // depend on it, as they are taken with 20 and 19 questions.
    server.on("GET", "/api/courses/certification-config").reply(200, Json{{"min_exam_questions", 20}});
    const QString cover = coverPicture(out);

    QStringList written;
    QWidget window;
    window.resize(1280, 960);
    window.show();
    // Lets pending layout and painting run for a moment, then grabs the widget. A path is listed
    // only if its file was really saved, so the list printed at the end names no missing picture.
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(120);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };
    // Opens a creator and waits, for at most 5 seconds, until its categories are no longer
    // loading, so no picture catches the loading state. An edit gets course 42 with 4 questions
    // and no certificate. The caller deletes the returned frame.
    const auto openCreator = [&](bool edit, bool admin) {
        ModalDialog *frame = CourseCreatorDialog::open(CourseCreatorRequest{&window, admin,
            edit ? std::optional(u"42"_s) : std::nullopt,
            edit ? std::optional(storedCourse(4, false)) : std::nullopt});
        auto *creator = qobject_cast<CourseCreatorDialog *>(frame->content());
        waitFor([&] { return !creator->state().categoriesLoad.isRunning(); }, 5000);
        return frame;
    };

    // Theme, language and direction are set before any creator of the round is opened, so each one
    // is built with them from the start.
    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        window.setLayoutDirection(lang == u"ar"_s ? Qt::RightToLeft : Qt::LeftToRight);
        settle(80);
        {
            ModalDialog *frame = openCreator(false, false);
            save(frame, u"creator_basics_empty_%1.png"_s.arg(lang));
            // The title stays empty and the price is not a number, so the click below is refused
            // and the field errors show. setText bypasses key events, so a validator on the field
            // could not hold the letters back.
            key<QLineEdit>(frame, u"course_price_field"_s)->setText(u"free"_s);
            key<QAbstractButton>(frame, u"course_creator_primary_action_btn"_s)->click();
            save(frame, u"creator_basics_errors_%1.png"_s.arg(lang));
            auto *category = key<QComboBox>(frame, u"course_category_dropdown"_s);
            category->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user,
            // so the signal is sent by hand to act as one.
            emit category->activated(0);
            QTest::keyClicks(key<QLineEdit>(frame, u"course_custom_category_field"_s), u"Aviation"_s);
            QTest::keyClicks(key<QLineEdit>(frame, u"course_thumbnail_field"_s), cover);
            QTest::keyClicks(key<QLineEdit>(frame, u"course_promo_video_field"_s), u"C:\\Media\\trailer.mp4"_s);
            settle(300);
            save(frame, u"creator_basics_custom_cover_%1.png"_s.arg(lang));
            delete frame;
        }
        for (const bool edit : {false, true}) {
            // The edit flag is passed as the admin flag too, so the create pictures show a
            // non-admin's creator and the edit pictures an admin's.
            ModalDialog *frame = openCreator(edit, edit);
            if (!edit) { // an edit opens filled with the stored course
                QTest::keyClicks(key<QLineEdit>(frame, u"course_title_field"_s), u"Cinematic Color Grading"_s);
                QTest::keyClicks(key<QLineEdit>(frame, u"course_price_field"_s), u"49"_s);
            }
            // Only the edit needs a picture of the basics step here; those of create mode were
            // taken above.
            if (edit)
                save(frame, u"creator_step0_edit_%1.png"_s.arg(lang));
            for (int step = 1; step <= 3; ++step) {
                // Each press moves one step on: to the curriculum, the exam and then the preview.
                // A step that refused to go on would leave the later pictures showing the wrong
                // step under their names.
                key<QAbstractButton>(frame, u"course_creator_primary_action_btn"_s)->click();
                save(frame, u"creator_step%1_%2_%3.png"_s.arg(step).arg(edit ? u"edit"_s : u"create"_s, lang));
            }
            delete frame;
        }
        {
            // The exam step: with the certificate and 19 of 20 questions (amber), then a blank
            // question refused (red), then 20 again (green).
            ModalDialog *frame = openCreator(false, false);
            QTest::keyClicks(key<QLineEdit>(frame, u"course_title_field"_s), u"Cinematic Color Grading"_s);
            QTest::keyClicks(key<QLineEdit>(frame, u"course_price_field"_s), u"49"_s);
            // Two presses, from the basics to the curriculum and on to the exam. The title and
            // price above are what lets the first one through.
            for (int step = 1; step <= 2; ++step)
                key<QAbstractButton>(frame, u"course_creator_primary_action_btn"_s)->click();
            QTest::mouseClick(key(frame, u"course_creator_certificate_yes_card"_s), Qt::LeftButton);
            // Create mode starts with 20 generated questions, which just meets the minimum, so
            // this picture comes before one is removed.
            save(frame, u"creator_exam_green_%1.png"_s.arg(lang));
            key<QAbstractButton>(frame, u"course_creator_question_remove_btn_1"_s)->click();
            settle(50);
            save(frame, u"creator_exam_amber_%1.png"_s.arg(lang));
            // Brings the count back to 20, so that the refusal below comes from the blank question
            // and not from a question too few.
            key<QAbstractButton>(frame, u"course_creator_exam_add_question_btn"_s)->click();
            // Looked up only after the removal and the addition, so the pointer is to a field that
            // exists now.
            auto *first = key<QPlainTextEdit>(frame, u"course_creator_question_field_1"_s);
            first->clear();
            key<QAbstractButton>(frame, u"course_creator_primary_action_btn"_s)->click();
            settle(50);
            if (auto *scroll = key<QScrollArea>(frame, u"course_creator_scroll"_s))
                scroll->ensureWidgetVisible(first, 0, 200);
            save(frame, u"creator_exam_question_error_%1.png"_s.arg(lang));
            delete frame;
        }
    }

    // Timing, in English: the opening to the first paint, and one keystroke in the title field.
    AppTheme::forLanguage(u"en"_s).applyTo(app);
    // The loop above ended in Arabic, so language, theme and direction are all put back before
    // timing.
    AppLocalizations::setCurrentLanguage(u"en"_s);
    window.setLayoutDirection(Qt::LeftToRight);
    settle(100);
    std::vector<double> openings;
    std::vector<double> keystrokes;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer clock;
        FirstPaint paint;
        paint.clock = &clock;
        // Started before open, so building the creator counts as well as painting it.
        clock.start();
        ModalDialog *frame = CourseCreatorDialog::open(CourseCreatorRequest{&window, false, std::nullopt, std::nullopt});
        frame->content()->installEventFilter(&paint);
        // The time is taken in the filter when the paint arrives, so how often this wait looks
        // does not blur the result.
        waitFor([&] { return paint.painted; }, 5000, 1);
        openings.push_back(double(paint.at) / 1e6);
        // Lets work left over from the opening finish, so that it is not charged to the first
        // keystrokes.
        settle(100);
        auto *title = key<QLineEdit>(frame, u"course_title_field"_s);
        title->setFocus();
        for (int k = 0; k < 20; ++k) {
            QElapsedTimer stroke;
            stroke.start();
            QTest::keyClick(title, char('a' + k % 26));
            QCoreApplication::processEvents(); // the repaint the keystroke asked for
            keystrokes.push_back(double(stroke.nsecsElapsed()) / 1e6);
        }
        // Deleted while paint and clock are still in scope, so no late paint can reach a clock
        // that is gone.
        delete frame;
        settle(50);
    }
    // The exam step of a certified course of 200 questions: Continue from the curriculum to the
    // step's first paint; a keystroke in a question; a change of a question's points.
    std::vector<double> examShown;
    std::vector<double> questionKeys;
    std::vector<double> pointChanges;
    for (int run = 0; run < 5; ++run) {
        ModalDialog *frame = CourseCreatorDialog::open(
            CourseCreatorRequest{&window, false, std::optional(u"42"_s), std::optional(storedCourse(200, true))});
        settle(100);
        auto *primary = key<QAbstractButton>(frame, u"course_creator_primary_action_btn"_s);
        // An edit opens already filled, so one press leads from the basics to the curriculum
        // without typing.
        primary->click();
        settle(50);
        // Fetched before the step is shown: the filter must be on it ahead of the press that
        // brings its first paint.
        QWidget *step = key(frame, u"course_creator_step_content_2"_s);
        QElapsedTimer clock;
        FirstPaint paint;
        paint.clock = &clock;
        step->installEventFilter(&paint);
        clock.start();
        primary->click();
        waitFor([&] { return paint.painted; }, 5000, 1);
        examShown.push_back(double(paint.at) / 1e6);
        // Without this the filter would still run for every event of the step and add to the times
        // below.
        step->removeEventFilter(&paint);
        // The rest of the cards follow in slices; then the keystrokes.
        waitFor([&] { return key(frame, u"course_creator_question_card_200"_s) != nullptr; }, 30000);
        settle(100);
        auto *question = key<QPlainTextEdit>(frame, u"course_creator_question_field_100"_s);
        question->setFocus();
        for (int k = 0; k < 10; ++k) {
            QElapsedTimer stroke;
            stroke.start();
            QTest::keyClick(question, char('a' + k));
            QCoreApplication::processEvents();
            questionKeys.push_back(double(stroke.nsecsElapsed()) / 1e6);
        }
        auto *points = key<QComboBox>(frame, u"course_creator_question_points_150"_s);
        for (int k = 0; k < 4; ++k) {
            QElapsedTimer change;
            change.start();
            points->setCurrentIndex(k);
            // Sent by hand as for the category above, and inside the timed span, so the creator's
            // response and the repaint count.
            emit points->activated(k);
            QCoreApplication::processEvents();
            pointChanges.push_back(double(change.nsecsElapsed()) / 1e6);
        }
        delete frame;
        settle(50);
    }
    console << "exam step of 200 questions shown after Continue (median of 5): " << median(examShown)
            << " ms (target 100 ms)\n";
    // The slowest value is read straight from the list, which is never empty: 5 runs of 10
    // keystrokes give the 50 named here.
    console << "keystroke in a question of 200 (median of 50): " << median(questionKeys) << " ms, slowest "
            << *std::max_element(questionKeys.begin(), questionKeys.end()) << " ms (target 16 ms)\n";
    console << "change of a question's points of 200 (median of 20): " << median(pointChanges) << " ms, slowest "
            << *std::max_element(pointChanges.begin(), pointChanges.end()) << " ms (target 16 ms)\n";
    console << "creator opened to its first paint, create mode, 20 questions (median of 7): " << median(openings)
            << " ms (target 100 ms)\n";
    console << "keystroke in the title field, UI-thread work (median of 140): " << median(keystrokes)
            << " ms, slowest " << *std::max_element(keystrokes.begin(), keystrokes.end()) << " ms (target 16 ms)\n";
    for (const QString &path : written)
        console << path << "\n";
    // The targets are only printed; a slow run still ends with 0.
    return 0;
}
