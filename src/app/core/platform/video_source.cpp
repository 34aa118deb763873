/*
 * Turns a path, an asset name or an address into one value whose kind decides what is filled: a
 * file has both path and URL, an asset only the path, a network source only the URL.
 */
#include "core/platform/video_source.h"

using namespace Qt::StringLiterals;

VideoSource::VideoSource(Kind kind, QString localPath, QUrl url)
    : m_kind(kind), m_localPath(std::move(localPath)), m_url(std::move(url))
{
}

VideoSource VideoSource::file(const QString &pathOrFileUrl)
{
    const QString path =
        pathOrFileUrl.startsWith(u"file://"_s, Qt::CaseInsensitive) ? QUrl(pathOrFileUrl).toLocalFile() : pathOrFileUrl;
    return VideoSource(Kind::File, path, QUrl::fromLocalFile(path));
}

VideoSource VideoSource::asset(const QString &name)
{
    QString path = name;
    // "/assets/a.mp4" and "assets/a.mp4" thus give equal sources.
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    return VideoSource(Kind::Asset, u":/"_s + path, QUrl());
}

VideoSource VideoSource::network(const QUrl &address)
{
    return VideoSource(Kind::Network, QString(), address);
}

QString VideoSource::displayText() const
{
    switch (m_kind) {
    case Kind::File:
        return m_localPath;
    case Kind::Asset:
        // Drops the ":/" that asset() put in front.
        return m_localPath.mid(2);
    case Kind::Network:
        break;
    }
    return m_url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}
