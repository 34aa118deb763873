#pragma once
// Scenario verbs for the administration console's reads over the fake academy server, so that a
// staff test sets up the server in a line per read and adds rows, not fixtures:
//
//   AdminConsoleScenario console(*server);
//   console.answersEverything();                               // every read answers sample data
//   console.answers(ConsoleRead::overview, AdminConsoleScenario::overview(stats, drive));
//   console.refuses(ConsoleRead::overview, 503, "Telemetry offline.");
//   console.stalls(ConsoleRead::systemHealth);                 // never answers
//   console.requests(ConsoleRead::users);                      // how often it was asked
//
// The sample answers hold what the pages read (figures, drive, checks, users, lists, settings).

#include "data/models/json_read.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace testsupport {

class FakeAcademyServer;
class FakeRoute;

// The reads of the console's full reload (certificates and inquiries are the one loader's two
// requests) and the team mail's.
enum class ConsoleRead {
    overview,
    systemHealth,
    videoSettings,
    users,
    certificates,
    inquiries,
    settings,
    courses,
    mailboxes
};

class AdminConsoleScenario {
public:
    explicit AdminConsoleScenario(FakeAcademyServer &server) : m_server(server) { }

    // The requests of one full reload, in the order the console starts them.
    static const std::vector<ConsoleRead> &fullReload();
    static QByteArray method(ConsoleRead read);
    static QString path(ConsoleRead read);

    // Every read (the mailboxes too) answers its sample answer.
    void answersEverything();
    FakeRoute &answers(ConsoleRead read, const Json &body);
    // A refusal with the server's message.
    FakeRoute &refuses(
        ConsoleRead read, int status = 503, const QString &message = QStringLiteral("Service unavailable."));
    FakeRoute &stalls(ConsoleRead read);
    FakeRoute &route(ConsoleRead read);
    // How many requests the read has had.
    int requests(ConsoleRead read) const;
    // Every request of a full reload, summed.
    int fullReloadRequests() const;

    // ----- Sample answers -----------------------------------------------------------------
    static Json sampleAnswer(ConsoleRead read);
    // The overview answer: {"success": true, "stats": stats, "server_drive": drive} (a null drive
    // leaves the key out).
    static Json overview(const Json &stats, const Json &drive = Json());
    static Json sampleStats();
    // A drive object: 500 GB in total unless given, the used share, and the status when given.
    static Json drive(double usedPercent, qint64 totalBytes = 500'000'000'000LL, const QString &status = {});
    // The health answer: {"overall_status", "checks", "server_drive"} (null drive: left out).
    static Json health(const QString &overall, const Json &checks, const Json &drive = Json());
    static Json check(const QString &label, const QString &status, const QString &detail);

private:
    FakeAcademyServer &m_server;
};

} // namespace testsupport
