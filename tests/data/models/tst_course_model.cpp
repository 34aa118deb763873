/*
 * Feeds small JSON texts to CourseModel and LessonModel and checks what comes out, either through
 * the record's getters or through its written form. The table-driven slots look up one value of
 * that written form by JSON pointer, so reading and writing are checked in the same step. Other
 * slots cover the order of the written keys, a write and reread through bytes, copying with
 * changes, texts per language and extreme values. One rich course text is shared by several slots,
 * so editing it changes what they must expect. The promo video address is not part of the written
 * form and therefore has checks of its own.
 */
#include "data/models/course_model.h"
#include "data/models/json_read.h"
#include "data/models/lesson_model.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

using namespace jsonread;

namespace {

// Parses the text of a table row. Json::parse throws on malformed text, so a typing slip in a row
// shows up as an exception, not as a record full of defaults. Raw non-ASCII letters in a row
// survive because toStdString gives UTF-8.
Json j(const QString &text)
{
    return Json::parse(text.toStdString());
}

// The text form of the value at a JSON pointer of the record's written form; "<absent>" when the
// pointer leads nowhere.
QString at(const Json &written, const QString &pointer)
{
    // A JSON pointer must be empty or begin with a slash; anything else makes this constructor
    // throw. A number in the path, as in /lessons/0/id, picks an array element.
    const Json::json_pointer ptr(pointer.toStdString());
    // This check comes first because at() throws when the pointer leads nowhere. It lets a row
    // expect a missing element, such as /lessons/1 in a list of one lesson.
    if (!written.contains(ptr))
        return QStringLiteral("<absent>");
    const Json &value = written.at(ptr);
    // Null gets a marker of its own, so a row can tell a key written as null from a key not
    // written and from an empty text. Other values are compared as text, so 4.0 and 4 count as
    // different results.
    return value.is_null() ? QStringLiteral("<null>") : textForm(value);
}

// The marker stands in for an empty optional, which must not be dereferenced, and lets one text
// column express both outcomes.
QString promo(const CourseModel &course)
{
    return course.promoVideoUrl() ? *course.promoVideoUrl() : QStringLiteral("<none>");
}

// Gives the course that a reread of its written form should equal. The written keys hold no promo
// address, so it is lost on the way and has to be dropped from the expected side too. The fields
// are copied first, so the course passed in keeps its address.
CourseModel withoutPromo(const CourseModel &course)
{
    CourseModel::Fields f = course.fields();
    f.promoVideoUrl.reset();
    return CourseModel(std::move(f));
}

// One line per literal: moc does not follow raw strings across lines.
const char *const kRichCourse =
    R"({)"
    R"(  "id": 77, "title": "Compositing", "titleAr": "التركيب", "instructor": {"name": "Lina Haddad"},)"
    R"(  "category": "  Virtual Production  ", "duration_minutes": "240", "rating_average": 4.85,)"
    R"(  "progress": "0.25", "thumbnail_url": "https://cdn/x.png", "promo_video_url": " https://cdn/p.mp4 ",)"
    R"(  "sections": [)"
    R"(    {"title": "Intro", "lessons": [{"id": 1, "title": "Welcome", "duration_seconds": 3725, "is_preview": "yes"},)"
    R"(                                   {"id": 2, "title": "Setup", "can_access": false, "moduleEn": "Own"}]},)"
    R"(    {"title": "Deep", "lessons": [{"id": 3, "titleEn": "Keys", "titleAr": "مفاتيح", "is_completed": 1, "url": "v3.mp4"}]})"
    R"(  ],)"
    R"(  "has_purchased": "true", "has_certificate": "no", "is_recommended": "Yes ", "is_trending": 0,)"
    R"(  "matchReason": "Because", "program_type": "bootcamp", "description": "Learn to comp",)"
    R"(  "what_you_will_learn": "Keying", "what_you_will_learn_ar": "المفاتيح", "level": "advanced",)"
    R"(  "students": "1,234 students", "price": "", "current_price": "49.5", "discountedPrice": 19.99)"
    R"(})";

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once per row. QCOMPARE and QVERIFY return from the slot
// on failure, so later lines may rely on what earlier checks proved.
class CourseModelTest : public QObject {
    Q_OBJECT
private slots:
    void readsCourseFields_data()
    {
        // The column names must match the variable names in the QFETCH lines of the test slot, and
        // each row must stream its values in this column order.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("expected");

        QTest::newRow("title fills both") << R"({"title":"Rigging"})"
                                          << "/titleAr"
                                          << "Rigging";
        // For titles an empty text counts as given, so the reader stops at titleEn and never
        // reaches title. The instructor rows further down follow the opposite rule.
        QTest::newRow("empty titleEn wins") << R"({"titleEn":"","title":"Rigging"})"
                                            << "/titleEn"
                                            << "";
        QTest::newRow("numeric id") << R"({"id":12})"
                                    << "/id"
                                    << "12";
        // An instructor may come as an object, whose name then serves both languages, or as plain
        // text.
        QTest::newRow("instructor object en") << R"({"instructor":{"name":"Omar"}})"
                                              << "/instructorEn"
                                              << "Omar";
        QTest::newRow("instructor object ar") << R"({"instructor":{"name":"Omar"}})"
                                              << "/instructorAr"
                                              << "Omar";
        // Blanks alone count as no instructor, so each language falls to its own default text.
        QTest::newRow("instructor blanks en") << R"({"instructor":"   "})"
                                              << "/instructorEn"
                                              << "Studio Lead";
        QTest::newRow("instructor blanks ar") << R"({"instructor":"   "})"
                                              << "/instructorAr"
                                              << "مدرب معتمد";
        QTest::newRow("instructor text trimmed") << R"({"instructor":" Omar "})"
                                                 << "/instructorEn"
                                                 << "Omar";
        // Unlike an empty titleEn, an empty instructorEn is passed over and the next key is tried.
        // If no later key gives a name, the default is used, as the next row shows.
        QTest::newRow("empty instructorEn passed over") << R"({"instructorEn":"","instructor":"Omar"})"
                                                        << "/instructorEn"
                                                        << "Omar";
        QTest::newRow("empty instructorEn to default") << R"({"instructorEn":""})"
                                                       << "/instructorEn"
                                                       << "Studio Lead";
        // An object without a name and a bare number both yield no instructor. The number 5 is not
        // turned into the text "5", although a numeric id is turned into text.
        QTest::newRow("instructor object without name") << R"({"instructor":{"id":3}})"
                                                        << "/instructorEn"
                                                        << "Studio Lead";
        QTest::newRow("instructor number") << R"({"instructor":5})"
                                           << "/instructorEn"
                                           << "Studio Lead";
        QTest::newRow("category object") << R"({"category":{"name":"Robotics"}})"
                                         << "/categoryAr"
                                         << "Robotics";
        QTest::newRow("category default") << R"({})"
                                          << "/categoryEn"
                                          << "VFX & 3D";
        // The number is not accepted as a category, so the Arabic default is written, not "5".
        QTest::newRow("category default ar") << R"({"categoryAr":5})"
                                             << "/categoryAr"
                                             << "المؤثرات والإنتاج";

        QTest::newRow("no duration") << R"({})"
                                     << "/duration"
                                     << "60m";
        // Only a value that comes from duration_minutes gets the "m" added. A duration given
        // directly is kept as it is, so 45 stays "45" while minutes of "90" become "90m".
        QTest::newRow("duration minutes text") << R"({"duration_minutes":"90"})"
                                               << "/duration"
                                               << "90m";
        QTest::newRow("duration number stays bare") << R"({"duration":45})"
                                                    << "/duration"
                                                    << "45";
        // A given duration is kept even when empty, and the 60m default applies only when there is
        // none. The lesson reader differs here: it trims its duration and skips a blank one.
        QTest::newRow("duration empty text kept") << R"({"duration":""})"
                                                  << "/duration"
                                                  << "";
        QTest::newRow("duration not trimmed") << R"({"duration":" 2h "})"
                                              << "/duration"
                                              << " 2h ";
        // 1e300 is a valid double but far beyond the range of a 64-bit integer, so converting it
        // directly would be undefined in C++. The expected result is the default, as if no minutes
        // were given.
        QTest::newRow("duration minutes huge") << R"({"duration_minutes":1e300})"
                                               << "/duration"
                                               << "60m";
        // The text "1e400" is beyond even the range of a double, so it has to fail as a number and
        // leave the default.
        QTest::newRow("duration minutes huge text") << R"({"duration_minutes":"1e400"})"
                                                    << "/duration"
                                                    << "60m";

        QTest::newRow("rating default") << R"({})"
                                        << "/rating"
                                        << "4.9";
        // The rating is held as text, so a real number must keep its point: 4.0 becomes "4.0" and
        // not "4".
        QTest::newRow("rating real keeps point") << R"({"rating":4.0})"
                                                 << "/rating"
                                                 << "4.0";
        QTest::newRow("rating average") << R"({"rating_average":4.85})"
                                        << "/rating"
                                        << "4.85";
        // Number texts are trimmed before they are read, so " 0.5 " counts as 0.5.
        QTest::newRow("progress text") << R"({"progress":" 0.5 "})"
                                       << "/progress"
                                       << "0.5";
        QTest::newRow("progress garbage") << R"({"progress":"half"})"
                                          << "/progress"
                                          << "0.0";
        // 1e999 does not fit a double. Progress must stay finite, so the result is 0.0 and not
        // infinity.
        QTest::newRow("progress overflow text") << R"({"progress":"1e999"})"
                                                << "/progress"
                                                << "0.0";

        // The grouping comma is dropped, so "1,234" is read as 1234 and not cut off at 1.
        QTest::newRow("students grouped text") << R"({"students":"1,234"})"
                                               << "/students_count"
                                               << "1234";
        QTest::newRow("students_count letters") << R"({"students_count":"abc"})"
                                                << "/students_count"
                                                << "0";
        // Reals are cut toward zero, not rounded: 12.9 gives 12.
        QTest::newRow("studentsCount real") << R"({"studentsCount":12.9})"
                                            << "/students_count"
                                            << "12";
        QTest::newRow("studentsCount huge real") << R"({"studentsCount":1e300})"
                                                 << "/students_count"
                                                 << "0";
        // The value is the largest unsigned 64-bit number, about twice the signed maximum of
        // 9223372036854775807. A plain cast would turn it into -1; the row expects 0.
        QTest::newRow("studentsCount huge unsigned") << R"({"studentsCount":18446744073709551615})"
                                                     << "/students_count"
                                                     << "0";
        // Twenty nines exceed both signed and unsigned 64-bit ranges, so the digits cannot be
        // converted and the count is 0.
        QTest::newRow("studentsCount huge digits") << R"({"studentsCount":"99999999999999999999"})"
                                                   << "/students_count"
                                                   << "0";

        // An empty price text is not a number, so the search goes on to current_price.
        QTest::newRow("price falls to current") << R"({"price":"","current_price":"49.5"})"
                                                << "/price"
                                                << "49.5";
        QTest::newRow("price free") << R"({"price":"free"})"
                                    << "/price"
                                    << "0.0";
        // A number parser may accept the word NaN, but a price has to be finite. It is therefore
        // passed over, and the whole number 3 from the next key is written as the real 3.0.
        QTest::newRow("price nan text") << R"({"price":"NaN","current_price":3})"
                                        << "/price"
                                        << "3.0";
        // Zero is a readable price and ends the search. Treating it as missing would turn a free
        // course into one costing 5.
        QTest::newRow("price zero wins") << R"({"price":0,"current_price":5})"
                                         << "/price"
                                         << "0.0";
        // A missing discount is written as null, not as 0.0, so it stays distinct from a discount
        // down to nothing. A text that is no number counts as missing too.
        QTest::newRow("discount absent") << R"({})"
                                         << "/discounted_price"
                                         << "<null>";
        QTest::newRow("discount text") << R"({"discountedPrice":"12.5"})"
                                       << "/discounted_price"
                                       << "12.5";
        QTest::newRow("discount garbage") << R"({"discounted_price":"soon"})"
                                          << "/discounted_price"
                                          << "<null>";

        // Flag texts are read without regard to letter case or surrounding blanks, so "Yes " is
        // true.
        QTest::newRow("recommended yes blank") << R"({"is_recommended":"Yes "})"
                                               << "/isRecommended"
                                               << "true";
        QTest::newRow("trending maybe") << R"({"isTrending":"maybe"})"
                                        << "/isTrending"
                                        << "false";
        // With no key given, the certificate flag is true, so a course has to deny it explicitly,
        // as the next row does.
        QTest::newRow("certificate default") << R"({})"
                                             << "/hasCertificate"
                                             << "true";
        QTest::newRow("certificate no") << R"({"has_certificate":"no"})"
                                        << "/hasCertificate"
                                        << "false";
        QTest::newRow("enrolled number") << R"({"has_purchased":2})"
                                         << "/isEnrolled"
                                         << "true";
        // The camel-case key is looked at first, and its false is a real answer: it ends the
        // search although has_purchased says true. Only null lets the search go on, as in the row
        // after this one.
        QTest::newRow("camel wins") << R"({"isEnrolled":false,"has_purchased":true})"
                                    << "/isEnrolled"
                                    << "false";
        QTest::newRow("null passes on") << R"({"isEnrolled":null,"has_purchased":true})"
                                        << "/isEnrolled"
                                        << "true";

        QTest::newRow("program type default") << R"({})"
                                              << "/programType"
                                              << "masterclass";
        // The Arabic description takes the plain description before descEn, so the result is "D"
        // and not "E".
        QTest::newRow("description ar from plain") << R"({"description":"D","descEn":"E"})"
                                                   << "/descriptionAr"
                                                   << "D";
        QTest::newRow("description en from descEn") << R"({"descEn":"E"})"
                                                    << "/descriptionEn"
                                                    << "E";
        QTest::newRow("learn ar from shared") << R"({"what_you_will_learn":"W"})"
                                              << "/whatYouWillLearnAr"
                                              << "W";
        QTest::newRow("level default") << R"({})"
                                       << "/level"
                                       << "intermediate";
        QTest::newRow("match reason absent") << R"({})"
                                             << "/matchReason"
                                             << "<null>";

        // An empty lessons list does not end the search: the lessons are then gathered from the
        // sections, and each takes its section's title as module in both languages.
        QTest::newRow("sections module en") << R"({"lessons":[],"sections":[{"title":"Intro","lessons":[{"id":1}]}]})"
                                            << "/lessons/0/moduleEn"
                                            << "Intro";
        QTest::newRow("sections module ar") << R"({"lessons":[],"sections":[{"title":"Intro","lessons":[{"id":1}]}]})"
                                            << "/lessons/0/moduleAr"
                                            << "Intro";
        // Index 1 must lead nowhere, which shows that the single lesson was gathered once.
        QTest::newRow("sections single lesson")
            << R"({"lessons":[],"sections":[{"title":"Intro","lessons":[{"id":1}]}]})"
            << "/lessons/1"
            << "<absent>";
        QTest::newRow("section title beats section_title")
            << R"({"sections":[{"title":"Intro","lessons":[{"section_title":"X"}]}]})"
            << "/lessons/0/moduleEn"
            << "Intro";
        // The section title only fills a module the lesson does not name itself, whereas it does
        // win over the lesson's section_title in the row above.
        QTest::newRow("lesson module kept in section")
            << R"({"sections":[{"title":"Intro","lessons":[{"moduleEn":"Own"}]}]})"
            << "/lessons/0/moduleEn"
            << "Own";
        QTest::newRow("untitled section") << R"({"sections":[{"lessons":[{"id":1}]}]})"
                                          << "/lessons/0/moduleAr"
                                          << "Section";
        // The number 5, section A without lessons and the lesson entry 1 are all skipped. The
        // lesson with id 9 is the only one left, so it lands at index 0.
        QTest::newRow("sections skip junk") << R"({"sections":[5,{"title":"A"},{"title":"B","lessons":[1,{"id":9}]}]})"
                                            << "/lessons/0/id"
                                            << "9";
        // The choice between lessons and sections depends on whether the raw list is empty, not on
        // how many lessons could be read from it. This list has two entries, so the sections are
        // ignored and no lesson results.
        QTest::newRow("non-object lessons do not consult sections")
            << R"({"lessons":[1,"x"],"sections":[{"title":"A","lessons":[{"id":1}]}]})"
            << "/lessons"
            << "[]";
        QTest::newRow("lessons not a list") << R"({"lessons":{"id":1}})"
                                            << "/lessons"
                                            << "[]";

        QTest::newRow("lessons count from list") << R"({"lessons":[{},{},{}]})"
                                                 << "/lessonsCount"
                                                 << "3";
        // "n/a" holds no number, so the count falls back to the size of the lesson list, here 3. A
        // readable count wins over the list, even if the two disagree, as the next row shows.
        QTest::newRow("lessons count unreadable") << R"({"lessons_count":"n/a","lessons":[{},{},{}]})"
                                                  << "/lessonsCount"
                                                  << "3";
        QTest::newRow("lessons count given") << R"({"lessonsCount":"7","lessons":[{}]})"
                                             << "/lessonsCount"
                                             << "7";
    }
    void readsCourseFields()
    {
        QFETCH(QString, json);
        QFETCH(QString, pointer);
        QFETCH(QString, expected);
        // The whole path from text to record and back to JSON is run, so a row fails if either the
        // reader or the writer is wrong.
        QCOMPARE(at(CourseModel::fromJson(j(json)).toJson(), pointer), expected);
    }

    void promoVideo_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("direct, trimmed") << R"({"promoVideoUrl":" https://cdn/p.mp4 "})"
                                         << "https://cdn/p.mp4";
        QTest::newRow("snake case") << R"({"promo_video_url":"/media/p.mp4"})"
                                    << "/media/p.mp4";
        // A bare file name cannot be opened by itself, so the address is built from the course id:
        // id 12 gives /api/courses/12/promo-video. The file name only signals that a video exists
        // and does not appear in the address.
        QTest::newRow("bare file name") << R"({"id":12,"preview_video":"teaser.mp4"})"
                                        << "/api/courses/12/promo-video";
        // Without an id no address can be built, so the course has no promo video.
        QTest::newRow("bare file name without id") << R"({"id":"","preview_video":"teaser.mp4"})"
                                                   << "<none>";
        QTest::newRow("blank direct, no preview") << R"({"promo_video_url":"   ","id":3})"
                                                  << "<none>";
        // A blank direct address counts as missing, and the preview value is used. As it is
        // already a full address, it is taken as it stands and no id is needed.
        QTest::newRow("blank direct, preview address") << R"({"promoVideoUrl":" ","preview_video":"https://cdn/t.mp4"})"
                                                       << "https://cdn/t.mp4";
        QTest::newRow("http preview") << R"({"id":4,"preview_video":"http://cdn/t.mp4"})"
                                      << "http://cdn/t.mp4";
        // The id is percent-encoded before it goes into the path: the slash becomes %2F, the
        // question mark %3F and the equals sign %3D. Otherwise the id would add path segments and
        // start a query.
        QTest::newRow("id is one path segment") << R"({"id":"../admin?x=1","preview_video":"t.mp4"})"
                                                << "/api/courses/..%2Fadmin%3Fx%3D1/promo-video";
    }
    void promoVideo()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        const CourseModel course = CourseModel::fromJson(j(json));
        QCOMPARE(promo(course), expected);
        // hasPromoVideo must agree with the optional address, so it is true exactly for the rows
        // that expect one.
        QCOMPARE(course.hasPromoVideo(), expected != u"<none>");
    }

    void readsLessonFields_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("expected");
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours are written without padding and
        // only when there are some; minutes and seconds have two digits, as in 00:59 below.
        QTest::newRow("hours") << R"({"duration_seconds":3725})"
                               << "/duration"
                               << "1:02:05";
        QTest::newRow("seconds only") << R"({"duration_seconds":59})"
                                      << "/duration"
                                      << "00:59";
        // The fraction is dropped: 125.8 becomes 125, which is 2 minutes and 5 seconds.
        QTest::newRow("seconds text") << R"({"duration_seconds":"125.8"})"
                                      << "/duration"
                                      << "02:05";
        QTest::newRow("seconds letters") << R"({"duration_seconds":"abc"})"
                                         << "/duration"
                                         << "15:00";
        // A negative length makes no sense as a duration and is treated like an unreadable one,
        // which gives the default 15:00.
        QTest::newRow("seconds negative") << R"({"duration_seconds":-4})"
                                          << "/duration"
                                          << "15:00";
        QTest::newRow("seconds huge") << R"({"duration_seconds":1e300})"
                                      << "/duration"
                                      << "15:00";
        // The largest signed 64-bit value still has to be formatted without overflow. Dividing by
        // 3600 gives 2562047788015215 hours and leaves 1807 seconds, which is 30:07.
        QTest::newRow("seconds largest") << R"({"duration_seconds":9223372036854775807})"
                                         << "/duration"
                                         << "2562047788015215:30:07";
        // A blank duration is passed over here, so 65 seconds give 01:05. With a readable duration
        // the seconds are not consulted.
        QTest::newRow("blank duration falls through") << R"({"duration":"  ","duration_seconds":65})"
                                                      << "/duration"
                                                      << "01:05";
        QTest::newRow("duration trimmed") << R"({"duration":" 12:00 ","duration_seconds":65})"
                                          << "/duration"
                                          << "12:00";
        QTest::newRow("duration number") << R"({"duration":9.5})"
                                         << "/duration"
                                         << "9.5";
        QTest::newRow("no duration") << R"({})"
                                     << "/duration"
                                     << "15:00";

        // A preview lesson stays open even when access is denied. can_access is the reverse of
        // locked, so without the preview flag its false gives true in the next row.
        QTest::newRow("preview not locked") << R"({"can_access":false,"is_preview":true})"
                                            << "/isLocked"
                                            << "false";
        QTest::newRow("no access locked") << R"({"can_access":false})"
                                          << "/isLocked"
                                          << "true";
        QTest::newRow("no access text") << R"({"can_access":"no"})"
                                        << "/isLocked"
                                        << "true";
        // The text "0" reads as false and settles the matter. can_access is only consulted when no
        // lock key gives an answer.
        QTest::newRow("is_locked text wins") << R"({"is_locked":"0","can_access":false})"
                                             << "/isLocked"
                                             << "false";
        QTest::newRow("isLocked null passes on") << R"({"isLocked":null,"is_locked":true})"
                                                 << "/isLocked"
                                                 << "true";
        QTest::newRow("default unlocked") << R"({})"
                                          << "/isLocked"
                                          << "false";

        QTest::newRow("module default") << R"({})"
                                        << "/moduleEn"
                                        << "General Module";
        QTest::newRow("module ar default") << R"({})"
                                           << "/moduleAr"
                                           << "الوحدة التدريبية";
        QTest::newRow("section title") << R"({"section_title":"S1"})"
                                       << "/moduleEn"
                                       << "S1";
        // The Arabic module borrows the English one before falling to its own default, but an
        // Arabic section title comes first, as the next row shows.
        QTest::newRow("module ar from en") << R"({"moduleEn":"M"})"
                                           << "/moduleAr"
                                           << "M";
        QTest::newRow("module ar from section ar") << R"({"moduleEn":"M","section_title_ar":"س"})"
                                                   << "/moduleAr"
                                                   << "س";
        QTest::newRow("video from url") << R"({"url":"v.mp4"})"
                                        << "/videoUrl"
                                        << "v.mp4";
        // The video address is searched through several keys, and video_file comes before url.
        QTest::newRow("video chain") << R"({"video_file":"f.mp4","url":"v.mp4"})"
                                     << "/videoUrl"
                                     << "f.mp4";
        QTest::newRow("course id") << R"({"course_id":5})"
                                   << "/courseId"
                                   << "5";
    }
    void readsLessonFields()
    {
        QFETCH(QString, json);
        QFETCH(QString, pointer);
        QFETCH(QString, expected);
        QCOMPARE(at(LessonModel::fromJson(j(json)).toJson(), pointer), expected);
    }

    void writesKeysInOrder()
    {
        const CourseModel course = CourseModel::fromJson(j(QString::fromUtf8(kRichCourse)));
        const Json written = course.toJson();
        QStringList keys;
        for (const auto &item : written.items())
            keys << QString::fromStdString(item.key());
        // This order is not alphabetical, so Json has to keep keys in the order they were
        // inserted. A new, renamed or moved key in toJson must be mirrored in this list.
        QCOMPARE(keys,
            QStringList(
                {"id", "titleEn", "titleAr", "instructorEn", "instructorAr", "categoryEn", "categoryAr", "duration",
                    "rating", "progress", "bannerUrl", "lessons", "isEnrolled", "hasCertificate", "isRecommended",
                    "isTrending", "matchReason", "programType", "descriptionEn", "descriptionAr", "whatYouWillLearnEn",
                    "whatYouWillLearnAr", "level", "lessonsCount", "students_count", "price", "discounted_price"}));
        keys.clear();
        // front() needs a list that is not empty; the rich course supplies three lessons through
        // its sections.
        const Json lesson = course.lessons().front().toJson();
        for (const auto &item : lesson.items())
            keys << QString::fromStdString(item.key());
        QCOMPARE(keys,
            QStringList({"id", "courseId", "titleEn", "titleAr", "moduleEn", "moduleAr", "duration", "videoUrl",
                "isCompleted", "isLocked", "isOfflineSaved", "isPreview"}));
        // Kinds as written: the rating is text, the price and progress reals.
        QVERIFY(written["rating"].is_string());
        // The const index operator must not be used with a missing key. The key list compared
        // above makes sure these keys exist before they are read here.
        QVERIFY(written["progress"].is_number_float());
        QVERIFY(written["price"].is_number_float());
        QVERIFY(written["lessonsCount"].is_number_integer());
    }

    void richCourse()
    {
        const CourseModel c = CourseModel::fromJson(j(QString::fromUtf8(kRichCourse)));
        QCOMPARE(c.id(), QStringLiteral("77"));
        QCOMPARE(c.titleEn(), QStringLiteral("Compositing"));
        QCOMPARE(c.titleAr(), QStringLiteral("التركيب"));
        QCOMPARE(c.instructorAr(), QStringLiteral("Lina Haddad"));
        QCOMPARE(c.categoryEn(), QStringLiteral("Virtual Production"));
        // The text "240" comes from duration_minutes, hence the added "m".
        QCOMPARE(c.duration(), QStringLiteral("240m"));
        QCOMPARE(c.rating(), QStringLiteral("4.85"));
        QCOMPARE(c.progress(), 0.25);
        QCOMPARE(c.bannerUrl(), QStringLiteral("https://cdn/x.png"));
        // The optional is dereferenced directly, which relies on the rich text giving a promo
        // address. The blanks around that address are trimmed.
        QCOMPARE(*c.promoVideoUrl(), QStringLiteral("https://cdn/p.mp4"));
        // The size is checked before the indexing below; on a mismatch the slot returns here and
        // does not read past the end. Two lessons come from the first section and one from the
        // second.
        QCOMPARE(c.lessons().size(), size_t(3));
        QCOMPARE(c.lessons()[0].duration(), QStringLiteral("1:02:05"));
        QVERIFY(c.lessons()[0].isPreview());
        QVERIFY(c.lessons()[1].isLocked());
        // The lesson names only its English module, so that one is kept while the Arabic one is
        // filled from the section title. The two languages are settled separately.
        QCOMPARE(c.lessons()[1].moduleEn(), QStringLiteral("Own"));
        QCOMPARE(c.lessons()[1].moduleAr(), QStringLiteral("Intro"));
        QCOMPARE(c.lessons()[2].moduleEn(), QStringLiteral("Deep"));
        QVERIFY(c.lessons()[2].isCompleted());
        QCOMPARE(c.lessons()[2].videoUrl(), QStringLiteral("v3.mp4"));
        QVERIFY(c.isEnrolled());
        QVERIFY(!c.hasCertificate());
        QVERIFY(c.isRecommended());
        QVERIFY(!c.isTrending());
        QCOMPARE(*c.matchReason(), QStringLiteral("Because"));
        QVERIFY(c.isBootcamp());
        QVERIFY(!c.isMasterclass());
        QCOMPARE(c.descriptionAr(), QStringLiteral("Learn to comp"));
        QCOMPARE(c.whatYouWillLearnAr(), QStringLiteral("المفاتيح"));
        // The rich text gives no lesson count, so the 3 is the number of lessons gathered from the
        // sections.
        QCOMPARE(c.lessonsCount(), qint64(3));
        // The source text is "1,234 students": both the comma and the trailing word are ignored.
        QCOMPARE(c.studentsCount(), qint64(1234));
        QCOMPARE(c.price(), 49.5);
        QCOMPARE(*c.discountedPrice(), 19.99);
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("rich") << QString::fromUtf8(kRichCourse);
        QTest::newRow("empty") << "{}";
        QTest::newRow("not an object") << "[1,2]";
        // Empty texts have to come back empty. If the writer left them out or the reader skipped
        // them, the defaults would replace them on the second read.
        QTest::newRow("empty texts")
            << R"({"titleEn":"","titleAr":"","duration":"","rating":"","level":"","programType":""})";
        // Whole numbers given for real fields are held as reals, and a discount of 0 must not turn
        // into a missing one.
        QTest::newRow("whole reals") << R"({"price":50,"progress":1,"discounted_price":0})";
        // These values are close to the limits of a double, the last one being its largest finite
        // value. Too few digits in the written text would change them on reread.
        QTest::newRow("tiny and large reals")
            << R"({"price":1e-300,"progress":0.1,"discounted_price":1.7976931348623157e308})";
        // The lesson's lock is derived from can_access but written as isLocked, so the second read
        // takes another path to the same result. The promo address derived from the id is dropped
        // by withoutPromo.
        QTest::newRow("preview only") << R"({"id":5,"preview_video":"t.mp4","lessons":[{"can_access":false}]})";
        QTest::newRow("negative counts") << R"({"students_count":-3,"lessonsCount":-1})";
    }
    void roundTrips()
    {
        QFETCH(QString, json);
        const CourseModel course = CourseModel::fromJson(j(json));
        // Through the written bytes, as the session store and caches keep them.
        const auto reread = jsonread::parse(jsonread::dump(course.toJson()));
        // Parsing can fail, so the result is checked before it is dereferenced below.
        QVERIFY(reread);
        QCOMPARE(CourseModel::fromJson(*reread), withoutPromo(course));
        for (const LessonModel &lesson : course.lessons())
            QCOMPARE(LessonModel::fromJson(lesson.toJson()), lesson);
    }

    void copyWithReplacesOnlyGivenFields()
    {
        const CourseModel c = CourseModel::fromJson(j(QString::fromUtf8(kRichCourse)));
        // Designated initializers must follow the order in which the members are declared, so
        // isEnrolled comes before progress. The rich course is enrolled with progress 0.25, so
        // both values really change.
        const CourseModel enrolled = c.copyWith({.isEnrolled = false, .progress = 1.0});
        QVERIFY(!enrolled.isEnrolled());
        QCOMPARE(enrolled.progress(), 1.0);
        CourseModel::Fields expected = c.fields();
        expected.isEnrolled = false;
        expected.progress = 1.0;
        QCOMPARE(enrolled, CourseModel(expected)); // everything else, promo and lessons included, is copied

        const CourseModel unchanged = c.copyWith({});
        QCOMPARE(unchanged, c);
        // An empty optional means "leave as it is", the same as not naming the field. copyWith
        // therefore cannot clear a match reason; that needs a copy of the fields, as withoutPromo
        // does for the promo address.
        QCOMPARE(*c.copyWith({.matchReason = std::nullopt}).matchReason(), QStringLiteral("Because"));
        const CourseModel changed = c.copyWith({.isRecommended = false,
            .isTrending = true,
            .matchReason = QStringLiteral("R"),
            .programType = QStringLiteral("masterclass")});
        QVERIFY(!changed.isRecommended());
        QVERIFY(changed.isTrending());
        QCOMPARE(*changed.matchReason(), QStringLiteral("R"));
        QVERIFY(changed.isMasterclass());
        QCOMPARE(c.matchReason(), std::optional<QString>(QStringLiteral("Because"))); // the original is untouched
    }

    void localizedTexts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("isAr");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("learn");
        QTest::addColumn<QString>("students");
        QTest::addColumn<QString>("level");
        QTest::newRow("arabic texts")
            << R"({"descriptionAr":"دA","descriptionEn":"dE","whatYouWillLearnAr":"wA","students":1,"level":"Beginner"})"
            << true << "دA"
            << "wA"
            << "1 متدرب"
            << "مبتدئ";
        // The Arabic learning text is ignored for English. With no English learning text given,
        // the English description takes its place, which is why "dE" is expected twice. The level
        // is matched without regard to letter case.
        QTest::newRow("english ignores arabic")
            << R"({"descriptionAr":"دA","descriptionEn":"dE","whatYouWillLearnAr":"wA","students":1,"level":"ADVANCED"})"
            << false << "dE"
            << "dE"
            << "1 students"
            << "Advanced";
        // A count of zero gives the text for a new course, not "0" with a unit. The next row
        // expects the same for a negative count.
        QTest::newRow("arabic falls back to english")
            << R"({"descriptionEn":"dE","whatYouWillLearnEn":"wE","studentsCount":0,"level":"all_levels"})" << true
            << "dE"
            << "wE"
            << "دورة جديدة"
            << "كافة المستويات";
        // With neither descriptions nor learning texts, both fall back to the title in the chosen
        // language. The level is recognised with a blank as well as with an underscore between its
        // words.
        QTest::newRow("title of the language")
            << R"({"titleEn":"T","titleAr":"ت","studentsCount":-2,"level":"all levels"})" << true << "ت"
            << "ت"
            << "دورة جديدة"
            << "كافة المستويات";
        // An unknown level is shown as Intermediate, and a missing student count is treated like
        // zero.
        QTest::newRow("english title") << R"({"titleEn":"T","titleAr":"ت","level":"expert"})" << false << "T"
                                       << "T"
                                       << "New Course"
                                       << "Intermediate";
    }
    void localizedTexts()
    {
        QFETCH(QString, json);
        QFETCH(bool, isAr);
        const CourseModel c = CourseModel::fromJson(j(json));
        // QTEST compares with the column of the given name in the current row, so these names must
        // match the columns added in the data slot.
        QTEST(c.localizedDescription(isAr), "description");
        QTEST(c.localizedWhatYouWillLearn(isAr), "learn");
        QTEST(c.localizedStudentsCount(isAr), "students");
        QTEST(c.localizedLevel(isAr), "level");
    }

    void defaultRecordEqualsEmptyRead()
    {
        // Defaults must be the same whether a record is constructed directly or read from an empty
        // object. Changing a default in only one of these places, such as the 60m duration, breaks
        // this check.
        QCOMPARE(CourseModel::fromJson(Json::object()), CourseModel());
        QCOMPARE(LessonModel::fromJson(Json::object()), LessonModel());
    }

    void hostileValuesNeverBreakTheReaders()
    {
        // Every key the readers know, each given every hostile value in turn.
        const QStringList keys = {"id", "title", "titleEn", "titleAr", "instructor", "instructorEn", "category",
            "categoryAr", "duration", "duration_minutes", "rating", "progress", "thumbnail", "promoVideoUrl",
            "preview_video", "lessons", "sections", "isEnrolled", "has_certificate", "matchReason", "program_type",
            "description", "level", "lessons_count", "students", "price", "current_price", "discounted_price",
            "duration_seconds", "can_access", "is_locked", "is_preview", "moduleEn", "url"};
        // Builds 250 arrays nested in one another, to check that deep nesting gets through reading
        // and writing.
        std::string deep;
        for (int i = 0; i < 250; ++i)
            deep += '[';
        for (int i = 0; i < 250; ++i)
            deep += ']';
        // The entries from Json::parse are parsed values, while Json("1e99999") and its like are
        // texts that only look like numbers. NaN and infinity are built directly because JSON has
        // no notation for them. The bytes ff fe fd are not valid UTF-8, which the library's dump
        // rejects with an exception by default.
        const std::vector<Json> hostile = {Json::parse(deep), Json::parse("1e308"), Json::parse("-1e308"),
            Json(std::numeric_limits<std::uint64_t>::max()), Json(std::numeric_limits<std::int64_t>::min()),
            Json(std::numeric_limits<double>::quiet_NaN()), Json(std::numeric_limits<double>::infinity()),
            Json("\xff\xfe\xfd"), Json("1e99999"), Json("-0x8000000000000001"),
            Json::parse(R"([{"lessons":[1,{"title":[]}]},null,{"title":{"a":1}}])"),
            Json::parse(R"({"name":{"x":[]}})"), Json(true), Json(""), Json::array(), Json::object()};
        for (const QString &key : keys) {
            for (const Json &value : hostile) {
                // A fresh object with a single key is used each time, so no other key can hide how
                // the reader treats this value.
                Json doc = Json::object();
                doc[key.toStdString()] = value;
                const CourseModel course = CourseModel::fromJson(doc);
                const QByteArray bytes = jsonread::dump(course.toJson());
                QVERIFY(jsonread::parse(bytes)); // always writes valid JSON, even from invalid UTF-8
                // Infinity and NaN must be turned away on reading, since JSON cannot express them
                // and a price or progress would not survive being written.
                QVERIFY(std::isfinite(course.price()) && std::isfinite(course.progress()));
                // The same document goes through the lesson reader and writer. The result is
                // dropped on purpose: the step passes if nothing throws or crashes.
                LessonModel::fromJson(doc).toJson();
            }
        }
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included here,
// after the class is complete. Without it the slots' meta-object code would be missing when
// linking.
ORVANA_GUILESS_TEST(CourseModelTest)
#include "tst_course_model.moc"
