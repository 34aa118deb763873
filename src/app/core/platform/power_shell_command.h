#pragma once
// A PowerShell child process that runs a fixed script (Windows: the native file dialogs and the
// shell's media length).
//
//   const PowerShellCommand command = PowerShellCommand::make(script, {{"ORVANA_PICKER_TITLE", title}}, true);
//   process.setProgram(command.program); process.setArguments(command.arguments);
//   process.setProcessEnvironment(command.processEnvironment());
//
// The script text is fixed and travels whole, encoded, with -EncodedCommand; what the user or a
// file gives (a title, a filter, a path) reaches it only through the child's environment, which the
// script reads as data ($env:NAME). So no text of ours is ever parsed as PowerShell. The scripts
// write their answer as UTF-8, so non-ASCII paths survive.

#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct PowerShellCommand {
    using Variables = QList<QPair<QString, QString>>;

    QString program;
    QStringList arguments;
    Variables environment; // added to the parent's environment

    // `-NoProfile -NonInteractive` (and `-STA` for a script that shows a dialog), then
    // `-EncodedCommand` with the script.
    static PowerShellCommand make(const QString &script, Variables environment, bool singleThreadedApartment);
    // The script as -EncodedCommand takes it: UTF-16LE, in base64.
    static QString encodeScript(const QString &script);

    // The parent's environment with `environment` added.
    QProcessEnvironment processEnvironment() const;

    // The line that makes a script write UTF-8 to its standard output.
    static QString utf8OutputLine();
};
