// The user profile dialog's rules and records: initials, status colours, the wallet ledger's sign
// and title, the enrolment's progress, the payout's "Processed" part, the referrer, and how a
// profile answer of any shape is read (defaults, entries that are not objects, money of another
// kind).

#include "data/models/json_read.h"
#include "data/models/user_profile.h"
#include "presentation/views/admin/admin_profile_rules.h"
#include "support/test_main.h"

#include <QTest>

using namespace adminprofile;

// Slots come in pairs: Qt Test finds the one ending in _data by its name, lets it fill a table,
// then runs the partner once per row, so renaming one half breaks the link. Ledger, payout and
// referrer rows hold JSON text, so the reading of the record and the rule that words it are
// checked together. The last slot has no table and checks one deliberately misshapen answer field
// by field.
class TestAdminProfileRules : public QObject {
    Q_OBJECT

private slots:
    void initialsOfNames_data();
    void initialsOfNames();
    void statusColours_data();
    void statusColours();
    void ledgerSignAndTitle_data();
    void ledgerSignAndTitle();
    void progressOfAnEnrolment_data();
    void progressOfAnEnrolment();
    void payoutProcessedPart_data();
    void payoutProcessedPart();
    void referrerText_data();
    void referrerText();
    void answersOfAnyShapeRead();
};

// The first letters of the first and last parts are taken and middle parts are skipped, so "alpha
// beta gamma" gives A and G. A single part gives one letter, and a name with no part at all gives
// U.
void TestAdminProfileRules::initialsOfNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    QTest::newRow("three parts") << "alpha beta gamma"
                                 << "AG";
    QTest::newRow("one part") << "delta"
                              << "D";
    QTest::newRow("blank") << "   "
                           << "U";
    QTest::newRow("empty") << ""
                           << "U";
    // Tabs and runs of spaces count as one separator, and those at the ends add no empty part;
    // otherwise the first "part" here would have no letter to give.
    QTest::newRow("tabs and several spaces") << "\tmona \t  said  "
                                             << "MS";
    QTest::newRow("Arabic") << "منى سعيد"
                            << "مس";
}

void TestAdminProfileRules::initialsOfNames()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    // The qualifier is needed: the fetched QString named initials hides the function that the
    // using directive brings in.
    QCOMPARE(adminprofile::initials(name), initials);
}

void TestAdminProfileRules::statusColours_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("colour");
    // The mixed capitals are deliberate: the same colour has to come out whatever the case of the
    // status word.
    for (const char *word : {"Published", "COMPLETED", "paid", "Credit", "active"})
        QTest::newRow(word) << QString::fromLatin1(word) << green;
    // "Approved" belongs with the waiting states here, not with the green of "paid" or
    // "COMPLETED".
    for (const char *word : {"PENDING", "pending_review", "Approved"})
        QTest::newRow(word) << QString::fromLatin1(word) << amber;
    for (const char *word : {"Rejected", "declined", "FAILED", "debit", "Revoked"})
        QTest::newRow(word) << QString::fromLatin1(word) << red;
    // Cyan is the fallback, so an empty status still gets a colour.
    QTest::newRow("draft") << "draft" << cyan;
    QTest::newRow("empty") << "" << cyan;
}

void TestAdminProfileRules::statusColours()
{
    QFETCH(QString, status);
    QFETCH(QColor, colour);
    QCOMPARE(statusColor(status), colour);
}

void TestAdminProfileRules::ledgerSignAndTitle_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("credit");
    QTest::newRow("CREDIT in capitals") << R"({"type": "CREDIT", "amount": 5, "description": "Refund"})"
                                        << "+$5.00"
                                        << "Refund" << true;
    // An entry without a type counts as a credit, and without a description its title is the type
    // in capitals, hence "CREDIT" although the JSON holds neither.
    QTest::newRow("no type, no description") << R"({"amount": 12.5})"
                                             << "+$12.50"
                                             << "CREDIT" << true;
    QTest::newRow("debit") << R"({"type": "debit", "amount": 40})"
                           << "-$40.00"
                           << "DEBIT" << false;
    // A type other than credit takes the minus sign. The amount "9" is text, not a number, so it
    // reads as 0, and the sign still comes from the type, giving "-$0.00". An empty description is
    // treated like a missing one.
    QTest::newRow("another type") << R"({"type": "payout", "amount": "9", "description": ""})"
                                  << "-$0.00"
                                  << "PAYOUT" << false;
}

void TestAdminProfileRules::ledgerSignAndTitle()
{
    QFETCH(QString, entry);
    QFETCH(QString, amount);
    QFETCH(QString, title);
    QFETCH(bool, credit);
    // Each row must be well-formed JSON, because the parse result is dereferenced straight away.
    const auto t = ProfileWalletTransaction::fromJson(*jsonread::parse(entry.toUtf8()));
    QCOMPARE(isCredit(t), credit);
    QCOMPARE(transactionAmount(t), amount);
    QCOMPARE(transactionTitle(t), title);
}

void TestAdminProfileRules::progressOfAnEnrolment_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<qint64>("shown");
    QTest::addColumn<double>("bar");
    // The percentage is cut, not rounded, and the bar is built from the cut number: 45.9 becomes
    // 45 and then 0.45, not 0.459.
    QTest::newRow("45.9") << 45.9 << qint64(45) << 0.45;
    // The number shown is not limited, while the bar is held between 0 and 1; the next row shows
    // the lower end with -3 and an empty bar.
    QTest::newRow("150") << 150.0 << qint64(150) << 1.0;
    QTest::newRow("-3") << -3.0 << qint64(-3) << 0.0;
    // Cutting goes toward zero, so -0.5 shows 0; rounding down would show -1.
    QTest::newRow("-0.5 toward zero") << -0.5 << qint64(0) << 0.0;
}

void TestAdminProfileRules::progressOfAnEnrolment()
{
    QFETCH(double, percent);
    QFETCH(qint64, shown);
    QFETCH(double, bar);
    QCOMPARE(progressPercent(percent), shown);
    // QCOMPARE on doubles allows a tiny relative difference, which absorbs the division for 0.45,
    // but an expected 0.0 is met by an exact zero alone.
    QCOMPARE(progressFraction(percent), bar);
}

void TestAdminProfileRules::payoutProcessedPart_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("absent") << R"({"created_at": "2026-05-01"})"
                            << "Requested: 2026-05-01";
    // A null date has to behave like an absent one, or the subtitle would gain a "Processed" part
    // with nothing after it.
    QTest::newRow("null") << R"({"created_at": "2026-05-01", "processed_at": null})"
                          << "Requested: 2026-05-01";
    QTest::newRow("present") << R"({"created_at": "2026-05-01", "processed_at": "2026-05-03"})"
                             << "Requested: 2026-05-01  •  Processed: 2026-05-03";
    // The "Requested" part stays even without a date and shows a dash in its place.
    QTest::newRow("no date at all") << R"({})"
                                    << "Requested: -";
}

void TestAdminProfileRules::payoutProcessedPart()
{
    QFETCH(QString, entry);
    QFETCH(QString, subtitle);
    const auto payout = ProfilePayoutRequest::fromJson(*jsonread::parse(entry.toUtf8()));
    QCOMPARE(payoutSubtitle(payout, false), subtitle);
    // No row carries a status, so this checks the default for each of them.
    QCOMPARE(payout.status(), QString("pending"));
}

void TestAdminProfileRules::referrerText_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::newRow("none") << R"({})"
                          << "Direct Registration (None)"
                          << "تسجيل مباشر (لا يوجد)";
    // A null referrer is the same as none and gives the direct registration text in both
    // languages.
    QTest::newRow("null") << R"({"referred_by": null})"
                          << "Direct Registration (None)"
                          << "تسجيل مباشر (لا يوجد)";
    QTest::newRow("both parts") << R"({"referred_by": {"name": "Mona", "email": "m@x.test"}})"
                                << "Mona (m@x.test)"
                                << "Mona (m@x.test)";
    // The brackets stay when the e-mail is missing, so the text ends in "()".
    QTest::newRow("no e-mail") << R"({"referred_by": {"name": "Mona"}})"
                               << "Mona ()"
                               << "Mona ()";
}

void TestAdminProfileRules::referrerText()
{
    QFETCH(QString, user);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    const auto record = ProfileUser::fromJson(*jsonread::parse(user.toUtf8()));
    QCOMPARE(referredBy(record, false), english);
    QCOMPARE(referredBy(record, true), arabic);
}

void TestAdminProfileRules::answersOfAnyShapeRead()
{
    // Nearly every member has a wrong kind on purpose: text for the user, text and a list for
    // money, an object where a list belongs. Reading must carry on past each of them and fill in
    // defaults.
    const Json answer = *jsonread::parse(R"({
        "user": "not an object",
        "summary": {"wallet_balance": "12", "total_spent": [1], "gross_course_sales": 7.5,
                    "enrolled_courses_count": 3.0},
        "enrolled_courses": [{"course_title": "Lighting"}, 4, "x", null, {}],
        "certificates": {"course_title": "not a list"},
        "wallet_transactions": [{"amount": [1]}],
        "referrals": [{"name": "Karim"}]
    })");
    const UserProfile profile = UserProfile::fromJson(answer);
    QVERIFY(!profile.user);
    QCOMPARE(profile.summary.walletBalance(), 0.0);
    QCOMPARE(profile.summary.totalSpent(), 0.0);
    QCOMPARE(profile.summary.grossCourseSales(), 7.5);
    // The count keeps the form it had in the answer: 3.0 becomes "3.0", not "3". A count that is
    // absent, as on the next line, becomes "0".
    QCOMPARE(profile.summary.enrolledCoursesCount(), QString("3.0"));
    QCOMPARE(profile.summary.certificatesCount(), QString("0"));
    QCOMPARE(profile.enrolments->size(), std::size_t(2)); // the entries that are objects
    // Of the five entries the number, the text and the null are dropped, so the empty object moves
    // from index 4 to index 1. It has no fields, so the values below are pure defaults.
    const ProfileEnrolment &bare = profile.enrolments->at(1);
    QCOMPARE(bare.courseTitle(), QString("Course"));
    QCOMPARE(bare.status(), QString("completed"));
    QCOMPARE(bare.paymentProvider(), QString("manual"));
    QCOMPARE(bare.purchasedAt(), QString("-"));
    QCOMPARE(bare.completedLessons(), QString("0"));
    // An object in place of the list reads as an empty list that can still be used, not as a
    // missing one.
    QVERIFY(profile.certificates->empty());
    QCOMPARE(profile.walletTransactions->at(0).amount(), 0.0);
    QCOMPARE(profile.referrals->at(0).role(), QString("student"));
    // The default score here is 0, unlike the 100% that a certificate row of the console shows for
    // a missing score.
    QCOMPARE(ProfileCertificate::fromJson(Json::object()).scorePercentage(), QString("0"));
    QCOMPARE(ProfileCertificate::fromJson(Json::object()).courseTitle(), QString("Course Certificate"));
    QCOMPARE(ProfileAuthoredCourse::fromJson(Json::object()).status(), QString("draft"));

    // Flags accept nothing but a JSON true: the text "true" and the number 1 both read as false.
    // Likewise the text "7" is not taken as an id.
    const ProfileUser user = ProfileUser::fromJson(*jsonread::parse(
        R"({"id": "7", "is_suspended": "true", "is_verified_instructor": true, "email_verified": 1})"));
    QVERIFY(!user.id());
    QVERIFY(!user.isSuspended());
    QVERIFY(user.isVerifiedInstructor());
    QVERIFY(!user.emailVerified());
    QCOMPARE(user.role(), QString("student"));
}

// The class has Q_OBJECT and lives in a .cpp file, so the moc output has to be included after it,
// as on the last line.
ORVANA_TEST(TestAdminProfileRules)
#include "tst_admin_profile_rules.moc"
