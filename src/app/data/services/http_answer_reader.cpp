/*
 * Parses one HTTP/1.x answer step by step from whatever pieces the connection delivers. feed()
 * appends to m_in and lets run() go on from the current m_stage; m_pos marks what is consumed, and
 * an incomplete line waits behind it for more bytes. The head decides how the body is framed:
 * absent, of fixed length, chunked, or running until the connection closes, which close() has to
 * report. Malformed or oversized input ends in fail(), after which feed() and close() change
 * nothing.
 */
#include "data/services/http_answer_reader.h"

#include <algorithm>
#include <limits>

namespace {

// A chunk-size line holds a size and perhaps extensions; nothing honest needs more.
constexpr qsizetype chunkLineLimit = 4096;
// The line end after a chunk's data.
constexpr qsizetype chunkEndLimit = 2;

// Only spaces and tabs go. A stray carriage return stays, and makes a size invalid in readSize().
QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

bool sameName(QByteArrayView a, const char *b)
{
    return a.compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}

// The comma-separated elements of every header of that name, trimmed, empty ones left out.
QList<QByteArrayView> listValues(const QList<QPair<QByteArray, QByteArray>> &headers, const char *name)
{
    // The views point into the headers' own bytes, so the list must not be used after the headers
    // change.
    QList<QByteArrayView> values;
    for (const auto &header : headers) {
        if (!sameName(header.first, name))
            continue;
        QByteArrayView rest = header.second;
        while (!rest.isEmpty()) {
            const qsizetype comma = rest.indexOf(',');
            const QByteArrayView element = trimmed(comma < 0 ? rest : rest.first(comma));
            if (!element.isEmpty())
                values.append(element);
            rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
        }
    }
    return values;
}

bool containsToken(const QList<QByteArrayView> &values, const char *token)
{
    return std::any_of(values.cbegin(), values.cend(), [token](QByteArrayView v) { return sameName(v, token); });
}

} // namespace

HttpAnswerReader::HttpAnswerReader(bool headRequest, Limits limits)
    : m_limits(limits), m_headRequest(headRequest), m_headBudget(limits.maxHeadBytes)
{
}

// The view points into m_in, so the next feed() invalidates it.
QByteArrayView HttpAnswerReader::rest() const
{
    return QByteArrayView(m_in).sliced(m_pos);
}

bool HttpAnswerReader::reusable() const
{
    // Left-over bytes rule out reuse, since they would be taken for the start of the next answer.
    return m_state == State::Done && m_reusable && m_pos == m_in.size();
}

HttpAnswerReader::State HttpAnswerReader::feed(QByteArrayView bytes)
{
    if (m_state == State::Failed)
        return m_state;
    // What was consumed is dropped now and then, so a long answer costs linear time.
    if (m_pos > 0 && m_pos >= m_in.size() / 2) {
        m_in.remove(0, m_pos);
        // m_scanned is an index into m_in like m_pos and has to move with it. It can lie behind
        // m_pos after body bytes were taken, hence the floor at 0.
        m_scanned = std::max<qsizetype>(0, m_scanned - m_pos);
        m_pos = 0;
    }
    m_in.append(bytes);
    // Bytes that come after a finished answer are kept for rest() but not parsed.
    if (m_state != State::Done)
        run();
    return m_state;
}

HttpAnswerReader::State HttpAnswerReader::close()
{
    if (m_state == State::Done || m_state == State::Failed)
        return m_state;
    // Only a body with neither length nor chunks ends properly with the connection. Anywhere else
    // the answer was cut off, also when not one byte had come.
    if (m_stage == Stage::UntilClose)
        done();
    else
        fail(Failure::Malformed, "the connection ended inside the answer");
    return m_state;
}

bool HttpAnswerReader::nextLine(QByteArrayView &line, qsizetype &budget, const char *tooLong)
{
    // Bytes before m_scanned are known to hold no line end, so a line that trickles in is not
    // searched from its start each time.
    const qsizetype from = std::max(m_pos, m_scanned);
    const qsizetype end = m_in.indexOf('\n', from);
    // Without a line end, all waiting bytes count, so an endless line fails once it passes the
    // budget instead of filling the memory.
    const qsizetype taken = (end < 0 ? m_in.size() : end + 1) - m_pos;
    if (taken > budget) {
        fail(Failure::Malformed, tooLong);
        return false;
    }
    if (end < 0) {
        m_scanned = m_in.size();
        return false;
    }
    // Charged for complete lines only; an unfinished one is measured again from its start on the
    // next call.
    budget -= taken;
    qsizetype stop = end;
    // A bare line feed ends a line too; a carriage return before it is dropped.
    if (stop > m_pos && m_in.at(stop - 1) == '\r')
        --stop;
    line = QByteArrayView(m_in).sliced(m_pos, stop - m_pos);
    m_pos = end + 1;
    m_scanned = m_pos;
    return true;
}

void HttpAnswerReader::run()
{
    QByteArrayView line;
    // Each turn handles one line or one stretch of body. A break goes on with what is already
    // buffered, so one feed() can pass through many stages; a return means that more input is
    // needed or the answer has failed.
    while (m_state == State::Head || m_state == State::Body) {
        switch (m_stage) {
        case Stage::StatusLine:
            if (!nextLine(line, m_headBudget, "the answer's head is too long"))
                return;
            if (!line.isEmpty()) // blank lines before an answer are passed over
                readStatusLine(line);
            break;
        case Stage::HeaderLines:
            if (!nextLine(line, m_headBudget, "the answer's head is too long"))
                return;
            if (line.isEmpty())
                endOfHead();
            else
                readHeaderLine(line);
            break;
        case Stage::FixedBody:
            // A length of 0 takes nothing and finishes at once, without waiting for more input.
            takeBodyBytes(m_remaining);
            if (m_remaining > 0 || m_state == State::Failed)
                return;
            done();
            break;
        case Stage::ChunkSize: {
            // A new budget for each attempt is enough, because nextLine() measures the waiting
            // line from its start every time.
            qsizetype budget = chunkLineLimit;
            if (!nextLine(line, budget, "a chunk-size line is too long"))
                return;
            readChunkSize(line);
            break;
        }
        case Stage::ChunkData:
            takeBodyBytes(m_remaining);
            if (m_remaining > 0 || m_state == State::Failed)
                return;
            m_stage = Stage::ChunkEnd;
            break;
        case Stage::ChunkEnd: {
            // Two bytes are just enough for "\r\n". "ab" breaks the budget, while "a\n" fits it
            // and is caught by the test for an empty line.
            qsizetype budget = chunkEndLimit;
            if (!nextLine(line, budget, "a chunk is longer than its size"))
                return;
            if (!line.isEmpty())
                fail(Failure::Malformed, "a chunk is longer than its size");
            else
                m_stage = Stage::ChunkSize;
            break;
        }
        case Stage::Trailer:
            // Trailer lines are read past and not stored; together they draw on the budget that
            // readChunkSize() renewed.
            if (!nextLine(line, m_headBudget, "the answer's trailer is too long"))
                return;
            if (line.isEmpty())
                done();
            break;
        case Stage::UntilClose:
            // The largest value stands for an unknown length, and takeBodyBytes() then leaves
            // m_remaining alone.
            takeBodyBytes(std::numeric_limits<qint64>::max());
            return;
        case Stage::End:
            return;
        }
    }
}

void HttpAnswerReader::readStatusLine(QByteArrayView line)
{
    // HTTP/1.x SP 3DIGIT [SP reason]
    const auto digit = [&line](qsizetype at) { return line[at] >= '0' && line[at] <= '9'; };
    // The length test comes first so that the fixed positions exist: "HTTP/1.1 200" has exactly 12
    // characters, the minor version at 7 and the status at 9 to 11.
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !digit(7) || line[8] != ' ' || !digit(9) || !digit(10) ||
        !digit(11) || (line.size() > 12 && line[12] != ' ')) {
        fail(Failure::Malformed, "the answer does not begin with an HTTP/1.x status line");
        return;
    }
    m_status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    // Three digits can still be too small: "099" gives 99.
    if (m_status < 100) {
        fail(Failure::Malformed, "the answer's status is not a valid number");
        return;
    }
    m_http10 = line[7] == '0';
    m_headers.clear();
    m_stage = Stage::HeaderLines;
}

void HttpAnswerReader::readHeaderLine(QByteArrayView line)
{
    // front() needs a non-empty line; run() sends empty ones to endOfHead() instead.
    if (line.front() == ' ' || line.front() == '\t') {
        // A folded continuation of the previous header's value.
        if (m_headers.isEmpty()) {
            fail(Failure::Malformed, "the answer's head begins with a continuation line");
            return;
        }
        QByteArray &value = m_headers.last().second;
        value += ' ';
        value += trimmed(line);
        return;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return; // not a header; passed over
    m_headers.append({trimmed(line.first(colon)).toByteArray(), trimmed(line.sliced(colon + 1)).toByteArray()});
}

void HttpAnswerReader::endOfHead()
{
    if (m_status < 200) {
        // After a 101 the connection no longer carries HTTP/1.x, so no further head could be read
        // from it.
        if (m_status == 101) {
            fail(Failure::Malformed, "the server switched protocols unasked");
            return;
        }
        // An interim answer: the real one follows, with a head of its own.
        m_headers.clear();
        // The final answer gets a full budget of its own, whatever the interim head used up.
        m_headBudget = m_limits.maxHeadBytes;
        m_stage = Stage::StatusLine;
        return;
    }
    m_state = State::Body;

    const QList<QByteArrayView> connection = listValues(m_headers, "Connection");
    // HTTP/1.0 closes the connection unless "keep-alive" is given; later 1.x versions keep it open
    // unless "close" is.
    m_reusable = m_http10 ? containsToken(connection, "keep-alive") : !containsToken(connection, "close");

    // These have no body whatever their headers say. An answer to HEAD may carry the length a GET
    // would have, and waiting for those bytes would stall.
    if (m_headRequest || m_status == 204 || m_status == 304) {
        done();
        return;
    }

    QList<QByteArrayView> codings = listValues(m_headers, "Transfer-Encoding");
    // "identity" means no coding at all, so an answer with only that falls through to the
    // Content-Length rules.
    codings.removeIf([](QByteArrayView coding) { return sameName(coding, "identity"); });
    if (!codings.isEmpty()) {
        // With "gzip, chunked", for one, removing the chunks would leave a body that is still
        // compressed.
        if (codings.size() != 1 || !sameName(codings.front(), "chunked")) {
            fail(Failure::Malformed, "the answer uses a transfer coding this client does not read");
            return;
        }
        // Chunked framing wins over any Content-Length, but such a connection is not trusted again.
        if (!listValues(m_headers, "Content-Length").isEmpty())
            m_reusable = false;
        m_stage = Stage::ChunkSize;
        return;
    }

    std::optional<qint64> length;
    // Repeated equal lengths are accepted: "5, 5" gives 5, while "5, 6" fails because the body's
    // end would be ambiguous. A length over the limit is refused here, before any of the body is
    // stored.
    for (const QByteArrayView text : listValues(m_headers, "Content-Length")) {
        const auto value = readSize(text, 10, m_limits.maxBodyBytes, "the answer's Content-Length is not a number",
            "the answer announces a body over the size limit");
        if (!value)
            return;
        if (length && *length != *value) {
            fail(Failure::Malformed, "the answer announces two different lengths");
            return;
        }
        length = value;
    }
    if (!length) {
        // The closing connection is what marks the end of this body, so it cannot serve another
        // request.
        m_reusable = false;
        m_endsWithConnection = true;
        m_stage = Stage::UntilClose;
        return;
    }
    m_remaining = *length;
    // At most 1 MiB is reserved ahead, so a huge announced length takes no memory until the bytes
    // come.
    m_body.reserve(qsizetype(std::min<qint64>(m_remaining, 1 << 20)));
    m_stage = Stage::FixedBody;
}

void HttpAnswerReader::readChunkSize(QByteArrayView line)
{
    // Extensions after ";" are ignored: "1a;x=y" gives 26. The maximum is what the body limit has
    // left: with a limit of 100 and 90 bytes stored, a chunk of "b" (11) is refused before its
    // data is read.
    const qsizetype extensions = line.indexOf(';');
    const auto size =
        readSize(trimmed(extensions < 0 ? line : line.first(extensions)), 16, m_limits.maxBodyBytes - m_body.size(),
            "a chunk size is not a hexadecimal number", "a chunk takes the body over the size limit");
    if (!size)
        return;
    // A chunk of size 0 ends the body. The trailer's lines get a new budget, as the head has used
    // part of the old one.
    if (*size == 0) {
        m_headBudget = m_limits.maxHeadBytes;
        m_stage = Stage::Trailer;
        return;
    }
    m_remaining = *size;
    m_stage = Stage::ChunkData;
}

std::optional<qint64> HttpAnswerReader::readSize(
    QByteArrayView text, int base, qint64 max, const char *invalid, const char *tooLarge)
{
    // Digits only (decimal or hexadecimal), at least one; every digit is checked, so "99x" is
    // invalid rather than too large.
    qint64 value = 0;
    bool overMax = false;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) {
            fail(Failure::Malformed, invalid);
            return std::nullopt;
        }
        // Tested before multiplying, so value can neither pass max nor overflow. With max 100,
        // "100" passes, since 10 > 100 / 10 is false, but "101" does not, since 10 > 99 / 10 is
        // true. The test digit > max is needed for small limits: with max 5, (5 - 8) / 10 rounds
        // to 0 and would let 8 through.
        if (overMax || digit > max || value > (max - digit) / base)
            overMax = true;
        else
            value = value * base + digit;
    }
    if (text.isEmpty())
        fail(Failure::Malformed, invalid);
    else if (overMax)
        fail(Failure::TooLarge, tooLarge);
    else
        return value;
    return std::nullopt;
}

void HttpAnswerReader::takeBodyBytes(qint64 wanted)
{
    const qint64 available = m_in.size() - m_pos;
    const qsizetype count = qsizetype(std::min(wanted, available));
    // Checked before the append, so m_body stays within the limit. Announced lengths and chunk
    // sizes were already held to it by readSize(); for a body that runs until the close this is
    // the only check.
    if (m_body.size() + qint64(count) > m_limits.maxBodyBytes) {
        fail(Failure::TooLarge, "the answer's body is over the size limit");
        return;
    }
    m_body.append(m_in.constData() + m_pos, count);
    m_pos += count;
    if (wanted != std::numeric_limits<qint64>::max())
        m_remaining -= count;
}

void HttpAnswerReader::done()
{
    // The state ends the loop in run(); the stage moves along so that the two agree.
    m_state = State::Done;
    m_stage = Stage::End;
}

void HttpAnswerReader::fail(Failure failure, const char *text)
{
    // The status, the headers and the body bytes taken so far stay as they are, so the state has
    // to be looked at before they are used.
    m_state = State::Failed;
    m_stage = Stage::End;
    m_failure = failure;
    m_failureText = QString::fromLatin1(text);
}
