// What the studio writes of its figures: the four tiles in both languages (the growth's sign, the
// reviews line, the course count), the course statuses (labels lower-case the status, colours,
// the feedback tint and resubmission compare it exactly), the count line and the price.

#include "core/constants/app_colors.h"
#include "data/models/json_read.h"
#include "presentation/views/studio/studio_texts.h"
#include "support/test_main.h"

#include <QTest>

namespace {

StudioFigures figures(const char *stats, const char *analytics)
{
    return StudioFigures()
        .updatedWith(InstructorStats::fromJson(Json::parse(stats)), InstructorAnalytics::fromJson(Json::parse(analytics)))
        .figures;
}

StudioCourseRow course(const char *json)
{
    return StudioCourseRow::fromJson(Json::parse(json));
}

} // namespace

class StudioTextsTest : public QObject {
    Q_OBJECT

private slots:
    void tiles_data();
    void tiles();
    void courseStatuses_data();
    void courseStatuses();
    void countLineAndPrice();
    void rowLabels();
};

void StudioTextsTest::tiles_data()
{
    QTest::addColumn<QByteArray>("stats");
    QTest::addColumn<QByteArray>("analytics");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("subLabels");

    QTest::newRow("empty answers") << QByteArray("{}") << QByteArray("{}") << false
                                   << QStringList{"0", "0.0%", "No reviews yet", "$0.00"}
                                   << QStringList{"+0.0% 30-day growth", "Conversion rate: 0.0%",
                                          "Across 0 published courses", "Wallet balance: $0.00"};
    QTest::newRow("empty answers, Arabic")
        << QByteArray("{}") << QByteArray("{}") << true << QStringList{"0", "0.0%", "لا توجد تقييمات بعد", "$0.00"}
        << QStringList{"+0.0% نمو خلال 30 يوماً", "معدل التحويل: 0.0%", "عبر 0 دورات منشورة", "رصيد المحفظة: $0.00"};
    const QByteArray stats = R"({"data": {"courses": [{}, {}, {}], "net_earnings": 1250.4}})";
    const QByteArray analytics = R"({"analytics": {"total_students": 42, "completion_rate_percentage": 67.26,
        "average_rating": 4.86, "reviews_count": 12, "instructor_net_earnings": 1932.8,
        "monthly_growth_percentage": -3.46, "conversion_rate_percentage": 4.04}})";
    QTest::newRow("figures") << stats << analytics << false << QStringList{"42", "67.3%", "4.9 / 5.0", "$1932.80"}
                             << QStringList{"-3.5% 30-day growth", "Conversion rate: 4.0%",
                                    "12 verified reviews across 3 courses", "Wallet balance: $1250.40"};
    QTest::newRow("figures, Arabic") << stats << analytics << true << QStringList{"42", "67.3%", "4.9 / 5.0", "$1932.80"}
                                     << QStringList{"-3.5% نمو خلال 30 يوماً", "معدل التحويل: 4.0%",
                                            "12 تقييم موثق عبر 3 دورات", "رصيد المحفظة: $1250.40"};
    QTest::newRow("one review is reviewed")
        << QByteArray(R"({"data": {"courses": [{}]}})") << QByteArray(R"({"analytics": {"reviews_count": 1}})") << false
        << QStringList{"0", "0.0%", "0.0 / 5.0", "$0.00"}
        << QStringList{"+0.0% 30-day growth", "Conversion rate: 0.0%", "1 verified reviews across 1 courses",
               "Wallet balance: $0.00"};
}

void StudioTextsTest::tiles()
{
    QFETCH(QByteArray, stats);
    QFETCH(QByteArray, analytics);
    QFETCH(bool, arabic);
    QFETCH(QStringList, values);
    QFETCH(QStringList, subLabels);
    const auto tiles = studiotext::overviewTiles(figures(stats.constData(), analytics.constData()), arabic);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        QCOMPARE(tiles[i].value, values[qsizetype(i)]);
        QCOMPARE(tiles[i].subLabel, subLabels[qsizetype(i)]);
    }
    QCOMPARE(tiles[0].caption, arabic ? QStringLiteral("الطلاب في دوراتك") : QStringLiteral("STUDENTS IN YOUR COURSES"));
    QCOMPARE(tiles[3].accent, AppColors::argb(0xFFFF2A4B));
}

void StudioTextsTest::courseStatuses_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<bool>("declinedTint");
    QTest::addColumn<bool>("resubmit");

    QTest::newRow("pending review") << QByteArray(R"({"id": 7, "status": "pending_review"})") << "PENDING AUDIT"
                                    << "قيد المراجعة" << 0xFFFFC107u << false << false;
    QTest::newRow("rejected") << QByteArray(R"({"id": 7, "status": "rejected"})") << "DECLINED" << "مرفوضة"
                              << 0xFFFF4D6Du << true << true;
    QTest::newRow("Rejected with a capital") << QByteArray(R"({"id": 7, "status": "Rejected"})") << "DECLINED"
                                             << "مرفوضة" << 0xFF94A3B8u << false << false;
    QTest::newRow("published") << QByteArray(R"({"id": 7})") << "PUBLISHED" << "منشورة" << 0xFF10B981u << false
                               << false;
    QTest::newRow("approved") << QByteArray(R"({"id": 7, "status": "approved"})") << "APPROVED" << "معتمدة"
                              << 0xFF94A3B8u << false << false;
    QTest::newRow("draft") << QByteArray(R"({"id": "12", "status": "draft"})") << "DRAFT" << "مسودة" << 0xFF94A3B8u
                           << false << true;
    QTest::newRow("unknown") << QByteArray(R"({"id": 7, "status": "on_hold"})") << "ON_HOLD" << "ON_HOLD" << 0xFF94A3B8u
                             << false << false;
    QTest::newRow("rejected, id abc") << QByteArray(R"({"id": "abc", "status": "rejected"})") << "DECLINED"
                                      << "مرفوضة" << 0xFFFF4D6Du << true << false;
    QTest::newRow("rejected, no id") << QByteArray(R"({"status": "rejected"})") << "DECLINED" << "مرفوضة"
                                     << 0xFFFF4D6Du << true << false;
}

void StudioTextsTest::courseStatuses()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, label);
    QFETCH(QString, arabic);
    QFETCH(quint32, color);
    QFETCH(bool, declinedTint);
    QFETCH(bool, resubmit);
    const StudioCourseRow c = course(row.constData());
    QCOMPARE(studiotext::courseStatusLabel(c.status(), false), label);
    QCOMPARE(studiotext::courseStatusLabel(c.status(), true), arabic);
    QCOMPARE(studiotext::courseStatusColor(c.status()), AppColors::argb(color));
    QCOMPARE(studiotext::feedbackIsDeclined(c.status()), declinedTint);
    QCOMPARE(studiotext::canResubmit(c), resubmit);
}

void StudioTextsTest::countLineAndPrice()
{
    QCOMPARE(studiotext::courseCount(3, QStringLiteral("0 B"), false), QStringLiteral("3 Total"));
    QCOMPARE(studiotext::courseCount(3, QStringLiteral("0 B"), true), QStringLiteral("الإجمالي 3"));
    QCOMPARE(studiotext::courseCount(2, QString(), false), QStringLiteral("2 Total"));
    QCOMPARE(studiotext::courseCount(2, QStringLiteral("1.4 GB"), false), QStringLiteral("2 Total · 1.4 GB"));
    QCOMPARE(studiotext::courseCount(2, QStringLiteral("1.4 GB"), true), QStringLiteral("الإجمالي 2 · 1.4 GB"));
    QCOMPARE(studiotext::priceLabel(49, false), QStringLiteral("$49.00"));
    QCOMPARE(studiotext::priceLabel(0, false), QStringLiteral("Free"));
    QCOMPARE(studiotext::priceLabel(-5, true), QStringLiteral("مجاني"));
}

void StudioTextsTest::rowLabels()
{
    const StudioCourseRow bare = course("{}");
    QCOMPARE(studiotext::courseTitle(bare, false), QStringLiteral("Untitled Course"));
    QCOMPARE(studiotext::courseTitle(bare, true), QStringLiteral("دورة بدون عنوان"));
    const StudioCourseRow full =
        course(R"({"title": "Houdini", "students": 12.9, "completion_rate": 45.55, "conversion_rate": 3,
            "instructor_share": 156.8})");
    QCOMPARE(studiotext::courseTitle(full, true), QStringLiteral("Houdini"));
    QCOMPARE(studiotext::studentsLabel(full), QStringLiteral("12"));
    QCOMPARE(studiotext::conversionLabel(full), QStringLiteral("3.0%"));
    QCOMPARE(studiotext::shareLabel(full), QStringLiteral("$156.80"));
}

ORVANA_GUILESS_TEST(StudioTextsTest)
#include "tst_studio_texts.moc"
