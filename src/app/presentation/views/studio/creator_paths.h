#pragma once
// The path terms of the course creator, as texts (the paths may come from another system, so "\"
// separates like "/"):
//   fileName("C:\\work\\scene_final.blend") == "scene_final.blend"   the last segment; "" after a separator
//   baseName("lesson.intro.mp4")              == "lesson.intro"       up to the last "."
//   scanExtension("/c/01_Intro/a.MP4")        == ".mp4"               lower-cased, from the path's last "."

#include <QString>

namespace creatorpaths {

QString fileName(const QString &path);
QString baseName(const QString &fileName);
QString scanExtension(const QString &path);

} // namespace creatorpaths
