/*
 * Decides how the course creator's state changes on opening, on live loads, on step moves and on
 * typing, and derives the frame's texts from it. Nothing is kept here between calls: what one
 * function leaves for the next is in the CourseCreatorState passed in. open() comes first, because
 * localizeDefaults() and applyLiveMinimum() build on the minimum and the questions it sets.
 * nextStep() runs the current step's check; a failed one writes its errors into the state and
 * leaves the step as it is, a passed one has them cleared and moves on. The edited functions take
 * those errors away again, one field or question at a time.
 */
#include "presentation/views/studio/course_creator_flow.h"

#include "core/localization/language.h"
#include "data/models/json_read.h"
#include "presentation/views/studio/default_exam_questions.h"

#include <algorithm>
#include <cmath>

namespace creatorflow {

namespace {

// Covers just the errors checkBasics() sets; the question errors and the banner are cleared
// separately by nextStep().
void clearFieldErrors(CourseCreatorState &state)
{
    state.titleError.reset();
    state.priceError.reset();
    state.customCategoryError.reset();
}

// Reads minExamQuestions for the number of questions, so open() must have settled the minimum
// before this runs. It replaces the modules, resources and questions and leaves the state's other
// fields alone.
void startCurriculum(CourseCreatorState &state)
{
    state.modules.clear();
    state.modules.push_back(ModuleDraft::withEmptyLesson());
    state.projectAssets.clear();
    state.examQuestions = generateDefaultQuestions(QString(), state.minExamQuestions, false);
}

StepMove checkBasics(CourseCreatorState &state, bool isAr)
{
    const std::optional<QString> titleError = state.title.trimmed().isEmpty()
        ? std::optional<QString>(lang::pick(
              isAr, QStringLiteral("Please enter a course title."), QStringLiteral("يرجى إدخال عنوان الدورة.")))
        : std::nullopt;
    // The text counts only while the custom choice is on, so a leftover short name blocks nothing
    // once it is off. The length is taken after trimming: " a " counts as 1 and fails, "ab"
    // passes.
    const std::optional<QString> customError = state.useCustomCategory && state.customCategory.trimmed().size() < 2
        ? std::optional<QString>(
              lang::pick(isAr, QStringLiteral("Enter a custom category name (at least 2 characters)."),
                  QStringLiteral("يرجى إدخال اسم تصنيف مخصص (حرفين على الأقل).")))
        : std::nullopt;
    const std::optional<QString> priceError = isValidPrice(state.price)
        ? std::nullopt
        : std::optional<QString>(lang::pick(
              isAr, QStringLiteral("Please enter a valid price (USD)."), QStringLiteral("يرجى إدخال سعر صحيح (USD).")));
    if (!titleError && !customError && !priceError)
        return StepMove::advanced;
    // All three checks have run by now, so one press marks every wrong field together. The empty
    // results are assigned too, which removes the old message of a field put right since the last
    // press.
    state.titleError = titleError;
    state.customCategoryError = customError;
    state.priceError = priceError;
    state.inlineError = lang::pick(isAr, QStringLiteral("Please fix the highlighted fields above before continuing."),
        QStringLiteral("يرجى تصحيح الحقول المحددة باللون الأحمر أعلاه قبل المتابعة."));
    return StepMove::stayed;
}

// Stops at the first module without a lesson, so the banner names one module at a time. Only the
// presence of lessons is checked, not what they contain.
StepMove checkCurriculum(CourseCreatorState &state, bool isAr)
{
    if (state.modules.empty()) {
        state.inlineError = lang::pick(isAr, QStringLiteral("Please create at least one curriculum module."),
            QStringLiteral("يرجى إنشاء وحدة منهجية واحدة على الأقل."));
        return StepMove::stayed;
    }
    for (size_t i = 0; i < state.modules.size(); ++i) {
        if (state.modules[i]->lessons.empty()) {
            const QString n = QString::number(i + 1);
            state.inlineError =
                lang::pick(isAr, QStringLiteral("Module ") + n + QStringLiteral(" must have at least one lesson."),
                    QStringLiteral("يجب أن تحتوي الوحدة ") + n + QStringLiteral(" على درس واحد على الأقل."));
            return StepMove::stayed;
        }
    }
    return StepMove::advanced;
}

// Checks in two stages: the number of questions first, then their texts. With too few questions it
// returns before looking for blank ones.
StepMove checkExam(CourseCreatorState &state, bool isAr)
{
    // Without a certificate the questions stay in the state but are not checked, so a blank or
    // missing one does not hold up the course.
    if (!state.hasCertificate)
        return StepMove::advanced;
    const qint64 count = qint64(state.examQuestions.size());
    if (count < state.minExamQuestions) {
        const QString min = QString::number(state.minExamQuestions);
        const QString have = QString::number(count);
        state.inlineError = lang::pick(isAr,
            QStringLiteral("Admin Platform Policy requires at least ") + min +
                QStringLiteral(" exam questions for certified courses. You currently have ") + have + QLatin1Char('.'),
            QStringLiteral("تتطلب سياسة المنصة وجود ") + min +
                QStringLiteral(" سؤالاً على الأقل للدورات المعتمدة بشهادة. لديك حالياً ") + have + QLatin1Char('.'));
        return StepMove::stayed;
    }
    // The keys are positions from 0 while the messages count from 1: a blank third question is
    // stored under 2 and reads "Question 3". questionEdited() must be given the same position from
    // 0 to remove it.
    QMap<qint64, QString> blank;
    for (qint64 i = 0; i < count; ++i) {
        if (state.examQuestions[size_t(i)]->question.trimmed().isEmpty()) {
            const QString n = QString::number(i + 1);
            blank.insert(i,
                lang::pick(isAr, QStringLiteral("Question ") + n + QStringLiteral(" text cannot be empty."),
                    QStringLiteral("لا يمكن أن يكون نص السؤال ") + n + QStringLiteral(" فارغاً.")));
        }
    }
    if (blank.isEmpty())
        return StepMove::advanced;
    state.questionErrors = std::move(blank);
    state.inlineError = lang::pick(isAr, QStringLiteral("Please fill in the highlighted exam question(s) above."),
        QStringLiteral("يرجى تعبئة أسئلة الاختبار المحددة باللون الأحمر أعلاه."));
    return StepMove::stayed;
}

} // namespace

// Clamps at both ends: 0 and negative numbers become 1, 750 becomes 500.
qint64 heldMinimum(qint64 minimum)
{
    return std::clamp<qint64>(minimum, 1, maximumExamQuestions);
}

void open(CourseCreatorState &state, const Opening &opening)
{
    state.programType = opening.isAdmin ? QStringLiteral("masterclass") : QStringLiteral("course");
    // NaN and infinity are passed over, and the state keeps the minimum it already had.
    if (opening.detailMinimum && std::isfinite(*opening.detailMinimum)) {
        const double whole = std::trunc(*opening.detailMinimum);
        // The bounds are applied while the value is still a double, since converting one outside
        // qint64's range is undefined behaviour. So 12.9 gives 12, -3 gives 1 and 1e30 gives 500.
        state.minExamQuestions =
            whole >= double(maximumExamQuestions) ? maximumExamQuestions : heldMinimum(qint64(std::max(whole, 1.0)));
    }
    // The order of the conditions matters: calling an empty std::function would throw, so its
    // presence is tested first. The prefill runs after the program type and minimum are set, so it
    // finds them in the state and can replace them.
    const bool prefilled = opening.isEditMode && opening.prefill && opening.prefill(state);
    if (!prefilled)
        startCurriculum(state);
}

void localizeDefaults(CourseCreatorState &state, bool isAr, bool isEditMode)
{
    if (state.defaultsLocalized)
        return;
    // Set even when no question is made again, so a later call in another language changes
    // nothing.
    state.defaultsLocalized = true;
    // Replaces the whole list, so it has to run before anyone has written into the questions; edit
    // mode is left out because its questions may be the course's own.
    if (isAr && !isEditMode)
        state.examQuestions = generateDefaultQuestions(state.title, state.minExamQuestions, true);
}

void applyLiveCategories(CourseCreatorState &state, std::vector<CategoryModel> categories, bool isEditMode)
{
    if (categories.empty())
        return;
    state.liveCategories = std::move(categories);
    const bool knownId = isEditMode && state.selectedCategoryId && !state.selectedCategoryId->isEmpty();
    if (knownId) {
        for (const CategoryModel &category : state.liveCategories) {
            // A category without an id compares as an empty string, which cannot match because the
            // selected id is known to be non-empty here.
            if (category.id().value_or(QString()) == *state.selectedCategoryId) {
                if (category.name())
                    state.selectedCategory = *category.name();
                return;
            }
        }
    }
    // Reached in create mode, without a known id, or when the id is not in the new list. front()
    // is valid because an empty list returned above. A missing name leaves the previous one in
    // place.
    const CategoryModel &first = state.liveCategories.front();
    state.selectedCategoryId = first.id();
    if (first.name())
        state.selectedCategory = *first.name();
}

void applyLiveMinimum(CourseCreatorState &state, qint64 minimum, bool isEditMode, bool isAr)
{
    if (minimum <= 0)
        return;
    state.minExamQuestions = heldMinimum(minimum);
    // In edit mode just the minimum changes; if the course then has too few questions, checkExam()
    // reports it.
    if (isEditMode)
        return;
    // k is the number of the question to make, counted from 1: with 10 questions and a minimum of
    // 12 it adds 11 and 12. When there are already enough, the loop does not run and none is
    // removed.
    for (qint64 k = qint64(state.examQuestions.size()) + 1; k <= state.minExamQuestions; ++k)
        state.examQuestions.push_back(generateDefaultQuestion(state.title, k, isAr));
}

StepMove nextStep(CourseCreatorState &state, bool isEditMode, bool isAr)
{
    if (state.isSubmitting)
        return StepMove::stayed;
    // On the last step currentStep is not raised. The submit result only tells the caller to start
    // publishing; isSubmitting is not set here.
    if (state.currentStep >= CourseCreatorState::stepCount - 1) {
        if (isEditMode || state.policiesAccepted) {
            state.highlightPolicyConsent = false;
            state.inlineError.reset();
            return StepMove::submit;
        }
        state.highlightPolicyConsent = true;
        state.inlineError = lang::pick(isAr,
            QStringLiteral(
                "You must agree to the Instructor Policies and acknowledge the no-delete rule before uploading."),
            QStringLiteral("يجب الموافقة على سياسات المدربين والإقرار بعدم إمكانية الحذف قبل رفع الدورة."));
        return StepMove::stayed;
    }
    StepMove move = StepMove::advanced;
    switch (state.currentStep) {
    case 0:
        move = checkBasics(state, isAr);
        break;
    case 1:
        move = checkCurriculum(state, isAr);
        break;
    case 2:
        move = checkExam(state, isAr);
        break;
    default:
        break;
    }
    if (move != StepMove::advanced)
        return move;
    // The checks write nothing when they pass, so errors from an earlier failed press have to be
    // cleared here before moving on.
    clearFieldErrors(state);
    state.questionErrors.clear();
    state.inlineError.reset();
    state.highlightPolicyConsent = false;
    ++state.currentStep;
    return StepMove::advanced;
}

void prevStep(CourseCreatorState &state)
{
    if (state.currentStep <= 0 || state.isSubmitting)
        return;
    state.inlineError.reset();
    --state.currentStep;
}

// Zero passes, so a free course is accepted, while -1 fails. Text that does not parse gives no
// value, which is tested before the value is read.
bool isValidPrice(const QString &text)
{
    const std::optional<double> value = jsonread::parseRealText(text.trimmed());
    return value && std::isfinite(*value) && *value >= 0.0;
}

QString dialogTitle(bool isEditMode, bool ar)
{
    return isEditMode ? lang::pick(ar, QStringLiteral("Masterclass Studio: Edit Course & Videos"),
                            QStringLiteral("استوديو الماستركلاس: تعديل الدورة والفيديوهات"))
                      : lang::pick(ar, QStringLiteral("Masterclass Studio: Create & Upload Course"),
                            QStringLiteral("استوديو الماستركلاس: إنشاء ورفع دورة"));
}

QString subtitle(const CourseCreatorState &state, bool ar)
{
    const QString n = QString::number(state.currentStep + 1);
    if (state.hasCertificate) {
        // Shows the required minimum, whereas stepLabel() shows how many questions there are now.
        const QString min = QString::number(state.minExamQuestions);
        return lang::pick(ar,
            QStringLiteral("Step ") + n +
                QStringLiteral(" of 4 • Promotional trailer, curriculum & video editor, and ") + min +
                QStringLiteral("-question certification exam"),
            QStringLiteral("الخطوة ") + n +
                QStringLiteral(" من 4 • الفيديو الترويجي، وتعديل المنهج والفيديوهات، واختبار شهادة من ") + min +
                QStringLiteral(" سؤالاً"));
    }
    return lang::pick(ar,
        QStringLiteral("Step ") + n +
            QStringLiteral(" of 4 • Promotional trailer, curriculum & video editor, and optional certification"),
        QStringLiteral("الخطوة ") + n +
            QStringLiteral(" من 4 • الفيديو الترويجي، وتعديل المنهج والفيديوهات، وخيار الشهادة الاختياري"));
}

QString stepLabel(const CourseCreatorState &state, int index, bool ar)
{
    switch (index) {
    case 0:
        return lang::pick(ar, QStringLiteral("1. Basics & Pricing"), QStringLiteral("1. الأساسيات والتسعير"));
    case 1: {
        const QString lessons = QString::number(state.lessonCount());
        const QString files = QString::number(state.projectAssets.size());
        return lang::pick(ar,
            QStringLiteral("2. Curriculum & Resources (") + lessons + QStringLiteral(" Lessons • ") + files +
                QStringLiteral(" Files)"),
            QStringLiteral("2. المنهج والمصادر (") + lessons + QStringLiteral(" درساً • ") + files +
                QStringLiteral(" ملفات)"));
    }
    case 2:
        if (state.hasCertificate) {
            const QString count = QString::number(state.examQuestions.size());
            return lang::pick(ar, QStringLiteral("3. Certificate & Exam (") + count + QStringLiteral(" Qs)"),
                QStringLiteral("3. الشهادة والاختبار (") + count + QStringLiteral(" سؤالاً)"));
        }
        return lang::pick(
            ar, QStringLiteral("3. Certificate & Exam (Standard)"), QStringLiteral("3. الشهادة والاختبار (قياسي)"));
    default:
        return lang::pick(ar, QStringLiteral("4. Preview & Launch"), QStringLiteral("4. المعاينة والنشر"));
    }
}

QString primaryActionText(const CourseCreatorState &state, bool isEditMode, bool ar)
{
    // Tested before the step, because publishing starts on the last step and the busy text must
    // win there.
    if (state.isSubmitting)
        return isEditMode ? lang::pick(ar, QStringLiteral("Saving Course Updates..."),
                                QStringLiteral("جارٍ حفظ تعديلات الدورة..."))
                          : lang::pick(ar, QStringLiteral("Publishing to VE Darovudo..."),
                                QStringLiteral("جارٍ النشر على منصة VQ..."));
    if (state.currentStep >= CourseCreatorState::stepCount - 1)
        return isEditMode
            ? lang::pick(ar, QStringLiteral("Save Course Changes"), QStringLiteral("حفظ تعديلات الدورة"))
            : lang::pick(ar, QStringLiteral("Launch & Publish Live"), QStringLiteral("إطلاق ونشر الدورة مباشرة"));
    return lang::pick(ar, QStringLiteral("Continue"), QStringLiteral("متابعة"));
}

bool primaryActionEnabled(const CourseCreatorState &state, bool isEditMode)
{
    if (state.isSubmitting)
        return false;
    // Only the last step of a new course waits for the consent. On earlier steps the button stays
    // enabled with fields unfilled, since pressing it is what makes nextStep() show the errors.
    if (state.currentStep >= CourseCreatorState::stepCount - 1 && !isEditMode)
        return state.policiesAccepted;
    return true;
}

// With both title and price in error, typing a title clears its own error but the banner stays
// until the price is edited too. priceEdited() and customCategoryEdited() work the same way, each
// testing the other two fields.
void titleEdited(CourseCreatorState &state)
{
    state.titleError.reset();
    if (!state.priceError && !state.customCategoryError)
        state.inlineError.reset();
}

void priceEdited(CourseCreatorState &state)
{
    state.priceError.reset();
    if (!state.titleError && !state.customCategoryError)
        state.inlineError.reset();
}

void customCategoryEdited(CourseCreatorState &state)
{
    state.customCategoryError.reset();
    if (!state.titleError && !state.priceError)
        state.inlineError.reset();
}

// With errors under 1 and 4, editing question 1 leaves the banner up, and editing 4 then clears
// it. Removing a position that has no error does nothing to the map.
void questionEdited(CourseCreatorState &state, qint64 index)
{
    state.questionErrors.remove(index);
    if (state.questionErrors.isEmpty())
        state.inlineError.reset();
}

} // namespace creatorflow
