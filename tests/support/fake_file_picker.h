#pragma once
// Replaces the system's file and folder dialogs while it lives (FilePicker::ScopedHandler): every
// pick is recorded, and answered with the queued answer (none when nothing is queued). With
// holdAnswers() a pick waits until release(), as a user who takes their time.
//
//   testsupport::FakeFilePicker picker;
//   picker.answerFile(coverPath);
//   QTest::mouseClick(uploadButton, Qt::LeftButton);
//   QTRY_COMPARE(picker.fileRequests().size(), 1);

#include "core/platform/file_picker.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

namespace testsupport {

class FakeFilePicker : public QObject {
    Q_OBJECT
public:
    struct FileRequest {
        QString filter;
        QString title;
    };

    FakeFilePicker();
    ~FakeFilePicker() override;

    void answerFile(std::optional<QString> path);
    void answerFolder(std::optional<QString> path);
    // Picks wait for release() from now on.
    void holdAnswers();
    void release();

    const std::vector<FileRequest> &fileRequests() const { return m_fileRequests; }
    const QStringList &folderRequests() const { return m_folderRequests; }
    // Picks that have started and not yet answered.
    int waiting() const { return m_waiting; }

signals:
    void released();

private:
    QCoro::Task<std::optional<QString>> _answer(std::deque<std::optional<QString>> *answers);

    std::deque<std::optional<QString>> m_fileAnswers;
    std::deque<std::optional<QString>> m_folderAnswers;
    std::vector<FileRequest> m_fileRequests;
    QStringList m_folderRequests;
    bool m_hold = false;
    int m_waiting = 0;
    std::unique_ptr<FilePicker::ScopedHandler> m_handler;
};

} // namespace testsupport
