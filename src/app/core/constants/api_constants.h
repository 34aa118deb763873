#pragma once
// Which academy server the app talks to, and how stored media addresses become fetchable.
//
// The base address is, in this order: the user's runtime override (kept in the preference store
// under "vq_api_base_url_override"), a loopback server found at start-up, the address in
// "server_config.json" beside the program or in the working directory, the built-in default.
// Every request reads defaultBaseUrl() anew.

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class PreferenceStore;

class ApiConstants {
public:
    ApiConstants() = delete;

    static const QString builtInDefaultUrl;     // "http://127.0.0.1:8000"
    static const QString overridePreferenceKey; // "vq_api_base_url_override"
    static const QString sidecarFileName;       // "server_config.json"

    // Fills the class-level addresses. Awaited once by the entry point; never fails.
    static QCoro::Task<void> initialize();

    static QString defaultBaseUrl();
    static QString bundledDefaultBaseUrl();
    static bool hasCustomOverride();
    // Host of defaultBaseUrl, with ":" and the port when it is not the scheme's default.
    static QString activeServerHost();

    static QString normalizeBaseUrl(const QString &address);
    // Sets (or, for an address that normalises to nothing, clears) the override; returns the
    // address now in force.
    static QCoro::Task<QString> setRuntimeOverride(QString address);
    static QCoro::Task<void> clearRuntimeOverride();

    static QString resolveMediaUrl(const QString &stored);
    static bool isTemporaryTunnelUrl(const std::optional<QString> &address);

    // The domain suffixes of temporary tunnelling services (a setting; each with its leading dot).
    static QStringList temporaryTunnelDomains();
    static void setTemporaryTunnelDomains(QStringList domains);

    // True when a server answers 200 on base + "/up" within the probe's limits.
    static QCoro::Task<bool> _probeLocalLoopback(QString baseUrl);
    // The normalised address of the first usable configuration file, or none.
    static std::optional<QString> _readSidecarConfigUrl();

    // --- Hooks for the program's set-up and for tests -------------------------------------------
    // The preference store used for the override (default: the QSettings store).
    static void setPreferenceStore(std::shared_ptr<PreferenceStore> store);
    static std::shared_ptr<PreferenceStore> preferenceStore();
    // Folders searched for the configuration file instead of the program's folder and the working
    // directory (none: the real ones).
    static void setSidecarFoldersForTesting(std::optional<QStringList> folders);
    // The loopback address probed at start-up (default: the built-in default).
    static void setLoopbackProbeUrlForTesting(std::optional<QString> url);
    // Back to the state before initialize().
    static void resetForTesting();
};
