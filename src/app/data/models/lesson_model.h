#pragma once
// A lesson of a course.

#include "data/models/json_fwd.h"

#include <QString>

class LessonModel {
public:
    struct Fields {
        QString id;
        QString courseId;
        QString titleEn;
        QString titleAr;
        QString moduleEn = QStringLiteral("General Module");
        QString moduleAr = QStringLiteral("الوحدة التدريبية");
        QString duration = QStringLiteral("15:00");
        QString videoUrl;
        bool isCompleted = false;
        bool isLocked = false;
        bool isOfflineSaved = false;
        bool isPreview = false;

        bool operator==(const Fields &) const = default;
    };

    LessonModel() = default;
    explicit LessonModel(Fields fields) : f_(std::move(fields)) { }

    // Lenient: never fails; unexpected kinds fall back to the field's default.
    static LessonModel fromJson(const Json &json);
    template <jsonread::JsonViewValue View>
    static LessonModel fromJson(const View &json);
    // As fromJson, for a lesson listed inside a section: a missing "moduleEn" / "moduleAr"
    // takes the section's title.
    static LessonModel fromJsonInSection(const Json &json, const QString &sectionTitle);
    template <jsonread::JsonViewValue View>
    static LessonModel fromJsonInSection(const View &json, const QString &sectionTitle);
    // "id", "courseId", "titleEn", "titleAr", "moduleEn", "moduleAr", "duration", "videoUrl",
    // "isCompleted", "isLocked", "isOfflineSaved", "isPreview".
    Json toJson() const;

    const QString &id() const { return f_.id; }
    const QString &courseId() const { return f_.courseId; }
    const QString &titleEn() const { return f_.titleEn; }
    const QString &titleAr() const { return f_.titleAr; }
    const QString &moduleEn() const { return f_.moduleEn; }
    const QString &moduleAr() const { return f_.moduleAr; }
    const QString &duration() const { return f_.duration; }
    const QString &videoUrl() const { return f_.videoUrl; }
    bool isCompleted() const { return f_.isCompleted; }
    bool isLocked() const { return f_.isLocked; }
    bool isOfflineSaved() const { return f_.isOfflineSaved; }
    bool isPreview() const { return f_.isPreview; }

    // Arabic title when Arabic is asked for and it is not empty, else the English one.
    const QString &localizedTitle(bool isAr) const { return isAr && !f_.titleAr.isEmpty() ? f_.titleAr : f_.titleEn; }
    const QString &localizedModule(bool isAr) const
    {
        return isAr && !f_.moduleAr.isEmpty() ? f_.moduleAr : f_.moduleEn;
    }

    const Fields &fields() const { return f_; }
    bool operator==(const LessonModel &) const = default;

private:
    Fields f_;
};
