#pragma once
// The rules of the creator's certificate and exam step, as plain functions over the creator's
// state: the question actions (add, remove, generate the minimum anew), the choices the step offers
// and the texts of its policy strip and total box.
//
//   creatorexam::addQuestion(state, ar);                  // "Question k: Enter your technical ..."
//   if (!creatorexam::removeQuestion(state, i))           // refused: the last question stays
//       notice(creatorexam::lastQuestionNotice(ar));
//   notice(creatorexam::regenerateQuestions(state, ar));  // the minimum, generated for the title

#include "presentation/views/studio/course_creator_state.h"

#include <QString>

#include <vector>

namespace creatorexam {

struct Choice {
    qint64 value = 0;
    QString label;
};

// 70, 75, 80 (Std), 85, 90 Honors.
std::vector<Choice> passGradeChoices(bool ar);
// 20, 25, 30 (Std), 45, 60 minutes.
std::vector<Choice> durationChoices(bool ar);
// 5, 10, 15, 20.
std::vector<Choice> pointsChoices();
// The pass grades, durations and points a course may hold.
bool isPassGrade(qint64 value);
bool isDuration(qint64 value);
bool isPoints(qint64 value);

// "A." to "D.", or "أ." to "د." (index 0 to 3).
QString optionLetter(int index, bool ar);

// Appends "Question k: Enter your technical assessment prompt..." with four short options in the
// dialog's language, the first one right, worth 5 points.
void addQuestion(CourseCreatorState &state, bool ar);
// Removes the question at a 0-based index; false (nothing removed) when it is the only one or the
// index names none. The error entries of later questions move up with their questions.
bool removeQuestion(CourseCreatorState &state, qint64 index);
QString lastQuestionNotice(bool ar);
// Replaces every question by the minimum number of generated ones for the title, in the dialog's
// language, without asking; returns the notice that says so. Error entries of the replaced
// questions go (and the banner with them).
QString regenerateQuestions(CourseCreatorState &state, bool ar);

// Whether the certified course has its minimum of questions (the strip is green).
bool meetsMinimum(const CourseCreatorState &state);
// "Platform settings mandate at least <min> exam questions for certified courses."
QString policyLine(const CourseCreatorState &state, bool ar);
// "<count> / <min> Questions (OK)" or "(Required)".
QString policyCounter(const CourseCreatorState &state, bool ar);
// "<points> Total Pts".
QString totalPointsText(const CourseCreatorState &state, bool ar);
// "Generate <min> Questions".
QString generateButtonText(const CourseCreatorState &state, bool ar);

} // namespace creatorexam
