/*
 * Turns the academy's course answer into the fields the course editor fills its form from.
 * fromJson first settles which object holds the course, then reads the plain values, the sections
 * with their lessons, the resources and the exam. The small detail helpers do the reading and turn
 * an unusable value into a missing one, so a bad value does not hide the rest of the course.
 */
#include "data/models/instructor_course_detail.h"

#include "data/models/json_read.h"

#include <cmath>

using namespace jsonread;

namespace {

// The optional keeps a missing key apart from an empty text that was really sent: the first gives
// none, the second a present, empty QString.
std::optional<QString> detailText(const Json &object, const char *key)
{
    const Json *value = pick(object, key);
    return value ? std::optional<QString>(textForm(*value)) : std::nullopt;
}

// A price sent as 19.5 and one sent as the text "19.5" give the same number.
std::optional<double> detailNumber(const Json &object, const char *key)
{
    return parseNullableDouble(pick(object, key));
}

// A fraction is cut, not rounded: 12.9 gives 12.
std::optional<qint64> detailInteger(const Json &object, const char *key)
{
    return parseNullableInt(pick(object, key));
}

bool detailIsTrue(const Json &object, const char *key)
{
    const Json *value = pick(object, key);
    // The kind is tested before the value is taken, so the number 1 and the text "true" both read
    // as false.
    return value && value->is_boolean() && value->get<bool>();
}

// The JSON objects of a list, in order; anything but a list has none.
std::vector<const Json *> detailObjects(const Json &object, const char *key)
{
    // These pointers refer into the parsed JSON and own nothing, so they may be used only while
    // that document lives unchanged.
    std::vector<const Json *> objects;
    const Json *list = pick(object, key);
    if (!list || !list->is_array())
        return objects;
    for (const Json &element : *list) {
        if (element.is_object())
            objects.push_back(&element);
    }
    return objects;
}

// The two durations are read independently and neither is derived from the other; choosing between
// them is left to the user of the lesson.
InstructorCourseDetail::Lesson detailLesson(const Json &json)
{
    InstructorCourseDetail::Lesson lesson;
    lesson.id = detailInteger(json, "id");
    lesson.title = detailText(json, "title");
    lesson.durationSeconds = detailInteger(json, "duration_seconds");
    lesson.durationMinutes = detailInteger(json, "duration_minutes");
    lesson.videoFile = detailText(json, "video_file");
    lesson.videoUrl = detailText(json, "video_url");
    lesson.isPreview = detailIsTrue(json, "is_preview");
    lesson.videoSizeBytes = detailInteger(json, "video_size_bytes");
    lesson.videoSizeFormatted = detailText(json, "video_size_formatted");
    lesson.isHlsConverted = detailIsTrue(json, "is_hls_converted");
    lesson.processingStatus = detailText(json, "processing_status");
    return lesson;
}

InstructorCourseDetail::Exam detailExam(const Json &json)
{
    InstructorCourseDetail::Exam exam;
    exam.title = detailText(json, "title");
    exam.passingPercentage = detailInteger(json, "passing_percentage");
    exam.timeLimitMinutes = detailInteger(json, "time_limit_minutes");
    for (const Json *item : detailObjects(json, "questions")) {
        InstructorCourseDetail::ExamQuestion question;
        question.questionText = detailText(*item, "question_text");
        // Options may be plain texts, so detailObjects, which skips everything but objects, would
        // lose them. Keeping every element also preserves positions for correct_option_index: "A",
        // 2, "C" gives three texts with "C" still third.
        if (const Json *options = pick(*item, "options"); options && options->is_array()) {
            for (const Json &option : *options)
                question.options << textForm(option);
        }
        question.correctOptionIndex = detailInteger(*item, "correct_option_index");
        question.points = detailInteger(*item, "points");
        exam.questions.push_back(std::move(question));
    }
    return exam;
}

} // namespace

InstructorCourseDetail InstructorCourseDetail::fromJson(const Json &answer)
{
    Fields f;
    if (!answer.is_object())
        return InstructorCourseDetail(std::move(f));
    // Read from the answer itself, before the course object is chosen, because the value sits
    // beside "data" and not inside it.
    if (const Json *minimum = pick(answer, "min_exam_questions"); minimum && minimum->is_number()) {
        const double value = minimum->get<double>();
        if (std::isfinite(value))
            f.minExamQuestions = value;
    }
    const Json *data = pick(answer, "data");
    // Both branches name existing objects, so body refers into the answer without a copy. If
    // "data" is a list or a text, the answer itself is read as the course.
    const Json &body = data && data->is_object() ? *data : answer;

    f.title = detailText(body, "title");
    f.price = detailNumber(body, "price");
    f.description = detailText(body, "description");
    f.thumbnail = detailText(body, "thumbnail");
    f.previewVideo = detailText(body, "preview_video");
    f.promoVideoSizeBytes = detailInteger(body, "promo_video_size_bytes");
    f.promoVideoSizeFormatted = detailText(body, "promo_video_size_formatted");
    f.categoryId = detailText(body, "category_id");
    f.category = detailText(body, "category");
    f.level = detailText(body, "level");
    f.programType = detailText(body, "program_type");
    f.hasCertificate = detailIsTrue(body, "has_certificate");
    for (const Json *item : detailObjects(body, "sections")) {
        Section section;
        section.id = detailInteger(*item, "id");
        section.title = detailText(*item, "title");
        // A section without lessons is still added, with an empty list, so it does not vanish from
        // the editor.
        for (const Json *lesson : detailObjects(*item, "lessons"))
            section.lessons.push_back(detailLesson(*lesson));
        f.sections.push_back(std::move(section));
    }
    for (const Json *item : detailObjects(body, "resources")) {
        Resource resource;
        resource.id = detailInteger(*item, "id");
        resource.title = detailText(*item, "title");
        resource.fileUrl = detailText(*item, "file_url");
        resource.fileType = detailText(*item, "file_type");
        resource.fileSize = detailText(*item, "file_size");
        f.resources.push_back(std::move(resource));
    }
    // An exam object without questions still sets f.exam, which keeps an empty exam apart from no
    // exam at all.
    if (const Json *exam = pick(body, "exam"); exam && exam->is_object())
        f.exam = detailExam(*exam);
    return InstructorCourseDetail(std::move(f));
}
