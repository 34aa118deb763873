// The answer reader of our own HTTP/1.1 connection on bytes alone: framing (length, chunks, end
// of connection), interim answers, hostile sizes and lines, limits, and what follows an answer.
// Every row is fed whole, byte by byte, and in pieces of 7 bytes: the outcome must not depend on
// how the bytes arrive.

#include "data/services/http_answer_reader.h"
#include "support/test_main.h"

#include <QTest>

namespace {

using State = HttpAnswerReader::State;
using Failure = HttpAnswerReader::Failure;

// "done <status> <body>", "incomplete", "malformed: <text>" or "too large: <text>" after feeding
// `answer` in pieces of `step` bytes (0: whole) and, when `close`, ending the connection.
QString outcome(const QByteArray &answer, qsizetype step, bool close, HttpAnswerLimits limits)
{
    // False means the answer is read as one to a request other than HEAD, so a body may follow.
    // Each call gets a new reader, so no state passes from one split to the next.
    HttpAnswerReader reader(false, limits);
    if (step == 0) {
        reader.feed(answer);
    } else {
        // The last piece may be shorter: 10 bytes in steps of 7 give pieces of 7 and 3. The loop
        // does not stop at Done or Failed, so bytes fed after either state must leave the outcome
        // as it is.
        for (qsizetype at = 0; at < answer.size(); at += step)
            reader.feed(QByteArrayView(answer).sliced(at, std::min(step, answer.size() - at)));
    }
    // Closing comes after the last byte because it has a meaning of its own: it completes a body
    // without a length and breaks off one whose length is not reached.
    if (close)
        reader.close();
    switch (reader.state()) {
    case State::Done:
        // Latin-1 maps each byte to one character, so no body byte is lost in the comparison. The
        // space stays when the body is empty, which is why some rows expect "done 204 " with a
        // space at the end.
        return QStringLiteral("done ") + QString::number(reader.status()) + QLatin1Char(' ') +
            QString::fromLatin1(reader.body());
    case State::Failed:
        return (reader.failure() == Failure::TooLarge ? QStringLiteral("too large: ") : QStringLiteral("malformed: ")) +
            reader.failureText();
    // Both states give the same word, so a row expecting "incomplete" does not tell whether the
    // head or the body is unfinished.
    case State::Head:
    case State::Body:
        return QStringLiteral("incomplete");
    }
    // Reached only with a value outside the enumeration; the empty text matches no row's expected
    // outcome.
    return {};
}

// The row's answer read whole, byte by byte and in pieces of 7 bytes gives the expected outcome.
void checkEverySplit(bool close, HttpAnswerLimits limits = {})
{
    // QFETCH reads the current row, so this works only when called from a test slot whose data has
    // the columns "answer" and "expected".
    QFETCH(QByteArray, answer);
    QFETCH(QString, expected);
    // Single bytes part each CR from its LF and split every number; steps of 7 cut at shifting
    // places inside lines and chunks.
    for (const qsizetype step : {qsizetype(0), qsizetype(1), qsizetype(7)})
        QCOMPARE(outcome(answer, step, close, limits), expected);
}

// Puts a complete head before the chunks, so `chunks` begins directly with the first chunk-size
// line and has to bring its own last chunk and trailer end.
QByteArray chunked(const QByteArray &chunks)
{
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks;
}

} // namespace

// The class has no fields: each test makes its own reader, so the tests can run in any order.
class HttpAnswerReaderTest : public QObject {
    Q_OBJECT
private slots:
    void framing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("close"); // the connection ends after the bytes
        QTest::addColumn<QString>("expected");

        QTest::newRow("length") << QByteArray("HTTP/1.1 201 Created\r\nContent-Length: 5\r\n\r\nhello") << false
                                << "done 201 hello";
        QTest::newRow("length, bare line feeds")
            << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nok") << false << "done 200 ok";
        QTest::newRow("length zero") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n") << false
                                     << "done 200 ";
        // Equal values joined by a comma count as one length; two that differ are refused, as a
        // row of hostileAnswers_data shows.
        QTest::newRow("same length twice")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2, 2\r\n\r\nok") << false << "done 200 ok";
        // The same bytes as in the next row: only the close turns waiting for two more bytes into
        // a failure.
        QTest::newRow("length still short")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhel") << false << "incomplete";
        QTest::newRow("length cut by the close") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhel")
                                                 << true << "malformed: the connection ended inside the answer";
        // With neither a length nor chunks, the end of the connection is the sole sign that the
        // body is complete, so the row has to close.
        QTest::newRow("body ends with the connection")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{\"a\":1}") << true
            << "done 200 {\"a\":1}";
        QTest::newRow("no body for 204") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << "done 204 ";
        // The length of 9 must not be waited for: a 304 ends at the blank line whatever its
        // headers announce.
        QTest::newRow("no body for 304") << QByteArray("HTTP/1.1 304 Not Modified\r\nContent-Length: 9\r\n\r\n")
                                         << false << "done 304 ";
        // The sizes are 5, 1 and A, which is 10: "hello", a space and "world and " join to 16
        // characters. The extensions, the space before the semicolon and the trailer must not
        // reach the body.
        QTest::newRow("chunks, extensions and a trailer")
            << chunked("5;name=x\r\nhello\r\n1\r\n \r\nA ; q\r\nworld and \r\n0\r\nX-Trailer: 1\r\n\r\n") << false
            << "done 200 hello world and ";
        QTest::newRow("upper-case hex and leading zeros")
            << chunked("000A\r\n0123456789\r\n0\r\n\r\n") << false << "done 200 0123456789";
        // Waiting for 99 bytes would leave the answer incomplete; the chunks end it after 2.
        QTest::newRow("chunked wins over a length")
            << QByteArray(
                   "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n")
            << false << "done 200 ok";
        QTest::newRow("chunks cut by the close")
            << chunked("5\r\nhel") << true << "malformed: the connection ended inside the answer";
        // The interim answer is dropped whole, so the status reported is 200 and not 100.
        QTest::newRow("100 Continue first")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok") << false
            << "done 200 ok";
        QTest::newRow("several interim answers")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
                          "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")
            << false << "done 200 ok";
        QTest::newRow("HTTP/1.0 without a length")
            << QByteArray("HTTP/1.0 200 OK\r\n\r\nold") << true << "done 200 old";
        QTest::newRow("reason phrase missing")
            << QByteArray("HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx") << false << "done 200 x";
    }

    void framing()
    {
        // Fetches just the column that checkEverySplit takes as an argument; that function fetches
        // the other two itself.
        QFETCH(bool, close);
        checkEverySplit(close);
    }

    void hostileAnswers_data()
    {
        // There is no "close" column: the connection stays open, so each refusal has to come from
        // the bytes themselves and not from the end of the connection.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        const QString notHex = QStringLiteral("malformed: a chunk size is not a hexadecimal number");
        const QString chunkTooLarge = QStringLiteral("too large: a chunk takes the body over the size limit");
        const QString lengthTooLarge = QStringLiteral("too large: the answer announces a body over the size limit");
        const QString notNumber = QStringLiteral("malformed: the answer's Content-Length is not a number");
        const QString badStatus = QStringLiteral("malformed: the answer does not begin with an HTTP/1.x status line");

        // Such a size still fits a signed 64-bit number, but adding it to a running count could
        // overflow, so it has to be compared with the limit before any sum.
        QTest::newRow("chunk size near 2^63") << chunked("7ffffffffffffff0\r\nabc") << chunkTooLarge;
        QTest::newRow("chunk size 2^63 - 1") << chunked("7fffffffffffffff\r\n") << chunkTooLarge;
        // Still made of hexadecimal digits, so it is reported as too large and not as a bad
        // number.
        QTest::newRow("chunk size beyond 64 bits") << chunked("1ffffffffffffffffff\r\n") << chunkTooLarge;
        // 0x4000001 is 67108865, one more than 64 MiB and the same number as in the row "length
        // just over the limit".
        QTest::newRow("chunk size just over the limit") << chunked("4000001\r\n") << chunkTooLarge;
        // 0x3ffffff is 67108863 and is let through. Three bytes follow, all of them counted as
        // part of the chunk, so the reader goes on waiting.
        QTest::newRow("chunks adding up over the limit") << chunked("3ffffff\r\n") + "x" + "\r\n"
                                                         << "incomplete";
        // The size must be plain hexadecimal digits: a sign, a 0x prefix or an empty line is
        // refused, though common number parsers accept some of these.
        QTest::newRow("negative chunk size") << chunked("-5\r\nabc") << notHex;
        QTest::newRow("chunk size with 0x") << chunked("0x5\r\nhello\r\n") << notHex;
        QTest::newRow("empty chunk size") << chunked("\r\nhello\r\n") << notHex;
        QTest::newRow("chunk size of letters") << chunked("zz\r\n") << notHex;
        // No line end ever comes, so the length of the line itself has to be limited; otherwise
        // the reader would go on collecting digits.
        QTest::newRow("chunk size line without end")
            << chunked(QByteArray(5000, '1')) << "malformed: a chunk-size line is too long";
        // After the 2 announced bytes a line end must follow; the `c` found there shows that the
        // size does not fit the data.
        QTest::newRow("chunk longer than its size")
            << chunked("2\r\nabc\r\n0\r\n\r\n") << "malformed: a chunk is longer than its size";
        QTest::newRow("unknown transfer coding")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n")
            << "malformed: the answer uses a transfer coding this client does not read";
        QTest::newRow("length of letters") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\n") << notNumber;
        QTest::newRow("negative length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n") << notNumber;
        // Digits alone make a length, so "+5" and "1e3" are refused along with letters and
        // negative numbers.
        QTest::newRow("length with a sign")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: +5\r\n\r\nhello") << notNumber;
        QTest::newRow("length in exponent form")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1e3\r\n\r\n") << notNumber;
        QTest::newRow("length over 2^64")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n") << lengthTooLarge;
        QTest::newRow("length just over the limit")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 67108865\r\n\r\n") << lengthTooLarge;
        QTest::newRow("two different lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: "
                                                             "3\r\n\r\nabc")
                                               << "malformed: the answer announces two different lengths";
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n") << badStatus;
        QTest::newRow("HTTP/2 status line") << QByteArray("HTTP/2 200\r\n\r\n") << badStatus;
        QTest::newRow("status of four digits") << QByteArray("HTTP/1.1 2000 OK\r\n\r\n") << badStatus;
        QTest::newRow("status of letters") << QByteArray("HTTP/1.1 2x0 OK\r\n\r\n") << badStatus;
        // Three digits pass the check of the line's form, so this row fails later, on the value,
        // and with another text than the rows before it.
        QTest::newRow("status below 100")
            << QByteArray("HTTP/1.1 099 Low\r\n\r\n") << "malformed: the answer's status is not a valid number";
        // Unlike 100 and 103, a 101 is not skipped as an interim answer, since what follows it
        // would no longer be HTTP/1.1.
        QTest::newRow("protocol switch") << QByteArray("HTTP/1.1 101 Switching Protocols\r\n\r\n")
                                         << "malformed: the server switched protocols unasked";
        QTest::newRow("endless head") << QByteArray("HTTP/1.1 200 OK\r\nX: ") + QByteArray(70000, 'a')
                                      << "malformed: the answer's head is too long";
        // 3000 answers of 25 bytes make 75000 bytes, more than the single head refused in the row
        // above, and yet this is no failure: the head limit applies to each interim answer and not
        // to their sum.
        QTest::newRow("endless interim answers stay bounded")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(3000) << "incomplete";
        // A line that begins with a space continues the header before it, and here there is none.
        QTest::newRow("continuation as first header") << QByteArray("HTTP/1.1 200 OK\r\n folded\r\n\r\n")
                                                      << "malformed: the answer's head begins with a continuation line";
    }

    void hostileAnswers() { checkEverySplit(false); }

    void bodyLimitHoldsForEveryFraming_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        // 6 and 5 make 11, over the limit of 10, although each chunk alone would fit.
        QTest::newRow("chunks adding up")
            << chunked("6\r\nabcdef\r\n5\r\nghijk\r\n") << "too large: a chunk takes the body over the size limit";
        // The connection is still open, so the refusal comes with the eleventh byte and does not
        // wait for the end.
        QTest::newRow("end of connection") << QByteArray("HTTP/1.1 200 OK\r\n\r\n") + QByteArray(11, 'x')
                                           << "too large: the answer's body is over the size limit";
        QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n")
                                << "too large: the answer announces a body over the size limit";
        // A is 10, equal to the limit, and passes: only what goes beyond the limit is refused.
        QTest::newRow("exactly the limit") << chunked("a\r\n0123456789\r\n0\r\n\r\n") << "done 200 0123456789";
        QTest::newRow("trailer over the head limit")
            << chunked("1\r\nx\r\n0\r\nX: " + QByteArray(200, 'a') + "\r\n\r\n")
            << "malformed: the answer's trailer is too long";
    }

    // The limits are 128 bytes for the head, which also bounds the trailer, and 10 for the body.
    // The heads in these rows stay below 128, so they do not fail first.
    void bodyLimitHoldsForEveryFraming() { checkEverySplit(false, HttpAnswerLimits{128, 10}); }

    void headersAndWhatFollows()
    {
        HttpAnswerReader reader;
        // One head with several oddities: spaces around a value are trimmed, the line beginning
        // with a tab joins the value before it with one space, and the line without a colon is
        // dropped.
        reader.feed("HTTP/1.1 200 OK\r\nContent-Type:  text/plain \r\nX-Long: a\r\n\tb\r\nno colon\r\n"
                    "Content-Length: 2\r\n\r\nokHTTP/1.1");
        QCOMPARE(reader.state(), State::Done);
        QCOMPARE(reader.headers(),
            (QList<QPair<QByteArray, QByteArray>>{
                {"Content-Type", "text/plain"}, {"X-Long", "a b"}, {"Content-Length", "2"}}));
        // The length of 2 ends the body after "ok"; what follows is kept apart and must not be
        // added to the body.
        QCOMPARE(reader.rest(), QByteArrayView("HTTP/1.1"));
        QVERIFY(!reader.reusable()); // bytes followed the answer
    }

    // HTTP/1.1 keeps the connection unless close is announced, HTTP/1.0 only when it says
    // Keep-Alive. An answer with both chunks and a length is read but its connection is not used
    // again.
    void reusableConnection_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("reusable");
        QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok") << true;
        QTest::newRow("chunks") << chunked("2\r\nok\r\n0\r\n\r\n") << true;
        QTest::newRow("close announced") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: "
                                                       "2\r\n\r\nok")
                                         << false;
        QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok") << false;
        QTest::newRow("HTTP/1.0 keep-alive")
            << QByteArray("HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 2\r\n\r\nok") << true;
        QTest::newRow("chunks and a length")
            << QByteArray(
                   "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n")
            << false;
    }

    void reusableConnection()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, reusable);
        HttpAnswerReader reader;
        // The whole answer is fed at once and no close follows, so Done has to come from the
        // framing alone.
        QCOMPARE(reader.feed(answer), State::Done);
        QCOMPARE(reader.reusable(), reusable);
    }

    void answerToHeadHasNoBody()
    {
        // True marks the answer as one to a HEAD request: its length of 1000 tells what a GET
        // would bring, so the answer is complete at the blank line and the connection can be used
        // again.
        HttpAnswerReader reader(true);
        QCOMPARE(reader.feed("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n"), State::Done);
        QVERIFY(reader.body().isEmpty());
        QVERIFY(reader.reusable());
    }
};

// The macro names the finished class and so stands after its closing brace, as does the moc output
// included below.
ORVANA_GUILESS_TEST(HttpAnswerReaderTest)
#include "tst_http_answer_reader.moc"
