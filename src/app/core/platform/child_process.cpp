/*
 * Starts one program, waits for it and gives its output only after a normal exit with code 0.
 */
#include "core/platform/child_process.h"

#include <QProcess>

std::optional<QByteArray> ChildProcess::run(const Request &request)
{
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (request.environment)
        process.setProcessEnvironment(*request.environment);
    // A program that reads its input gets end of file instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(request.timeLimit.count())))
        return std::nullopt;
    if (!process.waitForFinished(int(request.timeLimit.count()))) {
        process.kill();
        // Waits for the kill to take effect before the QProcess is destroyed.
        process.waitForFinished(-1);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}
