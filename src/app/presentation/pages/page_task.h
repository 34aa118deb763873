#pragma once
// The page pattern: every screen runs its requests through track() / trackAction().
//
//   struct WalletViewState { Loadable<Json> wallet; ActionState payout; };   // all the page shows
//   WalletView::WalletView(PageContext c, QWidget *p) : QWidget(p), m_context(std::move(c)),
//       m_api(m_context.makeClient()) { _build(); _load(); }                   // widgets once, then load
//   void WalletView::setContext(PageContext c) { const auto changed = m_context.changesTo(c);
//       m_context = std::move(c); if (changed.user) m_api = m_context.makeClient();
//       if (changed.user || changed.refresh) _load(); }                        // "when this changes" rules
//   void WalletView::_load() { track(this, m_state.wallet, m_api->getWallet(), [this] { _applyState(); }); }
//   void WalletView::_pay() { trackAction(this, m_state.payout, m_api->requestPayout(...),
//       [this](const Result<Json> &r) { if (!r.ok()) NoticeHost::show(this, Notice(r.error())); }, [this] { _applyState(); }); }
//   void WalletView::_applyState() { /* skeleton | InlineBanner(error, retry = _load) | content */ }
//
// track() marks the value loading and applies, then, when the task ends: drops the answer if the
// owner is gone or a newer load of the same value started, else stores the value or the error's
// text as pages show it (the client's display rule: its first "Exception: " removed) and applies
// again. trackAction() does the same for an action whose result goes to `done` (then `apply`).
// Neither lets anything escape: an unawaited coroutine's exception would otherwise vanish. Pages
// write no try/catch, no QPointer check of their own and no busy flag.
//
// Call them with the task made in the call (`m_api->getWallet()`): the task starts at once, the
// helper owns it; nothing of it sits inside a co_await expression (the GCC 12 temporaries fault).

#include "data/services/api_errors.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/refreshable.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// A callback handed to someone outside the page (a page it opened, the gate) that does nothing once
// the page is gone: `next.onChanged = whileAlive(this, [](CatalogView *page) { page->_reload(); });`
template <typename Page, typename F>
std::function<void()> whileAlive(Page *page, F act)
{
    return [guard = QPointer<Page>(page), act = std::move(act)] {
        if (guard)
            act(guard.data());
    };
}

namespace page_detail {

// Calls a page's callback; a callback that throws ends there (nothing reaches the event loop).
template <typename F, typename... Args>
void callSafely(const F &callback, Args &&...args)
{
    if (!callback)
        return;
    try {
        callback(std::forward<Args>(args)...);
    } catch (...) {
    }
}

// Ends true when the owner took the answer (it is still there and this is still its current load).
template <typename T>
QCoro::Task<bool> runLoad(
    QPointer<QObject> owner, Loadable<T> *target, quint64 ticket, QCoro::Task<T> task, std::function<void()> apply)
{
    std::optional<T> value;
    QString error;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        error = apiErrorDisplayText(std::current_exception());
    }
    if (!owner || !target->isCurrent(ticket))
        co_return false; // the page is gone, or a newer load has started (or the value was reset)
    if (value)
        target->setReady(std::move(*value));
    else
        target->setFailed(std::move(error));
    callSafely(apply);
    co_return bool(owner); // `apply` may have closed the page
}

template <typename T>
QCoro::Task<void> runAction(QPointer<QObject> owner, ActionState *action, quint64 ticket, QCoro::Task<T> task,
    std::function<void(const Result<T> &)> done, std::function<void()> apply)
{
    std::optional<Result<T>> result;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result = Result<T>::success();
        } else {
            T value = co_await std::move(task);
            result = Result<T>::success(std::move(value));
        }
    } catch (...) {
        result = Result<T>::failure(apiErrorDisplayText(std::current_exception()));
    }
    if (!owner || !action->isCurrent(ticket))
        co_return;
    action->finish();
    callSafely(done, *result);
    if (owner) // `done` may have closed the page
        callSafely(apply);
}

} // namespace page_detail

// Loads `target` with the task's value for `owner` (usually the page; `target` lives in it).
template <typename T>
void track(QObject *owner, Loadable<T> &target, QCoro::Task<T> task, std::function<void()> apply)
{
    const quint64 ticket = target.startLoading();
    page_detail::callSafely(apply);
    QPointer<QObject> guard(owner);
    auto running = page_detail::runLoad<T>(std::move(guard), &target, ticket, std::move(task), std::move(apply));
    Q_UNUSED(running); // runs on by itself; it catches everything
}

// track() for a flow that goes on once the load has ended (sign in, refresh, then play): the task
// ends true when the owner took the answer, value or failure — it is still there and this is still
// its current load — so the flow may go on with the owner; false means stop.
//
//   auto refreshing = trackAwaited(this, m_state.details, m_api->getCourseDetails(id), apply);
//   const bool current = co_await std::move(refreshing);
//   if (!current) co_return;                                   // the page is gone or moved on
template <typename T>
QCoro::Task<bool> trackAwaited(QObject *owner, Loadable<T> &target, QCoro::Task<T> task, std::function<void()> apply)
{
    const quint64 ticket = target.startLoading();
    page_detail::callSafely(apply);
    QPointer<QObject> guard(owner);
    return page_detail::runLoad<T>(std::move(guard), &target, ticket, std::move(task), std::move(apply));
}

// Runs an action for `owner`: `action` is running until the task ends; then `done` gets the result
// and `apply` runs, unless the owner is gone or a newer action was started on the same state.
template <typename T>
void trackAction(QObject *owner, ActionState &action, QCoro::Task<T> task,
    std::type_identity_t<std::function<void(const Result<T> &)>> done, std::function<void()> apply = {})
{
    const quint64 ticket = action.start();
    page_detail::callSafely(apply);
    QPointer<QObject> guard(owner);
    auto running = page_detail::runAction<T>(
        std::move(guard), &action, ticket, std::move(task), std::move(done), std::move(apply));
    Q_UNUSED(running);
}

namespace page_detail {

template <typename T>
QCoro::Task<bool> runRefresh(
    QPointer<QObject> owner, Refreshable<T> *target, quint64 ticket, QCoro::Task<T> task, std::function<void()> apply)
{
    std::optional<T> value;
    std::optional<QString> error;
    try {
        value.emplace(co_await std::move(task));
    } catch (const PartialAnswer<T> &partial) {
        value.emplace(partial.taken());
        error = partial.failure();
    } catch (...) {
        error = apiErrorDisplayText(std::current_exception());
    }
    if (!owner || !target->isCurrent(ticket))
        co_return false; // the page is gone, or a newer load has started
    if (value)
        target->setReady(std::move(*value));
    if (error)
        target->setFailed(std::move(*error));
    callSafely(apply);
    co_return bool(owner);
}

} // namespace page_detail

// Loads a value the page keeps showing meanwhile (refreshable.h); otherwise as track() above.
template <typename T>
void track(QObject *owner, Refreshable<T> &target, QCoro::Task<T> task, std::function<void()> apply)
{
    const quint64 ticket = target.startLoading();
    page_detail::callSafely(apply);
    QPointer<QObject> guard(owner);
    auto running = page_detail::runRefresh<T>(std::move(guard), &target, ticket, std::move(task), std::move(apply));
    Q_UNUSED(running);
}

// trackAwaited() for a Refreshable: ends true when the owner took the answer (value or failure).
template <typename T>
QCoro::Task<bool> trackAwaited(QObject *owner, Refreshable<T> &target, QCoro::Task<T> task, std::function<void()> apply)
{
    const quint64 ticket = target.startLoading();
    page_detail::callSafely(apply);
    QPointer<QObject> guard(owner);
    return page_detail::runRefresh<T>(std::move(guard), &target, ticket, std::move(task), std::move(apply));
}
