#pragma once
// The state of one request of a page, as the page's state struct holds it.
//
//   Loadable<T>   a value the page loads: idle, loading, ready (with the value) or failed (with the
//                 text to show). Written only by track() (page_task.h).
//   ActionState   an action the page runs (submit, save): running or not. Written only by
//                 trackAction(); the result goes to a callback.
//   Result<T>     what an action ends with: the value, or the text to show.
//
// Each start of a request takes a new ticket; an answer whose ticket is no longer the current one
// (a newer load started, or the state was reset) is dropped.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace page_detail {
// A number never handed out before (UI thread only).
quint64 nextTicket();
} // namespace page_detail

template <typename T>
class Loadable {
public:
    enum class Status { Idle, Loading, Ready, Failed };

    Loadable() = default;
    static Loadable ready(T value)
    {
        Loadable loadable;
        loadable.setReady(std::move(value));
        return loadable;
    }

    Status status() const { return m_status; }
    bool isIdle() const { return m_status == Status::Idle; }
    bool isLoading() const { return m_status == Status::Loading; }
    bool isReady() const { return m_status == Status::Ready; }
    bool isFailed() const { return m_status == Status::Failed; }

    // The value; only while ready.
    const T &value() const
    {
        Q_ASSERT(isReady());
        return *m_value;
    }
    // The value while ready, else null.
    const T *valueIfReady() const { return isReady() ? &*m_value : nullptr; }
    // The text to show while failed (the error's text without its first "Exception: ").
    const QString &error() const { return m_error; }

    // Used by track(); a page does not call these itself.
    quint64 startLoading()
    {
        m_status = Status::Loading;
        m_value.reset();
        m_error.clear();
        m_ticket = page_detail::nextTicket();
        return m_ticket;
    }
    void setReady(T value)
    {
        m_status = Status::Ready;
        m_value = std::move(value);
        m_error.clear();
        m_ticket = 0;
    }
    void setFailed(QString error)
    {
        m_status = Status::Failed;
        m_value.reset();
        m_error = std::move(error);
        m_ticket = 0;
    }
    bool isCurrent(quint64 ticket) const { return ticket != 0 && m_ticket == ticket; }

    // Back to idle; an answer still under way is dropped (the page shows something else now).
    void reset() { *this = Loadable(); }

private:
    Status m_status = Status::Idle;
    std::optional<T> m_value;
    QString m_error;
    quint64 m_ticket = 0;
};

class ActionState {
public:
    bool isRunning() const { return m_ticket != 0; }

    // Used by trackAction(); a page does not call these itself.
    quint64 start()
    {
        m_ticket = page_detail::nextTicket();
        return m_ticket;
    }
    void finish() { m_ticket = 0; }
    bool isCurrent(quint64 ticket) const { return ticket != 0 && m_ticket == ticket; }

private:
    quint64 m_ticket = 0;
};

template <typename T>
class Result {
public:
    static Result success(T value)
    {
        Result result;
        result.m_value = std::move(value);
        return result;
    }
    static Result failure(QString error)
    {
        Result result;
        result.m_error = std::move(error);
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    const T &value() const
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    // Takes the value out (for a value that cannot be copied).
    T takeValue()
    {
        Q_ASSERT(ok());
        return std::move(*m_value);
    }
    // The text to show when the action failed.
    const QString &error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};

template <>
class Result<void> {
public:
    static Result success() { return Result(true, {}); }
    static Result failure(QString error) { return Result(false, std::move(error)); }

    bool ok() const { return m_ok; }
    const QString &error() const { return m_error; }

private:
    Result(bool ok, QString error) : m_ok(ok), m_error(std::move(error)) { }
    bool m_ok = false;
    QString m_error;
};
