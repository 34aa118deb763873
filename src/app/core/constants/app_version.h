#pragma once

#include <QString>

namespace appversion {

// The installed client version as written: "v1.0.0".
QString installedTag();
// The installed version as shown and compared: without the leading "v", trimmed ("1.0.0").
QString installed();
// The build line of the About dialog.
QString buildLine();

} // namespace appversion
