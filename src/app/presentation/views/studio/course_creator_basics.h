#pragma once
// The rules of the creator's basics and pricing step, as plain functions over the creator's state:
// the category choice (live entries by id, else the fixed names, always led by the custom entry),
// the programme type's entries, and where the cover preview takes its picture from.
//
//   creatorbasics::categoryEntries(state, ar)      // what the category choice offers, in order
//   creatorbasics::shownCategoryValue(state)       // the entry shown chosen ("" : none)
//   creatorbasics::chooseCategory(state, value)    // what choosing an entry changes
//   creatorbasics::previewSource(path, fileExists) // local file, packaged picture, server, placeholder

#include "presentation/views/studio/course_creator_state.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace creatorbasics {

// The eighteen categories offered while the academy has sent none, in order.
const QStringList &fixedCategories();

struct Entry {
    QString value;
    QString label;
    bool enabled = true;
    bool operator==(const Entry &) const = default;
};

// "+ Custom Category..." first, then one entry per live category (value: its id as text, label:
// its name localised, "General" without one), else the fixed names (value: the English name).
std::vector<Entry> categoryEntries(const CourseCreatorState &state, bool ar);
// "__custom__" while the custom entry is chosen; else the chosen live id (empty without one), or
// the chosen name while the fixed list is offered. A value that matches no entry shows none.
QString shownCategoryValue(const CourseCreatorState &state);
// Choosing an entry of the category choice.
void chooseCategory(CourseCreatorState &state, const QString &value);

// "course", "bootcamp", then "masterclass" (only an administrator may choose it; an instructor
// sees it greyed, and a course that already is one keeps showing it).
std::vector<Entry> programTypeEntries(bool isAdmin, bool ar);
// "beginner", "intermediate", "advanced".
std::vector<Entry> levelEntries(bool ar);

// Where the cover preview takes its picture from.
enum class PreviewSource { localFile, asset, server, placeholder };
// `fileExists` answers whether a file exists at a path (asked only for a path that may be local).
PreviewSource previewSource(const QString &path, const std::function<bool(const QString &)> &fileExists);
// A cover path as a web address: http(s) addresses unchanged; otherwise the server's base address
// without its trailing "/" + "/" + the path without one leading "/".
QString resolveThumbnailPreviewUrl(const QString &path);
QString resolveThumbnailPreviewUrl(const QString &path, const QString &baseUrl);

// The notice after a pick: "<prefix><name>" and " (<size>)" when there is a size text.
QString pickedNotice(const QString &prefix, const QString &path, const QString &sizeText);
// The size text of a picked file: "" below 1 byte, else its formatted size.
QString pickedSizeText(qint64 bytes);

} // namespace creatorbasics
