/*
 * Keeps secrets in a hash held by the object; each operation looks at the configured failure
 * status first, so a simulated failure leaves the entries unread and unchanged.
 */
#include "core/platform/memory_secret_store.h"

QCoro::Task<SecretStore::ReadResult> MemorySecretStore::read(QString name)
{
    if (m_failure != Status::ok)
        co_return ReadResult{m_failure, {}};
    const auto it = m_entries.constFind(name);
    if (it == m_entries.cend())
        co_return ReadResult{Status::notFound, {}};
    co_return ReadResult{Status::ok, *it};
}

QCoro::Task<SecretStore::Status> MemorySecretStore::write(QString name, QString value)
{
    if (m_failure != Status::ok)
        co_return m_failure;
    // An entry already stored under this name is replaced.
    m_entries.insert(name, value);
    co_return Status::ok;
}

QCoro::Task<SecretStore::Status> MemorySecretStore::remove(QString name)
{
    if (m_failure != Status::ok)
        co_return m_failure;
    m_entries.remove(name);
    co_return Status::ok;
}
