#pragma once
// Byte ranges as the loopback stream endpoint reads them, and the strict reading of the numbers
// that HTTP headers carry. Header numbers come from outside: they are read with overflow checks.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace byterange {

// A header number: blanks around allowed, then ASCII digits only, within 64 bits. None for
// anything else (a sign, other characters, an empty text, a number too large).
std::optional<qint64> headerNumber(QByteArrayView text);

// The total of a "Content-Range" value ("bytes 0-0/1234" gives 1234): the text after its last
// "/", as a header number. None when there is no "/" or the total is not a number ("*").
std::optional<qint64> contentRangeTotal(QByteArrayView value);
// The first byte of a "Content-Range" value ("bytes 200-299/1234" gives 200); none when the
// value does not have that form.
std::optional<qint64> contentRangeFirst(QByteArrayView value);

// What a request's "Range" header asks of a file of `length` bytes.
struct Request {
    enum class Kind {
        Whole,         // no usable range: the whole file, status 200
        Partial,       // bytes start..end (both included), status 206
        Unsatisfiable, // status 416
    };
    Kind kind = Kind::Whole;
    qint64 start = 0;
    qint64 end = -1;
};

// The header is searched, whatever the letter case, for the first "bytes=" followed by blanks,
// digits F, "-" and digits T; only the first range of a list counts. F given (or T empty): bytes
// F..T, T cut to length - 1, F empty meaning 0. F empty and T given: the last T bytes, the whole
// file when T is larger. A number too large for 64 bits counts as the largest one, so such a
// first byte is unsatisfiable and such a last byte means the end of the file.
Request parse(QByteArrayView rangeHeader, qint64 length);

} // namespace byterange
