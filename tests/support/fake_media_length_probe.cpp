/*
 * Answers media length queries from a table, under one mutex shared by the probe, the test's
 * setters and its readers.
 */
#include "support/fake_media_length_probe.h"

#include <QMutexLocker>

namespace testsupport {

// m_previous is declared last, so the mutex and the table exist before the new probe can be
// called.
FakeMediaLengthProbe::FakeMediaLengthProbe()
    : m_previous(MediaLengthProbe::setProbe([this](const QString &path) { return _probe(path); }))
{
}

FakeMediaLengthProbe::~FakeMediaLengthProbe()
{
    MediaLengthProbe::setProbe(std::move(m_previous));
}

void FakeMediaLengthProbe::setLength(const QString &path, std::optional<qint64> seconds)
{
    QMutexLocker locker(&m_lock);
    m_lengths.insert(path, seconds);
}

QStringList FakeMediaLengthProbe::askedPaths() const
{
    QMutexLocker locker(&m_lock);
    return m_asked;
}

std::optional<qint64> FakeMediaLengthProbe::_probe(const QString &path)
{
    QMutexLocker locker(&m_lock);
    m_asked << path;
    return m_lengths.value(path, std::nullopt);
}

} // namespace testsupport
