// Renders the course creator over a window in English and in Arabic to PNG files: the basics step
// empty, refused with its field errors, with the custom category and with a cover preview; the
// frame on the curriculum, exam and preview steps in create and in edit mode. Then times, in
// create mode with 20 generated questions, the opening to the creator's first paint and one
// keystroke in the title field (the UI thread's work until it is idle), medians of several runs.
// Usage: bench_course_creator_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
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
#include <QPainter>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// Notes the first paint of a widget.
class FirstPaint : public QObject {
public:
    bool painted = false;
    qint64 at = 0;
    QElapsedTimer *clock = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            at = clock->nsecsElapsed();
        }
        return QObject::eventFilter(watched, event);
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
    painter.end();
    const QString path = QDir(folder).filePath(u"cover.png"_s);
    image.save(path);
    return path;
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
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    server.on("GET", "/api/categories")
        .reply(200, Json{{"data", Json::array({Json{{"id", 1}, {"name", "AI, Data & Automation"}},
                                       Json{{"id", 2}, {"name", "Game Development"}},
                                       Json{{"id", 3}, {"name", "Film, Video & Photography"}}})}});
    server.on("GET", "/api/courses/certification-config").reply(200, Json{{"min_exam_questions", 20}});
    const QString cover = coverPicture(out);

    QStringList written;
    QWidget window;
    window.resize(1280, 960);
    window.show();
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(120);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };
    const auto openCreator = [&](bool edit, bool admin) {
        ModalDialog *frame = CourseCreatorDialog::open(CourseCreatorRequest{
            &window, admin, edit ? std::optional(u"42"_s) : std::nullopt, std::nullopt});
        auto *creator = qobject_cast<CourseCreatorDialog *>(frame->content());
        waitFor([&] { return !creator->state().categoriesLoad.isRunning(); }, 5000);
        return frame;
    };

    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        window.setLayoutDirection(lang == u"ar"_s ? Qt::RightToLeft : Qt::LeftToRight);
        settle(80);
        {
            ModalDialog *frame = openCreator(false, false);
            save(frame, u"creator_basics_empty_%1.png"_s.arg(lang));
            key<QLineEdit>(frame, u"course_price_field"_s)->setText(u"free"_s);
            key<QAbstractButton>(frame, u"course_creator_primary_action_btn"_s)->click();
            save(frame, u"creator_basics_errors_%1.png"_s.arg(lang));
            auto *category = key<QComboBox>(frame, u"course_category_dropdown"_s);
            category->setCurrentIndex(0);
            emit category->activated(0);
            QTest::keyClicks(key<QLineEdit>(frame, u"course_custom_category_field"_s), u"Aviation"_s);
            QTest::keyClicks(key<QLineEdit>(frame, u"course_thumbnail_field"_s), cover);
            QTest::keyClicks(key<QLineEdit>(frame, u"course_promo_video_field"_s), u"C:\\Media\\trailer.mp4"_s);
            settle(300);
            save(frame, u"creator_basics_custom_cover_%1.png"_s.arg(lang));
            delete frame;
        }
        for (const bool edit : {false, true}) {
            ModalDialog *frame = openCreator(edit, edit);
            QTest::keyClicks(key<QLineEdit>(frame, u"course_title_field"_s), u"Cinematic Color Grading"_s);
            QTest::keyClicks(key<QLineEdit>(frame, u"course_price_field"_s), u"49"_s);
            for (int step = 1; step <= 3; ++step) {
                key<QAbstractButton>(frame, u"course_creator_primary_action_btn"_s)->click();
                save(frame, u"creator_step%1_%2_%3.png"_s.arg(step).arg(edit ? u"edit"_s : u"create"_s, lang));
            }
            delete frame;
        }
    }

    // Timing, in English: the opening to the first paint, and one keystroke in the title field.
    AppTheme::forLanguage(u"en"_s).applyTo(app);
    AppLocalizations::setCurrentLanguage(u"en"_s);
    window.setLayoutDirection(Qt::LeftToRight);
    settle(100);
    std::vector<double> openings;
    std::vector<double> keystrokes;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer clock;
        FirstPaint paint;
        paint.clock = &clock;
        clock.start();
        ModalDialog *frame = CourseCreatorDialog::open(CourseCreatorRequest{&window, false, std::nullopt, std::nullopt});
        frame->content()->installEventFilter(&paint);
        waitFor([&] { return paint.painted; }, 5000, 1);
        openings.push_back(double(paint.at) / 1e6);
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
        delete frame;
        settle(50);
    }
    console << "creator opened to its first paint, create mode, 20 questions (median of 7): " << median(openings)
            << " ms (target 100 ms)\n";
    console << "keystroke in the title field, UI-thread work (median of 140): " << median(keystrokes)
            << " ms, slowest " << *std::max_element(keystrokes.begin(), keystrokes.end()) << " ms (target 16 ms)\n";
    for (const QString &path : written)
        console << path << "\n";
    return 0;
}
