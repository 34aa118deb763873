/*
 * Works out which server address is in force and rewrites stored media addresses to it. The
 * candidates live in globals of this file: initialize() fills them from the configuration file,
 * the preference store and, in one case, a network probe, and the getters pick the first that is
 * set. Setting or clearing the override changes the global first and the store second. Addresses
 * from the file, the store and callers pass through normalizeBaseUrl, so paths beginning with a
 * slash can be appended to them.
 */
#include "core/constants/api_constants.h"

#include "core/platform/preference_store.h"
#include "data/models/json_read.h"
#include "data/services/api_timeouts.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

const QString ApiConstants::builtInDefaultUrl = QStringLiteral("http://127.0.0.1:8000");
// Overrides already saved are found by this exact key; changing it would leave them unread.
const QString ApiConstants::overridePreferenceKey = QStringLiteral("vq_api_base_url_override");
const QString ApiConstants::sidecarFileName = QStringLiteral("server_config.json");

namespace {

// Plain globals without a lock, so the functions here are to be called from one thread.
std::optional<QString> g_runtimeOverrideUrl;
std::optional<QString> g_localLoopbackUrl;
std::optional<QString> g_sidecarConfigUrl;

std::shared_ptr<PreferenceStore> g_preferences;
std::optional<QStringList> g_sidecarFolders;
std::optional<QString> g_loopbackProbeUrl;

QStringList g_tunnelDomains = {
    QStringLiteral(".ngrok-free.app"),
    QStringLiteral(".trycloudflare.com"),
    QStringLiteral(".loca.lt"),
};

// An empty string counts as not set, so it falls through to the next candidate just as a missing
// value does.
bool isSet(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

QString loopbackCandidate()
{
    return g_loopbackProbeUrl.value_or(ApiConstants::builtInDefaultUrl);
}

} // namespace

// ----- Getters ------------------------------------------------------------------------------

QString ApiConstants::defaultBaseUrl()
{
    return isSet(g_runtimeOverrideUrl) ? *g_runtimeOverrideUrl : bundledDefaultBaseUrl();
}

QString ApiConstants::bundledDefaultBaseUrl()
{
    // Comes before the configuration file because it is only filled when that file names a tunnel
    // and the local server answered; in the other order it would never be used.
    if (isSet(g_localLoopbackUrl))
        return *g_localLoopbackUrl;
    if (isSet(g_sidecarConfigUrl))
        return *g_sidecarConfigUrl;
    return builtInDefaultUrl;
}

bool ApiConstants::hasCustomOverride()
{
    return isSet(g_runtimeOverrideUrl);
}

QString ApiConstants::activeServerHost()
{
    const QString base = defaultBaseUrl();
    const QUrl url(base, QUrl::StrictMode);
    // An address that cannot be parsed is returned whole, so the caller still has something to
    // display.
    if (!url.isValid() || url.host().isEmpty())
        return base;
    const int port = url.port();
    const int schemeDefault = url.scheme() == QLatin1String("https") ? 443
        : url.scheme() == QLatin1String("http")                      ? 80
                                                                     : -1;
    if (port >= 0 && port != schemeDefault)
        return url.host() + QLatin1Char(':') + QString::number(port);
    return url.host();
}

// ----- Pure helpers -------------------------------------------------------------------------

QString ApiConstants::normalizeBaseUrl(const QString &address)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.startsWith(QLatin1String("http://")) && !text.startsWith(QLatin1String("https://"))) {
        const bool local = text.startsWith(QLatin1String("localhost")) || text.startsWith(QLatin1String("127.0.0.1")) ||
            text.startsWith(QLatin1String("10.")) || text.startsWith(QLatin1String("192.168."));
        text.prepend(local ? QStringLiteral("http://") : QStringLiteral("https://"));
    }
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (text.toLower().endsWith(QLatin1String("/api")))
        text.chop(4);
    return text;
}

QString ApiConstants::resolveMediaUrl(const QString &stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    if (text.startsWith(QLatin1String("assets/")))
        return text;
    // The local name must end the host: "http://localhost.example.com" is another server.
    static const QRegularExpression localHost(
        QStringLiteral("^https?://(127\\.0\\.0\\.1|localhost|10\\.0\\.2\\.2)(:\\d+)?(?=[/?#]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = localHost.match(text);
    if (match.hasMatch())
        return defaultBaseUrl() + text.mid(match.capturedLength());
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")))
        return text;
    // Leading slashes are skipped so that "/storage/a.png" and "storage/a.png" resolve alike.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char('/'))
        ++start;
    const QString rest = text.mid(start);
    for (const char *folder : {"storage/", "uploads/", "api/", "images/", "downloads/"}) {
        if (rest.startsWith(QLatin1String(folder)))
            return defaultBaseUrl() + QLatin1Char('/') + rest;
    }
    // A path outside the listed folders gets no server address: "/other/a.png" comes back as
    // "other/a.png".
    return rest;
}

bool ApiConstants::isTemporaryTunnelUrl(const std::optional<QString> &address)
{
    if (!address)
        return false;
    const QString text = address->trimmed();
    if (text.isEmpty())
        return false;
    // Only the host is compared, so a tunnel name inside a path does not count. Text without a
    // scheme parses as a path, has no host and gives false.
    const QString host = QUrl(text, QUrl::TolerantMode).host().toLower();
    if (host.isEmpty())
        return false;
    for (const QString &domain : std::as_const(g_tunnelDomains)) {
        // The leading dot in each suffix makes it match whole labels: "abc.loca.lt" matches,
        // "myloca.lt" does not.
        if (host.endsWith(domain.toLower()))
            return true;
    }
    return false;
}

QStringList ApiConstants::temporaryTunnelDomains()
{
    return g_tunnelDomains;
}

void ApiConstants::setTemporaryTunnelDomains(QStringList domains)
{
    g_tunnelDomains = std::move(domains);
}

// ----- Configuration file -------------------------------------------------------------------

std::optional<QString> ApiConstants::_readSidecarConfigUrl()
{
    QStringList folders;
    if (g_sidecarFolders) {
        folders = *g_sidecarFolders;
    } else {
        // applicationDirPath() needs an application object; without one only the working directory
        // is searched.
        if (QCoreApplication::instance())
            folders.append(QCoreApplication::applicationDirPath());
        folders.append(QDir::currentPath());
    }
    // The first folder with a usable address wins. A missing, unreadable or malformed file, or one
    // without an address, moves the search on to the next folder.
    for (const QString &folder : std::as_const(folders)) {
        if (folder.isEmpty())
            continue;
        QFile file(QDir(folder).filePath(sidecarFileName));
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const auto doc = jsonread::parse(bytes); // rejects invalid UTF-8 as well as invalid JSON
        if (!doc || !doc->is_object())
            continue;
        const Json *value = jsonread::pick(*doc, {"api_base_url", "base_url", "server_url"});
        const QString address = normalizeBaseUrl(value ? jsonread::textForm(*value) : QString());
        if (!address.isEmpty())
            return address;
    }
    return std::nullopt;
}

// ----- Probe --------------------------------------------------------------------------------

QCoro::Task<bool> ApiConstants::_probeLocalLoopback(QString baseUrl)
{
    // A client of its own, closed (with its connections) when the probe ends.
    auto network = std::shared_ptr<QNetworkAccessManager>(
        new QNetworkAccessManager(), [](QNetworkAccessManager *n) { n->deleteLater(); });
    // The reply is owned by the holder below, so the manager must not delete it as well.
    network->setAutoDeleteReplies(false);
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/up")));
    // A redirect is not followed, so its 3xx status makes the probe fail instead of letting
    // another address answer for this one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network->get(request);
    // Declared after the manager and so released before it. Disconnecting first keeps the signals
    // of abort() from reaching the handlers, and deleteLater() allows this to run while the reply
    // is still emitting.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> hold(reply, [](QNetworkReply *r) {
        r->disconnect();
        if (r->isRunning())
            r->abort();
        r->deleteLater();
    });

    // Connecting may take 250 ms; opening the request 300 ms more; the response 300 ms more.
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    QObject::connect(&timer, &QTimer::timeout, reply, [reply] { reply->abort(); });
    // Starting a running timer restarts it, so the response gets its full time once the request is
    // out. Before scaling, the limits add up to at most 250 + 300 + 300 = 850 ms.
    QObject::connect(reply, &QNetworkReply::requestSent, &timer,
        [&timer] { timer.start(ApiTimeouts::scaled(ApiTimeouts::loopbackResponse)); });
    timer.start(ApiTimeouts::scaled(ApiTimeouts::loopbackConnect + ApiTimeouts::loopbackOpen));
    if (reply->isRunning())
        co_await reply;
    timer.stop();
    // An abort by the timer leaves an error on the reply, so a timeout gives false, as does any
    // status other than 200.
    const bool ok = reply->error() == QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    reply->readAll();
    co_return ok;
}

// ----- Start-up and override ----------------------------------------------------------------

QCoro::Task<void> ApiConstants::initialize()
{
    // Dropped first so that a repeated call does not keep a local server found earlier.
    g_localLoopbackUrl.reset();
    g_sidecarConfigUrl = _readSidecarConfigUrl();
    try {
        const std::optional<QString> stored = preferenceStore()->readString(overridePreferenceKey);
        if (!stored || stored->trimmed().isEmpty()) {
            g_runtimeOverrideUrl.reset();
        } else {
            const QString normalized = normalizeBaseUrl(*stored);
            g_runtimeOverrideUrl = normalized.isEmpty() ? std::nullopt : std::optional<QString>(normalized);
        }
    } catch (...) {
        // The store cannot be read: the override stays as it is.
    }
    if (!isSet(g_runtimeOverrideUrl) && isTemporaryTunnelUrl(g_sidecarConfigUrl)) {
        const QString candidate = loopbackCandidate();
        if (co_await _probeLocalLoopback(candidate))
            g_localLoopbackUrl = candidate;
    }
}

// Taken by value because a coroutine that suspends could outlive a referenced argument.
QCoro::Task<QString> ApiConstants::setRuntimeOverride(QString address)
{
    const QString normalized = normalizeBaseUrl(address);
    if (normalized.isEmpty()) {
        co_await clearRuntimeOverride();
        co_return defaultBaseUrl();
    }
    g_runtimeOverrideUrl = normalized;
    try {
        preferenceStore()->writeString(overridePreferenceKey, normalized);
    } catch (...) {
        // Kept for this run even when it cannot be stored.
    }
    co_return normalized;
}

QCoro::Task<void> ApiConstants::clearRuntimeOverride()
{
    g_runtimeOverrideUrl.reset();
    try {
        preferenceStore()->remove(overridePreferenceKey);
    } catch (...) {
    }
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

// ----- Hooks --------------------------------------------------------------------------------

void ApiConstants::setPreferenceStore(std::shared_ptr<PreferenceStore> store)
{
    g_preferences = std::move(store);
}

std::shared_ptr<PreferenceStore> ApiConstants::preferenceStore()
{
    // The default store is created on first use, so setting a null store returns to it.
    if (!g_preferences)
        g_preferences = std::make_shared<SettingsPreferenceStore>();
    return g_preferences;
}

void ApiConstants::setSidecarFoldersForTesting(std::optional<QStringList> folders)
{
    g_sidecarFolders = std::move(folders);
}

void ApiConstants::setLoopbackProbeUrlForTesting(std::optional<QString> url)
{
    g_loopbackProbeUrl = std::move(url);
}

void ApiConstants::resetForTesting()
{
    // Only the three addresses are cleared; the store, the search folders, the probe address and
    // the tunnel domains stay as they were set.
    g_runtimeOverrideUrl.reset();
    g_localLoopbackUrl.reset();
    g_sidecarConfigUrl.reset();
}
