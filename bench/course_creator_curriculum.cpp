// The course creator's curriculum step with a large course folder: 50 subfolders of 10 MP4 lessons
// (real movie headers) imported through the step's path field, in the creator over a window.
//  1. the step shown after the scan's result: from the last timer tick before the result was taken
//     to the step's next paint (budget 150 ms);
//  2. the longest stall of the UI thread (a 1 ms timer's longest gap) during the scan (budget 16
//     ms), and while the cards are made afterwards (reported);
//  3. a keystroke in a lesson's title field: the UI thread's work until idle (budget 16 ms);
//  4. the resident memory the step's 500 lessons add (the creator opened, before and after).
// Medians of several rounds.
//
// bench_course_creator_curriculum [rounds=5]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "presentation/views/studio/course_creator_dialog.h"
#include "presentation/widgets/modal_dialog.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/mp4_boxes.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

qint64 residentBytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

// Ticks of a 1 ms timer: the longest gap, and a hook called on every tick.
class Ticks : public QObject {
public:
    Ticks()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            previous = last;
            last = now;
            if (onTick)
                onTick();
        });
        clock.start();
    }
    void start()
    {
        longest = 0;
        last = clock.nsecsElapsed();
        m_timer.start();
    }
    double stopMs()
    {
        m_timer.stop();
        return double(longest) / 1e6;
    }
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 previous = 0;
    qint64 longest = 0;
    std::function<void()> onTick;

private:
    QTimer m_timer;
};

class PaintAfter : public QObject {
public:
    qint64 after = -1; // paints before this time do not count
    qint64 at = -1;
    QElapsedTimer *clock = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && after >= 0 && at < 0 && clock->nsecsElapsed() >= after)
            at = clock->nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    AppFonts::ensureLoaded();
    QTemporaryDir dir;
    const QString root = dir.filePath(u"Big_Course"_s);
    for (int m = 1; m <= 50; ++m) {
        const QString folder = root + u"/%1_Module"_s.arg(m, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int l = 1; l <= 10; ++l)
            mp4::writeFile(folder + u"/%1_lesson.mp4"_s.arg(l, 2, 10, QLatin1Char('0')), mp4::fileOfSeconds(60 + l));
    }

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    server.on("GET", "/api/categories").reply(200, Json{{"data", Json::array()}});
    server.on("GET", "/api/courses/certification-config").reply(200, Json{{"min_exam_questions", 20}});

    QWidget window;
    window.resize(1280, 960);
    window.show();
    settle(200);

    std::vector<double> shown, scanStalls, buildStalls, keystrokes, megabytes;
    for (int round = 0; round < rounds; ++round) {
        ModalDialog *frame = CourseCreatorDialog::open(CourseCreatorRequest{&window, false, std::nullopt, std::nullopt});
        auto *creator = qobject_cast<CourseCreatorDialog *>(frame->content());
        waitFor([&] { return !creator->state().categoriesLoad.isRunning(); }, 5000);
        QTest::keyClicks(key<QLineEdit>(frame, u"course_title_field"_s), u"Big"_s);
        QTest::keyClicks(key<QLineEdit>(frame, u"course_price_field"_s), u"10"_s);
        key<QAbstractButton>(frame, u"course_creator_primary_action_btn"_s)->click();
        settle(200);
        const qint64 before = residentBytes();
        QTest::keyClicks(key<QLineEdit>(frame, u"course_creator_curriculum_folder_path_field"_s), root);

        Ticks ticks;
        PaintAfter paint;
        paint.clock = &ticks.clock;
        frame->installEventFilter(&paint);
        for (QWidget *child : frame->findChildren<QWidget *>())
            child->installEventFilter(&paint);
        bool taken = false;
        double scanStall = 0;
        ticks.onTick = [&] {
            if (creator->state().isScanningFolder) // a gap that ended while the scan still ran
                scanStall = std::max(scanStall, double(ticks.last - ticks.previous) / 1e6);
            if (!taken && creator->state().lastScanSummary) {
                taken = true;
                paint.after = ticks.previous;
                ticks.longest = 0;
            }
        };
        ticks.start();
        key<QAbstractButton>(frame, u"course_creator_curriculum_import_btn"_s)->click();
        waitFor([&] { return taken && paint.at >= 0; }, 60000, 1);
        shown.push_back(double(paint.at - paint.after) / 1e6);
        scanStalls.push_back(scanStall);
        auto *last = key<QLineEdit>(frame, u"course_creator_curriculum_lesson_title_50_10"_s);
        waitFor([&] { return (last = key<QLineEdit>(frame, u"course_creator_curriculum_lesson_title_50_10"_s)); },
            60000, 1);
        settle(100);
        buildStalls.push_back(ticks.stopMs());
        megabytes.push_back(double(residentBytes() - before) / (1024.0 * 1024.0));

        auto *field = key<QLineEdit>(frame, u"course_creator_curriculum_lesson_title_25_5"_s);
        field->setFocus();
        settle(50);
        for (int k = 0; k < 20; ++k) {
            QElapsedTimer stroke;
            stroke.start();
            QTest::keyClick(field, char('a' + k));
            QCoreApplication::processEvents();
            keystrokes.push_back(double(stroke.nsecsElapsed()) / 1e6);
        }
        delete frame;
        settle(200);
    }
    std::printf("500 lessons in 50 modules, %d rounds (medians)\n", rounds);
    std::printf("step shown after the scan's result: %.1f ms (budget 150)\n", median(shown));
    std::printf("longest UI stall during the scan: %.1f ms (budget 16)\n", median(scanStalls));
    std::printf("longest UI stall while the cards are made: %.1f ms\n", median(buildStalls));
    std::printf("keystroke in a lesson title: %.2f ms (budget 16)\n", median(keystrokes));
    std::printf("resident memory added by the step with 500 lessons: %.1f MiB\n", median(megabytes));
    return 0;
}
