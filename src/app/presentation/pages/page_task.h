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
// text as pages show it (the client's display rule: its first "Exception: " removed; a failure's
// Arabic text in Arabic) and applies again. trackAction() does the same for an action whose result goes to `done` (then `apply`).
// Neither lets anything escape: an unawaited coroutine's exception would otherwise vanish. Pages
// write no try/catch, no QPointer check of their own and no busy flag.
//
// Call them with the task made in the call (`m_api->getWallet()`): the task starts at once, the
// helper owns it; nothing of it sits inside a co_await expression (the GCC 12 temporaries fault).
//
// A flow that goes on after a part of it failed (a load made of parts, a controller that reports
// its own failure) awaits resultOf(task) instead of catching: a Result with the value or the text
// to show. A call that may throw goes through resultOfCall(call).
//
//   auto chatting = resultOf(api->getCreatorChat(id));
//   const Result<ApiService::CreatorChat> chat = co_await std::move(chatting);
//   if (chat.ok()) use(chat.value());

#include "core/localization/language.h"
#include "data/services/api_errors.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/refreshable.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// A callback handed to someone outside the page (a page it opened, the gate, a loader) that does
// nothing once the page is gone: `next.onChanged = whileAlive(this, [](CatalogView *page) {
// page->_reload(); });`. What the caller passes follows the page: `[](Page *page, const QImage &)`.
template <typename Page, typename F>
auto whileAlive(Page *page, F act)
{
    return [guard = QPointer<Page>(page), act = std::move(act)](auto &&...args) {
        if (guard)
            act(guard.data(), std::forward<decltype(args)>(args)...);
    };
}

// The outcome of a task: its value, or the text a page shows for its failure (in Arabic when the
// failure has an Arabic text and the interface is Arabic). Never throws.
template <typename T>
QCoro::Task<Result<T>> resultOf(QCoro::Task<T> task)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return Result<T>::success();
        } else {
            T value = co_await std::move(task);
            co_return Result<T>::success(std::move(value));
        }
    } catch (...) {
        co_return Result<T>::failure(apiErrorDisplayText(std::current_exception(), lang::isArabic()));
    }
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
    Result<T> result = co_await resultOf(std::move(task));
    if (!owner || !target->isCurrent(ticket))
        co_return false; // the page is gone, or a newer load has started (or the value was reset)
    if (result.ok())
        target->setReady(result.takeValue());
    else
        target->setFailed(result.error());
    callSafely(apply);
    co_return bool(owner); // `apply` may have closed the page
}

template <typename T>
QCoro::Task<void> runAction(QPointer<QObject> owner, ActionState *action, quint64 ticket, QCoro::Task<T> task,
    std::function<void(const Result<T> &)> done, std::function<void()> apply)
{
    const Result<T> result = co_await resultOf(std::move(task));
    if (!owner || !action->isCurrent(ticket))
        co_return;
    action->finish();
    callSafely(done, result);
    if (owner) // `done` may have closed the page
        callSafely(apply);
}

} // namespace page_detail


// resultOf() for an object that may go while the task runs (a page's controller or view model):
// nothing once `owner` is gone, so the flow ends without touching it; else the value or the text.
//
//   auto starting = resultWhileAlive(this, proxy->start());
//   const std::optional<Result<QUrl>> local = co_await std::move(starting);
//   if (!local) co_return;                                     // the controller is gone
template <typename T>
QCoro::Task<std::optional<Result<T>>> resultWhileAlive(QObject *owner, QCoro::Task<T> task)
{
    QPointer<QObject> guard(owner);
    auto running = resultOf(std::move(task));
    Result<T> result = co_await std::move(running);
    if (!guard)
        co_return std::nullopt;
    co_return std::optional<Result<T>>(std::move(result));
}

// The outcome of a call that may throw, as resultOf gives a task's.
template <typename F>
auto resultOfCall(F &&call) -> Result<std::invoke_result_t<F>>
{
    using T = std::invoke_result_t<F>;
    try {
        if constexpr (std::is_void_v<T>) {
            std::forward<F>(call)();
            return Result<T>::success();
        } else {
            return Result<T>::success(std::forward<F>(call)());
        }
    } catch (...) {
        return Result<T>::failure(apiErrorDisplayText(std::current_exception(), lang::isArabic()));
    }
}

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

// Loads that run together and end together (a page's full reload): each is a trackAwaited()
// started by the caller, so each applies its own answer when it arrives; the task ends once every
// one has ended (taken, dropped or failed). With trackAction() it marks the whole reload:
//
//   std::vector<QCoro::Task<bool>> loads;
//   loads.push_back(trackAwaited(this, m_state.overview, readOverview(m_api), apply));
//   loads.push_back(trackAwaited(this, m_state.health, readHealth(m_api), apply));
//   trackAction(this, m_state.refreshing, allEnded(std::move(loads)), {}, apply);   // isRunning() until all ended
inline QCoro::Task<void> allEnded(std::vector<QCoro::Task<bool>> loads)
{
    for (QCoro::Task<bool> &load : loads) {
        const bool taken = co_await std::move(load);
        Q_UNUSED(taken);
    }
}

// An action that goes on with the page once its request has answered: `next` gets the page and
// the answer, only while the page lives. When `next` returns a task (a reload through
// trackAwaited), the action runs on until that task has ended, so that one ActionState covers the
// request and what follows it. A failure of the request fails the action and `next` is not called.
//
//   trackAction(this, m_state.busy, thenWhileAlive(this, m_api->createMailbox(draft),
//       [](MailPage *page, const Json &answer) { page->_took(answer); return page->_reload(); }), done, apply);
template <typename Page, typename T, typename Next>
QCoro::Task<void> thenWhileAlive(Page *page, QCoro::Task<T> request, Next next)
{
    QPointer<Page> guard(page);
    const T answer = co_await std::move(request);
    if (!guard)
        co_return;
    if constexpr (std::is_void_v<std::invoke_result_t<Next &, Page *, const T &>>) {
        next(guard.data(), answer);
    } else {
        auto following = next(guard.data(), answer);
        co_await std::move(following);
    }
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
        error = apiErrorDisplayText(std::current_exception(), lang::isArabic());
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
