/*
 * Turns a course's JSON into a CourseModel and back, and picks its texts for display. Both
 * fromJson overloads end in the one readCourse template, so a key added there is read from a Json
 * and from a fast-read view alike. readCourse starts from the defaults in CourseModel::Fields and
 * hands many of them to the readers as fallbacks, while the helpers above it settle the names, the
 * promo address and the lesson list. The localized texts fall back step by step when a language
 * has none.
 */
#include "data/models/course_model.h"

#include "data/models/json_read_generic.h"

#include <QUrl>

#include <tuple>

using namespace jsonread;

namespace {

// The readers below are written once for both kinds of parsed body: `Object` is a Json object or
// the JsonObjectView of one.

// The name held by "instructor" or "category": an object's "name", or a text that is not blank
// (trimmed).
template <class Object>
std::optional<QString> nameOf(const Object &json, const JsonKey &key)
{
    const auto value = pick(json, key);
    if (!value)
        return std::nullopt;
    // An object without a name yields nothing. Its name is not checked for blankness here, which
    // is why bilingualName tests for an empty one.
    if (value->is_object()) {
        const auto name = pick(*value, "name");
        return name ? std::optional<QString>(textForm(*name)) : std::nullopt;
    }
    if (value->is_string()) {
        const QString trimmed = textForm(*value).trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return std::nullopt;
}

// A non-empty text under key, else a non-empty name, else the default.
template <class Object>
QString bilingualName(
    const Object &json, const JsonKey &key, const std::optional<QString> &name, const QString &fallback)
{
    const auto value = pick(json, key);
    if (isNonEmptyText(value))
        return textForm(*value);
    if (name && !name->isEmpty())
        return *name;
    return fallback;
}

// Tries a direct address first, then a preview_video that is itself a web address. Any other
// non-blank preview_video only signals that a video exists, and the address is built from the id:
// preview_video "clip.mp4" with id "a/b" gives "/api/courses/a%2Fb/promo-video". Without an id
// there is no address.
template <class Object>
std::optional<QString> promoVideoAddress(const Object &json)
{
    const QString direct = pickText(json, {"promoVideoUrl", "promo_video_url"}).trimmed();
    if (!direct.isEmpty())
        return direct;
    const QString preview = pickText(json, {"preview_video"}).trimmed();
    if (preview.isEmpty())
        return std::nullopt;
    if (preview.startsWith(u"http://") || preview.startsWith(u"https://"))
        return preview;
    const QString id = pickText(json, {"id"}).trimmed();
    if (id.isEmpty())
        return std::nullopt;
    // The id is one path segment of a server-relative address.
    return QStringLiteral("/api/courses/") + QString::fromLatin1(QUrl::toPercentEncoding(id)) +
        QStringLiteral("/promo-video");
}

// Returns the lessons as one list in the order of the JSON, skipping entries that are not objects.
// A non-empty flat "lessons" list wins and "sections" is then not read; an empty one falls through
// to the sections.
template <class Object>
std::vector<LessonModel> lessonList(const Object &json)
{
    std::vector<LessonModel> lessons;
    const auto flat = pick(json, "lessons");
    if (flat && flat->is_array() && !flat->empty()) {
        lessons.reserve(flat->size());
        for (const auto &entry : *flat) {
            if (entry.is_object())
                lessons.push_back(LessonModel::fromJson(entry));
        }
        return lessons;
    }
    const auto sections = pick(json, "sections");
    if (!sections || !sections->is_array())
        return lessons;
    // This first pass only counts, so that one reserve covers all sections: lists of 3 and 2
    // entries reserve 5. The sum is an upper bound, since entries that are not objects are counted
    // but later skipped.
    std::size_t total = 0;
    for (const auto &section : *sections) {
        if (section.is_object()) {
            const auto sectionLessons = pick(section, "lessons");
            if (sectionLessons && sectionLessons->is_array())
                total += sectionLessons->size();
        }
    }
    lessons.reserve(total);
    for (const auto &section : *sections) {
        if (!section.is_object())
            continue;
        const auto sectionLessons = pick(section, "lessons");
        if (!sectionLessons || !sectionLessons->is_array())
            continue;
        const QString title = pickText(section, {"title"}, QStringLiteral("Section"));
        for (const auto &entry : *sectionLessons) {
            if (entry.is_object())
                lessons.push_back(LessonModel::fromJsonInSection(entry, title));
        }
    }
    return lessons;
}

template <class Object>
CourseModel::Fields readCourse(const Object &json)
{
    CourseModel::Fields f;
    f.id = pickText(json, {"id"});
    std::tie(f.titleEn, f.titleAr) = pickTexts(json, {"titleEn", "title"}, {"titleAr", "title"});

    const auto instructor = nameOf(json, "instructor");
    f.instructorEn = bilingualName(json, "instructorEn", instructor, f.instructorEn);
    f.instructorAr = bilingualName(json, "instructorAr", instructor, f.instructorAr);
    // One name serves both languages unless a language has its own key: category {"name":
    // "Design"} with categoryAr "تصميم" gives "Design" in English and "تصميم" in Arabic.
    const auto category = nameOf(json, "category");
    f.categoryEn = bilingualName(json, "categoryEn", category, f.categoryEn);
    f.categoryAr = bilingualName(json, "categoryAr", category, f.categoryAr);

    // A duration that is present is kept in its text form; otherwise one is made from the minutes,
    // so duration_minutes 90 reads "90m" and neither key gives "60m".
    if (const auto duration = pick(json, "duration"))
        f.duration = textForm(*duration);
    else
        f.duration = QString::number(parseInt(pick(json, "duration_minutes"), 60)) + u'm';

    f.rating = pickText(json, {"rating", "rating_average"}, f.rating);
    f.progress = parseDouble(pick(json, "progress"));
    f.bannerUrl = pickText(json, {"bannerUrl", "thumbnail", "thumbnail_url"});
    f.promoVideoUrl = promoVideoAddress(json);
    f.lessons = lessonList(json);
    f.isEnrolled = parseBool(pick(json, {"isEnrolled", "has_purchased"}), false);
    f.hasCertificate = parseBool(pick(json, {"hasCertificate", "has_certificate"}), true);
    f.isRecommended = parseBool(pick(json, {"isRecommended", "is_recommended"}), false);
    f.isTrending = parseBool(pick(json, {"isTrending", "is_trending"}), false);
    f.matchReason = pickNullableText(json, {"matchReason"});
    f.programType = pickText(json, {"programType", "program_type"}, f.programType);
    std::tie(f.descriptionEn, f.descriptionAr) =
        pickTexts(json, {"descriptionEn", "description", "descEn"}, {"descriptionAr", "descAr", "description"});
    std::tie(f.whatYouWillLearnEn, f.whatYouWillLearnAr) =
        pickTexts(json, {"whatYouWillLearnEn", "what_you_will_learn"},
            {"whatYouWillLearnAr", "what_you_will_learn_ar", "what_you_will_learn"});
    f.level = pickText(json, {"level"}, f.level);
    // Must come after f.lessons is filled, because the size of that list is the fallback: three
    // lessons and no count give 3, while a count of 12 from the server stays 12.
    f.lessonsCount = parseInt(pick(json, {"lessonsCount", "lessons_count"}), qint64(f.lessons.size()));
    f.studentsCount = parseInt(pick(json, {"studentsCount", "students_count", "students"}), 0);
    // value_or asks whether a number was read, not whether it is above zero, so a price of 0
    // stands and current_price does not replace it.
    f.price = parseNullableDouble(pick(json, "price"))
                  .value_or(parseNullableDouble(pick(json, "current_price")).value_or(0.0));
    f.discountedPrice = parseNullableDouble(pick(json, {"discounted_price", "discountedPrice"}));
    return f;
}

} // namespace

CourseModel CourseModel::fromJson(const Json &json)
{
    return CourseModel(readCourse(json));
}

template <JsonViewValue View>
CourseModel CourseModel::fromJson(const View &json)
{
    return CourseModel(readCourse(JsonObjectView(json)));
}

// The template's body is in this source file, so other files can link only to the instantiations
// named here; a further view type needs its own line.
template CourseModel CourseModel::fromJson(const JsonView &);

// The promo address is left out, so a course that has one does not compare equal after a trip
// through toJson and fromJson.
Json CourseModel::toJson() const
{
    Json lessons = Json::array();
    for (const LessonModel &lesson : f_.lessons)
        lessons.push_back(lesson.toJson());

    Json json = Json::object();
    json["id"] = ss(f_.id);
    json["titleEn"] = ss(f_.titleEn);
    json["titleAr"] = ss(f_.titleAr);
    json["instructorEn"] = ss(f_.instructorEn);
    json["instructorAr"] = ss(f_.instructorAr);
    json["categoryEn"] = ss(f_.categoryEn);
    json["categoryAr"] = ss(f_.categoryAr);
    json["duration"] = ss(f_.duration);
    json["rating"] = ss(f_.rating);
    json["progress"] = f_.progress;
    json["bannerUrl"] = ss(f_.bannerUrl);
    json["lessons"] = std::move(lessons);
    json["isEnrolled"] = f_.isEnrolled;
    json["hasCertificate"] = f_.hasCertificate;
    json["isRecommended"] = f_.isRecommended;
    json["isTrending"] = f_.isTrending;
    json["matchReason"] = f_.matchReason ? Json(ss(*f_.matchReason)) : Json(nullptr);
    json["programType"] = ss(f_.programType);
    json["descriptionEn"] = ss(f_.descriptionEn);
    json["descriptionAr"] = ss(f_.descriptionAr);
    json["whatYouWillLearnEn"] = ss(f_.whatYouWillLearnEn);
    json["whatYouWillLearnAr"] = ss(f_.whatYouWillLearnAr);
    json["level"] = ss(f_.level);
    json["lessonsCount"] = f_.lessonsCount;
    json["students_count"] = f_.studentsCount;
    json["price"] = f_.price;
    json["discounted_price"] = f_.discountedPrice ? Json(*f_.discountedPrice) : Json(nullptr);
    return json;
}

CourseModel CourseModel::copyWith(const Changes &changes) const
{
    Fields f = f_;
    // This and the tests below ask whether a value was given, not whether it is true: a given
    // false switches the flag off.
    if (changes.isEnrolled)
        f.isEnrolled = *changes.isEnrolled;
    if (changes.isRecommended)
        f.isRecommended = *changes.isRecommended;
    if (changes.isTrending)
        f.isTrending = *changes.isTrending;
    // An empty optional means no change, so copyWith can replace a match reason but cannot clear
    // it.
    if (changes.matchReason)
        f.matchReason = changes.matchReason;
    if (changes.programType)
        f.programType = *changes.programType;
    if (changes.progress)
        f.progress = *changes.progress;
    return CourseModel(std::move(f));
}

bool CourseModel::hasPromoVideo() const
{
    return f_.promoVideoUrl && !f_.promoVideoUrl->trimmed().isEmpty();
}

QString CourseModel::localizedDescription(bool isAr) const
{
    if (isAr && !f_.descriptionAr.isEmpty())
        return f_.descriptionAr;
    if (!f_.descriptionEn.isEmpty())
        return f_.descriptionEn;
    return isAr ? f_.titleAr : f_.titleEn;
}

// Falls back to the description, which in turn falls back to the title, so a course with just an
// English title shows that title to an English reader.
QString CourseModel::localizedWhatYouWillLearn(bool isAr) const
{
    if (isAr && !f_.whatYouWillLearnAr.isEmpty())
        return f_.whatYouWillLearnAr;
    if (!f_.whatYouWillLearnEn.isEmpty())
        return f_.whatYouWillLearnEn;
    return localizedDescription(isAr);
}

QString CourseModel::localizedStudentsCount(bool isAr) const
{
    if (f_.studentsCount <= 0)
        return isAr ? QStringLiteral("دورة جديدة") : QStringLiteral("New Course");
    return QString::number(f_.studentsCount) + (isAr ? QStringLiteral(" متدرب") : QStringLiteral(" students"));
}

QString CourseModel::localizedLevel(bool isAr) const
{
    const QString level = f_.level.toLower();
    if (level == u"beginner")
        return isAr ? QStringLiteral("مبتدئ") : QStringLiteral("Beginner");
    if (level == u"advanced")
        return isAr ? QStringLiteral("متقدم") : QStringLiteral("Advanced");
    if (level == u"all_levels" || level == u"all levels")
        return isAr ? QStringLiteral("كافة المستويات") : QStringLiteral("All Levels");
    // Any level not matched above, such as "expert" or an empty text, reads as intermediate.
    // Letter case does not matter, so "ALL_LEVELS" is matched before this point.
    return isAr ? QStringLiteral("متوسط") : QStringLiteral("Intermediate");
}
