/*
 * Forwards the two dialogs to FilePicker as awaitable tasks, and turns a byte count into text by
 * integer scaling with one rounding at the end.
 */
#include "presentation/views/studio/file_picker_helper.h"

#include "core/platform/file_picker.h"

#include <QCoroTask>

QCoro::Task<std::optional<QString>> FilePickerHelper::pickFile(QString filter, QString title)
{
    return FilePicker::pickFile(std::move(filter), std::move(title));
}

QCoro::Task<std::optional<QString>> FilePickerHelper::pickFolder(QString description)
{
    return FilePicker::pickFolder(std::move(description));
}

QString FilePickerHelper::formatBytes(qint64 bytes)
{
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    if (bytes < 1)
        return QStringLiteral("0 B");
    int unit = 0;
    qint64 scale = 1;
    // 1536 passes once (1536 / 1024 is 1, then 0), which gives 1.5 KB; unit < 4 keeps the index
    // inside units.
    while (unit < 4 && bytes / scale >= 1024) {
        scale *= 1024;
        ++unit;
    }
    const double value = double(bytes) / double(scale);
    return QString::number(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}
