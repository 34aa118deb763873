// Fuzzes the answer reader of our own HTTP/1.1 connection: any bytes, fed in pieces whose sizes
// the input chooses, must end in a consistent state within the limits, and the outcome must not
// depend on how the bytes were split.

#include "data/services/http_answer_reader.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Outcome {
    HttpAnswerReader::State state;
    int status;
    QByteArray body;
    bool reusable;
};

Outcome read(QByteArrayView answer, qsizetype step, bool headRequest, HttpAnswerLimits limits)
{
    HttpAnswerReader reader(headRequest, limits);
    for (qsizetype at = 0; at < answer.size(); at += step)
        reader.feed(answer.sliced(at, std::min(step, answer.size() - at)));
    reader.close();

    const auto state = reader.state();
    check(state == HttpAnswerReader::State::Done || state == HttpAnswerReader::State::Failed);
    check(reader.body().size() <= limits.maxBodyBytes);
    if (state == HttpAnswerReader::State::Done) {
        check(reader.status() >= 200 && reader.status() <= 999);
        check(reader.failure() == HttpAnswerReader::Failure::None);
    } else {
        check(reader.failure() != HttpAnswerReader::Failure::None && !reader.failureText().isEmpty());
        check(!reader.reusable());
    }
    return {state, reader.status(), reader.body(), reader.reusable()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // First byte: the piece size and the request kind; second: the limits.
    const qsizetype step = 1 + (data[0] & 0x3f);
    const bool headRequest = data[0] & 0x80;
    const HttpAnswerLimits limits = (data[1] & 1) ? HttpAnswerLimits{256, 64} : HttpAnswerLimits{};
    const QByteArrayView answer(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    const Outcome whole = read(answer, qMax<qsizetype>(1, answer.size()), headRequest, limits);
    const Outcome pieces = read(answer, step, headRequest, limits);
    check(whole.state == pieces.state);
    if (whole.state == HttpAnswerReader::State::Done) {
        check(whole.status == pieces.status);
        check(whole.body == pieces.body);
        check(whole.reusable == pieces.reusable);
    }
    return 0;
}
