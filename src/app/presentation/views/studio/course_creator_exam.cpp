/*
 * Supplies the exam step with its selectable values, its texts in two languages and the operations
 * that change the question list. The functions hold no exam data of their own: they work on the
 * CourseCreatorState passed in, and the caller refreshes its widgets afterwards. The question list
 * and questionErrors, a map keyed by 0-based question index, must change together, so removal
 * shifts the map and regeneration empties it. When either of them clears the last question error,
 * it also resets inlineError.
 */
#include "presentation/views/studio/course_creator_exam.h"

#include "core/localization/language.h"
#include "presentation/views/studio/default_exam_questions.h"

#include <algorithm>
#include <array>

namespace creatorexam {

namespace {

// passGradeChoices() spells out the same five values by hand because two carry special labels, so
// a change here has to be made there too. The durations and points lists are built from their
// arrays.
constexpr std::array<qint64, 5> passGrades{70, 75, 80, 85, 90};
constexpr std::array<qint64, 5> durations{20, 25, 30, 45, 60};
constexpr std::array<qint64, 4> points{5, 10, 15, 20};

template <size_t N>
bool among(const std::array<qint64, N> &values, qint64 value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The order matters: addQuestion() marks index 0 as the right answer, so the correct text has to
// stay first in both languages.
QStringList addedOptions(bool ar)
{
    if (ar) {
        return {QStringLiteral("الخيار أ: الإجابة الصحيحة الأساسية."), QStringLiteral("الخيار ب: أسلوب بديل."),
            QStringLiteral("الخيار ج: طريقة قديمة."), QStringLiteral("الخيار د: إعداد غير متوافق.")};
    }
    return {QStringLiteral("Option A: Primary correct answer."), QStringLiteral("Option B: Alternative approach."),
        QStringLiteral("Option C: Deprecated method."), QStringLiteral("Option D: Non-compliant configuration.")};
}

} // namespace

std::vector<Choice> passGradeChoices(bool ar)
{
    return {{70, QStringLiteral("70%")}, {75, QStringLiteral("75%")},
        {80, lang::pick(ar, QStringLiteral("80% (Std)"), QStringLiteral("80% (قياسي)"))}, {85, QStringLiteral("85%")},
        {90, lang::pick(ar, QStringLiteral("90% Honors"), QStringLiteral("90% (امتياز)"))}};
}

std::vector<Choice> durationChoices(bool ar)
{
    std::vector<Choice> choices;
    for (const qint64 minutes : durations) {
        const QString n = QString::number(minutes);
        // 30 is the one duration labelled as standard. The value pushed stays the plain number of
        // minutes, so the label can change with the language without touching what is stored.
        const bool standard = minutes == 30;
        choices.push_back({minutes,
            lang::pick(ar, n + (standard ? QStringLiteral(" Mins (Std)") : QStringLiteral(" Mins")),
                n + (standard ? QStringLiteral(" دقيقة (قياسي)") : QStringLiteral(" دقيقة")))});
    }
    return choices;
}

std::vector<Choice> pointsChoices()
{
    std::vector<Choice> choices;
    for (const qint64 value : points)
        choices.push_back({value, QString::number(value)});
    return choices;
}

bool isPassGrade(qint64 value)
{
    return among(passGrades, value);
}

bool isDuration(qint64 value)
{
    return among(durations, value);
}

bool isPoints(qint64 value)
{
    return among(points, value);
}

// An index outside 0 to 3 gives a null string instead of reading past the four-entry tables.
QString optionLetter(int index, bool ar)
{
    static const std::array<QString, 4> english{
        QStringLiteral("A."), QStringLiteral("B."), QStringLiteral("C."), QStringLiteral("D.")};
    static const std::array<QString, 4> arabic{
        QStringLiteral("أ."), QStringLiteral("ب."), QStringLiteral("ج."), QStringLiteral("د.")};
    if (index < 0 || index > 3)
        return QString();
    return ar ? arabic[size_t(index)] : english[size_t(index)];
}

void addQuestion(CourseCreatorState &state, bool ar)
{
    // Counted before the append, so with 20 questions the new one reads "Question 21". The number
    // becomes part of the stored text and is not rewritten when questions are removed later.
    const QString k = QString::number(state.examQuestions.size() + 1);
    const QString question = lang::pick(ar,
        QStringLiteral("Question ") + k + QStringLiteral(": Enter your technical assessment prompt..."),
        QStringLiteral("السؤال ") + k + QStringLiteral(": أدخل نص سؤال التقييم التقني..."));
    state.examQuestions.push_back(std::make_unique<ExamQuestionDraft>(question, addedOptions(ar), 0, 5));
}

bool removeQuestion(CourseCreatorState &state, qint64 index)
{
    // Converted to signed so that it compares correctly with the signed index. The checks must
    // come before the erase, which needs an index that names an existing question.
    const qint64 count = qint64(state.examQuestions.size());
    if (count <= 1 || index < 0 || index >= count)
        return false;
    state.examQuestions.erase(state.examQuestions.begin() + index);
    // The error of question i + 1 is now the error of question i.
    QMap<qint64, QString> moved;
    // Example: with errors at 1, 3 and 4, removing question 1 drops its own entry and leaves
    // errors at 2 and 3.
    for (auto it = state.questionErrors.cbegin(); it != state.questionErrors.cend(); ++it) {
        if (it.key() < index)
            moved.insert(it.key(), it.value());
        else if (it.key() > index)
            moved.insert(it.key() - 1, it.value());
    }
    // Read before the map is replaced. The banner goes only if this removal took the last question
    // error; an inline error that stood without question errors is kept.
    const bool hadErrors = !state.questionErrors.isEmpty();
    state.questionErrors = std::move(moved);
    if (hadErrors && state.questionErrors.isEmpty())
        state.inlineError.reset();
    return true;
}

QString lastQuestionNotice(bool ar)
{
    return lang::pick(ar, QStringLiteral("At least one question is required."), QStringLiteral("يجب وجود سؤال واحد على الأقل."));
}

QString regenerateQuestions(CourseCreatorState &state, bool ar)
{
    // The assignment destroys the old drafts, so no pointer or reference to a question may be held
    // across this call.
    state.examQuestions = generateDefaultQuestions(state.title, state.minExamQuestions, ar);
    // As in removeQuestion(), the banner is reset only when there were question errors to clear.
    if (!state.questionErrors.isEmpty()) {
        state.questionErrors.clear();
        state.inlineError.reset();
    }
    const QString n = QString::number(state.minExamQuestions);
    return lang::pick(ar, QStringLiteral("Generated ") + n + QStringLiteral(" exam questions based on your course subject."),
        QStringLiteral("تم توليد ") + n + QStringLiteral(" سؤال اختبار بناءً على موضوع دورتك."));
}

bool meetsMinimum(const CourseCreatorState &state)
{
    // The minimum itself is enough: with a minimum of 20, 19 questions fail and 20 pass.
    return qint64(state.examQuestions.size()) >= state.minExamQuestions;
}

QString policyLine(const CourseCreatorState &state, bool ar)
{
    const QString min = QString::number(state.minExamQuestions);
    return lang::pick(ar,
        QStringLiteral("Platform settings mandate at least ") + min +
            QStringLiteral(" exam questions for certified courses."),
        QStringLiteral("تتطلب إعدادات المنصة ") + min + QStringLiteral(" سؤال اختبار على الأقل للدورات التي تمنح شهادة."));
}

QString policyCounter(const CourseCreatorState &state, bool ar)
{
    // Example: 18 questions against a minimum of 20 read "18 / 20 Questions (Required)"; two more
    // turn it into "20 / 20 Questions (OK)".
    const QString counted =
        QString::number(state.examQuestions.size()) + QStringLiteral(" / ") + QString::number(state.minExamQuestions);
    const bool met = meetsMinimum(state);
    return lang::pick(ar,
        counted + QStringLiteral(" Questions ") + (met ? QStringLiteral("(OK)") : QStringLiteral("(Required)")),
        counted + QStringLiteral(" سؤال ") + (met ? QStringLiteral("(مكتمل)") : QStringLiteral("(مطلوب)")));
}

QString totalPointsText(const CourseCreatorState &state, bool ar)
{
    const QString total = QString::number(state.totalExamPoints());
    return total + lang::pick(ar, QStringLiteral(" Total Pts"), QStringLiteral(" نقطة إجمالاً"));
}

QString generateButtonText(const CourseCreatorState &state, bool ar)
{
    const QString n = QString::number(state.minExamQuestions);
    return lang::pick(ar, QStringLiteral("Generate ") + n + QStringLiteral(" Questions"),
        QStringLiteral("توليد ") + n + QStringLiteral(" سؤالاً"));
}

} // namespace creatorexam
