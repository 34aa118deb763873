/*
 * Installs a scoped handler that logs each pick and passes it to the _answer coroutine. Files and
 * folders have separate answer queues, each used first in, first out. While picks are held, the
 * coroutine sleeps until released() is emitted.
 */
#include "support/fake_file_picker.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QPointer>

namespace testsupport {

FakeFilePicker::FakeFilePicker()
{
    FilePicker::Handler handler;
    handler.pickFile = [this](QString filter, QString title) {
        m_fileRequests.push_back({std::move(filter), std::move(title)});
        return _answer(&m_fileAnswers);
    };
    handler.pickFolder = [this](QString description) {
        m_folderRequests << description;
        return _answer(&m_folderAnswers);
    };
    m_handler = std::make_unique<FilePicker::ScopedHandler>(std::move(handler));
}

FakeFilePicker::~FakeFilePicker()
{
    m_handler.reset();
    emit released(); // held picks end with no answer
}

void FakeFilePicker::answerFile(std::optional<QString> path)
{
    m_fileAnswers.push_back(std::move(path));
}

void FakeFilePicker::answerFolder(std::optional<QString> path)
{
    m_folderAnswers.push_back(std::move(path));
}

void FakeFilePicker::holdAnswers()
{
    m_hold = true;
}

void FakeFilePicker::release()
{
    m_hold = false;
    emit released();
}

QCoro::Task<std::optional<QString>> FakeFilePicker::_answer(std::deque<std::optional<QString>> *answers)
{
    // The fake may be destroyed during the wait, so members are touched again only after this
    // pointer is checked.
    QPointer<FakeFilePicker> self(this);
    ++m_waiting;
    if (m_hold)
        co_await qCoro(this, &FakeFilePicker::released);
    if (!self)
        co_return std::nullopt;
    --m_waiting;
    std::optional<QString> answer;
    // Taken after the wait, so an answer queued while the pick was held still counts.
    if (!answers->empty()) {
        answer = std::move(answers->front());
        answers->pop_front();
    }
    co_return answer;
}

} // namespace testsupport
