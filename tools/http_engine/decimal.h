#pragma once
// Strict reading of the decimal numbers a client sends (Content-Length, byte ranges).

#include <QByteArrayView>
#include <QtGlobal>

#include <limits>

namespace httpengine {

struct Decimal {
    enum class Status { Ok, Invalid, TooLarge };
    Status status = Status::Invalid;
    qint64 value = 0;
};

// Digits only: no sign, no spaces, at least one digit. TooLarge when it does not fit in qint64.
inline Decimal parseDecimal(QByteArrayView text)
{
    if (text.isEmpty())
        return {};
    qint64 value = 0;
    bool tooLarge = false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return {};
        const int digit = c - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            tooLarge = true;
        else
            value = value * 10 + digit;
    }
    if (tooLarge)
        return {Decimal::Status::TooLarge, 0};
    return {Decimal::Status::Ok, value};
}

} // namespace httpengine
