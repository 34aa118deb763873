/*
 * Checks that a text is a web address and passes the parsed URL to the installed handler or, with
 * none, to QDesktopServices. The handler sits in one process-wide slot that open reads after the
 * check.
 */
#include "core/platform/url_opener.h"

#include <QDesktopServices>

namespace {

UrlOpener::Handler &installedHandler()
{
    static UrlOpener::Handler handler;
    return handler;
}

} // namespace

QUrl UrlOpener::webAddress(const QString &address)
{
    // Strict mode rejects malformed text instead of repairing it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return url;
}

UrlOpener::Outcome UrlOpener::open(const QString &address)
{
    const QUrl url = webAddress(address);
    if (!url.isValid())
        return Outcome::NotWebAddress;
    const Handler &handler = installedHandler();
    const bool opened = handler ? handler(url) : QDesktopServices::openUrl(url);
    return opened ? Outcome::Opened : Outcome::Failed;
}

UrlOpener::Handler UrlOpener::setHandler(Handler handler)
{
    // A moved-from std::function has unspecified content, so the slot is assigned anew right
    // after.
    Handler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}
