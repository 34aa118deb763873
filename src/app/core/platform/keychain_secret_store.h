#pragma once
// The secret store of the operating system through qtkeychain: Credential Manager on Windows, the
// Secret Service (gnome-keyring, KWallet) on Linux. There is no clear-text fallback. When no
// service can be reached the store reports "unavailable"; when the service is missing altogether
// or does not answer within the answer limit, it also stops asking and answers "unavailable" at
// once for the rest of the run, so callers are not held up again (qtkeychain runs its jobs one
// after another, so a silent service would hold up every later job too).

#include "core/platform/secret_store.h"

#include <chrono>
#include <memory>

namespace QKeychain {
class Job;
}

class KeychainSecretStore : public SecretStore {
public:
    static constexpr std::chrono::milliseconds defaultAnswerLimit{5000};

    explicit KeychainSecretStore(
        QString service = QStringLiteral("Orvana"), std::chrono::milliseconds answerLimit = defaultAnswerLimit);

    QCoro::Task<ReadResult> read(QString name) override;
    QCoro::Task<Status> write(QString name, QString value) override;
    QCoro::Task<Status> remove(QString name) override;

    // True once the service has been found missing or silent in this run.
    bool knownUnavailable() const;
    // The jobs of every store of this run that were started and are not answered yet (nor given
    // up): lets the app and tests wait until what is being saved has been saved.
    static int jobsUnderWay();

private:
    struct Shared {
        QString service;
        std::chrono::milliseconds answerLimit;
        bool unavailable = false;
    };
    struct Outcome;
    static QCoro::Task<Outcome> runJob(std::shared_ptr<Shared> shared, QKeychain::Job *job);

    std::shared_ptr<Shared> m_shared;
};
