#pragma once
// StrictField: a value of a server answer read with strict kinds (the studio's figures): missing
// (the key is absent or null), present, or of the wrong kind, with the text that names what was
// wrong. The reader of the record decides the kinds; whoever applies the record decides what a
// wrong kind does (the studio stops its load there).

#include <QString>

#include <optional>
#include <utility>

template <typename T>
class StrictField {
public:
    StrictField() = default;
    static StrictField present(T value)
    {
        StrictField field;
        field.m_value = std::move(value);
        return field;
    }
    static StrictField wrongKind(QString error)
    {
        StrictField field;
        field.m_error = std::move(error);
        return field;
    }

    bool isMissing() const { return !m_value && !m_error; }
    bool isPresent() const { return m_value.has_value(); }
    bool isWrongKind() const { return m_error.has_value(); }
    // The value while present, else null.
    const T *value() const { return m_value ? &*m_value : nullptr; }
    // The value while present, else `fallback`.
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    // What was wrong (empty unless of the wrong kind).
    QString error() const { return m_error.value_or(QString()); }

    bool operator==(const StrictField &) const = default;

private:
    std::optional<T> m_value;
    std::optional<QString> m_error;
};
