#pragma once
// A key-value store for text preferences. The program uses the QSettings store; tests use the
// in-memory one, which can also be told to fail.

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    // The stored text, or none. Throws PreferenceStoreError when the store cannot be read.
    virtual std::optional<QString> readString(const QString &key) = 0;
    // Throw PreferenceStoreError when the store cannot be written.
    virtual void writeString(const QString &key, const QString &value) = 0;
    virtual void remove(const QString &key) = 0;
};

// QSettings in its default location for the application (organisation and application name).
class SettingsPreferenceStore : public PreferenceStore {
public:
    std::optional<QString> readString(const QString &key) override;
    void writeString(const QString &key, const QString &value) override;
    void remove(const QString &key) override;
};

class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<QString> readString(const QString &key) override;
    void writeString(const QString &key, const QString &value) override;
    void remove(const QString &key) override;

    // While true every operation throws PreferenceStoreError.
    bool failing = false;
    QHash<QString, QString> values;
};
