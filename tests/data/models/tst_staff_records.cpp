// The administration console's records, read from the server's answers: every key with its
// default, values of the wrong kind read as absent, counts cut toward zero, values shown as
// received kept as their text, and broken checks kept as warnings.

#include "data/models/admin_overview.h"
#include "data/models/json_read.h"
#include "data/models/storage_drive.h"
#include "data/models/system_health.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>
#include <vector>

namespace {

// Takes a plain C string such as the tables' raw literals; the tests that fetch their answer as a
// QString call Json::parse themselves through toStdString().
Json j(const char *text)
{
    return Json::parse(text);
}

// One table row: an answer and the record it must give. The expectation is written as edits to a
// default Fields, so a row with an empty lambda states that the answer must read exactly like the
// defaults, and a row that sets one field also states that the others stay untouched.
template <typename Fields>
struct RecordCase {
    const char *name;
    const char *answer;
    std::function<void(Fields &)> expect; // changes the defaults to what the answer gives
};

// The data slot and the test slot both index this one table, which is built on the first call and
// then returned by reference, so an index handed out as a row stays valid when the test looks it
// up again.
const std::vector<RecordCase<AdminOverview::Fields>> &overviewCases()
{
    // Lambdas taking auto & fit the std::function of either Fields type, so the rows need not
    // spell it out.
    static const std::vector<RecordCase<AdminOverview::Fields>> cases = {
        {"no stats", R"({"success": true})", [](auto &) {}},
        {"stats null", R"({"stats": null})", [](auto &) {}},
        {"stats not an object", R"({"stats": [1, 2]})", [](auto &) {}},
        {"every figure",
            R"({"stats": {"gross_revenue": 1234.5, "published_courses": 12, "total_users": 40,
                "student_count": 31, "instructor_count": 6, "pending_payouts_count": 2,
                "pending_payouts_amount": 300}})",
            [](auto &f) {
                f.grossRevenue = 1234.5;
                // Sent as the number 12 but held as text, unlike the counts beside it. That is why
                // later rows can expect "0", "twelve" and "12.0" unchanged, where a count would be
                // cut or read as absent.
                f.publishedCourses = "12";
                f.totalUsers = 40;
                f.studentCount = 31;
                f.instructorCount = 6;
                f.pendingPayoutsCount = 2;
                // The answer sends the integer 300; an amount takes integers as well as reals.
                f.pendingPayoutsAmount = 300.0;
            }},
        {"counts cut toward zero", R"({"stats": {"total_users": 12.9, "student_count": -3.7}})",
            [](auto &f) {
                f.totalUsers = 12;
                // Cutting -3.7 toward zero gives -3, where rounding down would give -4. The
                // negative count is kept, not raised to 0.
                f.studentCount = -3;
            }},
        {"published courses 0 is kept", R"({"stats": {"published_courses": 0}})",
            [](auto &f) { f.publishedCourses = "0"; }},
        {"published courses as received", R"({"stats": {"published_courses": "twelve"}})",
            [](auto &f) { f.publishedCourses = "twelve"; }},
        {"published courses real", R"({"stats": {"published_courses": 12.0}})",
            [](auto &f) { f.publishedCourses = "12.0"; }},
        {"published courses null counts as absent", R"({"stats": {"published_courses": null}})", [](auto &) {}},
        {"figures of the wrong kind read as absent",
            R"({"stats": {"gross_revenue": "1234.5", "total_users": "40", "pending_payouts_amount": [3],
                "instructor_count": true}})",
            [](auto &) {}},
        {"a count beyond range reads as absent", R"({"stats": {"total_users": 1e300}})", [](auto &) {}},
        {"a drive object", R"({"server_drive": {"mount_label": "/srv"}})",
            [](auto &f) {
                // An object under server_drive fills the optional drive even with a single key,
                // the rest of it being defaults. In the next row the text "disk" leaves the
                // optional empty instead of giving a default drive.
                StorageDrive::Fields drive;
                drive.mountLabel = "/srv";
                f.drive = StorageDrive(drive);
            }},
        {"a drive that is not an object", R"({"server_drive": "disk"})", [](auto &) {}},
    };
    return cases;
}

// Same scheme as the overview table, with the drive object itself as the whole answer. The kinds
// are not treated alike: a number key refuses text ("500" reads as absent), while a text key
// accepts a number and keeps its digits (436 becomes "436") but refuses lists and objects.
const std::vector<RecordCase<StorageDrive::Fields>> &driveCases()
{
    static const std::vector<RecordCase<StorageDrive::Fields>> cases = {
        {"empty", R"({})", [](auto &) {}},
        {"not an object", R"("disk")", [](auto &) {}},
        {"every key",
            R"({"mount_label": "/srv/academy", "total_bytes": 500000000000, "used_percent": 87.26,
                "used_formatted": "436 GB", "free_formatted": "64 GB", "total_formatted": "500 GB",
                "status": "Warning", "media_breakdown": {"hls_videos_formatted": "212 GB",
                "raw_uploads_formatted": "149 GB", "resources_formatted": "18 GB",
                "system_other_formatted": "57 GB"}})",
            [](auto &f) {
                f.mountLabel = "/srv/academy";
                // Beyond the 32-bit range, which ends at 2147483647, so the size has to pass
                // through a 64-bit integer all the way.
                f.totalBytes = 500000000000LL;
                f.usedPercent = 87.26;
                f.usedText = "436 GB";
                f.freeText = "64 GB";
                f.totalText = "500 GB";
                // The status is kept with its capital here; the lower-case form comes from
                // statusWord(), which driveRules() tests.
                f.status = "Warning";
                // The four breakdown texts sit one level deeper in the answer, under
                // media_breakdown, but are plain fields of the record. Each falls back alone: the
                // last row sends just resources_formatted and expects the other three at their
                // defaults.
                f.hlsVideosText = "212 GB";
                f.rawUploadsText = "149 GB";
                f.resourcesText = "18 GB";
                f.systemOtherText = "57 GB";
            }},
        {"total as a real is cut", R"({"total_bytes": 1024.9})", [](auto &f) { f.totalBytes = 1024; }},
        {"numbers sent as text read as absent", R"({"total_bytes": "500", "used_percent": "87"})", [](auto &) {}},
        {"texts sent as numbers keep their text", R"({"used_formatted": 436, "mount_label": 7})",
            [](auto &f) {
                f.usedText = "436";
                f.mountLabel = "7";
            }},
        {"a text of the wrong kind reads as absent", R"({"free_formatted": ["64 GB"], "status": {"a": 1}})",
            [](auto &) {}},
        {"a breakdown that is not an object", R"({"media_breakdown": ["212 GB"]})", [](auto &) {}},
        {"a breakdown with one key", R"({"media_breakdown": {"resources_formatted": "2 MB"}})",
            [](auto &f) { f.resourcesText = "2 MB"; }},
    };
    return cases;
}

} // namespace

class StaffRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void overview_data()
    {
        rows(overviewCases().size(), [](std::size_t i) { return overviewCases()[i].name; });
    }
    void overview();
    void drive_data()
    {
        rows(driveCases().size(), [](std::size_t i) { return driveCases()[i].name; });
    }
    void drive();
    void driveRules_data();
    void driveRules();
    void health();
    void healthDefaults_data();
    void healthDefaults();

private:
    // Kept out of the slots section, since Qt Test would otherwise run it as a test. A row carries
    // just its index: an int is a type QFETCH knows, whereas a case holding a std::function would
    // first have to be made known to Qt's type system.
    static void rows(std::size_t count, const std::function<const char *(std::size_t)> &name)
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < count; ++i)
            QTest::newRow(name(i)) << int(i);
    }
};

// Compares field by field before comparing whole records, so that a failure names the figure that
// differs rather than just saying that the records are unequal.
void StaffRecordsTest::overview()
{
    QFETCH(int, index);
    const auto &c = overviewCases()[std::size_t(index)];
    AdminOverview::Fields expected;
    // Has to run on freshly defaulted Fields, since the row describes differences from the
    // defaults only.
    c.expect(expected);
    const AdminOverview read = AdminOverview::fromJson(j(c.answer));
    QCOMPARE(read.grossRevenue(), expected.grossRevenue);
    QCOMPARE(read.publishedCourses(), expected.publishedCourses);
    QCOMPARE(read.totalUsers(), expected.totalUsers);
    QCOMPARE(read.studentCount(), expected.studentCount);
    QCOMPARE(read.instructorCount(), expected.instructorCount);
    QCOMPARE(read.pendingPayoutsCount(), expected.pendingPayoutsCount);
    QCOMPARE(read.pendingPayoutsAmount(), expected.pendingPayoutsAmount);
    // Only the presence of a drive is compared here. Its contents are left to the whole-record
    // comparison that follows: a wrong mount label would pass this line.
    QCOMPARE(read.drive().has_value(), expected.drive.has_value());
    QVERIFY(read == AdminOverview(expected));
}

void StaffRecordsTest::drive()
{
    QFETCH(int, index);
    const auto &c = driveCases()[std::size_t(index)];
    StorageDrive::Fields expected;
    c.expect(expected);
    const StorageDrive read = StorageDrive::fromJson(j(c.answer));
    QCOMPARE(read.mountLabel(), expected.mountLabel);
    QCOMPARE(read.totalBytes(), expected.totalBytes);
    QCOMPARE(read.usedPercent(), expected.usedPercent);
    QCOMPARE(read.usedText(), expected.usedText);
    QCOMPARE(read.freeText(), expected.freeText);
    QCOMPARE(read.totalText(), expected.totalText);
    QCOMPARE(read.status(), expected.status);
    QCOMPARE(read.hlsVideosText(), expected.hlsVideosText);
    QCOMPARE(read.rawUploadsText(), expected.rawUploadsText);
    QCOMPARE(read.resourcesText(), expected.resourcesText);
    QCOMPARE(read.systemOtherText(), expected.systemOtherText);
    QVERIFY(read == StorageDrive(expected));
}

// Rules derived from the fields rather than read from the answer. Literals streamed into a row are
// stored by Qt Test as QString, so the text columns must have that type for QFETCH and QTEST to
// match.
void StaffRecordsTest::driveRules_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("statusWord");
    QTest::addColumn<bool>("hasCapacity");
    QTest::addColumn<double>("fill");
    QTest::newRow("nothing yet") << "{}"
                                 << "unknown" << false << 0.0;
    // Without a capacity the status word is "unknown", yet the fill still follows the used
    // percentage: 40 / 100 = 0.4.
    QTest::newRow("total 0 fills by used") << R"({"total_bytes": 0, "used_percent": 40})"
                                           << "unknown" << false << 0.4;
    // The smallest total that counts as a capacity; with one, a missing status means "ready"
    // instead of "unknown".
    QTest::newRow("total 1 without status") << R"({"total_bytes": 1})"
                                            << "ready" << true << 0.0;
    QTest::newRow("status in any case") << R"({"total_bytes": 9, "status": "CRITICAL"})"
                                        << "critical" << true << 0.0;
    // 120 / 100 would be 1.2; the fraction is held between 0 and 1, and the next row checks the
    // lower end with -4.
    QTest::newRow("above 100 fills the bar") << R"({"total_bytes": 9, "used_percent": 120})"
                                             << "ready" << true << 1.0;
    QTest::newRow("negative leaves it empty") << R"({"total_bytes": 9, "used_percent": -4})"
                                              << "ready" << true << 0.0;
}

void StaffRecordsTest::driveRules()
{
    QFETCH(QString, answer);
    const StorageDrive drive = StorageDrive::fromJson(Json::parse(answer.toStdString()));
    // QTEST fetches the expected value from the named column itself, so answer is the one column
    // that needs QFETCH.
    QTEST(drive.statusWord(), "statusWord");
    QTEST(drive.hasCapacity(), "hasCapacity");
    QTEST(drive.fillFraction(), "fill");
}

void StaffRecordsTest::health()
{
    // The four checks cover a complete object, a plain string, an object with just a numeric
    // detail, and an empty object. None is dropped: a missing label becomes the key, a missing
    // status becomes "warning", and the detail 2 becomes the text "2".
    const SystemHealth health = SystemHealth::fromJson(j(R"({"overall_status": "Ready",
        "checks": {"queue": {"label": "Queue Worker", "status": "critical", "detail": "stopped"},
                   "cache": "broken", "hls": {"detail": 2}, "mail": {}},
        "server_drive": {"total_bytes": 10}})"));
    QCOMPARE(health.overallStatus(), QString("Ready"));
    // In the order of the answer, which the reading must preserve. Sorted by key, the list would
    // begin with cache and the comparison by index below would fail.
    const std::vector<HealthCheck> expected = {
        {"queue", "Queue Worker", "critical", "stopped"},
        {"cache", "cache", "warning", ""}, // a plain string: its key, a warning, no detail
        {"hls", "hls", "warning", "2"},
        {"mail", "mail", "warning", ""},
    };
    // A failed QCOMPARE leaves the function, so the loop never indexes past the end of a shorter
    // list.
    QCOMPARE(health.checks().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(health.checks()[i].key, expected[i].key);
        QCOMPARE(health.checks()[i].label, expected[i].label);
        QCOMPARE(health.checks()[i].status, expected[i].status);
        QCOMPARE(health.checks()[i].detail, expected[i].detail);
    }
    // Guards the dereference on the next line, since an empty optional must not be read.
    QVERIFY(health.drive());
    QCOMPARE(health.drive()->totalBytes(), qint64(10));
}

void StaffRecordsTest::healthDefaults_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("overall");
    QTest::addColumn<int>("checks");
    QTest::addColumn<bool>("drive");
    QTest::newRow("empty") << "{}"
                           << "unknown" << 0 << false;
    QTest::newRow("not an object") << "[]"
                                   << "unknown" << 0 << false;
    // A number is not turned into text here: 3 gives "unknown", not "3", unlike the drive's texts
    // and a check's detail.
    QTest::newRow("overall not a text") << R"({"overall_status": 3})"
                                        << "unknown" << 0 << false;
    // Checks are named by their keys, so a list gives none, even when its entries are objects with
    // a label.
    QTest::newRow("checks a list") << R"({"checks": [{"label": "x"}]})"
                                   << "unknown" << 0 << false;
    QTest::newRow("drive a text") << R"({"server_drive": "/"})"
                                  << "unknown" << 0 << false;
    // Any object counts as a drive, even an empty one; the text "/" in the row before does not.
    QTest::newRow("empty drive object") << R"({"server_drive": {}})"
                                        << "unknown" << 0 << true;
}

void StaffRecordsTest::healthDefaults()
{
    QFETCH(QString, answer);
    const SystemHealth health = SystemHealth::fromJson(Json::parse(answer.toStdString()));
    QTEST(health.overallStatus(), "overall");
    // Cast because QTEST needs the same type as the column, which is int.
    QTEST(int(health.checks().size()), "checks");
    QTEST(health.drive().has_value(), "drive");
}

ORVANA_GUILESS_TEST(StaffRecordsTest)
#include "tst_staff_records.moc"
