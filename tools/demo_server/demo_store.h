#pragma once
// DemoStore: the demo academy's whole state as one JSON document, kept in <data>/state.json.
//
// The first start (or a start with --reset) builds the state from the seed (seed/academy.json,
// built into the program): relative dates become real ones and passwords become salted hashes.
// Tables are JSON lists of objects with integer "id"s; settings are JSON objects. Sessions are
// kept by the SHA-256 of their token, so state.json holds no usable token or password.

#include "demo_json.h"

#include <QList>
#include <QString>

#include <optional>

namespace demo {

// One demo sign-in as the seed gives it.
struct DemoSignIn {
    QString label; // "student", "administrator", ...
    QString email;
    QString password;
};

class DemoStore {
public:
    DemoStore(QString dataDir, QString mediaDir);

    // Reads state.json, or builds the state from the seed when there is none, it cannot be read,
    // or `reset` is set. False (with the reason) when the data folder cannot be written.
    bool load(bool reset, QString *error);
    // Writes the state to state.json (atomically). False when that fails.
    bool save();

    Json &state() { return m_state; }
    // The list under `name` (created empty when missing).
    Json &table(const char *name);
    // The object of the list with that id, or nullptr; an id that is no whole number finds none.
    Json *find(const char *tableName, qint64 id);
    Json *find(const char *tableName, const Json &id);
    // Appends the row to the list and gives it back where it now lives.
    Json &insert(const char *tableName, Json row);
    // The first object of the list whose `key` equals `value`, or nullptr.
    Json *findBy(const char *tableName, const char *key, const Json &value);
    // One more than the largest id of the list.
    qint64 nextId(const char *tableName);
    // A platform setting as text ("" when unset).
    QString setting(const char *key, const QString &fallback = {}) const;

    // Sessions.
    QString issueToken(qint64 userId);
    Json *userForToken(const QString &token);
    void revokeToken(const QString &token);
    // Ends every session of the user but the one of `keepToken` (none: every session).
    void revokeTokensOf(qint64 userId, const QString &keepToken = {});

    // Passwords (salted SHA-256).
    static void setPassword(Json &user, const QString &password);
    static bool checkPassword(const Json &user, const QString &password);

    // The sign-ins of the seed's demo users, in seed order.
    static QList<DemoSignIn> demoSignIns();
    // The seed document as built into the program.
    static Json seed();

    // Time: now as ISO 8601 UTC, and display forms of such a text.
    static QString now();
    static QString displayDateTime(const QString &iso); // "2025-05-01 14:03"
    static QString displayDate(const QString &iso);     // "May 1, 2025"
    static QString timeAgo(const QString &iso);         // "3 days ago"

    // Random lower-case hexadecimal digits (cryptographic source).
    static QString randomHex(int digits);

    const QString &dataDir() const { return m_dataDir; }
    const QString &mediaDir() const { return m_mediaDir; }
    QString uploadsDir() const;
    QString chunksDir() const;

private:
    void prepareSeed(Json &state);

    QString m_dataDir;
    QString m_mediaDir;
    Json m_state;
};

} // namespace demo
