// The console's section rules apart from their widgets: the exam rule read from the platform
// settings, the video profile's estimates, readout and shown choices, the program types and the
// localised course fields, the inquiry status labels and the certificate rows, in both languages.

#include "core/localization/app_localizations.h"
#include "data/models/client_inquiry.h"
#include "data/models/course_model.h"
#include "data/models/issued_certificate.h"
#include "presentation/views/admin/admin_console_rules.h"
#include "presentation/views/admin/certs_inquiries_rules.h"
#include "presentation/views/admin/curation_rules.h"
#include "presentation/views/admin/video_profile_rules.h"
#include "support/test_main.h"

#include <QTest>

#include <optional>

namespace {

// Switches the language that the rules consult when they build a text. It is state of the whole
// process, so a change made in one test row is still there in the next unless it is put back. A
// call for the current language does nothing.
void useLanguage(const QString &code)
{
    if (AppLocalizations::currentLanguageCode() != code)
        AppLocalizations::setCurrentLanguage(code);
}

} // namespace

// Each table slot is paired by name with the slot that runs its rows. QFETCH takes the inputs, and
// QTEST compares a result with the column named in its second argument, so expected columns need
// no local variable, but the names must match exactly. Tests of both languages check English
// first, then switch to Arabic and call the same rules again; they rely on each row starting in
// English.
class TestAdminSectionRules : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void theExamRuleTakesOnlyAWholeNumberOfAtLeastOne_data();
    void theExamRuleTakesOnlyAWholeNumberOfAtLeastOne();
    void storageEstimatesOfTheWorkedValues_data();
    void storageEstimatesOfTheWorkedValues();
    void theShownBitrateAndChoicesLeaveStoredValuesAlone_data();
    void theShownBitrateAndChoicesLeaveStoredValuesAlone();
    void aSliderPositionIsStoredOnTheStep_data();
    void aSliderPositionIsStoredOnTheStep();
    void programTypes_data();
    void programTypes();
    void localisedCourseFields_data();
    void localisedCourseFields();
    void inquiryStatusLabels_data();
    void inquiryStatusLabels();
    void certificateRows_data();
    void certificateRows();
};

// Qt Test calls this after each row, also when a comparison has failed and left the slot early.
// Without it a row that ended in Arabic would make the English checks of the next row fail.
void TestAdminSectionRules::cleanup()
{
    useLanguage(QStringLiteral("en"));
}

// The setting may come as a number or as text. A usable value is a whole number of at least one,
// held to 50 at most; anything else gives no rule.
void TestAdminSectionRules::theExamRuleTakesOnlyAWholeNumberOfAtLeastOne_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("rule"); // 0: none, the counter stays

    QTest::newRow("75 is clamped to 50") << QByteArray(R"({"min_exam_questions": 75})") << 50;
    QTest::newRow("the text 7") << QByteArray(R"({"min_exam_questions": "7"})") << 7;
    QTest::newRow("one") << QByteArray(R"({"min_exam_questions": "1"})") << 1;
    // Zero and negative numbers are well-formed but below one, so they give no rule instead of
    // being raised to 1.
    QTest::newRow("the text 0") << QByteArray(R"({"min_exam_questions": "0"})") << 0;
    QTest::newRow("negative") << QByteArray(R"({"min_exam_questions": "-3"})") << 0;
    // Decimals are refused, not cut: neither the text "20.5" nor the number 20.5 turns into 20.
    QTest::newRow("a decimal text") << QByteArray(R"({"min_exam_questions": "20.5"})") << 0;
    QTest::newRow("a decimal number") << QByteArray(R"({"min_exam_questions": 20.5})") << 0;
    QTest::newRow("empty") << QByteArray(R"({"min_exam_questions": ""})") << 0;
    QTest::newRow("a word") << QByteArray(R"({"min_exam_questions": "twenty"})") << 0;
    QTest::newRow("null") << QByteArray(R"({"min_exam_questions": null})") << 0;
    QTest::newRow("absent") << QByteArray(R"({"other": "3"})") << 0;
}

void TestAdminSectionRules::theExamRuleTakesOnlyAWholeNumberOfAtLeastOne()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, rule);
    const std::optional<int> read = adminconsole::examQuestionsFromSettings(Json::parse(settings.toStdString()));
    // Zero can stand for "no rule" in the table because a rule that was read is at least 1.
    QCOMPARE(read.value_or(0), rule);
}

// The figures follow from kilobits per second × 3600 / 8 / 1024 as megabytes per hour. For 1500 +
// 128 that is 1628 × 3600 / 8 / 1024 = 715.4, a sixth of it is 119 for ten minutes, and 100 GB, or
// 102400 MB, divided by it gives 143 hours.
void TestAdminSectionRules::storageEstimatesOfTheWorkedValues_data()
{
    QTest::addColumn<qint64>("target");
    QTest::addColumn<qint64>("audio");
    QTest::addColumn<QString>("perHour");
    QTest::addColumn<QString>("perTenMinutes");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("capacity");

    QTest::newRow("1500 + 128") << qint64(1500) << qint64(128) << "≈ 715 MB/hour" << "≈ 119 MB / 10 min"
                                << "1.63 Mbps (1500k + 128k)" << "≈ 143 hrs / 100 GB";
    // From 1024 MB up the hourly figure changes to gigabytes with two decimals: 20320 kbps give
    // 8929.7 MB, and divided by 1024 that is 8.72. The ten-minute figure stays in megabytes even
    // at 1488.
    QTest::newRow("20000 + 320") << qint64(20000) << qint64(320) << "≈ 8.72 GB/hour" << "≈ 1488 MB / 10 min"
                                 << "20.32 Mbps (20000k + 320k)" << "≈ 11 hrs / 100 GB";
    QTest::newRow("2000 + 320 stays under a gigabyte") << qint64(2000) << qint64(320) << "≈ 1020 MB/hour"
                                                       << "≈ 170 MB / 10 min" << "2.32 Mbps (2000k + 320k)"
                                                       << "≈ 100 hrs / 100 GB";
    // Hours are rounded to the nearest whole: 102400 / 1140.8 is 89.8 and shows as 90.
    QTest::newRow("2500 + 96") << qint64(2500) << qint64(96) << "≈ 1.11 GB/hour" << "≈ 190 MB / 10 min"
                               << "2.60 Mbps (2500k + 96k)" << "≈ 90 hrs / 100 GB";
    // This row and the next pin the change of unit. The choice is made before rounding: 1023.93 is
    // still below 1024, so it stays in megabytes although it is printed as 1024, while 1024.37
    // becomes 1.00 GB.
    QTest::newRow("total 2330: 1023.93 MB") << qint64(2202) << qint64(128) << "≈ 1024 MB/hour" << "≈ 171 MB / 10 min"
                                            << "2.33 Mbps (2202k + 128k)" << "≈ 100 hrs / 100 GB";
    QTest::newRow("total 2331: 1024.37 MB") << qint64(2203) << qint64(128) << "≈ 1.00 GB/hour" << "≈ 171 MB / 10 min"
                                            << "2.33 Mbps (2203k + 128k)" << "≈ 100 hrs / 100 GB";
    // The estimate uses the limited bitrate, so this row must match the one for 20000 + 320 in all
    // four texts.
    QTest::newRow("a stored 25000 counts as 20000") << qint64(25000) << qint64(320) << "≈ 8.72 GB/hour"
                                                    << "≈ 1488 MB / 10 min" << "20.32 Mbps (20000k + 320k)"
                                                    << "≈ 11 hrs / 100 GB";
}

void TestAdminSectionRules::storageEstimatesOfTheWorkedValues()
{
    QFETCH(qint64, target);
    QFETCH(qint64, audio);
    // The order matters: the stored target is first brought into the slider's range, and the audio
    // is added afterwards, so the sum may go past 20000, as in 20320.
    const qint64 shown = videoprofile::shownBitrate(target);
    const double megabytes = videoprofile::megabytesPerHour(shown + audio);
    QTEST(videoprofile::formatStorageRatePerHour(megabytes), "perHour");
    QTEST(videoprofile::tenMinuteText(megabytes), "perTenMinutes");
    QTEST(videoprofile::totalBitrateText(shown, audio), "total");
    QTEST(videoprofile::capacityText(megabytes), "capacity");
}

// The shown bitrate is held between 500 and 20000, so 300 shows as 500 and 25000 as 20000. In
// Arabic the unit words change while the digits and the decimal point stay the same.
void TestAdminSectionRules::theShownBitrateAndChoicesLeaveStoredValuesAlone_data()
{
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QString>("readout");
    QTest::addColumn<QString>("arabicReadout");

    QTest::newRow("25000 shows the end") << qint64(25000) << "20.0 Mbps (20000 kbps)" << "20.0 ميجابت/ث (20000 كيلوبت/ث)";
    QTest::newRow("300 shows the start") << qint64(300) << "0.5 Mbps (500 kbps)" << "0.5 ميجابت/ث (500 كيلوبت/ث)";
    QTest::newRow("1500") << qint64(1500) << "1.5 Mbps (1500 kbps)" << "1.5 ميجابت/ث (1500 كيلوبت/ث)";
}

void TestAdminSectionRules::theShownBitrateAndChoicesLeaveStoredValuesAlone()
{
    QFETCH(qint64, target);
    QTEST(videoprofile::readoutText(videoprofile::shownBitrate(target)), "readout");
    useLanguage(QStringLiteral("ar"));
    QTEST(videoprofile::readoutText(videoprofile::shownBitrate(target)), "arabicReadout");
    // The language goes back to English before the remaining checks, which do not depend on the
    // row and simply repeat for each.
    useLanguage(QStringLiteral("en"));

    // Values that are no choice show the first resolution and 128 kbps.
    QCOMPARE(videoprofile::shownResolution(1024, 768), QString("1280x720"));
    // A stored pair that is one of the choices is shown as it is; both width and height are given
    // to the lookup.
    QCOMPARE(videoprofile::shownResolution(1920, 1080), QString("1920x1080"));
    QCOMPARE(videoprofile::shownAudio(160), 128);
    QCOMPARE(videoprofile::shownAudio(320), 320);
    // A chosen resolution, and parts that are not numbers.
    QCOMPARE(videoprofile::parseResolution("2560x1440")->width, qint64(2560));
    // Two parts are enough for a result: the letters are not numbers, so the height falls back to
    // 720 instead of the whole value being refused.
    QCOMPARE(videoprofile::parseResolution("axb")->height, qint64(720));
    // Three parts are not a resolution, so no result comes back, although each part is a number.
    QVERIFY(!videoprofile::parseResolution("1920x1080x2"));
}

void TestAdminSectionRules::aSliderPositionIsStoredOnTheStep_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<qint64>("stored");

    QTest::newRow("on a step") << 1000.0 << qint64(1000);
    QTest::newRow("below the half") << 1249.0 << qint64(1000);
    QTest::newRow("a half goes up") << 1250.0 << qint64(1500);
    // The end of the range is itself a multiple of 500, so snapping leaves it in place.
    QTest::newRow("the end") << 20000.0 << qint64(20000);
}

void TestAdminSectionRules::aSliderPositionIsStoredOnTheStep()
{
    QFETCH(double, position);
    QTEST(videoprofile::snapToStep(position), "stored");
}

void TestAdminSectionRules::programTypes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("arabicLabel");

    QTest::newRow("masterclass") << "masterclass" << "masterclass" << "Masterclass" << "ماستركلاس";
    QTest::newRow("course") << "course" << "course" << "Course" << "دورة";
    QTest::newRow("bootcamp") << "bootcamp" << "bootcamp" << "Bootcamp" << "معسكر تدريبي";
    QTest::newRow("empty") << "" << "course" << "Course" << "دورة";
    // The match is by exact case, unlike the inquiry statuses further down, so "Bootcamp" is not
    // recognised and falls back to course, just as an empty or unknown word does.
    QTest::newRow("capitalised") << "Bootcamp" << "course" << "Course" << "دورة";
    QTest::newRow("another word") << "workshop" << "course" << "Course" << "دورة";
}

void TestAdminSectionRules::programTypes()
{
    QFETCH(QString, value);
    QTEST(curation::shownProgramType(value), "shown");
    // The label is asked for with the raw value, not with the result of the line above, so it has
    // to apply the same fallback by itself.
    QTEST(curation::programTypeLabel(value), "label");
    useLanguage(QStringLiteral("ar"));
    QTEST(curation::programTypeLabel(value), "arabicLabel");
}

void TestAdminSectionRules::localisedCourseFields_data()
{
    QTest::addColumn<bool>("arabicTexts");
    QTest::addColumn<QString>("arabicTitle");
    QTest::addColumn<QString>("arabicSubtitle");
    QTest::addColumn<QString>("arabicNotice");

    QTest::newRow("with Arabic texts") << true << "ديناميكيات هوديني" << "المؤثرات • عمر" << "تم تمييز «ديناميكيات هوديني» كدورة رائجة";
    // The fallback works per text: title and subtitle come out in English, but the notice around
    // the title stays an Arabic sentence.
    QTest::newRow("without them: the English ones") << false << "Houdini Dynamics" << "VFX • Omar"
                                                    << "تم تمييز «Houdini Dynamics» كدورة رائجة";
}

void TestAdminSectionRules::localisedCourseFields()
{
    QFETCH(bool, arabicTexts);
    CourseModel::Fields f;
    f.titleEn = QStringLiteral("Houdini Dynamics");
    f.categoryEn = QStringLiteral("VFX");
    f.instructorEn = QStringLiteral("Omar");
    f.titleAr = arabicTexts ? QStringLiteral("ديناميكيات هوديني") : QString();
    f.categoryAr = arabicTexts ? QStringLiteral("المؤثرات") : QString();
    f.instructorAr = arabicTexts ? QStringLiteral("عمر") : QString();
    const CourseModel course(f);
    // The English results are written here and not in the table because they are the same for both
    // rows: Arabic texts in the record must not show while the language is English.
    QCOMPARE(curation::courseTitle(course), QString("Houdini Dynamics"));
    QCOMPARE(curation::courseSubtitle(course), QString("VFX • Omar"));
    QCOMPARE(curation::trendingNotice(curation::courseTitle(course), true), QString("Houdini Dynamics marked as Trending"));
    // The English notice carries the stored word "bootcamp" in lower case, whereas the Arabic one,
    // checked at the end, carries the translated label.
    QCOMPARE(curation::programTypeNotice(curation::courseTitle(course), "bootcamp"),
        QString("Houdini Dynamics tier persisted as bootcamp"));
    QCOMPARE(curation::deletedNotice(curation::courseTitle(course)),
        QString("Deleted \"Houdini Dynamics\" and its media files."));
    useLanguage(QStringLiteral("ar"));
    // The same course object now gives Arabic texts, since the language is looked up at the time
    // of the call. The title is asked for again inside the notice call for that reason: the notice
    // inserts the text it is handed.
    QTEST(curation::courseTitle(course), "arabicTitle");
    QTEST(curation::courseSubtitle(course), "arabicSubtitle");
    QTEST(curation::trendingNotice(curation::courseTitle(course), true), "arabicNotice");
    QVERIFY(curation::programTypeNotice(curation::courseTitle(course), "bootcamp").endsWith("كـ معسكر تدريبي"));
    // The quotation marks are compared together with the title, so the question must name the
    // course in the Arabic form of quotes, with nothing between them but the title.
    QVERIFY(curation::deleteQuestion(curation::courseTitle(course)).contains("«" + curation::courseTitle(course) + "»"));
}

// In English the label is the status in capitals. In Arabic known words are translated whatever
// their case, which is why "Replied" and "Resolved" are written with a capital.
void TestAdminSectionRules::inquiryStatusLabels_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");

    QTest::newRow("new") << "new" << "NEW" << "جديد";
    QTest::newRow("read") << "read" << "READ" << "مقروء";
    QTest::newRow("replied") << "Replied" << "REPLIED" << "تم الرد";
    QTest::newRow("resolved") << "Resolved" << "RESOLVED" << "مغلق";
    // Closed and resolved share one Arabic word but stay apart in English.
    QTest::newRow("closed") << "closed" << "CLOSED" << "مغلق";
    // A status without a translation is not hidden: it shows in capitals, underscore included, in
    // both languages.
    QTest::newRow("another word") << "in_progress" << "IN_PROGRESS" << "IN_PROGRESS";
}

void TestAdminSectionRules::inquiryStatusLabels()
{
    QFETCH(QString, status);
    QTEST(certsinquiries::inquiryStatusLabel(status), "english");
    useLanguage(QStringLiteral("ar"));
    QTEST(certsinquiries::inquiryStatusLabel(status), "arabic");
    // A missing status reads as new.
    QCOMPARE(certsinquiries::inquiryStatusLabel(ClientInquiry::fromJson(Json::object()).status()), QString("جديد"));
}

// Missing fields are filled differently: names get the placeholders "Student" and "Course", the
// score becomes 100, and code and date stay empty with their separators kept.
void TestAdminSectionRules::certificateRows_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("validity");

    // The score keeps its decimal and the date is printed just as it was sent, time and zone
    // included.
    QTest::newRow("complete, public") << QByteArray(R"({"student_name": "Layla", "course_title": "Nuke", "certificate_code": "C-1",
        "score_percentage": 92.5, "issue_date": "2026-04-02T10:00:00Z", "is_public": true})")
                                      << "Layla — Nuke" << "Code: C-1  •  Score: 92.5%  •  2026-04-02T10:00:00Z" << "ACTIVE";
    QTest::newRow("no score, names or date") << QByteArray(R"({"certificate_code": "C-2", "is_public": false})")
                                             << "Student — Course" << "Code: C-2  •  Score: 100%  •  " << "REVOKED";
    // The three spaces after "Code:" are the one that follows the colon and the two that precede
    // the bullet, with an empty code between them. Without is_public the certificate counts as
    // revoked.
    QTest::newRow("is_public absent") << QByteArray(R"({"student_name": "Omar"})") << "Omar — Course"
                                      << "Code:   •  Score: 100%  •  " << "REVOKED";
    // The text "true" is not a JSON true, so the row still reads as revoked; a certificate is
    // active when the flag is a real boolean true.
    QTest::newRow("is_public the text true") << QByteArray(R"({"student_name": "Omar", "is_public": "true"})")
                                             << "Omar — Course" << "Code:   •  Score: 100%  •  " << "REVOKED";
}

void TestAdminSectionRules::certificateRows()
{
    QFETCH(QByteArray, entry);
    const IssuedCertificate certificate = IssuedCertificate::fromJson(Json::parse(entry.toStdString()));
    QTEST(certsinquiries::certificateHeadline(certificate), "headline");
    QTEST(certsinquiries::certificateDetail(certificate), "detail");
    // validityText sees just the boolean, so the reading of is_public is decided in the record and
    // the rule only words it.
    QTEST(certsinquiries::validityText(certificate.isActive()), "validity");
}

// As the class is declared in this .cpp file, its moc output is included below, after the full
// declaration that it needs.
ORVANA_TEST(TestAdminSectionRules)
#include "tst_admin_section_rules.moc"
