#pragma once
// The start-up benchmark's probe in its reference windows: writes `line` on the error stream once
// the first paint of the watched widget is done (the event after it), as Orvana's host trace does.

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>

namespace bench {

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(const char *line) : m_line(line) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [line = m_line] {
                std::fprintf(stderr, "%s\n", line);
                std::fflush(stderr);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const char *m_line;
    bool m_seen = false;
};

} // namespace bench
