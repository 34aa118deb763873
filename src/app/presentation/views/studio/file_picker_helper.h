#pragma once
// FilePickerHelper: the creator's file and folder dialogs (through the FilePicker seam) and byte
// counts as text.
//
//   formatBytes(1536) == "1.5 KB"    one decimal, B / KB / MB / GB / TB; "0 B" below 1

#include <QString>
#include <QtGlobal>

#include <optional>

namespace QCoro {
template <typename T>
class Task;
}

class FilePickerHelper {
public:
    FilePickerHelper() = delete;

    // The chosen existing file's path, or none.
    static QCoro::Task<std::optional<QString>> pickFile(QString filter, QString title);
    // The chosen existing folder's path, or none.
    static QCoro::Task<std::optional<QString>> pickFolder(QString description);

    // The unit is found by comparing with powers of 1024 in integers, and stays at TB from 1024^5
    // on ("1024.0 TB"); 1048575 reads "1024.0 KB" (the rounded figure keeps its unit).
    static QString formatBytes(qint64 bytes);
};
