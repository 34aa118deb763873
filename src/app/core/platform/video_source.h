#pragma once
// What a video component plays: a file on this computer, a video packaged with the app, or a
// network address. A network address carries no request headers of its own: progressive files on
// the academy server are played through the loopback stream proxy (which adds the viewer's
// headers upstream), and HLS playlist addresses carry the viewer's token in their query.

#include <QString>
#include <QUrl>

class VideoSource {
public:
    enum class Kind { File, Asset, Network };

    // A local file by path ("/home/x/lesson.mp4") or by "file://" address.
    static VideoSource file(const QString &pathOrFileUrl);
    // A video packaged with the app, named like "assets/intro.mp4": read from the resource
    // ":/assets/intro.mp4".
    static VideoSource asset(const QString &name);
    // An http:// or https:// address (the query may hold a token; see displayText).
    static VideoSource network(const QUrl &address);

    Kind kind() const { return m_kind; }
    // The file path (File), the resource path ":/..." (Asset) or empty (Network).
    QString localPath() const { return m_localPath; }
    // The address the decoder opens: a file:// address, or the network address as given. Empty
    // for an asset, which is read through a QFile.
    QUrl url() const { return m_url; }
    // The source as it may be shown or logged: a path, the asset name, or the network address
    // without its query, fragment and user information.
    QString displayText() const;

    bool operator==(const VideoSource &other) const = default;

private:
    VideoSource(Kind kind, QString localPath, QUrl url);

    Kind m_kind = Kind::Network;
    QString m_localPath;
    QUrl m_url;
};
