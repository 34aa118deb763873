// The studio's figures from its two answers: the analytics-then-statistics fallbacks, the course
// rows with their defaults, entries that are not objects skipped, and the strict kinds: a value of
// the wrong kind (also a number that is not finite or does not fit) stops the update there, the
// figures taken before it keeping their new values and the others their old ones.

#include "data/models/instructor_analytics.h"
#include "data/models/instructor_stats.h"
#include "data/models/json_read.h"
#include "data/models/studio_figures.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>
#include <limits>

namespace {

// The JSON of a text, with the text "INFINITY" standing for a number that overflowed (the parser
// refuses such a literal; a value built in memory can still hold one).
Json parsed(const char *text)
{
    // The whole text is parsed first and the marker replaced afterwards in the finished value, so
    // an infinity reaches the readers as a real number and not as a string.
    Json json = Json::parse(text);
    // Held in a named std::function so that the lambda can call itself through the captured
    // reference; this is sound because it is not used after the function returns. Only a string
    // equal to the marker as a whole is replaced, at any depth of lists and objects.
    const std::function<void(Json &)> replace = [&replace](Json &value) {
        if (value.is_string() && value.get<std::string>() == "INFINITY")
            value = std::numeric_limits<double>::infinity();
        else if (value.is_structured())
            for (Json &child : value)
                replace(child);
    };
    replace(json);
    return json;
}

// Note the order: statistics first, analytics second. Both texts are whole answers, with their
// figures under "data" and "analytics". The result carries the figures together with an optional
// error, so a test can look at what was taken even when the update stopped.
StudioFigures::Update update(const StudioFigures &held, const char *stats, const char *analytics)
{
    return held.updatedWith(InstructorStats::fromJson(parsed(stats)), InstructorAnalytics::fromJson(parsed(analytics)));
}

// Figures of an earlier load, so that a test sees which ones an update replaced.
StudioFigures earlier()
{
    // Every value set here differs from what an empty answer gives, which is what lets a test tell
    // a replaced figure from a kept one. A figure left at zero would look the same either way, as
    // the payout requests, not set here, do.
    StudioFigures::Fields f;
    f.courses = {StudioCourseRow::fromJson(Json::parse(R"({"id": 1, "title": "Old"})"))};
    f.totalStorageFormatted = QStringLiteral("1 GB");
    f.studentsCount = 11;
    f.avgCompletionRate = 11;
    f.avgRating = 1.1;
    f.reviewsCount = 11;
    f.grossRevenue = 11;
    f.instructorNetEarnings = 11;
    f.walletBalance = 11;
    f.monthlyGrowthPercent = 11;
    f.conversionRate = 11;
    f.unansweredQuestionsCount = 11;
    return StudioFigures(f);
}

} // namespace

// Two ways of judging an update are used: the tests of values start from empty figures, while
// those asking what was replaced start from earlier().
class StudioFiguresTest : public QObject {
    Q_OBJECT

private slots:
    void emptyAnswersGiveZeros();
    void readsBothAnswersWithFallbacks();
    void courseRowsTakeTheirDefaults();
    void wrongKindsStopTheUpdate_data();
    void wrongKindsStopTheUpdate();
    void courseIdsThatReadAsIntegers_data();
    void courseIdsThatReadAsIntegers();
    void payoutRequestsReadLeniently();
};

void StudioFiguresTest::emptyAnswersGiveZeros()
{
    // Starts from filled figures on purpose: a missing figure is reset to its default by the
    // update, not carried over from the earlier load.
    const StudioFigures::Update empty = update(earlier(), "{}", "{}");
    QCOMPARE(empty.error, std::nullopt);
    QCOMPARE(empty.figures, StudioFigures());
    // A null under either key counts as missing and gives no error, whereas a list or a text there
    // stops the update, as the rows of wrongKindsStopTheUpdate_data() show.
    QCOMPARE(update(earlier(), R"({"data": null})", R"({"analytics": null})").figures, StudioFigures());
}

void StudioFiguresTest::readsBothAnswersWithFallbacks()
{
    // The amounts all differ, so a figure taken from the wrong key shows up. The answer has both
    // instructor_share_total and net_earnings, which must not be mixed up: the first feeds the net
    // earnings figure, the second the wallet balance.
    const StudioFigures::Update read = update(StudioFigures(),
        R"({"data": {"courses": [], "total_storage_formatted": "2.4 GB", "students_count": 7, "gross_sales": 120.5,
            "instructor_share_total": 96.4, "net_earnings": 1250.4}})",
        R"({"analytics": {"gross_revenue": null, "completion_rate_percentage": 45.25, "average_rating": 4.8,
            "reviews_count": 3, "monthly_growth_percentage": -2.5, "conversion_rate_percentage": 3,
            "unanswered_questions_count": 2.9}})");
    QCOMPARE(read.error, std::nullopt);
    const StudioFigures &f = read.figures;
    QCOMPARE(f.studentsCount(), 7);            // total_students missing: students_count
    QCOMPARE(f.grossRevenue(), 120.5);         // gross_revenue null: gross_sales
    QCOMPARE(f.instructorNetEarnings(), 96.4); // instructor_share_total
    // From net_earnings, despite that key's name; the instructor's net earnings above come from
    // the share total.
    QCOMPARE(f.walletBalance(), 1250.4);
    QCOMPARE(f.totalStorageFormatted(), QStringLiteral("2.4 GB"));
    QCOMPARE(f.avgCompletionRate(), 45.25);
    QCOMPARE(f.conversionRate(), 3.0); // an integer read as a real
    QCOMPARE(f.unansweredQuestionsCount(), 2); // a real read as an integer, fraction dropped
    QCOMPARE(f.monthlyGrowthPercent(), -2.5);

    // Analytics first where it has the figure.
    const StudioFigures::Update both = update(StudioFigures(), R"({"data": {"students_count": 7, "gross_sales": 1}})",
        R"({"analytics": {"total_students": 9, "gross_revenue": 2, "instructor_net_earnings": 1.6}})");
    // The two answers disagree, 9 against 7, and analytics wins; for the revenue it is 2 against
    // 1. Statistics only fill in where analytics has nothing.
    QCOMPARE(both.figures.studentsCount(), 9);
    QCOMPARE(both.figures.grossRevenue(), 2.0);
    QCOMPARE(both.figures.instructorNetEarnings(), 1.6);
}

void StudioFiguresTest::courseRowsTakeTheirDefaults()
{
    // Five entries, of which 5, "x" and null are not objects. They are skipped without an error,
    // so the empty object becomes row 0 and the fourth entry becomes row 1.
    const StudioFigures::Update read = update(StudioFigures(),
        R"({"data": {"courses": [5, {}, "x", {"id": 12, "title": "Houdini", "category": "3D, VFX & Animation",
            "status": "Rejected", "review_notes": "Audio", "price": 49, "sections_count": 3, "lessons_count": 12.9,
            "students": 4.7, "completion_rate": 45.55, "conversion_rate": 3, "gross_sales": 196,
            "instructor_share": 156.8, "has_certificate": true, "storage_formatted": "1.2 GB", "title_ar": "هوديني"},
            null]}})",
        "{}");
    QCOMPARE(read.error, std::nullopt);
    QCOMPARE(read.figures.courses().size(), std::size_t(2)); // the objects only
    // Refers into the list held by read, which therefore has to outlive both row references.
    const StudioCourseRow &bare = read.figures.courses()[0];
    // A course without an id is still kept as a row, with empty text for its id.
    QCOMPARE(bare.id(), QString());
    QCOMPARE(bare.title(), QStringLiteral("Untitled Course"));
    QCOMPARE(bare.category(), QStringLiteral("General"));
    QCOMPARE(bare.status(), QStringLiteral("published"));
    QCOMPARE(bare.storageFormatted(), QStringLiteral("0 B"));
    QVERIFY(!bare.hasCertificate());
    const StudioCourseRow &full = read.figures.courses()[1];
    // Sent as the number 12 and held as text, which is why integerId() exists to read it back.
    QCOMPARE(full.id(), QStringLiteral("12"));
    QCOMPARE(full.status(), QStringLiteral("Rejected")); // as sent
    // Counts in a row lose their fraction: 12.9 lessons become 12 and 4.7 students become 4, not
    // 5. Rates such as 45.55 stay real.
    QCOMPARE(full.lessonsCount(), 12);
    QCOMPARE(full.students(), 4);
    QCOMPARE(full.completionRate(), 45.55);
    QCOMPARE(full.titleAr(), QStringLiteral("هوديني"));
    QVERIFY(full.hasCertificate());
}

// Each row breaks one value and gives the exact message plus the point at which the update stops.
// The count follows the update's order: courses, storage, payout requests, students, completion,
// rating, reviews, gross revenue, net earnings, wallet balance, growth, conversion, unanswered
// questions. A new figure inserted into that order shifts the numbers of the rows that stop after
// it.
void StudioFiguresTest::wrongKindsStopTheUpdate_data()
{
    QTest::addColumn<QByteArray>("stats");
    QTest::addColumn<QByteArray>("analytics");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("taken"); // how many of the figures in the update's order took new values

    QTest::newRow("data not an object") << QByteArray(R"({"data": [1]})") << QByteArray("{}")
                                        << R"(TypeError: "data" in the server's answer is not an object.)" << 0;
    // Still 0 although the statistics are good: both containers are checked before any figure is
    // taken. Were analytics checked later, the missing course list would already have emptied the
    // old one.
    QTest::newRow("analytics not an object")
        << QByteArray(R"({"data": {"students_count": 3}})") << QByteArray(R"({"analytics": "none"})")
        << R"(TypeError: "analytics" in the server's answer is not an object.)" << 0;
    QTest::newRow("courses not a list") << QByteArray(R"({"data": {"courses": {"id": 1}}})") << QByteArray("{}")
                                        << R"(TypeError: "courses" in the server's answer is not a list.)" << 0;
    // One bad value in one course rejects the whole list, so the old courses stay. That differs
    // from an entry that is no object at all, which is merely skipped.
    QTest::newRow("a course's price as text")
        << QByteArray(R"({"data": {"courses": [{"id": 1, "price": "49"}]}})") << QByteArray("{}")
        << R"(TypeError: "price" in the server's answer is not a number.)" << 0;
    QTest::newRow("has_certificate as a number")
        << QByteArray(R"({"data": {"courses": [{"has_certificate": 1}]}})") << QByteArray("{}")
        << R"(TypeError: "has_certificate" in the server's answer is not true or false.)" << 0;
    // Courses and storage are taken, then the third figure fails. The answer's "5 MB" differs from
    // the earlier "1 GB", so the change is visible.
    QTest::newRow("payout requests not a list")
        << QByteArray(R"({"data": {"courses": [], "total_storage_formatted": "5 MB", "payout_requests": 4}})")
        << QByteArray("{}") << R"(TypeError: "payout_requests" in the server's answer is not a list.)" << 2;
    QTest::newRow("students as text") << QByteArray(R"({"data": {"courses": []}})")
                                      << QByteArray(R"({"analytics": {"total_students": "7"}})")
                                      << R"(TypeError: "total_students" in the server's answer is not a number.)" << 3;
    // Courses, storage, payout requests, students and completion make 5. The missing ones among
    // them count as taken too, since they are reset to their defaults.
    QTest::newRow("rating as a boolean")
        << QByteArray(R"({"data": {}})")
        << QByteArray(R"({"analytics": {"completion_rate_percentage": 50, "average_rating": true}})")
        << R"(TypeError: "average_rating" in the server's answer is not a number.)" << 5;
    // Becomes a real infinity in parsed(). Its message differs from the one for 1e300 below, which
    // is finite but too large for an integer.
    QTest::newRow("gross revenue not finite")
        << QByteArray(R"({"data": {}})") << QByteArray(R"({"analytics": {"gross_revenue": "INFINITY"}})")
        << R"(TypeError: "gross_revenue" in the server's answer is not a finite number.)" << 7;
    // Decimal text is refused here, while a payout request's amount accepts it, as
    // payoutRequestsReadLeniently() shows.
    QTest::newRow("wallet balance as text")
        << QByteArray(R"({"data": {"net_earnings": "1250.40"}})") << QByteArray("{}")
        << R"(TypeError: "net_earnings" in the server's answer is not a number.)" << 9;
    // The last figure in the order, so the 12 before it are all new and it alone keeps its old
    // value.
    QTest::newRow("unanswered count too large")
        << QByteArray(R"({"data": {}})") << QByteArray(R"({"analytics": {"unanswered_questions_count": 1e300}})")
        << R"(TypeError: "unanswered_questions_count" in the server's answer is not a number that fits.)" << 12;
}

void StudioFiguresTest::wrongKindsStopTheUpdate()
{
    QFETCH(QByteArray, stats);
    QFETCH(QByteArray, analytics);
    QFETCH(QString, error);
    QFETCH(int, taken);
    // Kept in a variable because each figure of the result is compared with it below.
    const StudioFigures held = earlier();
    const StudioFigures::Update result = update(held, stats.constData(), analytics.constData());
    // Wrapped in an optional so that both sides have the same type, as QCOMPARE needs; a missing
    // error fails here too.
    QCOMPARE(result.error, std::optional<QString>(error));
    const StudioFigures &f = result.figures;
    // In the update's order: each figure is new (a zero or empty here) when taken, else the old one.
    const bool changed[13] = {f.courses() != held.courses(), f.totalStorageFormatted() != held.totalStorageFormatted(),
        false, f.studentsCount() != held.studentsCount(), f.avgCompletionRate() != held.avgCompletionRate(),
        f.avgRating() != held.avgRating(), f.reviewsCount() != held.reviewsCount(),
        f.grossRevenue() != held.grossRevenue(), f.instructorNetEarnings() != held.instructorNetEarnings(),
        f.walletBalance() != held.walletBalance(), f.monthlyGrowthPercent() != held.monthlyGrowthPercent(),
        f.conversionRate() != held.conversionRate(), f.unansweredQuestionsCount() != held.unansweredQuestionsCount()};
    for (int i = 0; i < 13; ++i) {
        if (i == 2)
            continue; // the payout requests were empty before and after
        // Checks both directions. With taken at 5, figures 0, 1, 3 and 4 must have changed and 5
        // to 12 must not. The message gives the index, since the loop would otherwise hide which
        // figure failed.
        QVERIFY2(changed[i] == (i < taken), qPrintable(QStringLiteral("figure %1").arg(i)));
    }
}

void StudioFiguresTest::courseIdsThatReadAsIntegers_data()
{
    // Holds raw JSON, so the quotes inside a value decide its kind: 7 is a number and "42" with
    // its own quotes is a text.
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<bool>("integer");
    QTest::newRow("number") << QByteArray("7") << true;
    QTest::newRow("digits") << QByteArray("\"42\"") << true;
    QTest::newRow("letters") << QByteArray("\"abc\"") << false;
    // Refused, not cut to 7 as a count would be: an id with a fraction names no course.
    QTest::newRow("a real") << QByteArray("7.5") << false;
    // Only plain decimal digits count as an integer in a text; the hex form and the leading space
    // of the next row do not.
    QTest::newRow("hex") << QByteArray("\"0x1f\"") << false;
    QTest::newRow("spaces") << QByteArray("\" 7\"") << false;
    QTest::newRow("missing") << QByteArray("null") << false;
}

void StudioFiguresTest::courseIdsThatReadAsIntegers()
{
    QFETCH(QByteArray, id);
    QFETCH(bool, integer);
    // The fetched bytes are pasted in as they are, so the id "42" gives {"id": "42"} and null
    // gives an id that is null.
    const StudioCourseRow row = StudioCourseRow::fromJson(Json::parse(QByteArray("{\"id\": " + id + "}").toStdString()));
    // Only whether an integer comes back is checked, not which one.
    QCOMPARE(row.integerId().has_value(), integer);
}

void StudioFiguresTest::payoutRequestsReadLeniently()
{
    // Five entries, of which the bare 3 is no object and is skipped, leaving four. The list itself
    // must still be a list: the number 4 in its place stops the update.
    const StudioFigures::Update read = update(StudioFigures(),
        R"({"data": {"payout_requests": [{"amount": 300, "payout_method": "PayPal", "status": "paid",
            "created_at": "2026-04-01", "admin_notes": "Paid in the monthly run."}, 3, {"amount": "250.5"},
            {"amount": "a lot", "payout_method": null}, {"amount": true}]}})",
        "{}");
    // Neither "a lot" nor true as an amount raises an error, whereas a course's price of the wrong
    // kind would stop the whole update.
    QCOMPARE(read.error, std::nullopt);
    const std::vector<StudioPayoutRequest> &requests = read.figures.payoutRequests();
    QCOMPARE(requests.size(), std::size_t(4));
    QCOMPARE(requests[0].amount(), 300.0);
    QCOMPARE(requests[0].payoutMethod(), std::optional<QString>(QStringLiteral("PayPal")));
    QCOMPARE(requests[0].adminNotes(), QStringLiteral("Paid in the monthly run."));
    QCOMPARE(requests[1].amount(), 250.5); // a decimal sent as text
    // Missing texts stay absent here rather than taking a default, unlike a course's status, which
    // becomes "published".
    QCOMPARE(requests[1].status(), std::nullopt);
    QCOMPARE(requests[2].amount(), 0.0); // not a number: missing
    QCOMPARE(requests[2].payoutMethod(), std::nullopt);
    // The boolean true is not read as 1; it counts as missing, like the unreadable text before it.
    QCOMPARE(requests[3].amount(), 0.0);
}

ORVANA_GUILESS_TEST(StudioFiguresTest)
#include "tst_studio_figures.moc"
