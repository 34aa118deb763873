/*
 * Holds one course as a value: the data sits in a Fields struct, and the class around it gives
 * read access and no setters. A course is built from Fields or by fromJson, and a changed one
 * comes from copyWith, which leaves the original as it was. Several initialisers in Fields are
 * also the fallbacks of the JSON reader, so editing one can alter what a course with a missing key
 * shows. The localized getters choose between the two languages at each call.
 */
#pragma once
// A course of the catalogue with its bilingual texts, price, flags, progress and lessons.

#include "data/models/json_fwd.h"
#include "data/models/lesson_model.h"

#include <QString>

#include <optional>
#include <vector>

class CourseModel {
public:
    struct Fields {
        QString id;
        QString titleEn;
        QString titleAr;
        QString instructorEn = QStringLiteral("Studio Lead");
        QString instructorAr = QStringLiteral("مدرب معتمد");
        QString categoryEn = QStringLiteral("VFX & 3D");
        QString categoryAr = QStringLiteral("المؤثرات والإنتاج");
        // Matches what the reader builds when a course gives neither a duration nor its minutes.
        QString duration = QStringLiteral("60m");
        QString rating = QStringLiteral("4.9");
        double progress = 0.0;
        QString bannerUrl;
        // Empty when the course has no promo video; hasPromoVideo also treats a blank text as
        // none.
        std::optional<QString> promoVideoUrl;
        std::vector<LessonModel> lessons;
        bool isEnrolled = false;
        bool hasCertificate = true;
        bool isRecommended = false;
        bool isTrending = false;
        std::optional<QString> matchReason;
        QString programType = QStringLiteral("masterclass");
        QString descriptionEn;
        QString descriptionAr;
        QString whatYouWillLearnEn;
        QString whatYouWillLearnAr;
        QString level = QStringLiteral("intermediate");
        // Kept apart from lessons.size(), since the server's own count is taken when it sends one
        // and the two can differ.
        qint64 lessonsCount = 0;
        qint64 studentsCount = 0;
        double price = 0.0;
        // Empty means no discounted price, which is not the same as a discounted price of 0.
        std::optional<double> discountedPrice;

        bool operator==(const Fields &) const = default;
    };

    // The changes copyWith can make; a field left empty keeps the old value.
    struct Changes {
        // Designated initialisers must follow the order of declaration, so reordering these
        // members breaks callers that name several, such as {.isEnrolled = true, .progress = 0.5}.
        std::optional<bool> isEnrolled{};
        std::optional<bool> isRecommended{};
        std::optional<bool> isTrending{};
        std::optional<QString> matchReason{};
        std::optional<QString> programType{};
        std::optional<double> progress{};
    };

    CourseModel() = default;
    // Takes the fields as they are, without checking or completing them.
    explicit CourseModel(Fields fields) : f_(std::move(fields)) { }

    // Lenient: never fails on any JSON value; unexpected kinds fall back to the field's default.
    static CourseModel fromJson(const Json &json);
    // The same from a body read by the fast reader (the catalogue): the same record for the same body.
    template <jsonread::JsonViewValue View>
    static CourseModel fromJson(const View &json);
    // The 27 keys "id" ... "discounted_price" in their fixed order; the promo video is not written.
    Json toJson() const;
    // course.copyWith({.isEnrolled = true, .progress = 0.5})
    CourseModel copyWith(const Changes &changes) const;

    // The getters that return a reference point into this object, so such a reference must not
    // outlive the course or be kept from a temporary one.
    const QString &id() const { return f_.id; }
    const QString &titleEn() const { return f_.titleEn; }
    const QString &titleAr() const { return f_.titleAr; }
    const QString &instructorEn() const { return f_.instructorEn; }
    const QString &instructorAr() const { return f_.instructorAr; }
    const QString &categoryEn() const { return f_.categoryEn; }
    const QString &categoryAr() const { return f_.categoryAr; }
    const QString &duration() const { return f_.duration; }
    const QString &rating() const { return f_.rating; }
    double progress() const { return f_.progress; }
    const QString &bannerUrl() const { return f_.bannerUrl; }
    const std::optional<QString> &promoVideoUrl() const { return f_.promoVideoUrl; }
    const std::vector<LessonModel> &lessons() const { return f_.lessons; }
    bool isEnrolled() const { return f_.isEnrolled; }
    bool hasCertificate() const { return f_.hasCertificate; }
    bool isRecommended() const { return f_.isRecommended; }
    bool isTrending() const { return f_.isTrending; }
    const std::optional<QString> &matchReason() const { return f_.matchReason; }
    const QString &programType() const { return f_.programType; }
    const QString &descriptionEn() const { return f_.descriptionEn; }
    const QString &descriptionAr() const { return f_.descriptionAr; }
    const QString &whatYouWillLearnEn() const { return f_.whatYouWillLearnEn; }
    const QString &whatYouWillLearnAr() const { return f_.whatYouWillLearnAr; }
    const QString &level() const { return f_.level; }
    qint64 lessonsCount() const { return f_.lessonsCount; }
    qint64 studentsCount() const { return f_.studentsCount; }
    double price() const { return f_.price; }
    const std::optional<double> &discountedPrice() const { return f_.discountedPrice; }

    // The comparison is exact and respects letter case: "Bootcamp" is neither kind, and both tests
    // are false for any other program type.
    bool isBootcamp() const { return f_.programType == u"bootcamp"; }
    bool isMasterclass() const { return f_.programType == u"masterclass"; }
    bool hasPromoVideo() const;

    // Texts in the user's language; the flag is true for Arabic.
    const QString &localizedTitle(bool isAr) const { return isAr && !f_.titleAr.isEmpty() ? f_.titleAr : f_.titleEn; }
    // An empty Arabic name gives way to the English one; an empty English name is returned as it
    // is.
    const QString &localizedInstructor(bool isAr) const
    {
        return isAr && !f_.instructorAr.isEmpty() ? f_.instructorAr : f_.instructorEn;
    }
    const QString &localizedCategory(bool isAr) const
    {
        return isAr && !f_.categoryAr.isEmpty() ? f_.categoryAr : f_.categoryEn;
    }
    QString localizedDescription(bool isAr) const;
    QString localizedWhatYouWillLearn(bool isAr) const;
    QString localizedStudentsCount(bool isAr) const;
    QString localizedLevel(bool isAr) const;

    const Fields &fields() const { return f_; }
    bool operator==(const CourseModel &) const = default;

private:
    Fields f_;
};
