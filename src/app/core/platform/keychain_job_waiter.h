#pragma once
// Collects the first answer of a keychain job (its result, or the end of the answer limit) and
// signals it once, so a coroutine can wait for whichever comes first.

#include <QObject>
#include <QString>

class KeychainJobWaiter : public QObject {
    Q_OBJECT
public:
    void finish(int error, const QString &errorString, const QString &text, bool timedOut)
    {
        if (m_done)
            return;
        m_done = true;
        m_error = error;
        m_errorString = errorString;
        m_text = text;
        m_timedOut = timedOut;
        emit done();
    }

    bool isDone() const { return m_done; }
    bool timedOut() const { return m_timedOut; }
    int error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    QString text() const { return m_text; }

signals:
    void done();

private:
    bool m_done = false;
    bool m_timedOut = false;
    int m_error = 0;
    QString m_errorString;
    QString m_text;
};
