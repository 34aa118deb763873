#pragma once
// The sections of the instructor's studio, in this order; the gate chooses one from the
// destination and hands it to the studio as its tab.

enum class InstructorStudioSection { overview, courses, earnings, policies };
