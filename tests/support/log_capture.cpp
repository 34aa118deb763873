/*
 * Qt's message handler is a plain function, so handle() reaches the living object through
 * activeCapture, which holds one capture at a time. Lines are stored and read under m_mutex.
 */
#include "support/log_capture.h"

#include <QMutexLocker>

#include <atomic>

namespace testsupport {

namespace {
std::atomic<LogCapture *> activeCapture{nullptr};
} // namespace

LogCapture::LogCapture()
{
    activeCapture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    // The old handler returns before the pointer is cleared.
    qInstallMessageHandler(m_previous);
    activeCapture = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogCapture *capture = activeCapture.load();
    if (!capture)
        return;
    {
        // Released before the previous handler runs, so that handler may call lines() without
        // blocking.
        QMutexLocker lock(&capture->m_mutex);
        capture->m_lines.append(message);
    }
    if (capture->m_previous)
        capture->m_previous(type, context, message);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

QStringList LogCapture::linesStartingWith(const QString &prefix) const
{
    QStringList found;
    // Works on a copy, so the lock is not held while searching.
    for (const QString &line : lines()) {
        if (line.startsWith(prefix))
            found.append(line);
    }
    return found;
}

bool LogCapture::contains(const QString &text) const
{
    for (const QString &line : lines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace testsupport
