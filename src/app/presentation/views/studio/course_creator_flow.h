#pragma once
// The course creator's rules over its state: the opening, the one-time language pass, the two live
// loads, the step machine with its checks, and clearing errors while typing. Plain functions over
// CourseCreatorState, so that the dialog only shows what they decide.
//
//   creatorflow::open(state, {.isAdmin = admin, .isEditMode = edit, .detailMinimum = min});
//   switch (creatorflow::nextStep(state, edit, isAr)) { case StepMove::submit: ... }

#include "data/models/category_model.h"
#include "presentation/views/studio/course_creator_state.h"

#include <functional>
#include <optional>
#include <vector>

namespace creatorflow {

// A minimum of exam questions above this is held to it: every question is a card to fill in, and
// a faulty setting must not make the creator build a million of them.
inline constexpr qint64 maximumExamQuestions = 500;

struct Opening {
    bool isAdmin = false;
    bool isEditMode = false;
    // The course detail's own top-level "min_exam_questions" when it is a JSON number.
    std::optional<double> detailMinimum = std::nullopt;
    // Fills the form from the course detail in edit mode; false when it did not (no detail), and
    // the form then starts as for a new course.
    std::function<bool(CourseCreatorState &)> prefill = {};
};

// Program type, the detail's minimum, the prefill or the starting curriculum (one empty module
// with one empty lesson, no resources, the minimum number of generated English questions).
void open(CourseCreatorState &state, const Opening &opening);

// Once, right after the opening: in Arabic and in create mode the generated questions are made
// again in Arabic for the title.
void localizeDefaults(CourseCreatorState &state, bool isAr, bool isEditMode);

// The academy's categories: a non-empty list replaces the fixed one; in edit mode with a known id
// only the name is taken, otherwise the first category is chosen (id and name). The custom choice
// is not touched; an empty list changes nothing.
void applyLiveCategories(CourseCreatorState &state, std::vector<CategoryModel> categories, bool isEditMode);

// The academy's minimum of exam questions: above 0 it becomes the minimum, and in create mode the
// missing generated questions are appended (the existing ones stay).
void applyLiveMinimum(CourseCreatorState &state, qint64 minimum, bool isEditMode, bool isAr);

// The minimum the detail or the academy gives, as the creator keeps it (at least 1, at most
// maximumExamQuestions).
qint64 heldMinimum(qint64 minimum);

enum class StepMove {
    stayed,   // a check failed: field errors and the banner say why
    advanced, // on to the next step
    submit,   // the last step passed: the publication starts
};
StepMove nextStep(CourseCreatorState &state, bool isEditMode, bool isAr);
// One step back (not while publishing): only the banner is cleared.
void prevStep(CourseCreatorState &state);

// A price the creator accepts: a finite decimal number of 0 or more.
bool isValidPrice(const QString &text);

// The frame's texts: the title by mode; "Step n of 4 • …" with the minimum of questions or the
// optional certification; the step bar's four labels (lesson and file counts, "(Q Qs)" or
// "(Standard)"); the primary button's text (busy, launch or save on the last step, else
// "Continue") and whether it may be pressed.
QString dialogTitle(bool isEditMode, bool ar);
QString subtitle(const CourseCreatorState &state, bool ar);
QString stepLabel(const CourseCreatorState &state, int index, bool ar);
QString primaryActionText(const CourseCreatorState &state, bool isEditMode, bool ar);
bool primaryActionEnabled(const CourseCreatorState &state, bool isEditMode);

// Typing clears the field's own error, and the banner once no field error is left.
void titleEdited(CourseCreatorState &state);
void priceEdited(CourseCreatorState &state);
void customCategoryEdited(CourseCreatorState &state);
// Typing in a question clears its error, and the banner once no question error is left.
void questionEdited(CourseCreatorState &state, qint64 index);

} // namespace creatorflow
