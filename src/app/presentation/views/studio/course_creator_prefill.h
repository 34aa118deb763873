#pragma once
// The edit-mode prefill of the course creator: the form filled from the stored course as the
// instructor's course read gives it (InstructorCourseDetail). It runs during the opening, after the
// programme type and the detail's minimum are set and before the drop subscription and the live
// loads.
//
//   creatorprefill::apply(state, detail);
//
// Lenient: whatever is missing or outside its allowed set falls back, so the form is always
// complete. Texts: title, price with two decimals ("49.00", "0.00" when missing), description,
// cover, promotional video (and its size); category id and name; level and programme type in lower
// case, kept only inside their sets; the certificate only for a JSON true. One module per section
// (a section without lessons gets one empty lesson; no section gives one empty module), one
// resource per stored resource, and the exam (title, pass mark and time limit snapped to their
// sets, questions with four options, points snapped, the answer held to 0..3), read even without a
// certificate; no question read gives the minimum number of generated English questions. The
// media texts remember the server's addresses (StoredMediaText). The custom category stays off.

#include "data/models/instructor_course_detail.h"
#include "presentation/views/studio/course_creator_state.h"

namespace creatorprefill {

void apply(CourseCreatorState &state, const InstructorCourseDetail &detail);

} // namespace creatorprefill
