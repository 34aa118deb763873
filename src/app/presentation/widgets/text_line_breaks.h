#pragma once
// Where a plain text breaks into lines at a width: the start and length of every line, as
// QTextLayout wraps it (at word boundaries, or anywhere inside a word longer than the line).
//
// Qt lays a text out in time that grows faster than its length (a megabyte of text takes
// seconds). These helpers lay it out a slice at a time, each slice starting where the previous
// slice's last line started, so that every line breaks exactly where one layout of the whole text
// would break it, in time that grows with the length. They use nothing of the UI thread: a long
// text is broken into lines on a worker thread (TextLabel).

#include <QFont>
#include <QString>
#include <QTextOption>

#include <atomic>
#include <vector>

namespace textbreaks {

struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The lines of `text` at `width` pixels with `font`; `option` gives the wrap mode and the text
// direction. Stops early, with what it has, when `cancelled` turns true.
std::vector<Line> breakLines(const QString &text, const QFont &font, const QTextOption &option, qreal width,
    const std::atomic<bool> *cancelled = nullptr);

// The first characters of `text`, at most `count`, not ending inside a surrogate pair.
QString prefix(const QString &text, qsizetype count);

} // namespace textbreaks
