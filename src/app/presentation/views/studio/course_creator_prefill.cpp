/*
 * Fills the course creator's state from a stored course so that it can be edited. The entry point
 * overwrites the plain fields first, then clears and rebuilds the modules, resources and exam
 * questions through small builders that each return one newly owned draft. The builders put in
 * fallbacks while they copy. The state passed in matters too: the minimum question count is read
 * from it, and some fields keep its value when the course offers none.
 */
#include "presentation/views/studio/course_creator_prefill.h"

#include "presentation/views/studio/course_creator_exam.h"
#include "presentation/views/studio/default_exam_questions.h"
#include "presentation/views/studio/media_metadata_helper.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace creatorprefill {

namespace {

// Used when a lesson has neither seconds nor minutes; its label then reads "15 mins".
constexpr qint64 defaultLessonMinutes = 15;

// A price as the field shows it: two decimals, 0.00 when missing.
QString priceText(const std::optional<double> &price)
{
    // NaN and infinity count as missing. The test against 0.0 also catches negative zero, which
    // would otherwise print as "-0.00".
    const double value = price && std::isfinite(*price) && *price != 0.0 ? *price : 0.0;
    return QString::number(value, 'f', 2);
}

// The text in lower case when it is one of `allowed`.
std::optional<QString> oneOf(const std::optional<QString> &text, const QStringList &allowed)
{
    if (!text)
        return std::nullopt;
    // Only the text is lowered, so `allowed` must already be in lower case. Nothing is trimmed:
    // "Advanced" matches, " advanced" does not.
    const QString lower = text->toLower();
    return allowed.contains(lower) ? std::optional<QString>(lower) : std::nullopt;
}

// The lesson's video: the stored file, else its address (a blank file name counts as none, so an
// address is never lost behind it).
QString videoSource(const InstructorCourseDetail::Lesson &lesson)
{
    // Trimming serves the test alone; the file name is returned exactly as stored.
    if (lesson.videoFile && !lesson.videoFile->trimmed().isEmpty())
        return *lesson.videoFile;
    // Without an address the blank file name itself comes back, or an empty text when there is
    // none.
    return lesson.videoUrl.value_or(lesson.videoFile.value_or(QString()));
}

std::unique_ptr<LessonDraft> lessonDraft(const InstructorCourseDetail::Lesson &lesson)
{
    LessonDraft::Fields f;
    f.id = lesson.id;
    f.title = lesson.title.value_or(QString());
    const qint64 seconds = lesson.durationSeconds.value_or(0);
    // Measured seconds win over stored minutes. With 0 or missing seconds and 8 minutes the label
    // is "8 mins", while durationSeconds below still keeps the seconds value.
    f.duration = seconds >= 1
        ? MediaMetadataHelper::formatDuration(seconds)
        : QString::number(lesson.durationMinutes.value_or(defaultLessonMinutes)) + QStringLiteral(" mins");
    f.durationSeconds = seconds;
    f.videoSource = videoSource(lesson);
    f.isPreview = lesson.isPreview;
    f.videoSizeBytes = lesson.videoSizeBytes.value_or(0);
    f.videoSizeFormatted = lesson.videoSizeFormatted.value_or(QString());
    f.isHlsConverted = lesson.isHlsConverted;
    f.processingStatus = lesson.processingStatus.value_or(QString());
    auto draft = std::make_unique<LessonDraft>(std::move(f));
    // Read from the draft because `f` has been moved from. Taken now, it holds the address as it
    // was before any edit.
    draft->storedVideo = StoredMediaText(draft->videoSource);
    return draft;
}

std::unique_ptr<ModuleDraft> moduleDraft(const InstructorCourseDetail::Section &section)
{
    std::vector<std::unique_ptr<LessonDraft>> lessons;
    for (const InstructorCourseDetail::Lesson &lesson : section.lessons)
        lessons.push_back(lessonDraft(lesson));
    // A module built here has at least one lesson, so the curriculum step has a row to edit.
    if (lessons.empty())
        lessons.push_back(std::make_unique<LessonDraft>());
    return std::make_unique<ModuleDraft>(section.title.value_or(QString()), std::move(lessons), section.id);
}

std::unique_ptr<ProjectAssetDraft> resourceDraft(const InstructorCourseDetail::Resource &resource)
{
    ProjectAssetDraft::Fields f;
    f.id = resource.id;
    f.title = resource.title.value_or(QString());
    f.filePath = resource.fileUrl.value_or(QString());
    f.fileType = resource.fileType.value_or(QStringLiteral("project_zip"));
    f.fileSize = resource.fileSize.value_or(QString());
    auto draft = std::make_unique<ProjectAssetDraft>(std::move(f));
    // As with a lesson's video, the path is read from the draft since `f` is already moved from.
    draft->storedFile = StoredMediaText(draft->filePath);
    return draft;
}

std::unique_ptr<ExamQuestionDraft> questionDraft(const InstructorCourseDetail::ExamQuestion &question)
{
    QStringList options = question.options;
    // The label number is the current size plus one: two stored options gain "Option 3" and
    // "Option 4".
    while (options.size() < 4)
        options << QStringLiteral("Option ") + QString::number(options.size() + 1);
    // Cuts a longer list to four, which matches the 0 to 3 range the answer index is clamped to
    // below.
    options = options.mid(0, 4);
    // A point value that isPoints rejects is replaced by 5, not moved to the nearest accepted one.
    const qint64 points = question.points.value_or(5);
    return std::make_unique<ExamQuestionDraft>(question.questionText.value_or(QString()), std::move(options),
        std::clamp<qint64>(question.correctOptionIndex.value_or(0), 0, 3), creatorexam::isPoints(points) ? points : 5);
}

void applyExam(CourseCreatorState &state, const InstructorCourseDetail::Exam &exam)
{
    state.examTitle = exam.title.value_or(QString());
    // Pass mark and time limit work the same way: a value outside the accepted set becomes the
    // default of 80 or 30, with no rounding towards a neighbour.
    const qint64 pass = exam.passingPercentage.value_or(80);
    state.passingPercentage = creatorexam::isPassGrade(pass) ? pass : 80;
    const qint64 minutes = exam.timeLimitMinutes.value_or(30);
    state.timeLimitMinutes = creatorexam::isDuration(minutes) ? minutes : 30;
    state.examQuestions.clear();
    for (const InstructorCourseDetail::ExamQuestion &question : exam.questions)
        state.examQuestions.push_back(questionDraft(question));
}

} // namespace

void apply(CourseCreatorState &state, const InstructorCourseDetail &detail)
{
    state.title = detail.title().value_or(QString());
    state.price = priceText(detail.price());
    state.description = detail.description().value_or(QString());
    state.thumbnail = detail.thumbnail().value_or(QString());
    // Taken from the field just filled, so the shown text and the remembered address start out
    // equal.
    state.storedThumbnail = StoredMediaText(state.thumbnail);
    state.promoVideo = detail.previewVideo().value_or(QString());
    state.storedPromoVideo = StoredMediaText(state.promoVideo);
    state.promoVideoSizeBytes = detail.promoVideoSizeBytes().value_or(0);
    state.promoVideoSizeFormatted = detail.promoVideoSizeFormatted().value_or(QString());
    state.selectedCategoryId = detail.categoryId();
    // Without a category name the state keeps the name it came with, even though the id above is
    // overwritten.
    if (detail.category())
        state.selectedCategory = *detail.category();
    state.useCustomCategory = false;
    state.level = oneOf(detail.level(), {QStringLiteral("beginner"), QStringLiteral("intermediate"),
                                            QStringLiteral("advanced")})
                      .value_or(QStringLiteral("intermediate"));
    // Unlike the level there is no fixed fallback: an unknown type leaves the one already in the
    // state.
    if (const auto type = oneOf(detail.programType(),
            {QStringLiteral("course"), QStringLiteral("bootcamp"), QStringLiteral("masterclass")}))
        state.programType = *type;
    state.hasCertificate = detail.hasCertificate();

    state.modules.clear();
    for (const InstructorCourseDetail::Section &section : detail.sections())
        state.modules.push_back(moduleDraft(section));
    if (state.modules.empty())
        state.modules.push_back(ModuleDraft::withEmptyLesson());
    state.projectAssets.clear();
    for (const InstructorCourseDetail::Resource &resource : detail.resources())
        state.projectAssets.push_back(resourceDraft(resource));

    state.examQuestions.clear();
    if (detail.exam())
        applyExam(state, *detail.exam());
    // Tests the list, not the exam: an exam without questions keeps its title, pass mark and limit
    // and still gets generated questions. The title and minExamQuestions are passed in, so both
    // must be set before this point.
    if (state.examQuestions.empty())
        state.examQuestions = generateDefaultQuestions(state.title, state.minExamQuestions, false);
}

} // namespace creatorprefill
