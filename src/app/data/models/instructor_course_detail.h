#pragma once
// InstructorCourseDetail: the course editor's view of one course, as the academy answers the
// instructor's course read (GET /api/instructor/courses/{id}). The studio fetches it and hands it
// to the course creator, which fills its form from it.
//
// Every value is optional: a missing key, null, or a value of the wrong kind reads as missing
// (none), and the creator applies its own fallbacks and allowed sets. The course is the answer's
// "data" object, else the answer itself. Kinds, key by key:
//  - texts: any JSON value in its text form (a number 5 becomes "5");
//  - numbers: a JSON number, or a decimal number sent as text, when it is finite; integers are cut
//    to their integer part and must fit in 64 bits;
//  - flags: true only for the JSON value true;
//  - lists: their JSON objects in order (other elements skipped); anything but a list is empty.
// The top-level "min_exam_questions" is kept only when it is a JSON number.

#include "data/models/json_fwd.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class InstructorCourseDetail {
public:
    struct Lesson {
        std::optional<qint64> id;
        std::optional<QString> title;
        std::optional<qint64> durationSeconds;
        std::optional<qint64> durationMinutes;
        std::optional<QString> videoFile;
        std::optional<QString> videoUrl;
        bool isPreview = false;
        std::optional<qint64> videoSizeBytes;
        std::optional<QString> videoSizeFormatted;
        bool isHlsConverted = false;
        std::optional<QString> processingStatus;
        bool operator==(const Lesson &) const = default;
    };
    struct Section {
        std::optional<qint64> id;
        std::optional<QString> title;
        std::vector<Lesson> lessons;
        bool operator==(const Section &) const = default;
    };
    struct Resource {
        std::optional<qint64> id;
        std::optional<QString> title;
        std::optional<QString> fileUrl;
        std::optional<QString> fileType;
        std::optional<QString> fileSize;
        bool operator==(const Resource &) const = default;
    };
    struct ExamQuestion {
        std::optional<QString> questionText;
        QStringList options; // each element of "options" in its text form
        std::optional<qint64> correctOptionIndex;
        std::optional<qint64> points;
        bool operator==(const ExamQuestion &) const = default;
    };
    struct Exam {
        std::optional<QString> title;
        std::optional<qint64> passingPercentage;
        std::optional<qint64> timeLimitMinutes;
        std::vector<ExamQuestion> questions;
        bool operator==(const Exam &) const = default;
    };
    struct Fields {
        std::optional<double> minExamQuestions; // top level, a JSON number only
        std::optional<QString> title;
        std::optional<double> price;
        std::optional<QString> description;
        std::optional<QString> thumbnail;
        std::optional<QString> previewVideo;
        std::optional<qint64> promoVideoSizeBytes;
        std::optional<QString> promoVideoSizeFormatted;
        std::optional<QString> categoryId;
        std::optional<QString> category;
        std::optional<QString> level;
        std::optional<QString> programType;
        bool hasCertificate = false;
        std::vector<Section> sections;
        std::vector<Resource> resources;
        std::optional<Exam> exam; // present when "exam" is an object
        bool operator==(const Fields &) const = default;
    };

    InstructorCourseDetail() = default;
    explicit InstructorCourseDetail(Fields fields) : f_(std::move(fields)) { }

    // Never throws: anything unreadable reads as missing.
    static InstructorCourseDetail fromJson(const Json &answer);

    const Fields &fields() const { return f_; }
    const std::optional<double> &minExamQuestions() const { return f_.minExamQuestions; }
    const std::optional<QString> &title() const { return f_.title; }
    const std::optional<double> &price() const { return f_.price; }
    const std::optional<QString> &description() const { return f_.description; }
    const std::optional<QString> &thumbnail() const { return f_.thumbnail; }
    const std::optional<QString> &previewVideo() const { return f_.previewVideo; }
    const std::optional<qint64> &promoVideoSizeBytes() const { return f_.promoVideoSizeBytes; }
    const std::optional<QString> &promoVideoSizeFormatted() const { return f_.promoVideoSizeFormatted; }
    const std::optional<QString> &categoryId() const { return f_.categoryId; }
    const std::optional<QString> &category() const { return f_.category; }
    const std::optional<QString> &level() const { return f_.level; }
    const std::optional<QString> &programType() const { return f_.programType; }
    bool hasCertificate() const { return f_.hasCertificate; }
    const std::vector<Section> &sections() const { return f_.sections; }
    const std::vector<Resource> &resources() const { return f_.resources; }
    const std::optional<Exam> &exam() const { return f_.exam; }

    bool operator==(const InstructorCourseDetail &) const = default;

private:
    Fields f_;
};
