#pragma once
// The placeholder questions of a new course's exam: at least one, each with four options, the
// first one right and worth 5 points, in English or Arabic.
//
//   generateDefaultQuestions(title, 20, isAr)   // 20 questions about the course title, 100 points
//
// The subject is the trimmed title, else "Course Curriculum" / "منهج الدورة". Question k reads
// "Question k: In <subject>, what is the primary standard workflow for Module Topic k?".

#include "presentation/views/studio/exam_question_draft.h"

#include <memory>
#include <vector>

std::vector<std::unique_ptr<ExamQuestionDraft>> generateDefaultQuestions(
    const QString &subject, qint64 count, bool isAr = false);

// The generated question at 1-based position `number` (what generateDefaultQuestions puts there).
std::unique_ptr<ExamQuestionDraft> generateDefaultQuestion(const QString &subject, qint64 number, bool isAr = false);
