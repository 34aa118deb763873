// Decoding a large catalogue answer: the decode from bytes to records against QJsonDocument's
// raw parse of the same bytes (the reference, measured alternately in the same run), and how long
// the UI thread is held while a catalogue is decoded and handed over (decodeCourseListAsync) and
// while the list it replaces is let go.
//
// Throughput is reported per round as the ratio of QJsonDocument's time to the decode's (above 1:
// the decode is faster), min / median / max over the rounds, with the load average. The event loop
// waits blocked between events while the asynchronous decode runs.
//
// bench_catalogue_decode [courses=3000] [lessons=12] [rounds=15]

#include "data/models/course_list.h"
#include "data/models/course_list_decoder.h"
#include "data/models/json_read.h"
#include "data/models/json_view_document.h"
#include "support/spin.h"

#include "round_ratios.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTimer>

#include <QCoroTask>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The other fast reader that keeps key order and tells integers from reals, measured beside the
// one the client uses (simdjson) for the choice between them.
#if __has_include(<rapidjson/document.h>)
#include <rapidjson/document.h>
#define BENCH_HAS_RAPIDJSON 1
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::string words(int seed, int count)
{
    static const char *const vocabulary[] = {"compositing", "lighting", "render", "shader", "camera", "tracking",
        "simulation", "pipeline", "texture", "rigging", "keyframe", "volume", "houdini-style", "matte", "grading",
        "layout", "review", "studio"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        text += vocabulary[(seed * 7 + i * 13) % 18];
    }
    return text;
}

// A catalogue answer shaped like the server's: snake_case and camelCase keys, nested instructor and
// category objects, lessons flat for some courses and grouped in sections for others.
QByteArray makeCatalogue(int courses, int lessonsPerCourse)
{
    Json data = Json::array();
    for (int c = 0; c < courses; ++c) {
        Json lessons = Json::array();
        for (int l = 0; l < lessonsPerCourse; ++l) {
            Json lesson = {{"id", c * 100 + l}, {"title", "Lesson " + std::to_string(l + 1) + ": " + words(c + l, 2)},
                {"duration_seconds", 240 + (c * 31 + l * 17) % 3000},
                {"video_url", "/media/" + std::to_string(c) + "/" + std::to_string(l) + ".mp4"}, {"is_preview", l == 0},
                {"can_access", l < 2 ? "true" : "false"}};
            if (l % 3 == 0)
                lesson["titleAr"] = "الدرس " + std::to_string(l + 1);
            lessons.push_back(std::move(lesson));
        }
        Json course = {
            {"id", c},
            {"title", "Course " + std::to_string(c) + " " + words(c, 5)},
            {"titleAr", "دورة " + std::to_string(c) + " في المؤثرات البصرية"},
            {"instructor",
                {{"id", 1000 + c % 40}, {"name", "Instructor " + std::to_string(c % 40)},
                    {"avatar_url", "/storage/avatars/" + std::to_string(c % 40) + ".png"}, {"bio", words(c, 4)}}},
            {"category",
                {{"id", c % 9}, {"name", "Category " + std::to_string(c % 9)},
                    {"slug", "cat-" + std::to_string(c % 9)}}},
            {"duration_minutes", std::to_string(60 + c % 600)},
            {"rating_average", 4.0 + (c % 10) / 10.0},
            {"thumbnail_url", "/storage/thumbnails/" + std::to_string(c) + ".jpg"},
            {"preview_video", c % 3 ? "teaser.mp4" : ""},
            {"has_certificate", true},
            {"is_recommended", c % 5 == 0 ? "yes" : "no"},
            {"is_trending", c % 7 == 0},
            {"program_type", c % 4 ? "masterclass" : "bootcamp"},
            {"description", words(c, 20)},
            {"description_ar", "وصف الدورة " + words(c, 3)},
            {"what_you_will_learn", words(c + 1, 8)},
            {"what_you_will_learn_ar", "ستتعلم " + words(c + 2, 3)},
            {"level", c % 3 ? "intermediate" : "beginner"},
            {"students_count", std::to_string(c * 13 % 5000)},
            {"price", c % 6 ? std::to_string(19 + c % 80) + ".99" : "0"},
            {"discounted_price", nullptr},
            {"created_at", "2024-03-01T10:00:00Z"},
        };
        if (c % 2) {
            course["lessons"] = std::move(lessons);
        } else {
            Json sections = Json::array();
            for (int s = 0; s * 4 < lessonsPerCourse; ++s) {
                Json part = Json::array();
                for (int l = s * 4; l < std::min(lessonsPerCourse, s * 4 + 4); ++l)
                    part.push_back(lessons[size_t(l)]);
                sections.push_back(
                    {{"id", s}, {"title", "Module " + std::to_string(s + 1)}, {"lessons", std::move(part)}});
            }
            course["lessons"] = Json::array();
            course["sections"] = std::move(sections);
        }
        data.push_back(std::move(course));
    }
    return jsonread::dump(Json{{"data", std::move(data)}, {"meta", {{"total", courses}}}});
}

// Records the longest gap between ticks of a 1 ms timer on the UI thread.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    double stopMs()
    {
        timer_.stop();
        longest_ = std::max(longest_, clock_.nsecsElapsed() - last_);
        return double(longest_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

struct Run {
    double stallMs = 0;
    double totalMs = 0;
    size_t courses = 0;
    std::vector<CourseModel> records; // kept, so freeing them is not counted as part of the decode
};

// Starts the decode from inside the event loop, as a page would, and waits until it is done.
Run measure(const QByteArray &body, qsizetype inlineLimit)
{
    StallMeter meter;
    Run run;
    bool done = false;
    QElapsedTimer total;
    auto job = [&]() -> QCoro::Task<void> {
        run.records = co_await decodeCourseListAsync(body, inlineLimit);
        run.courses = run.records.size();
        run.totalMs = double(total.nsecsElapsed()) / 1e6;
        done = true;
    };
    meter.start();
    QTimer::singleShot(20, [&] {
        total.start();
        job();
    });
    testsupport::waitFor([&done] { return done; }, 600000, 600000);
    // Let the meter see the loop once more after the hand-back.
    testsupport::settle(20);
    run.stallMs = meter.stopMs();
    return run;
}

// How long the UI thread is held when a list is let go: by value (the records freed here), and as
// the shared list the client's cache and the pages hold (freed on a worker).
double freeByValueMs(std::vector<CourseModel> records)
{
    QElapsedTimer t;
    t.start();
    records = {};
    return double(t.nsecsElapsed()) / 1e6;
}

double releaseSharedMs(std::vector<CourseModel> records)
{
    std::shared_ptr<const CourseList> list = shareCourseList(std::move(records));
    QElapsedTimer t;
    t.start();
    list.reset();
    return double(t.nsecsElapsed()) / 1e6;
}

// Gives freed memory back and merges the allocator's free lists, so that no measurement pays for
// what the one before it freed (glibc merges its lists of small freed blocks on the next large
// allocation, whoever makes it).
void settleHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int courses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
    const int lessons = argc > 2 ? std::max(0, std::atoi(argv[2])) : 12;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;

    const QByteArray body = makeCatalogue(courses, lessons);
    const double mb = double(body.size()) / 1e6;
    std::printf(
        "catalogue: %d courses x %d lessons, %.2f MB of JSON; %d alternating rounds\n", courses, lessons, mb, rounds);

    // Throughput, alternating the decode and the reference in every round so both see the same
    // machine; best and median of the rounds.
    std::vector<double> reference, decode, generalDecode, fastParse, rapidParse;
    size_t decoded = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        settleHeap();
        t.start();
        const QJsonDocument document = QJsonDocument::fromJson(body);
        reference.push_back(msSince(t));
        if (!document.isObject()) {
            std::printf("QJsonDocument refused the body\n");
            return 1;
        }

        // As the client hands the decoder the only copy of the body (so it can pad it in place).
        QByteArray owned(body.constData(), body.size());
        settleHeap();
        t.restart();
        const auto records = decodeCourseList(std::move(owned));
        decode.push_back(msSince(t));
        if (!records) {
            std::printf("decode failed\n");
            return 1;
        }
        decoded = records->size();

        settleHeap();
        t.restart();
        const auto parsed = jsonread::JsonViewDocument::parse(body);
        fastParse.push_back(msSince(t));

#ifdef BENCH_HAS_RAPIDJSON
        {
            settleHeap();
            t.restart();
            rapidjson::Document rapid;
            rapid.Parse(body.constData(), size_t(body.size()));
            rapidParse.push_back(msSince(t));
            if (rapid.HasParseError())
                std::printf("RapidJSON refused the body\n");
        }
#endif

        if (i < 3) { // the general parser's path, for comparison: slow, so only a few rounds
            settleHeap();
            t.restart();
            const std::optional<Json> doc = jsonread::parse(body);
            const auto general = courseListFromJson(*doc);
            generalDecode.push_back(msSince(t));
            if (!general || *general != *records) {
                std::printf("the general parser's records differ\n");
                return 1;
            }
        }
    }
    const double refBest = *std::min_element(reference.begin(), reference.end());
    const double decBest = *std::min_element(decode.begin(), decode.end());
    std::printf("reference QJsonDocument::fromJson:        best %6.1f ms  median %6.1f ms  (%.0f MB/s)\n", refBest,
        median(reference), mb / (refBest / 1000.0));
    std::printf("decodeCourseList (bytes -> %zu records): best %6.1f ms  median %6.1f ms  (%.0f MB/s)\n", decoded,
        decBest, median(decode), mb / (decBest / 1000.0));
    std::printf("  of which the fast parse alone:          best %6.1f ms  median %6.1f ms\n",
        *std::min_element(fastParse.begin(), fastParse.end()), median(fastParse));
    if (!rapidParse.empty())
        std::printf("  RapidJSON parse alone (not used):       best %6.1f ms  median %6.1f ms\n",
            *std::min_element(rapidParse.begin(), rapidParse.end()), median(rapidParse));
    std::printf("  general parser + records (old path):    best %6.1f ms\n",
        *std::min_element(generalDecode.begin(), generalDecode.end()));
    std::printf(
        "ratio decode / reference: best %.2f, median %.2f\n", decBest / refBest, median(decode) / median(reference));
    std::printf("speed against QJsonDocument per round (its time / the decode's): %s   (target >= 2.00)\n",
        bench::describe(bench::ratioSpread(reference, decode)).c_str());
    std::printf("load average: %s\n", bench::loadAverage().c_str());

    const Run inlineRun = measure(body, std::numeric_limits<qsizetype>::max());
    std::printf("inline on the UI thread:    longest UI stall %.1f ms (decode done in %.1f ms)\n", inlineRun.stallMs,
        inlineRun.totalMs);
    Run asyncRun;
    for (int i = 0; i < 5; ++i) {
        Run r = measure(body, kCourseListInlineDecodeLimit);
        if (i == 0 || r.stallMs > asyncRun.stallMs)
            asyncRun = std::move(r);
    }
    std::printf("decodeCourseListAsync:      longest UI stall %.1f ms (records back after %.1f ms; worst of 5)\n",
        asyncRun.stallMs, asyncRun.totalMs);

    // Letting go of a catalogue, worst of a few.
    double byValue = 0, shared = 0;
    for (int i = 0; i < 3; ++i) {
        byValue = std::max(byValue, freeByValueMs(*decodeCourseList(body)));
        shared = std::max(shared, releaseSharedMs(*decodeCourseList(body)));
    }
    std::printf("letting a catalogue go on the UI thread: by value %.1f ms, as a shared list %.2f ms (worst of 3)\n",
        byValue, shared);
    return asyncRun.courses == size_t(courses) && inlineRun.courses == size_t(courses) ? 0 : 1;
}
