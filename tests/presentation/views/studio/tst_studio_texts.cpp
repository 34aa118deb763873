// What the studio writes of its figures: the four tiles in both languages (the growth's sign, the
// reviews line, the course count), the course statuses (labels lower-case the status, colours,
// the feedback tint and resubmission compare it exactly), the count line and the price.

#include "core/constants/app_colors.h"
#include "data/models/json_read.h"
#include "presentation/views/studio/studio_texts.h"
#include "support/test_main.h"

#include <QTest>

namespace {

// Feeds both answers through the real readers into default-constructed figures, so the result
// depends on nothing but the two texts. Each text is a whole answer with its outer "data" or
// "analytics" object; "{}" stands for an answer that says nothing.
StudioFigures figures(const char *stats, const char *analytics)
{
    return StudioFigures()
        .updatedWith(InstructorStats::fromJson(Json::parse(stats)), InstructorAnalytics::fromJson(Json::parse(analytics)))
        .figures;
}

// A row built by the real reader, so the label tests also cover how missing keys, an id given as
// text and fractional numbers are read.
StudioCourseRow course(const char *json)
{
    return StudioCourseRow::fromJson(Json::parse(json));
}

} // namespace

// Qt Test pairs a slot with its "_data" slot by name and runs it once for each row, so the two
// must be renamed together. The tested functions take the language as an argument, so the
// application's language is never switched here and there is nothing to restore between tests.
class StudioTextsTest : public QObject {
    Q_OBJECT

private slots:
    void tiles_data();
    void tiles();
    void courseStatuses_data();
    void courseStatuses();
    void countLineAndPrice();
    void rowLabels();
    void payoutButtonAndEligibleTile_data();
    void payoutButtonAndEligibleTile();
    void earningsTiles();
    void payoutStatuses_data();
    void payoutStatuses();
    void payoutMethods_data();
    void payoutMethods();
    void payoutHistoryLines();
};

// One row covers one language. The two lists follow the order of the tiles: students, completion,
// rating, earnings. The test matches them by index, so a reordered tile needs both lists
// reordered.
void StudioTextsTest::tiles_data()
{
    QTest::addColumn<QByteArray>("stats");
    QTest::addColumn<QByteArray>("analytics");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("subLabels");

    // Zero growth takes the plus sign, and a review count of zero puts a sentence in place of the
    // rating.
    QTest::newRow("empty answers") << QByteArray("{}") << QByteArray("{}") << false
                                   << QStringList{"0", "0.0%", "No reviews yet", "$0.00"}
                                   << QStringList{"+0.0% 30-day growth", "Conversion rate: 0.0%",
                                          "Across 0 published courses", "Wallet balance: $0.00"};
    // The numbers are written as in English, with the same digits and decimal point; the words
    // around them change.
    QTest::newRow("empty answers, Arabic")
        << QByteArray("{}") << QByteArray("{}") << true << QStringList{"0", "0.0%", "لا توجد تقييمات بعد", "$0.00"}
        << QStringList{"+0.0% نمو خلال 30 يوماً", "معدل التحويل: 0.0%", "عبر 0 دورات منشورة", "رصيد المحفظة: $0.00"};
    // Three empty objects are enough, because the course count is the length of the array. The
    // wallet balance comes from this answer and the earnings tile from the other one; 1250.4 and
    // 1932.8 differ so that a mix-up of the two would fail.
    const QByteArray stats = R"({"data": {"courses": [{}, {}, {}], "net_earnings": 1250.4}})";
    // Percentages and the rating are rounded to one decimal: 67.26 gives 67.3, 4.86 gives 4.9,
    // -3.46 gives -3.5 and 4.04 gives 4.0. Money gets two decimals and no thousands separator, so
    // 1932.8 gives $1932.80.
    const QByteArray analytics = R"({"analytics": {"total_students": 42, "completion_rate_percentage": 67.26,
        "average_rating": 4.86, "reviews_count": 12, "instructor_net_earnings": 1932.8,
        "monthly_growth_percentage": -3.46, "conversion_rate_percentage": 4.04}})";
    // A negative growth brings its own minus sign and gets no plus in front.
    QTest::newRow("figures") << stats << analytics << false << QStringList{"42", "67.3%", "4.9 / 5.0", "$1932.80"}
                             << QStringList{"-3.5% 30-day growth", "Conversion rate: 4.0%",
                                    "12 verified reviews across 3 courses", "Wallet balance: $1250.40"};
    QTest::newRow("figures, Arabic") << stats << analytics << true << QStringList{"42", "67.3%", "4.9 / 5.0", "$1932.80"}
                                     << QStringList{"-3.5% نمو خلال 30 يوماً", "معدل التحويل: 4.0%",
                                            "12 تقييم موثق عبر 3 دورات", "رصيد المحفظة: $1250.40"};
    // The review count decides between the sentence and the rating, not the average: with one
    // review and no average the tile reads "0.0 / 5.0".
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
    // The loop runs over the tiles, so both lists of a row need at least as many entries as there
    // are tiles; a surplus entry would go unnoticed.
    const auto tiles = studiotext::overviewTiles(figures(stats.constData(), analytics.constData()), arabic);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        QCOMPARE(tiles[i].value, values[qsizetype(i)]);
        QCOMPARE(tiles[i].subLabel, subLabels[qsizetype(i)]);
    }
    // Caption and accent do not come from the figures, so one tile of each is enough, repeated for
    // every row.
    QCOMPARE(tiles[0].caption, arabic ? QStringLiteral("الطلاب في دوراتك") : QStringLiteral("STUDENTS IN YOUR COURSES"));
    QCOMPARE(tiles[3].accent, AppColors::argb(0xFFFF2A4B));
}

// The label is given in both languages. The colour, the tint and the resubmission have one
// expected value, since their functions take no language.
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
    // The same word as the row above in another case: the label is still DECLINED, but the exact
    // comparisons miss, so the colour falls back to grey, the tint is off and resubmission is
    // refused.
    QTest::newRow("Rejected with a capital") << QByteArray(R"({"id": 7, "status": "Rejected"})") << "DECLINED"
                                             << "مرفوضة" << 0xFF94A3B8u << false << false;
    // A course without a status counts as published.
    QTest::newRow("published") << QByteArray(R"({"id": 7})") << "PUBLISHED" << "منشورة" << 0xFF10B981u << false
                               << false;
    // Approved has a label of its own but shares its grey with drafts and unknown statuses.
    QTest::newRow("approved") << QByteArray(R"({"id": 7, "status": "approved"})") << "APPROVED" << "معتمدة"
                              << 0xFF94A3B8u << false << false;
    // A draft can be sent in again just like a rejected course. Its id is the text "12" here,
    // which is accepted as a number.
    QTest::newRow("draft") << QByteArray(R"({"id": "12", "status": "draft"})") << "DRAFT" << "مسودة" << 0xFF94A3B8u
                           << false << true;
    // A status with no label of its own is shown upper-cased, untranslated in Arabic too.
    QTest::newRow("unknown") << QByteArray(R"({"id": 7, "status": "on_hold"})") << "ON_HOLD" << "ON_HOLD" << 0xFF94A3B8u
                             << false << false;
    // Resubmission needs a usable id besides the right status. "abc" is no number, so it is
    // refused, while label, colour and tint depend on the status alone and stay.
    QTest::newRow("rejected, id abc") << QByteArray(R"({"id": "abc", "status": "rejected"})") << "DECLINED"
                                      << "مرفوضة" << 0xFFFF4D6Du << true << false;
    QTest::newRow("rejected, no id") << QByteArray(R"({"status": "rejected"})") << "DECLINED" << "مرفوضة"
                                     << 0xFFFF4D6Du << true << false;
}

// The first four checks take the status; canResubmit takes the whole row because it looks at the
// id as well.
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
    // A storage size of "0 B" is left out together with its separator, and so is an empty one
    // below.
    QCOMPARE(studiotext::courseCount(3, QStringLiteral("0 B"), false), QStringLiteral("3 Total"));
    QCOMPARE(studiotext::courseCount(3, QStringLiteral("0 B"), true), QStringLiteral("الإجمالي 3"));
    QCOMPARE(studiotext::courseCount(2, QString(), false), QStringLiteral("2 Total"));
    QCOMPARE(studiotext::courseCount(2, QStringLiteral("1.4 GB"), false), QStringLiteral("2 Total · 1.4 GB"));
    QCOMPARE(studiotext::courseCount(2, QStringLiteral("1.4 GB"), true), QStringLiteral("الإجمالي 2 · 1.4 GB"));
    // A whole price still gets two decimals. Zero and negative prices read as free, so no "$-5.00"
    // can appear.
    QCOMPARE(studiotext::priceLabel(49, false), QStringLiteral("$49.00"));
    QCOMPARE(studiotext::priceLabel(0, false), QStringLiteral("Free"));
    QCOMPARE(studiotext::priceLabel(-5, true), QStringLiteral("مجاني"));
}

void StudioTextsTest::rowLabels()
{
    // With no title in the answer the label falls back to a text in the asked language.
    const StudioCourseRow bare = course("{}");
    QCOMPARE(studiotext::courseTitle(bare, false), QStringLiteral("Untitled Course"));
    QCOMPARE(studiotext::courseTitle(bare, true), QStringLiteral("دورة بدون عنوان"));
    // The student count is cut, not rounded: 12.9 gives "12". The rate 3 gains a decimal as
    // "3.0%", and the share 156.8 is filled up to "$156.80".
    const StudioCourseRow full =
        course(R"({"title": "Houdini", "students": 12.9, "completion_rate": 45.55, "conversion_rate": 3,
            "instructor_share": 156.8})");
    // A title that is present is shown as it stands, in Arabic too.
    QCOMPARE(studiotext::courseTitle(full, true), QStringLiteral("Houdini"));
    QCOMPARE(studiotext::studentsLabel(full), QStringLiteral("12"));
    QCOMPARE(studiotext::conversionLabel(full), QStringLiteral("3.0%"));
    QCOMPARE(studiotext::shareLabel(full), QStringLiteral("$156.80"));
}

// The eligible amount is the balance cut to whole hundreds. The button names it when it is at
// least 100; otherwise the button shows its plain text, while the tile still shows a figure.
void StudioTextsTest::payoutButtonAndEligibleTile_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("eligible");

    QTest::newRow("99.99") << 99.99 << "Request Payout" << "طلب سحب" << "$0.00";
    QTest::newRow("100") << 100.0 << "Request Payout ($100.00)" << "طلب سحب ($100.00)" << "$100.00";
    // 1250.40 holds twelve whole hundreds, so 1200 is eligible and 50.40 stays behind.
    QTest::newRow("1,250.40") << 1250.40 << "Request Payout ($1200.00)" << "طلب سحب ($1200.00)" << "$1200.00";
    // The cut goes toward zero: -250 / 100 is -2.5, which becomes -2 and so -200, not -300. The
    // button names no amount below the minimum.
    QTest::newRow("negative") << -250.0 << "Request Payout" << "طلب سحب" << "$-200.00";
    // 1e20 lies beyond the range of a 64-bit integer (about 9.2e18), so the amount has to stay a
    // floating-point number on its way to the text.
    QTest::newRow("very large: in full") << 1e20 << "Request Payout ($100000000000000000000.00)"
                                         << "طلب سحب ($100000000000000000000.00)" << "$100000000000000000000.00";
    // Infinity has no whole hundreds to count, so it is treated as nothing eligible.
    QTest::newRow("not finite: none") << qInf() << "Request Payout" << "طلب سحب" << "$0.00";
}

void StudioTextsTest::payoutButtonAndEligibleTile()
{
    QFETCH(double, balance);
    QFETCH(QString, label);
    QFETCH(QString, arabic);
    QFETCH(QString, eligible);
    QCOMPARE(studiotext::payoutButtonLabel(balance, false), label);
    QCOMPARE(studiotext::payoutButtonLabel(balance, true), arabic);
    QCOMPARE(studiotext::eligibleMoney(balance), eligible);
}

void StudioTextsTest::earningsTiles()
{
    // The four tiles draw on different keys, and their numbers differ so that a swapped source
    // shows. The sample also agrees with the 80% caption: 188 × 0.8 = 150.4.
    const StudioFigures held = figures(R"({"data": {"net_earnings": 1250.4, "gross_sales": 188}})",
        R"({"analytics": {"total_students": 3, "instructor_net_earnings": 150.4}})");
    const auto english = studiotext::earningsTiles(held, false);
    QCOMPARE(english[0].caption, QStringLiteral("GROSS COURSE SALES"));
    QCOMPARE(english[0].value, QStringLiteral("$188.00"));
    QCOMPARE(english[0].subLabel, QStringLiteral("Across 3 completed enrollments"));
    QCOMPARE(english[1].caption, QStringLiteral("YOUR 80% NET SHARE"));
    QCOMPARE(english[1].value, QStringLiteral("$150.40"));
    // The third and fourth tiles share one source: the balance 1250.40 is shown in full, then cut
    // to the 1200 that can be paid out.
    QCOMPARE(english[2].value, QStringLiteral("$1250.40"));
    QCOMPARE(english[2].subLabel, QStringLiteral("Live settled wallet balance"));
    QCOMPARE(english[3].value, QStringLiteral("$1200.00"));
    QCOMPARE(english[3].subLabel, QStringLiteral("Minimum $100 in $100 increments"));
    QCOMPARE(english[3].accent, AppColors::argb(0xFFFF2A4B));
    // Both languages use the same figures, so only the texts are compared again.
    const auto arabic = studiotext::earningsTiles(held, true);
    QCOMPARE(arabic[0].caption, QStringLiteral("إجمالي مبيعات الدورات"));
    QCOMPARE(arabic[0].subLabel, QStringLiteral("عبر 3 تسجيل مكتمل"));
    QCOMPARE(arabic[1].caption, QStringLiteral("حصتك الصافية (80%)"));
    QCOMPARE(arabic[2].caption, QStringLiteral("الرصيد المتاح"));
    QCOMPARE(arabic[3].caption, QStringLiteral("المؤهل للسحب"));
    QCOMPARE(arabic[3].subLabel, QStringLiteral("الحد الأدنى $100 وبمضاعفات $100"));
}

// The column holds an optional so that a missing status can be a row of its own. Values must be
// wrapped to match: a bare string literal would be stored as a QString and not fit the column
// type.
void StudioTextsTest::payoutStatuses_data()
{
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<quint32>("color");

    // Here the colour ignores case too, unlike the course statuses, where a capital loses it.
    QTest::newRow("Paid with a capital") << std::optional<QString>("Paid") << "PAID" << "مدفوع" << 0xFF10B981u;
    QTest::newRow("approved") << std::optional<QString>("approved") << "APPROVED" << "معتمد" << 0xFF10B981u;
    QTest::newRow("pending") << std::optional<QString>("pending") << "PENDING" << "قيد الانتظار" << 0xFFFFC107u;
    QTest::newRow("processing") << std::optional<QString>("processing") << "PROCESSING" << "قيد المعالجة"
                                << 0xFFFFC107u;
    QTest::newRow("rejected") << std::optional<QString>("rejected") << "REJECTED" << "مرفوض" << 0xFFFF4D6Du;
    // An unknown status keeps its own word but takes the amber of a pending one.
    QTest::newRow("unknown: upper-cased, amber") << std::optional<QString>("on_hold") << "ON_HOLD" << "ON_HOLD"
                                                 << 0xFFFFC107u;
    // Without a status the request counts as pending, in label and colour.
    QTest::newRow("missing: pending") << std::optional<QString>() << "PENDING" << "قيد الانتظار" << 0xFFFFC107u;
}

void StudioTextsTest::payoutStatuses()
{
    QFETCH(std::optional<QString>, status);
    QFETCH(QString, label);
    QFETCH(QString, arabic);
    QFETCH(quint32, color);
    QCOMPARE(studiotext::payoutStatus(status, false).label, label);
    QCOMPARE(studiotext::payoutStatus(status, true).label, arabic);
    // The colour is read from the English result alone; the Arabic call above is there for its
    // label.
    QCOMPARE(studiotext::payoutStatus(status, false).color, AppColors::argb(color));
}

void StudioTextsTest::payoutMethods_data()
{
    QTest::addColumn<std::optional<QString>>("method");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("arabic");

    QTest::newRow("Wire") << std::optional<QString>("Wire") << "Wire" << "تحويل بنكي";
    // A missing method and one of nothing but spaces both read as a wire transfer.
    QTest::newRow("missing") << std::optional<QString>() << "Wire" << "تحويل بنكي";
    QTest::newRow("blank") << std::optional<QString>("  ") << "Wire" << "تحويل بنكي";
    QTest::newRow("PayPal") << std::optional<QString>("PayPal") << "PayPal" << "PayPal";
    // Outer spaces are trimmed before the method is recognised, and the "(IBAN)" part is kept in
    // the Arabic text.
    QTest::newRow("Bank Wire (IBAN), spaced") << std::optional<QString>(" Bank Wire (IBAN) ") << "Bank Wire (IBAN)"
                                              << "تحويل بنكي (IBAN)";
}

void StudioTextsTest::payoutMethods()
{
    QFETCH(std::optional<QString>, method);
    QFETCH(QString, label);
    QFETCH(QString, arabic);
    QCOMPARE(studiotext::payoutMethodLabel(method, false), label);
    QCOMPARE(studiotext::payoutMethodLabel(method, true), arabic);
}

void StudioTextsTest::payoutHistoryLines()
{
    const auto request = [](const char *json) { return StudioPayoutRequest::fromJson(Json::parse(json)); };
    // The amount line joins amount and method, the date line joins date and note, both with the
    // same middle dot.
    const StudioPayoutRequest noted = request(
        R"({"amount": 300, "payout_method": "PayPal", "created_at": "Apr 1, 2026", "admin_notes": "Paid in the run."})");
    QCOMPARE(studiotext::payoutAmountLine(noted, false), QStringLiteral("$300.00 USD · PayPal"));
    QCOMPARE(studiotext::payoutDateLine(noted), QStringLiteral("Apr 1, 2026 · Paid in the run."));
    // The amount arrives as text and is still read as a number: "250.5" gives $250.50. The missing
    // method becomes the wire transfer, and an empty note leaves no trailing separator.
    const StudioPayoutRequest bare = request(R"({"amount": "250.5", "created_at": "Apr 2, 2026", "admin_notes": ""})");
    QCOMPARE(studiotext::payoutAmountLine(bare, true), QStringLiteral("$250.50 USD · تحويل بنكي"));
    QCOMPARE(studiotext::payoutDateLine(bare), QStringLiteral("Apr 2, 2026")); // no note: the date alone
    QCOMPARE(studiotext::payoutDateLine(request(R"({"created_at": "Apr 3, 2026"})")), QStringLiteral("Apr 3, 2026"));
}

// The test class is declared in this source file, so the moc output has to be included after it;
// without that include the members Q_OBJECT declares would have no definition.
ORVANA_GUILESS_TEST(StudioTextsTest)
#include "tst_studio_texts.moc"
