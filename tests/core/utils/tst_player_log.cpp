// The player's diagnostic log: tagged lines, and no address query (where a media address carries
// the viewer's token) in anything it writes or the player shows.

#include "core/utils/player_log.h"
#include "support/log_capture.h"
#include "support/test_main.h"

#include <QTest>

class PlayerLogTest : public QObject {
    Q_OBJECT

private slots:
    void redactRemovesAddressQueries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("redacted");
        QTest::newRow("plain") << "Video unavailable (HTTP 404)."
                               << "Video unavailable (HTTP 404).";
        // The cut runs from the "?" to the next blank, so "&workspace_mode=student" goes with the
        // token while the server's reply after the blank stays.
        QTest::newRow("query up to the blank")
            << "Error transferring http://h:8000/api/video/stream/4?token=a%20b&workspace_mode=student - server "
               "replied: Not Found"
            << "Error transferring http://h:8000/api/video/stream/4 - server replied: Not Found";
        QTest::newRow("query at the end") << "GET https://h/p.m3u8?token=x"
                                          << "GET https://h/p.m3u8";
        // No scheme is needed for a query to count. A blank, a tab and a line break each end one
        // and are kept themselves.
        QTest::newRow("two addresses") << "a?t=1 and b?t=2\tc?t=3\nd"
                                       << "a and b\tc\nd";
        // A quotation mark does not end a query: the closing one is removed with it, the opening
        // one stays.
        QTest::newRow("quoted address") << "open \"http://h/v?token=x\" failed"
                                        << "open \"http://h/v failed";
        // A "?" with a blank right after it has no query to remove, so ordinary questions pass
        // unchanged.
        QTest::newRow("question ending a sentence") << "Is the server running? Retry."
                                                    << "Is the server running? Retry.";
        QTest::newRow("lone question mark") << "Why ?"
                                            << "Why ?";
        QTest::newRow("empty") << ""
                               << "";
    }
    void redactRemovesAddressQueries()
    {
        QFETCH(QString, text);
        QFETCH(QString, redacted);
        QCOMPARE(PlayerLog::redact(text), redacted);
    }

    void linesCarryTheirTagAndNoToken()
    {
        // The capture is created before the two writes. Its lines are compared as one list, so an
        // extra line, a wrong tag or a changed order fails as surely as a token left in.
        testsupport::LogCapture log;
        // Here the address ends the text; in the notice more words follow it.
        PlayerLog::error("Could not load \"Intro\". http://h/v?token=secret");
        PlayerLog::notice("Video stream initial load notice: https://h/x?token=secret failed");
        QCOMPARE(log.lines(),
            QStringList({"[Player Error] Could not load \"Intro\". http://h/v",
                "[Player Notice] Video stream initial load notice: https://h/x failed"}));
    }
};

ORVANA_GUILESS_TEST(PlayerLogTest)
#include "tst_player_log.moc"
