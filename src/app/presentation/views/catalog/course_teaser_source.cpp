/*
 * Works out the address, kind and request headers a teaser is played with, from the course or its
 * preview lesson, without fetching anything. The promotional video wins over the lesson; both
 * paths try localMedia() first and build a network address only when that returns nothing. An
 * address or identifier that cannot be used ends in an ApiException, which the caller has to turn
 * into a failure.
 */
#include "presentation/views/catalog/course_teaser_source.h"

#include "core/constants/api_constants.h"
#include "core/platform/local_drive_path.h"
#include "data/services/api_errors.h"
#include "data/services/api_service.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using Media = CourseTeaserSource::Media;
using Kind = Media::Kind;

// An identifier as one segment of a media address.
QString segment(const QString &id, const char *what)
{
    ApiService::requireId(id, what);
    // Percent-encoding leaves dots as they are, so these two would act as path steps:
    // "/api/video/stream/.." resolves to "/api/video/", a different address on the server.
    if (id == u"."_s || id == u".."_s)
        throw ApiException(u"Invalid identifier in the request address."_s);
    return ApiService::pathSegment(id);
}

bool isHttpAddress(const QString &address)
{
    return address.startsWith(u"http://"_s) || address.startsWith(u"https://"_s);
}

// A file on this computer or a packaged asset; none for a network address.
std::optional<Media> localMedia(const QString &address)
{
    // Only a regular file on a local drive is handed to the decoder (never a device, a pipe, a
    // folder or a file on another machine).
    if (localdrive::regularFileOf(address))
        return Media{Kind::LocalFile, address, {}};
    // An existing file has already returned above, so a "file:" address that gets here names none.
    // Throwing keeps it from falling through to the course or lesson address on the server.
    if (address.startsWith(u"file:"_s, Qt::CaseInsensitive))
        throw ApiException(u"The preview video file was not found on this computer."_s);
    if (address.startsWith(u"assets/"_s))
        return Media{Kind::Asset, address, {}};
    return std::nullopt;
}

Media promoMedia(const CourseModel &course)
{
    const QString address = course.promoVideoUrl().value_or(QString()).trimmed();
    if (std::optional<Media> local = localMedia(address))
        return *local;
    QString network;
    if (isHttpAddress(address))
        network = ApiConstants::resolveMediaUrl(address);
    else if (address.startsWith(u'/'))
        network = ApiConstants::defaultBaseUrl() + address;
    else
        network =
            ApiConstants::defaultBaseUrl() + u"/api/courses/"_s + segment(course.id(), "course id") + u"/promo-video"_s;
    // The suffix is compared in lower case, so "/media/Intro.M3U8" counts as a playlist, while the
    // built "/promo-video" address is always progressive.
    return Media{network.toLower().endsWith(u".m3u8"_s) ? Kind::Playlist : Kind::Progressive, network, {}};
}

Media lessonMedia(const LessonModel &lesson, const QString &token)
{
    const QString &address = lesson.videoUrl();
    if (std::optional<Media> local = localMedia(address))
        return *local;
    // The second argument lists characters left unescaped; a token "a+b/c" becomes
    // "?token=a%2Bb%2Fc". The encoded form is plain ASCII, so fromLatin1 loses nothing.
    const QString query =
        token.isEmpty() ? QString() : u"?token="_s + QString::fromLatin1(QUrl::toPercentEncoding(token, "!*'()"));
    const bool playlist = LearningPlayerViewModel::isPlaylistAddress(address);
    QString network;
    if (isHttpAddress(address))
        network = ApiConstants::resolveMediaUrl(address);
    else if (playlist)
        network = ApiConstants::defaultBaseUrl() + u"/api/video/hls/"_s + segment(lesson.id(), "lesson id") +
            u"/playlist.m3u8"_s + query;
    else
        network = ApiConstants::defaultBaseUrl() + u"/api/video/stream/"_s + segment(lesson.id(), "lesson id") + query;
    // Leaves before the headers are filled: the controller hands a playlist straight to the
    // component without a proxy, so on the server's playlist address the token travels in the
    // query alone.
    if (playlist)
        return Media{Kind::Playlist, network, {}};
    Media media{Kind::Progressive, network, {}};
    // The viewer's token goes to the academy server only, never to another host.
    if (!token.isEmpty() && LearningPlayerViewModel::isServerOrigin(QUrl(network)))
        media.headers.insert(u"Authorization"_s, u"Bearer "_s + token);
    return media;
}

} // namespace

bool CourseTeaserSource::isPlayable(const CourseModel &course, const std::optional<LessonModel> &previewLesson)
{
    // The same two conditions decide in mediaFor(), but true only means there is something to try:
    // mediaFor() can still throw for the address or identifier.
    return course.hasPromoVideo() || previewLesson.has_value();
}

CourseTeaserSource::Media CourseTeaserSource::mediaFor(
    const CourseModel &course, const std::optional<LessonModel> &previewLesson, const QString &token)
{
    if (course.hasPromoVideo())
        return promoMedia(course);
    if (!previewLesson)
        throw ApiException(u"This course has no preview video."_s);
    return lessonMedia(*previewLesson, token);
}
