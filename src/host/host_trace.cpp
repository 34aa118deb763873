/*
 * Prints an event to stderr if the environment variable, read at each call, is not empty.
 */
#include "host_trace.h"

#include <cstdio>
#include <cstdlib>

namespace host {

void trace(const char *event)
{
    const char *enabled = std::getenv("ORVANA_HOST_TRACE");
    if (!enabled || !*enabled)
        return;
    std::fprintf(stderr, "orvana-host: %s\n", event);
    std::fflush(stderr);
}

} // namespace host
