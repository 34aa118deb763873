// Lesson video (progressive MP4 with byte ranges, and HLS), course promo videos, thumbnails and
// uploaded files. Lesson media take the viewer's session from the "token" query parameter (the
// video component sends no headers) or from the Authorization header (the stream proxy).

#include "academy_rules.h"
#include "demo_routes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// How long a client may keep a course thumbnail: they are fixed files, named once.
constexpr QByteArrayView thumbnailCaching = "public, max-age=3600";

httpengine::Reply mediaFile(const httpengine::Request &request, const QString &path, const QByteArray &type,
    QByteArrayView caching = "no-store")
{
    if (!QFileInfo(path).isFile())
        refuse(404, u"This media file is missing on the demo academy: run scripts/make-sample-media."_s);
    httpengine::Reply reply = httpengine::diskFileReply(request, path, type);
    reply.headers.append(qMakePair(QByteArray("Cache-Control"), caching.toByteArray()));
    return reply;
}

// A file of a media subfolder named by a path parameter, which must match the pattern.
httpengine::Reply namedMediaFile(Call &call, const char *param, const QRegularExpression &pattern,
    const QString &folder, const QByteArray &type, QByteArrayView caching = "no-store")
{
    const QString name = call.param(param);
    if (!pattern.match(name).hasMatch())
        refuse(404, u"File not found."_s);
    return mediaFile(call.request, QDir(call.store.mediaDir()).filePath(folder + u'/' + name), type, caching);
}

// The lesson in the path, for a viewer allowed to watch it; the course through `course`.
Json &watchableLesson(Call &call, Json **course)
{
    const QString queryToken = call.query("token");
    // A token of no session (an expired one, or the app's visitor placeholder) watches as a visitor:
    // preview lessons play, anything else asks for a sign-in.
    bool unknownToken = !call.user && !call.token.isEmpty();
    if (!call.user && !queryToken.isEmpty()) {
        call.user = call.store.userForToken(queryToken);
        unknownToken = !call.user;
    }
    Json *lesson = findLesson(call.store, call.id("lesson"), course);
    if (!lesson)
        refuse(404, u"Lesson not found."_s);
    if (!canWatch(call.store, call.user, **course, *lesson)) {
        if (!call.user && unknownToken)
            refuse(401, u"The viewing session has expired. Sign in again."_s);
        if (!call.user)
            refuse(401, u"Sign in to watch this lesson."_s);
        refuse(403,
            isSuspended(*call.user) ? u"This account is suspended."_s
                                    : u"Enrol in this course to watch this lesson."_s);
    }
    return *lesson;
}

QByteArray videoTypeOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"webm")
        return "video/webm";
    if (suffix == u"mov")
        return "video/quicktime";
    if (suffix == u"mkv")
        return "video/x-matroska";
    return "video/mp4";
}

// The query that every address of an HLS playlist carries: the viewer's token and mode.
QString playlistQuery(const Call &call)
{
    QStringList parts;
    for (const char *key : {"token", "workspace_mode"}) {
        const QString value = call.query(key);
        if (!value.isEmpty())
            parts.append(QString::fromLatin1(key) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    return parts.isEmpty() ? QString() : u'?' + parts.join(u'&');
}

QByteArray imageTypeOf(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"png")
        return "image/png";
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "image/jpeg";
    if (suffix == u"webp")
        return "image/webp";
    return {};
}

} // namespace

void addMediaRoutes(DemoApi &api)
{
    const RouteOptions withHead{.answersHead = true};

    api.route(
        "GET", u"/api/video/stream/{lesson}"_s, Access::Public,
        [](Call &call) {
            Json *course = nullptr;
            const Json &lesson = watchableLesson(call, &course);
            const QString path = lessonVideoPath(call.store, lesson);
            return mediaFile(call.request, path, videoTypeOf(path));
        },
        withHead);

    api.route(
        "GET", u"/api/video/hls/{lesson}/playlist.m3u8"_s, Access::Public,
        [](Call &call) {
            Json *course = nullptr;
            watchableLesson(call, &course);
            QFile file(QDir(call.store.mediaDir()).filePath(u"hls/index.m3u8"_s));
            if (!file.open(QIODevice::ReadOnly))
                refuse(404, u"This media file is missing on the demo academy: run scripts/make-sample-media."_s);
            // Segment addresses are relative; each gets the viewer's query so that it is authorised too.
            const QByteArray query = playlistQuery(call).toUtf8();
            QByteArray playlist;
            for (const QByteArray &line : file.readAll().split('\n')) {
                const QByteArray trimmed = line.trimmed();
                playlist += trimmed.isEmpty() || trimmed.startsWith('#') ? trimmed : trimmed + query;
                playlist += '\n';
            }
            httpengine::Reply reply = httpengine::Reply::bytes(200, playlist, "application/vnd.apple.mpegurl");
            reply.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
            return reply;
        },
        withHead);

    api.route(
        "GET", u"/api/video/hls/{lesson}/{segment}"_s, Access::Public,
        [](Call &call) {
            Json *course = nullptr;
            watchableLesson(call, &course);
            static const QRegularExpression segmentName(u"^[A-Za-z0-9_-]{1,64}\\.ts$"_s);
            return namedMediaFile(call, "segment", segmentName, u"hls"_s, "video/mp2t");
        },
        withHead);

    api.route(
        "GET", u"/api/courses/{id}/promo-video"_s, Access::Public,
        [](Call &call) {
            const Json &course = visibleCourse(call.store, call.id("id"), call.user);
            const QString promo = textOf(course.value("promo", Json("")));
            if (promo.isEmpty())
                refuse(404, u"This course has no promo video."_s);
            const QString path = promoVideoPath(call.store, course);
            return mediaFile(call.request, path, videoTypeOf(path));
        },
        withHead);

    api.route(
        "GET", u"/storage/thumbs/{name}"_s, Access::Public,
        [](Call &call) {
            static const QRegularExpression thumbName(u"^[a-z0-9-]{1,64}\\.png$"_s);
            return namedMediaFile(call, "name", thumbName, u"thumbs"_s, "image/png", thumbnailCaching);
        },
        withHead);

    api.route(
        "GET", u"/storage/uploads/{name}"_s, Access::Public,
        [](Call &call) {
            const QString name = call.param("name");
            if (name != QFileInfo(name).fileName() || name.startsWith(u'.'))
                refuse(404, u"File not found."_s);
            // Uploaded images (thumbnails) are public; other uploads are for the studio and reviewers.
            QByteArray type = imageTypeOf(name);
            if (type.isEmpty()) {
                if (!DemoApi::allows(Access::Studio, call.user) && !DemoApi::allows(Access::Auditor, call.user))
                    refuse(call.user ? 403 : 401, u"Sign in with a studio account to open uploaded media."_s);
                type = videoTypeOf(name);
            }
            return mediaFile(call.request, storedUploadPath(call.store, name), type);
        },
        withHead);
}

} // namespace demo
