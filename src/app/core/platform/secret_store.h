#pragma once
// The protected per-user secret store: texts kept by entry name, encrypted for the signed-in user
// by the operating system. Nothing is ever kept in the clear: where no secret service is available
// the store says so, and the caller keeps its secret in memory for this run only.

#include <QCoroTask>
#include <QString>

class SecretStore {
public:
    enum class Status {
        ok,          // done (removing an entry that does not exist is ok too)
        notFound,    // read: no entry of that name
        unavailable, // no secret service on this machine, or it does not answer
        failed,      // the service answered with an error (refused, locked, ...)
    };

    struct ReadResult {
        Status status = Status::failed;
        QString value; // the text when status is ok, else empty
    };

    virtual ~SecretStore() = default;

    // Operations never throw; every outcome is a status.
    virtual QCoro::Task<ReadResult> read(QString name) = 0;
    virtual QCoro::Task<Status> write(QString name, QString value) = 0;
    virtual QCoro::Task<Status> remove(QString name) = 0;
};
