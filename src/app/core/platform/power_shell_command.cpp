/*
 * Builds the program, argument list and extra variables for a PowerShell child; the script goes
 * into the arguments as base64, and the variables are merged with the system environment when
 * processEnvironment is called.
 */
#include "core/platform/power_shell_command.h"

#include <QByteArray>

PowerShellCommand PowerShellCommand::make(const QString &script, Variables environment, bool singleThreadedApartment)
{
    PowerShellCommand command;
    command.program = QStringLiteral("powershell");
    command.arguments = {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive")};
    if (singleThreadedApartment)
        command.arguments << QStringLiteral("-STA");
    // The encoded script must directly follow -EncodedCommand, so -STA goes in before this pair.
    command.arguments << QStringLiteral("-EncodedCommand") << encodeScript(script);
    command.environment = std::move(environment);
    return command;
}

QString PowerShellCommand::encodeScript(const QString &script)
{
    QByteArray utf16le;
    utf16le.reserve(script.size() * 2);
    for (const QChar c : script) {
        const char16_t unit = c.unicode();
        // Low byte first: "A" (U+0041) becomes the bytes 41 00.
        utf16le.append(char(unit & 0xff));
        utf16le.append(char(unit >> 8));
    }
    return QString::fromLatin1(utf16le.toBase64());
}

QProcessEnvironment PowerShellCommand::processEnvironment() const
{
    QProcessEnvironment result = QProcessEnvironment::systemEnvironment();
    // A variable of the same name in the parent's environment is overridden.
    for (const auto &[name, value] : environment)
        result.insert(name, value);
    return result;
}

QString PowerShellCommand::utf8OutputLine()
{
    return QStringLiteral("[Console]::OutputEncoding = New-Object System.Text.UTF8Encoding $false\n");
}
