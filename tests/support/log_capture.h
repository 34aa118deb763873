#pragma once
// Records every message written through Qt's logging (qDebug, qWarning, Qt's own categories)
// while it lives, and passes each on to the handler that was installed before it.
//
//   testsupport::LogCapture log;
//   ... run the code ...
//   QVERIFY(!log.contains("secret-token"));
//   QCOMPARE(log.linesStartingWith("[Player Error] ").size(), 1);

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Every message so far (from any thread), in order.
    QStringList lines() const;
    QStringList linesStartingWith(const QString &prefix) const;
    bool contains(const QString &text) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace testsupport
