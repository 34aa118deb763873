// Fuzzes the method-call codec of the host-to-app channels: any bytes either decode to one
// message that encodes back to exactly the same bytes, or are refused; decoding never takes more
// memory than the message's bound allows (the run's RSS limit catches a message that does).

#include "engine_codec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const engine::Bytes input(data, data + size);
    const std::optional<engine::MethodCall> call = engine::decodeMethodCall(input);
    if (!call)
        return 0;
    // The encoding has one form for every message, so the round trip gives the input back.
    const std::optional<engine::Bytes> again = engine::encodeMethodCall(*call);
    if (!again || *again != input)
        std::abort();
    const std::optional<engine::MethodCall> back = engine::decodeMethodCall(*again);
    if (!back || !(*back == *call))
        std::abort();
    (void)engine::textForm(call->argument);
    return 0;
}
