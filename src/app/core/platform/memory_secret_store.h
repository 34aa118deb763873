#pragma once
// A secret store that lives in memory, for tests and for a session that must not outlive the run.

#include "core/platform/secret_store.h"

#include <QHash>

class MemorySecretStore : public SecretStore {
public:
    QCoro::Task<ReadResult> read(QString name) override;
    QCoro::Task<Status> write(QString name, QString value) override;
    QCoro::Task<Status> remove(QString name) override;

    // Makes every operation answer `status` (ok restores normal work); entries stay untouched.
    void setFailure(Status status) { m_failure = status; }

    // Direct access for tests.
    QHash<QString, QString> entries() const { return m_entries; }
    void setEntry(const QString &name, const QString &value) { m_entries.insert(name, value); }

private:
    QHash<QString, QString> m_entries;
    Status m_failure = Status::ok;
};
