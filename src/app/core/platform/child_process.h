#pragma once
// Runs a program with an argument list (never through a shell) and gives its standard output.
//
//   const std::optional<QByteArray> out = ChildProcess::run({.program = "ffprobe", .arguments = args,
//                                                            .timeLimit = 15s});
//
// Blocking: call it off the UI thread. None when the program cannot be started, crashes, ends with
// a code other than 0, or is still running at the time limit (it is then killed).

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class ChildProcess {
public:
    ChildProcess() = delete;

    struct Request {
        QString program;
        QStringList arguments;
        std::optional<QProcessEnvironment> environment; // the parent's when none
        std::chrono::milliseconds timeLimit{15000};
    };

    static std::optional<QByteArray> run(const Request &request);
};
