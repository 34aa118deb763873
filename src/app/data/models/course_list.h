#pragma once
// The course list: the catalogue as it travels from the decoder to the pages. A whole catalogue is
// shared, never copied: it is an immutable list behind a shared pointer, and a page, the client's
// cache and the navigation gate hold the same one.

#include "data/models/course_model.h"

#include <memory>
#include <vector>

using CourseList = std::vector<CourseModel>;

// Shares a list. When the last holder of a long list lets it go on the UI thread, the list is freed
// on a worker thread: freeing a catalogue of thousands of courses takes tens of milliseconds.
std::shared_ptr<const CourseList> shareCourseList(CourseList courses);
