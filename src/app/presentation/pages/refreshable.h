#pragma once
// Refreshable<T>: a value a page keeps on screen while it loads it again and after a load failed
// (the studio's figures: the tiles keep their numbers during a refresh, a failed refresh shows its
// banner over the last figures). Beside Loadable<T> (loadable.h), which drops its value when a load
// starts.
//
//   struct StudioState { Refreshable<StudioFigures> figures; };           // starts as StudioFigures{}
//   track(this, m_state.figures, loadFigures(m_api), [this] { _applyState(); });
//   m_state.figures.value();        // always there: the last figures taken
//   m_state.figures.isLoading();    // a load runs
//   m_state.figures.error();        // the last load's failure (cleared when a load starts)
//
// A load that fails part-way may still hand over what it took: it throws PartialAnswer<T> with
// the new value and the failure's text; the value is kept and the failure shown.
//
// As with Loadable, each start of a load takes a new ticket and only the newest load's answer is
// taken; an older one that arrives late is dropped.

#include "presentation/pages/loadable.h"

#include <QString>

#include <exception>
#include <optional>
#include <utility>

template <typename T>
class Refreshable {
public:
    Refreshable() = default;
    explicit Refreshable(T value) : m_value(std::move(value)) { }

    // The value taken last (the starting value before any load).
    const T &value() const { return m_value; }
    bool isLoading() const { return m_ticket != 0; }
    // True when the last load that ended failed (its value, if any, is the one shown).
    bool isFailed() const { return m_error.has_value(); }
    const std::optional<QString> &error() const { return m_error; }
    // True once a load has ended, with or without a failure.
    bool hasLoaded() const { return m_loaded; }

    // Used by track(); a page does not call these itself.
    quint64 startLoading()
    {
        m_error.reset();
        m_ticket = page_detail::nextTicket();
        return m_ticket;
    }
    void setReady(T value)
    {
        m_value = std::move(value);
        m_error.reset();
        m_ticket = 0;
        m_loaded = true;
    }
    void setFailed(QString error)
    {
        m_error = std::move(error);
        m_ticket = 0;
        m_loaded = true;
    }
    bool isCurrent(quint64 ticket) const { return ticket != 0 && m_ticket == ticket; }

private:
    T m_value{};
    std::optional<QString> m_error;
    quint64 m_ticket = 0;
    bool m_loaded = false;
};

// Thrown by a load that took part of its answer before it failed: the value to keep and the text
// to show.
template <typename T>
class PartialAnswer : public std::exception {
public:
    PartialAnswer(T taken, QString failure) : m_taken(std::move(taken)), m_failure(std::move(failure)) { }
    const T &taken() const { return m_taken; }
    const QString &failure() const { return m_failure; }
    const char *what() const noexcept override { return "partial answer"; }

private:
    T m_taken;
    QString m_failure;
};
