#include "core/platform/keychain_secret_store.h"

#include "core/platform/keychain_job_waiter.h"

#include <QCoroSignal>
#include <QTimer>

#include <qt6keychain/keychain.h>

struct KeychainSecretStore::Outcome {
    SecretStore::Status status = SecretStore::Status::failed;
    QString text;
};

namespace {

SecretStore::Status statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return SecretStore::Status::ok;
    case QKeychain::EntryNotFound:
        return SecretStore::Status::notFound;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry:
        return SecretStore::Status::failed; // the service answered and refused
    default:
        // No backend, or one that cannot be reached: on Linux a missing session bus or a broken
        // secret service comes as OtherError with the D-Bus or libsecret text.
        return SecretStore::Status::unavailable;
    }
}

// Errors after which the service is not asked again in this run.
bool serviceMissing(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented;
}

// A job that has been started is never deleted by us: a backend may still call back into it. It
// deletes itself once it has finished (qtkeychain's auto-delete), even after we stopped waiting.
template <typename JobType>
JobType *newJob(const QString &service, const QString &name)
{
    auto *job = new JobType(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(name);
    return job;
}

int keychainJobsUnderWay = 0;

// Counts a job as under way from its start until its answer (or the answer limit) comes.
class JobUnderWay {
public:
    JobUnderWay() { ++keychainJobsUnderWay; }
    ~JobUnderWay() { --keychainJobsUnderWay; }
    JobUnderWay(const JobUnderWay &) = delete;
    JobUnderWay &operator=(const JobUnderWay &) = delete;
};

} // namespace

int KeychainSecretStore::jobsUnderWay()
{
    return keychainJobsUnderWay;
}

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds answerLimit)
    : m_shared(std::make_shared<Shared>(Shared{std::move(service), answerLimit}))
{
}

bool KeychainSecretStore::knownUnavailable() const
{
    return m_shared->unavailable;
}

QCoro::Task<KeychainSecretStore::Outcome> KeychainSecretStore::runJob(
    std::shared_ptr<Shared> shared, QKeychain::Job *job)
{
    auto waiter = std::make_unique<KeychainJobWaiter>();
    KeychainJobWaiter *w = waiter.get();
    QObject::connect(job, &QKeychain::Job::finished, w, [w](QKeychain::Job *finished) {
        QString text;
        if (auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
            text = reader->textData();
        w->finish(static_cast<int>(finished->error()), finished->errorString(), text, false);
    });
    QTimer::singleShot(
        shared->answerLimit, Qt::PreciseTimer, w, [w] { w->finish(QKeychain::OtherError, {}, {}, true); });
    {
        const JobUnderWay underWay;
        job->start();
        if (!w->isDone())
            co_await qCoro(w, &KeychainJobWaiter::done);
    }

    // The error text is not kept: it may quote what was sent to the service.
    Outcome outcome;
    if (w->timedOut()) {
        outcome.status = Status::unavailable;
        shared->unavailable = true;
    } else {
        const auto error = static_cast<QKeychain::Error>(w->error());
        outcome.status = statusOf(error);
        if (serviceMissing(error))
            shared->unavailable = true;
        if (outcome.status == Status::ok)
            outcome.text = w->text();
    }
    co_return outcome;
}

QCoro::Task<SecretStore::ReadResult> KeychainSecretStore::read(QString name)
{
    auto shared = m_shared;
    if (shared->unavailable)
        co_return ReadResult{Status::unavailable, {}};
    const Outcome outcome = co_await runJob(shared, newJob<QKeychain::ReadPasswordJob>(shared->service, name));
    co_return ReadResult{outcome.status, outcome.text};
}

QCoro::Task<SecretStore::Status> KeychainSecretStore::write(QString name, QString value)
{
    auto shared = m_shared;
    if (shared->unavailable)
        co_return Status::unavailable;
    auto *job = newJob<QKeychain::WritePasswordJob>(shared->service, name);
    job->setTextData(value);
    const Outcome outcome = co_await runJob(shared, job);
    co_return outcome.status;
}

QCoro::Task<SecretStore::Status> KeychainSecretStore::remove(QString name)
{
    auto shared = m_shared;
    if (shared->unavailable)
        co_return Status::unavailable;
    const Outcome outcome = co_await runJob(shared, newJob<QKeychain::DeletePasswordJob>(shared->service, name));
    // Removing what is not there leaves the store as asked.
    co_return outcome.status == Status::notFound ? Status::ok : outcome.status;
}
