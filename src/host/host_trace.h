#pragma once
// Test hook: with the environment variable ORVANA_HOST_TRACE set, the host writes a line
// "orvana-host: <event>" on the standard error stream for each of its milestones ("shown" when the
// window appears after the app's first frame, "painted (N widgets)" once the shown window has
// painted its first frame on screen, "raised" when another start raised it).

namespace host {

void trace(const char *event);

} // namespace host
