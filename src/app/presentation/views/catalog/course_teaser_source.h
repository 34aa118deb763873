#pragma once
// CourseTeaserSource: where the course page's teaser video comes from. The course's promotional
// video when it has one, else its preview lesson:
//
//   promotional address (trimmed)                 source
//   an existing regular file on a local drive     LocalFile (localdrive::isLocalDrivePath: no UNC,
//                                                 device or network path, never looked at on disk)
//   "file://..." naming such a file               LocalFile (any other "file://" address fails)
//   "assets/..."                                  Asset
//   "http://" or "https://"                       resolveMediaUrl(address)          \ a playlist (ends
//   "/path"                                       base + path                        > in ".m3u8") is
//   anything else                                 base + "/api/courses/<id>/promo-video" / played directly,
//                                                                                     anything else through
//                                                                                     the stream proxy, no headers
//   preview lesson's address (as given)
//   local file, "file://", "assets/"              as above
//   "http://" or "https://"                       resolveMediaUrl(address), no query
//   anything else, a playlist                     base + "/api/video/hls/<id>/playlist.m3u8" + token query
//   anything else                                 base + "/api/video/stream/<id>" + token query
//
// The token query is "?token=<token>" (encoded) for a signed-in viewer, else nothing. A playlist is
// played directly; any other lesson address goes through the stream proxy, whose upstream requests
// carry "Authorization: Bearer <token>" only when there is a token and the address is on the
// academy server's own origin (scheme, host, port of the base address).

#include "data/models/course_model.h"
#include "data/models/lesson_model.h"
#include "presentation/viewmodels/learning_player_view_model.h"

#include <QString>

#include <optional>

class CourseTeaserSource {
public:
    CourseTeaserSource() = delete;

    using Media = LearningPlayerViewModel::LessonMedia;

    // True when the course has a promotional video or there is a preview lesson.
    static bool isPlayable(const CourseModel &course, const std::optional<LessonModel> &previewLesson);
    // The teaser's media. Throws ApiException for a local address that is not a regular file and
    // for an identifier that cannot go into an address; nothing is fetched.
    static Media mediaFor(
        const CourseModel &course, const std::optional<LessonModel> &previewLesson, const QString &token);
};
