#pragma once
// Replaces the platform's media length probe while it lives (MediaLengthProbe::ScopedProbe): it
// answers from a table of paths (none for the others) and records every path it was asked for.
// The probe runs on the scan's worker thread; the fake is safe to read from the test meanwhile.

#include "core/platform/media_length_probe.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <optional>

namespace testsupport {

class FakeMediaLengthProbe {
public:
    FakeMediaLengthProbe();
    ~FakeMediaLengthProbe();
    FakeMediaLengthProbe(const FakeMediaLengthProbe &) = delete;
    FakeMediaLengthProbe &operator=(const FakeMediaLengthProbe &) = delete;

    void setLength(const QString &path, std::optional<qint64> seconds);
    QStringList askedPaths() const;

private:
    std::optional<qint64> _probe(const QString &path);

    mutable QMutex m_lock;
    QHash<QString, std::optional<qint64>> m_lengths;
    QStringList m_asked;
    MediaLengthProbe::Probe m_previous;
};

} // namespace testsupport
