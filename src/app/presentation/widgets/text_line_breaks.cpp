#include "presentation/widgets/text_line_breaks.h"

#include <QTextLayout>

#include <algorithm>

namespace textbreaks {

namespace {

// Characters laid out at once: short enough to be linear, long enough to hold many lines.
constexpr qsizetype kSlice = 8192;

} // namespace

QString prefix(const QString &text, qsizetype count)
{
    if (count >= text.size())
        return text;
    count = std::max<qsizetype>(0, count);
    if (count > 0 && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}

std::vector<Line> breakLines(
    const QString &text, const QFont &font, const QTextOption &option, qreal width, const std::atomic<bool> *cancelled)
{
    std::vector<Line> lines;
    const qsizetype size = text.size();
    qsizetype from = 0;
    while (from < size) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            break;
        qsizetype end = std::min(size, from + kSlice);
        if (end < size && text.at(end - 1).isHighSurrogate())
            --end;
        const bool last = end >= size;
        QTextLayout layout(QStringView(text).mid(from, end - from).toString(), font);
        layout.setTextOption(option);
        layout.beginLayout();
        std::vector<Line> slice;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(1.0, width));
            slice.push_back({from + line.textStart(), line.textLength()});
        }
        layout.endLayout();
        if (slice.empty())
            break;
        if (last || slice.size() == 1) {
            // The last slice keeps every line; a slice of one line (a single word longer than
            // the slice) is cut where the slice ends.
            lines.insert(lines.end(), slice.begin(), slice.end());
            from = slice.back().start + slice.back().length;
            if (last)
                break;
            continue;
        }
        // The slice's last line may go on past the slice: it is laid out again with the next one.
        lines.insert(lines.end(), slice.begin(), slice.end() - 1);
        from = slice.back().start;
    }
    return lines;
}

} // namespace textbreaks
