// The course card: its price block, duration format, progress, badges, texts by language, compact
// form and tap.

#include "core/localization/app_localizations.h"
#include "presentation/widgets/badge_chip.h"
#include "presentation/widgets/course_card.h"
#include "presentation/widgets/line_clamp_label.h"
#include "support/test_main.h"

#include <QApplication>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using Kind = CourseCard::PriceBlock::Kind;

// Every text is given in both languages, with a price of 50 and no discount, so a test changes
// only the fields it is about. Fields left out keep the model's defaults, and tests lean on those:
// a card built from this shows 0 lessons, "Intermediate", "New Course" and a certificate chip.
CourseModel::Fields baseFields()
{
    CourseModel::Fields f;
    f.id = "7";
    f.titleEn = "Cinematic Lighting";
    f.titleAr = "الإضاءة السينمائية";
    f.instructorEn = "Lina Haddad";
    f.instructorAr = "لينا حداد";
    f.categoryEn = "Film, Video & Photography";
    f.categoryAr = "الأفلام والفيديو";
    f.descriptionEn = "Light a scene the way film crews do.";
    f.descriptionAr = "أضئ المشهد كما تفعل طواقم الأفلام.";
    f.duration = "90m";
    f.rating = "4.7";
    f.price = 50;
    return f;
}

// The change runs once, on a fresh set of base fields and before the model is built, so no test
// sees another's edits. Lambdas passed here may capture locals by reference, as they are not kept
// after the call.
CourseModel courseWith(const std::function<void(CourseModel::Fields &)> &change)
{
    CourseModel::Fields f = baseFields();
    change(f);
    return CourseModel(f);
}

// Searches all descendants of the card for a widget of this type with this object name. Null means
// that either the name or the type did not match, so callers check it before use, or expect it to
// show that a part was not created.
template <typename T>
T *part(QWidget *card, const char *name)
{
    return card->findChild<T *>(QString::fromLatin1(name));
}

QString chipText(QWidget *card, const char *name)
{
    auto *chip = part<BadgeChip>(card, name);
    return chip ? chip->text() : QStringLiteral("<none>");
}

// The same marker as for chips, for labels. It reads text() and not shownText(), which can end in
// an ellipsis when the label is too narrow.
QString labelText(QWidget *card, const char *name)
{
    auto *label = part<LineClampLabel>(card, name);
    return label ? label->text() : QStringLiteral("<none>");
}

// The language is shared by the whole process. Pending events are handled before returning, so a
// caller can compare the texts of a living card on the very next line.
void setLanguage(const char *code)
{
    AppLocalizations::setCurrentLanguage(QString::fromLatin1(code));
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a test once for each row of the
// slot with the same name plus "_data". Most cards here live on the stack with an empty tap
// callback and the key "k", since only the tap test needs real ones.
class TestCourseCard : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void priceBlock_data();
    void priceBlock();
    void priceBlockOnTheCard();
    void durationFormat_data();
    void durationFormat();
    void progressPercentAndBar_data();
    void progressPercentAndBar();
    void enrolledCourseShowsItsStateEverywhere();
    void lessonCount_data();
    void lessonCount();
    void badgesAndFacts();
    void compactFormDropsTheDescription();
    void descriptionOnlyWhenItSaysMoreThanTheTitle();
    void arabicFallsBackToEnglishTexts();
    void languageChangeReappliesTexts();
    void tapRunsOnTapAndCarriesTheKey();
    void heightFollowsWidth();
};

// Runs after each test and each data row, also when a comparison failed and the test returned
// early in Arabic. Without it the English texts expected by the next test would not match.
void TestCourseCard::cleanup()
{
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en"))
        setLanguage("en");
}

// The kind travels as an int, and the test casts the card's value the same way before comparing.
// Free and enrolled rows expect empty price texts, because the words for them are chosen by the
// card and not by the price block.
void TestCourseCard::priceBlock_data()
{
    QTest::addColumn<std::optional<double>>("discounted");
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("enrolled");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("struck");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using O = std::optional<double>;
    QTest::newRow("no discount, price 0: free") << O() << 0.0 << false << int(Kind::Free) << ""
                                                << "";
    // A discount of 0 does not count as a discount, so the price alone decides, and 0 is free.
    QTest::newRow("discount 0, price 0: free") << O(0.0) << 0.0 << false << int(Kind::Free) << ""
                                               << "";
    QTest::newRow("discount below price: struck") << O(30.0) << 50.0 << false << int(Kind::Price) << "$30"
                                                  << "$50";
    // The discounted price is still the one shown, even when it is higher. The old price is struck
    // only when it is greater than the new one, so 50 is left out beside 60.
    QTest::newRow("discount above price: not struck") << O(60.0) << 50.0 << false << int(Kind::Price) << "$60"
                                                      << "";
    QTest::newRow("discount equal to price: not struck") << O(50.0) << 50.0 << false << int(Kind::Price) << "$50"
                                                         << "";
    // Rounding to whole dollars happens for display only: 49.99 becomes $50. The ignored discount
    // leaves nothing to strike.
    QTest::newRow("discount 0: the price, rounded") << O(0.0) << 49.99 << false << int(Kind::Price) << "$50"
                                                    << "";
    QTest::newRow("half rounds away from zero") << O() << 49.5 << false << int(Kind::Price) << "$50"
                                                << "";
    QTest::newRow("below half rounds down") << O() << 49.4 << false << int(Kind::Price) << "$49"
                                            << "";
    // 80.5 is the telling value: rounding halves to the even number would give 80, while rounding
    // away from zero gives 81. For 19.5 both ways give 20.
    QTest::newRow("struck price rounds the same way") << O(19.5) << 80.5 << false << int(Kind::Price) << "$20"
                                                      << "$81";
    QTest::newRow("negative discount: the price") << O(-5.0) << 20.0 << false << int(Kind::Price) << "$20"
                                                  << "";
    // A negative price is handled like 0, so no minus sign reaches the card.
    QTest::newRow("negative price: free") << O() << -20.0 << false << int(Kind::Free) << ""
                                          << "";
    // NaN compares false with every number, so tests such as "below zero" do not catch it. It has
    // to end as a missing price, which is free.
    QTest::newRow("price not a number: absent") << O() << nan << false << int(Kind::Free) << ""
                                                << "";
    QTest::newRow("discount not a number: absent") << O(nan) << 20.0 << false << int(Kind::Price) << "$20"
                                                   << "";
    // Infinity is above zero and would pass a check of the sign alone, so this row requires that
    // the value is finite too.
    QTest::newRow("infinite discount: absent") << O(inf) << 20.0 << false << int(Kind::Price) << "$20"
                                               << "";
    // A usable discount stands by itself when the price is missing: $15 is shown, with no old
    // price to strike.
    QTest::newRow("discount against a price not a number") << O(15.0) << nan << false << int(Kind::Price) << "$15"
                                                           << "";
    // 1e20 is beyond the largest 64-bit integer, about 9.2e18, so a conversion through an integer
    // type would overflow. The full digits are expected, without an exponent.
    QTest::newRow("too large for an integer") << O() << 1e20 << false << int(Kind::Price) << "$100000000000000000000"
                                              << "";
    // Enrolment comes before any price: the discount of 30 on 50 would otherwise give $30 and a
    // struck $50.
    QTest::newRow("enrolled") << O(30.0) << 50.0 << true << int(Kind::Enrolled) << ""
                              << "";
}

void TestCourseCard::priceBlock()
{
    QFETCH(std::optional<double>, discounted);
    QFETCH(double, price);
    QFETCH(bool, enrolled);
    QFETCH(int, kind);
    QFETCH(QString, shown);
    QFETCH(QString, struck);
    const CourseModel course = courseWith([&](CourseModel::Fields &f) {
        f.discountedPrice = discounted;
        f.price = price;
        f.isEnrolled = enrolled;
    });
    // The price block is worked out by a static function from the model alone, so these rows need
    // no widget. How the card displays the block is checked in the next test.
    const CourseCard::PriceBlock block = CourseCard::priceBlockOf(course);
    QCOMPARE(int(block.kind), kind);
    QCOMPARE(block.price, shown);
    QCOMPARE(block.struckPrice, struck);
}

// Follows the price block onto the widgets: one discounted card and one free card, the free one
// also after a language change.
void TestCourseCard::priceBlockOnTheCard()
{
    CourseCard discounted(courseWith([](CourseModel::Fields &f) { f.discountedPrice = 30.0; }), {}, "k");
    QCOMPARE(labelText(&discounted, "course_card_price"), QString("$30"));
    auto *struck = part<LineClampLabel>(&discounted, "course_card_struck_price");
    // Must come before the label is used, because a missing struck price is a null pointer here.
    QVERIFY(struck);
    QCOMPARE(struck->text(), QString("$50"));
    QVERIFY(struck->font().strikeOut());

    CourseCard free(courseWith([](CourseModel::Fields &f) { f.price = 0; }), {}, "k");
    QCOMPARE(labelText(&free, "course_card_price"), QString("Free"));
    // Without an old price the struck label is not created at all, rather than left empty.
    QVERIFY(!part<LineClampLabel>(&free, "course_card_struck_price"));
    // The card already exists at this point, so the new word shows that the price label is
    // rewritten on a language change and not only filled at construction.
    setLanguage("ar");
    QCOMPARE(labelText(&free, "course_card_price"), QString("مجاني"));
}

// A number followed by a minute unit, in any letter case and with or without a space, is split
// into hours and minutes: 90 is 1 x 60 + 30, so "1h 30m". Any other text comes back trimmed but
// otherwise as it was.
void TestCourseCard::durationFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("shown");
    QTest::newRow("90 min") << "90 min" << false << "1h 30m";
    QTest::newRow("120m") << "120m" << false << "2h";
    QTest::newRow("45 MINUTES") << "45 MINUTES" << false << "45m";
    // Zero minutes still give a text. The minutes part is dropped only when there are whole hours
    // before it, as with 120, which gives "2h".
    QTest::newRow("0m") << "0m" << false << "0m";
    QTest::newRow("59 mins") << "59 mins" << false << "59m";
    QTest::newRow("60 Minutes") << "60 Minutes" << false << "1h";
    QTest::newRow("61m") << "61m" << false << "1h 1m";
    QTest::newRow("1 minute") << "1 minute" << false << "1m";
    QTest::newRow("blanks around, no space") << "  90min  " << false << "1h 30m";
    QTest::newRow("1h 30m unchanged") << "1h 30m" << false << "1h 30m";
    QTest::newRow("45:00 unchanged") << "45:00" << false << "45:00";
    QTest::newRow("2 hours unchanged") << "2 hours" << false << "2 hours";
    QTest::newRow("unit alone unchanged") << "m" << false << "m";
    QTest::newRow("trimmed when unchanged") << " 2 hours " << false << "2 hours";
    // The text has the right form, so it is not passed through, but its digits do not fit an
    // integer and the number falls back to 0.
    QTest::newRow("digits too long count as 0") << "99999999999999999999999m" << false << "0m";
    QTest::newRow("Arabic 90m") << "90m" << true << "1س 30د";
    QTest::newRow("Arabic 45m") << "45m" << true << "45د";
    QTest::newRow("Arabic 120 minutes") << "120 minutes" << true << "2س";
    // Text that is passed through is not translated either: its h and m stay Latin in Arabic.
    QTest::newRow("Arabic unchanged") << "1h 30m" << true << "1h 30m";
}

void TestCourseCard::durationFormat()
{
    QFETCH(QString, text);
    QFETCH(bool, arabic);
    QFETCH(QString, shown);
    QCOMPARE(CourseCard::formatCardDuration(text, arabic), shown);
}

// The percent and the bar come from the same fraction but are rounded separately, so the bar is
// finer than the printed number.
void TestCourseCard::progressPercentAndBar_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("bar"); // per mille
    // 99.6 percent rounds to a printed 100, while the bar stands at 996 of 1000 and is not quite
    // full.
    QTest::newRow("0.996 shows 100") << 0.996 << 100 << 996;
    QTest::newRow("above 1 is full") << 1.7 << 100 << 1000;
    QTest::newRow("below 0 is empty") << -0.3 << 0 << 0;
    QTest::newRow("a half") << 0.5 << 50 << 500;
    // 0.125 is exact in binary, so 12.5 is a true half. It goes to 13, where rounding to even
    // would give 12.
    QTest::newRow("0.125 rounds half away") << 0.125 << 13 << 125;
    // A plain clamp to 0..1 lets NaN through because its comparisons are false, so this row asks
    // for an explicit 0.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0 << 0;
}

void TestCourseCard::progressPercentAndBar()
{
    QFETCH(double, progress);
    QFETCH(int, percent);
    QFETCH(int, bar);
    QCOMPARE(CourseCard::progressPercent(progress), percent);
    CourseCard card(courseWith([&](CourseModel::Fields &f) {
        // The progress part is created only for enrolled courses, so without this flag there would
        // be no label or bar to find.
        f.isEnrolled = true;
        f.progress = progress;
    }),
        {}, "k");
    QCOMPARE(labelText(&card, "course_card_progress_value"), QString::number(percent) + "%");
    auto *progressBar = part<QProgressBar>(&card, "course_card_progress_bar");
    QVERIFY(progressBar);
    QCOMPARE(progressBar->value(), bar);
    // The spoken name carries the rounded percent and not the per mille value, so it agrees with
    // the number printed on the card.
    QCOMPARE(progressBar->accessibleName(), "Syllabus Completion " + QString::number(percent) + "%");
    QCOMPARE(progressBar->text(), QString::number(percent) + "%");
}

// Three cards cover the states: enrolled with progress, enrolled without, and not enrolled. Price,
// badge, action and progress part must all agree on the state.
void TestCourseCard::enrolledCourseShowsItsStateEverywhere()
{
    CourseCard started(courseWith([](CourseModel::Fields &f) {
        f.isEnrolled = true;
        f.progress = 0.4;
    }),
        {}, "k");
    QCOMPARE(labelText(&started, "course_card_price"), QString("Enrolled"));
    QCOMPARE(chipText(&started, "course_card_enrolled_badge"), QString("Enrolled"));
    // The base course has a rating of 4.7, so its absence here shows that the enrolled badge takes
    // the place of the rating badge.
    QVERIFY(!part<BadgeChip>(&started, "course_card_rating_badge"));
    QCOMPARE(chipText(&started, "course_card_action"), QString("Resume Masterclass"));
    QVERIFY(part<QWidget>(&started, "course_card_progress"));
    QCOMPARE(CourseCard::actionLabelKey(started.course()), QString("resume_masterclass"));

    // Progress is left at its default, which counts as not started: the action says "Watch" and
    // not "Resume", yet the progress part is there and reads 0%.
    CourseCard fresh(courseWith([](CourseModel::Fields &f) { f.isEnrolled = true; }), {}, "k");
    QCOMPARE(chipText(&fresh, "course_card_action"), QString("Watch Masterclass"));
    QCOMPARE(labelText(&fresh, "course_card_progress_value"), QString("0%"));

    CourseCard open(CourseModel(baseFields()), {}, "k");
    QCOMPARE(chipText(&open, "course_card_action"), QString("View Syllabus"));
    QVERIFY(!part<QWidget>(&open, "course_card_progress"));
    QVERIFY(!part<BadgeChip>(&open, "course_card_enrolled_badge"));
}

// A count other than 0 wins over the list, so 12 is shown beside a list of 3. Only a count of 0
// falls back to the size of the list.
void TestCourseCard::lessonCount_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("inList");
    QTest::addColumn<QString>("shown");
    QTest::newRow("count from the server") << qint64(12) << 3 << "12 Lessons";
    QTest::newRow("count 0, lessons in the list") << qint64(0) << 7 << "7 Lessons";
    QTest::newRow("count 0, no lessons") << qint64(0) << 0 << "0 Lessons";
}

void TestCourseCard::lessonCount()
{
    QFETCH(qint64, count);
    QFETCH(int, inList);
    QFETCH(QString, shown);
    CourseCard card(courseWith([&](CourseModel::Fields &f) {
        f.lessonsCount = count;
        // Default lessons are enough, since only the size of the list matters here.
        f.lessons.assign(std::size_t(inList), LessonModel());
    }),
        {}, "k");
    QCOMPARE(chipText(&card, "course_card_lessons"), shown);
}

void TestCourseCard::badgesAndFacts()
{
    // Builds a throwaway card for each type. The chip's text is returned as a string of its own,
    // so it outlives the card.
    const auto tier = [](const char *type) {
        CourseCard card(courseWith([type](CourseModel::Fields &f) { f.programType = type; }), {}, "k");
        return chipText(&card, "course_card_tier_badge");
    };
    QCOMPARE(tier("masterclass"), QString("MASTERCLASS"));
    QCOMPARE(tier("bootcamp"), QString("BOOTCAMP"));
    QCOMPARE(tier("course"), QString("COURSE"));
    QCOMPARE(tier("Masterclass"), QString("COURSE")); // the tier is matched exactly

    CourseCard rated(CourseModel(baseFields()), {}, "k");
    QCOMPARE(chipText(&rated, "course_card_rating_badge"), QString("4.7"));
    QCOMPARE(chipText(&rated, "course_card_level"), QString("Intermediate"));
    QCOMPARE(chipText(&rated, "course_card_students"), QString("New Course"));
    QCOMPARE(chipText(&rated, "course_card_duration"), QString("1h 30m"));
    QCOMPARE(chipText(&rated, "course_card_certificate"), QString("Certificate"));

    // The counterpart of the base course: blank or switched-off facts together with a known number
    // of students. A blank duration drops its chip, while a blank rating still shows one, with
    // 5.0.
    CourseCard plain(courseWith([](CourseModel::Fields &f) {
        f.rating = "";
        f.duration = "   ";
        f.hasCertificate = false;
        f.studentsCount = 1280;
        f.level = "ADVANCED";
    }),
        {}, "k");
    QCOMPARE(chipText(&plain, "course_card_rating_badge"), QString("5.0"));
    QCOMPARE(chipText(&plain, "course_card_duration"), QString("<none>"));
    QCOMPARE(chipText(&plain, "course_card_certificate"), QString("<none>"));
    QCOMPARE(chipText(&plain, "course_card_students"), QString("1280 students"));
    // Unlike the tier, the level is recognised in capitals and shown as the usual word.
    QCOMPARE(chipText(&plain, "course_card_level"), QString("Advanced"));
}

// The two cards differ only in the last constructor argument, so each difference in height or
// visibility comes from the compact form.
void TestCourseCard::compactFormDropsTheDescription()
{
    CourseCard full(CourseModel(baseFields()), {}, "k", false);
    CourseCard compact(CourseModel(baseFields()), {}, "k", true);
    QCOMPARE(part<QWidget>(&full, "course_card_thumbnail_area")->height(), CourseCard::thumbnailHeight);
    QCOMPARE(part<QWidget>(&compact, "course_card_thumbnail_area")->height(), CourseCard::compactThumbnailHeight);
    // The literal heights pin the constants themselves: the comparisons above would still pass if
    // a constant were changed.
    QCOMPARE(full.findChild<QWidget *>("course_card_thumbnail_area")->height(), 156);
    QCOMPARE(compact.findChild<QWidget *>("course_card_thumbnail_area")->height(), 136);
    // The cards are never shown, so isVisible() would be false for both. isVisibleTo() tells
    // whether the label would appear if its card were shown.
    QVERIFY(part<LineClampLabel>(&full, "course_card_description")->isVisibleTo(&full));
    QVERIFY(!part<LineClampLabel>(&compact, "course_card_description")->isVisibleTo(&compact));
    QVERIFY(compact.heightForWidth(360) < full.heightForWidth(360));
}

void TestCourseCard::descriptionOnlyWhenItSaysMoreThanTheTitle()
{
    // Without a description the title stands in for it, so nothing more is shown.
    CourseCard none(courseWith([](CourseModel::Fields &f) { f.descriptionEn.clear(); }), {}, "k");
    QVERIFY(!part<LineClampLabel>(&none, "course_card_description")->isVisibleTo(&none));
    // The comparison with the title ignores blanks at both ends, so this description adds nothing
    // and stays hidden.
    CourseCard same(courseWith([](CourseModel::Fields &f) { f.descriptionEn = "  Cinematic Lighting "; }), {}, "k");
    QVERIFY(!part<LineClampLabel>(&same, "course_card_description")->isVisibleTo(&same));
    CourseCard blank(courseWith([](CourseModel::Fields &f) { f.descriptionEn = "   "; }), {}, "k");
    QVERIFY(!part<LineClampLabel>(&blank, "course_card_description")->isVisibleTo(&blank));
}

void TestCourseCard::arabicFallsBackToEnglishTexts()
{
    // Set before the card is built, so this covers the first filling of the texts. The next test
    // covers a change on a living card.
    setLanguage("ar");
    CourseCard card(courseWith([](CourseModel::Fields &f) {
        f.titleAr.clear();
        f.instructorAr.clear();
        f.categoryAr.clear();
    }),
        {}, "k");
    QCOMPARE(labelText(&card, "course_card_title"), QString("Cinematic Lighting"));
    QCOMPARE(labelText(&card, "course_card_instructor"), QString("Lina Haddad"));
    QCOMPARE(labelText(&card, "course_card_category"), QString("Film, Video & Photography"));
    // The fallback works field by field: texts the course lacks come in English, while the card's
    // own words stay Arabic.
    QCOMPARE(chipText(&card, "course_card_duration"), QString("1س 30د"));
    QCOMPARE(chipText(&card, "course_card_certificate"), QString("شهادة معتمدة"));
}

void TestCourseCard::languageChangeReappliesTexts()
{
    CourseCard card(CourseModel(baseFields()), {}, "k");
    // The badge positions checked below depend on real geometry, so the card gets a size and is
    // shown first.
    card.resize(360, card.heightForWidth(360));
    card.show();
    QCOMPARE(labelText(&card, "course_card_title"), QString("Cinematic Lighting"));
    setLanguage("ar");
    QCOMPARE(labelText(&card, "course_card_title"), QString("الإضاءة السينمائية"));
    QCOMPARE(chipText(&card, "course_card_action"), QString("عرض المنهج"));
    QCOMPARE(chipText(&card, "course_card_lessons"), QString("0 الدروس"));
    QCOMPARE(card.layoutDirection(), Qt::RightToLeft);
    // The tier badge keeps to the start edge: the right in Arabic.
    auto *tier = part<BadgeChip>(&card, "course_card_tier_badge");
    // QRect::right() is the last pixel inside, left + width - 1. On a card 360 wide the edge pixel
    // is 359, and the inset is taken from that.
    QCOMPARE(tier->geometry().right(), card.width() - 1 - CourseCard::badgeInset);
    // Going back moves the same badge to the left edge again. The pointer taken before the change
    // is still used, so the badge has to survive it.
    setLanguage("en");
    QCOMPARE(tier->geometry().left(), CourseCard::badgeInset);
    QCOMPARE(labelText(&card, "course_card_title"), QString("Cinematic Lighting"));
}

void TestCourseCard::tapRunsOnTapAndCarriesTheKey()
{
    // Declared before the card, because the callback refers to it and must not outlive it.
    int taps = 0;
    CourseCard card(
        CourseModel(baseFields()), [&taps] { ++taps; }, "course_card_inkwell_7");
    QCOMPARE(card.objectName(), QString("course_card_inkwell_7"));
    card.resize(360, card.heightForWidth(360));
    card.show();
    // Simulated clicks need a window that is really on screen, so the test waits for it before
    // sending any.
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // Anywhere on the surface, also over its labels.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(180, 20));
    QCOMPARE(taps, 1);
    auto *title = part<LineClampLabel>(&card, "course_card_title");
    // This click goes to the label and not to the card, so the count rises only if the label lets
    // the press reach the card.
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(taps, 2);
    card.setFocus();
    QTest::keyClick(&card, Qt::Key_Return);
    QTest::keyClick(&card, Qt::Key_Space);
    // Return and Space each count as one tap: two by mouse plus two by keyboard make 4.
    QCOMPARE(taps, 4);
    QCOMPARE(card.accessibleName(), QString("Cinematic Lighting"));
}

void TestCourseCard::heightFollowsWidth()
{
    CourseCard card(courseWith([](CourseModel::Fields &f) {
        f.titleEn = "A title long enough to need two lines on a narrow card and more than two on a very narrow one";
    }),
        {}, "k");
    const int narrow = card.heightForWidth(240);
    const int wide = card.heightForWidth(680);
    // Equal heights are allowed, because the title is limited to two lines and so cannot grow
    // without end on a narrow card.
    QVERIFY2(narrow >= wide, qPrintable(QString("%1 < %2").arg(narrow).arg(wide)));
    card.resize(240, narrow);
    card.show();
    auto *title = part<LineClampLabel>(&card, "course_card_title");
    // The label gets its width only when the layout has run after show(), and the cut text depends
    // on that width, so the test waits for it.
    QTRY_VERIFY(title->width() > 0);
    QVERIFY(title->shownText().split('\n').size() <= 2);
    QVERIFY(title->isElided());
    // U+2026 is the single ellipsis character, not three dots. It marks the cut at the end of the
    // second line.
    QVERIFY(title->shownText().endsWith(QChar(0x2026)));
}

// A class with Q_OBJECT that is defined in a .cpp file needs its generated moc code included below
// the definition.
ORVANA_TEST(TestCourseCard)
#include "tst_course_card.moc"
