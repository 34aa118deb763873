/*
 * Turns the bytes of a connection into requests with a state machine that can stop at any byte and
 * resume when more arrive. parse() runs step() until it needs more input, completes a request or
 * fails, then drops the consumed bytes from the input. The head is checked first and its framing
 * headers choose the next stage: a body of known length, chunks, or none. Size limits are tested
 * before the data concerned is stored in the request. After Complete, take() must be called to
 * hand over the request and reset the state for the next one.
 */
#include "http_engine/request_parser.h"

#include "http_engine/decimal.h"

#include <QUrl>

#include <algorithm>
#include <limits>

namespace httpengine {

namespace {

constexpr qsizetype maxChunkLineBytes = 4096; // a chunk size and its extensions

// RFC 9110 token characters (methods, header names).
bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

// A request target in origin form: "/" followed by visible ASCII.
bool isOriginForm(QByteArrayView target)
{
    if (!target.startsWith('/'))
        return false;
    // Holds whether char is signed or not: bytes from 0x80 up are either negative or above 0x7f,
    // and fail both ways.
    return std::all_of(target.begin(), target.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// The lines of a block separated by CRLF.
QList<QByteArray> crlfLines(const QByteArray &block)
{
    // The result has at least one line, even for an empty block, so callers may use first()
    // unchecked.
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = block.indexOf("\r\n", from);
        lines.append(block.mid(from, end < 0 ? -1 : end - from));
        if (end < 0)
            return lines;
        from = end + 2;
    }
}

// The value of a parameter of a header such as `multipart/form-data; boundary="x"`.
QByteArray headerParameter(const QByteArray &value, const QByteArray &name)
{
    // Split at the semicolons outside quoted values (a quoted file name may hold one).
    QList<QByteArray> parts;
    QByteArray current;
    bool inQuotes = false;
    for (const char c : value) {
        // The quotes stay in the text while splitting and come off at the end: in `form-data;
        // name="a;b"` the second part is ` name="a;b"` and the result is a;b.
        if (c == '"')
            inQuotes = !inQuotes;
        if (c == ';' && !inQuotes) {
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts.append(current);
    // Part 0 is the media type or disposition itself, not a parameter.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts[i].trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq < 0 || p.left(eq).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QByteArray v = p.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

// The headers of a multipart part (lenient: lines without a colon are skipped).
HeaderPairs partHeaders(const QByteArray &block)
{
    HeaderPairs headers;
    for (const QByteArray &line : block.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        const qsizetype colon = l.indexOf(':');
        if (colon <= 0)
            continue;
        headers.append(qMakePair(QByteArray(l.left(colon).trimmed()), QByteArray(l.mid(colon + 1).trimmed())));
    }
    return headers;
}

// Splits a multipart body at its boundary. Text before the first delimiter is ignored, and a part
// whose headers or closing delimiter are missing ends the loop, so the parts before it are still
// returned.
QList<MultipartPart> parseMultipart(const QByteArray &body, const QByteArray &boundary)
{
    QList<MultipartPart> parts;
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    // The CRLF before a delimiter belongs to the delimiter, not to the part, so searching with it
    // keeps it out of the part's body.
    const QByteArray nextDelimiter = "\r\n" + delimiter;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after the delimiter mark the last one.
        if (body.mid(pos, 2) == "--")
            break;
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0)
            break;
        MultipartPart part;
        part.headers = partHeaders(body.mid(pos, headerEnd - pos));
        const qsizetype start = headerEnd + 4;
        const qsizetype next = body.indexOf(nextDelimiter, start);
        if (next < 0)
            break;
        part.body = body.mid(start, next - start);
        const QByteArray disposition = headerValue(part.headers, "Content-Disposition");
        part.name = headerParameter(disposition, "name");
        part.fileName = headerParameter(disposition, "filename");
        part.contentType = headerValue(part.headers, "Content-Type");
        parts.append(std::move(part));
        // Skips only the CRLF, so pos stands on the dashes of the delimiter, as it does after the
        // first search, and the top of the loop can step over it the same way.
        pos = next + 2;
    }
    return parts;
}

} // namespace

RequestParser::RequestParser(Limits limits) : m_limits(limits)
{
}

RequestParser::Result RequestParser::parse(QByteArray &input)
{
    qsizetype pos = 0;
    // step() only moves pos; the consumed bytes are removed once per call, not after each stage.
    const Result result = step(input, pos);
    if (pos >= input.size())
        input.clear();
    else if (pos > 0)
        input.remove(0, pos);
    return result;
}

Request RequestParser::take()
{
    // Every counter has to go back to its start along with the stage, or the next request on the
    // connection would inherit the scan position or trailer count of this one.
    Request request = std::move(m_request);
    m_request = Request();
    m_stage = Stage::Head;
    m_scanFrom = 0;
    m_remaining = 0;
    m_expected = 0;
    m_trailerBytes = 0;
    return request;
}

RequestParser::Result RequestParser::fail(int status, const char *reason)
{
    // No stage leads out of Failed, so further calls to parse() give the same result and read
    // nothing.
    m_stage = Stage::Failed;
    m_errorStatus = status;
    m_errorReason = reason;
    return Result::Failed;
}

// Runs stage after stage until one returns. Each stage moves pos past what it used, so a pause
// resumes at the first unused byte. For "3\\r\\nabc\\r\\n0\\r\\n\\r\\n" the stages are ChunkSize,
// ChunkData, ChunkEnd, ChunkSize, Trailer and Done.
RequestParser::Result RequestParser::step(const QByteArray &input, qsizetype &pos)
{
    for (;;) {
        const qsizetype available = input.size() - pos;
        switch (m_stage) {
        case Stage::Head: {
            // Empty lines before a request line are skipped (some clients send one after a body).
            if (available >= 2 && input[pos] == '\r' && input[pos + 1] == '\n') {
                pos += 2;
                // m_scanFrom counts from pos, so it moves back by the two bytes just skipped.
                m_scanFrom = std::max<qsizetype>(0, m_scanFrom - 2);
                continue;
            }
            // Up to three bytes of the blank line may have arrived last time, so the search
            // restarts three bytes before the old end; the rest of the head is not scanned again.
            const qsizetype end = input.indexOf("\r\n\r\n", pos + std::max<qsizetype>(0, m_scanFrom - 3));
            if (end < 0) {
                if (available > m_limits.maxHeadBytes)
                    return fail(431, "Request head too large");
                m_scanFrom = available;
                return Result::NeedMore;
            }
            if (end + 4 - pos > m_limits.maxHeadBytes)
                return fail(431, "Request head too large");
            // On success readHead() has already set the next stage, through readFraming().
            if (!readHead(input.mid(pos, end - pos)))
                return Result::Failed;
            pos = end + 4;
            continue;
        }
        case Stage::Body:
        case Stage::ChunkData: {
            // The minimum is taken in 64 bits; it never exceeds available, so the cast back loses
            // nothing. What lies beyond m_remaining stays in the input for the next stage or
            // request.
            const qsizetype take = qsizetype(std::min<qint64>(m_remaining, available));
            appendBody(input.constData() + pos, take);
            pos += take;
            m_remaining -= take;
            if (m_remaining > 0)
                return Result::NeedMore;
            m_stage = m_stage == Stage::Body ? Stage::Done : Stage::ChunkEnd;
            continue;
        }
        case Stage::ChunkSize: {
            const qsizetype end = input.indexOf("\r\n", pos);
            // Applies to an unfinished line too, so a size line that never ends cannot pile up in
            // the input.
            if ((end < 0 ? available : end - pos) > maxChunkLineBytes)
                return fail(400, "Malformed chunk size");
            if (end < 0)
                return Result::NeedMore;
            if (!readChunkSize(QByteArrayView(input.constData() + pos, end - pos)))
                return Result::Failed;
            pos = end + 2;
            continue;
        }
        case Stage::ChunkEnd:
            if (available < 2)
                return Result::NeedMore;
            if (input[pos] != '\r' || input[pos + 1] != '\n')
                return fail(400, "Malformed chunk");
            pos += 2;
            m_stage = Stage::ChunkSize;
            continue;
        case Stage::Trailer: {
            // Trailer fields are read and dropped; an empty line ends them.
            const qsizetype end = input.indexOf("\r\n", pos);
            const qsizetype lineBytes = end < 0 ? available : end - pos + 2;
            // Only finished lines are added to m_trailerBytes, so an unfinished one, measured anew
            // on each call, is not counted twice.
            if (m_trailerBytes + lineBytes > m_limits.maxHeadBytes)
                return fail(431, "Request trailer too large");
            if (end < 0)
                return Result::NeedMore;
            m_trailerBytes += lineBytes;
            const bool last = end == pos;
            pos = end + 2;
            if (last)
                m_stage = Stage::Done;
            continue;
        }
        case Stage::Done:
            finish();
            return Result::Complete;
        case Stage::Failed:
            return Result::Failed;
        }
    }
}

bool RequestParser::readHead(const QByteArray &head)
{
    const QList<QByteArray> lines = crlfLines(head);
    const QList<QByteArray> words = lines.first().split(' ');
    // Splitting at single spaces makes a doubled space a fourth word, which is refused. The
    // version must be "HTTP/1." and one digit, eight characters in all.
    if (words.size() != 3 || !isToken(words[0]) || !isOriginForm(words[1]) || !words[2].startsWith("HTTP/1.") ||
        words[2].size() != 8 || words[2][7] < '0' || words[2][7] > '9') {
        fail(400, "Malformed request line");
        return false;
    }
    Request &request = m_request;
    request.method = words[0];
    request.target = words[1];
    request.version = words[2];
    const qsizetype question = request.target.indexOf('?');
    // The encoded path is kept beside the decoded one because route matching splits it at "/", and
    // a decoded %2F would look like a separator.
    request.rawPath = question < 0 ? request.target : request.target.left(question);
    request.path = QUrl::fromPercentEncoding(request.rawPath);
    if (question >= 0)
        request.query = QUrlQuery(QString::fromLatin1(request.target.mid(question + 1)));

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // No folded lines, no space before the colon, no stray line breaks or NUL in a value.
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)) || line.contains('\r') || line.contains('\n') ||
            line.contains('\0')) {
            fail(400, "Malformed header");
            return false;
        }
        request.headers.append(qMakePair(line.left(colon), line.mid(colon + 1).trimmed()));
    }
    return readFraming();
}

// Decides from the headers how the body is delimited and sets the stage that reads it. On every
// failure fail() has set the stage, so callers need only pass the false on.
bool RequestParser::readFraming()
{
    const Request &request = m_request;
    if (request.hasHeader("Transfer-Encoding")) {
        // Both framings at once is how requests are smuggled past proxies.
        if (request.hasHeader("Content-Length")) {
            fail(400, "Both Content-Length and Transfer-Encoding");
            return false;
        }
        QList<QByteArray> codings;
        for (const auto &h : request.headers) {
            if (h.first.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
                for (const QByteArray &coding : h.second.split(','))
                    codings.append(coding.trimmed().toLower());
            }
        }
        // The list must be exactly one "chunked": "gzip, chunked" and a repeated "chunked" both
        // get 501.
        if (codings != QList<QByteArray>{"chunked"}) {
            fail(501, "Unsupported transfer coding");
            return false;
        }
        // The total is unknown in advance, so the limit stands in as the cap for the growth in
        // appendBody().
        m_expected = m_limits.maxBodyBytes;
        m_stage = Stage::ChunkSize;
        return true;
    }

    // Every Content-Length (repeated headers, or a list in one) must give the same number.
    QByteArray length;
    for (const auto &h : request.headers) {
        if (h.first.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &item : h.second.split(',')) {
            const QByteArray value = item.trimmed();
            // The values are compared as text: "5, 5" passes, while "5, 05" conflicts.
            if (!length.isNull() && value != length) {
                fail(400, "Conflicting Content-Length");
                return false;
            }
            length = value;
        }
    }
    if (length.isNull()) {
        m_stage = Stage::Done;
        return true;
    }
    const Decimal size = parseDecimal(length);
    if (size.status == Decimal::Status::Invalid) {
        fail(400, "Malformed Content-Length");
        return false;
    }
    // Refused from the announced number alone, before any of the body is read.
    if (size.status == Decimal::Status::TooLarge || size.value > m_limits.maxBodyBytes) {
        fail(413, "Request body too large");
        return false;
    }
    m_expected = size.value;
    m_remaining = size.value;
    m_stage = size.value > 0 ? Stage::Body : Stage::Done;
    return true;
}

bool RequestParser::readChunkSize(QByteArrayView line)
{
    qint64 size = 0;
    qsizetype i = 0;
    bool tooLarge = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // Tested before multiplying, so size cannot overflow: 7fffffffffffffff still fits,
        // 8000000000000000 does not. The scan goes on after that, so a malformed line is still
        // answered with 400 rather than 413.
        if (size > (std::numeric_limits<qint64>::max() - digit) / 16)
            tooLarge = true;
        else
            size = size * 16 + digit;
    }
    // After the digits only whitespace and extensions (";name=value") may follow.
    const QByteArrayView rest = line.sliced(i).trimmed();
    if (i == 0 || (!rest.isEmpty() && !rest.startsWith(';'))) {
        fail(400, "Malformed chunk size");
        return false;
    }
    // The body so far is within the limit, so the subtraction cannot go negative, whereas adding
    // size to it could overflow. With a limit of 10 and 8 bytes held, a chunk of 2 passes and one
    // of 3 fails.
    if (tooLarge || size > m_limits.maxBodyBytes - m_request.body.size()) {
        fail(413, "Request body too large");
        return false;
    }
    m_remaining = size;
    m_stage = size > 0 ? Stage::ChunkData : Stage::Trailer;
    return true;
}

void RequestParser::appendBody(const char *data, qsizetype size)
{
    // Capacity grows with what arrives (doubling, capped at the announced size), so a client
    // that announces a large body and sends little makes the server hold little.
    QByteArray &body = m_request.body;
    const qsizetype needed = body.size() + size;
    if (needed > body.capacity()) {
        const qint64 doubled = std::max<qint64>(qint64(body.capacity()) * 2, 64 * 1024);
        // With 1,000,000 bytes announced, a first 1,000 reserve 65,536; with only 1,000 announced,
        // they reserve 1,000. The outer maximum makes sure the new bytes fit.
        body.reserve(qsizetype(std::max<qint64>(needed, std::min<qint64>(doubled, m_expected))));
    }
    body.append(data, size);
}

// Runs once the body is whole, since the multipart split needs the closing delimiter. The raw body
// is kept beside the parts.
void RequestParser::finish()
{
    const QByteArray contentType = m_request.header("Content-Type");
    if (contentType.trimmed().toLower().startsWith("multipart/"))
        m_request.parts = parseMultipart(m_request.body, headerParameter(contentType, "boundary"));
}

} // namespace httpengine
