#pragma once
// A long list of records as it travels from a decoder to the pages: immutable, behind a shared
// pointer, so that a page's state, its list model and a cache hold the same list and never copy
// it. When the last holder lets a long list go on the UI thread, the list is freed on a worker
// thread: freeing thousands of records takes tens of milliseconds.
//
//   SharedList<QaDiscussionModel> questions = shareList(std::move(decoded));

#include <memory>
#include <vector>

template <class T>
using SharedList = std::shared_ptr<const std::vector<T>>;

namespace sharedlist_detail {
// Runs `release` now, or on a worker thread for a long list let go on the UI thread.
void releaseSoon(std::size_t size, void (*release)(const void *), const void *list);
} // namespace sharedlist_detail

template <class T>
SharedList<T> shareList(std::vector<T> items)
{
    auto *list = new std::vector<T>(std::move(items));
    return SharedList<T>(list, [](const std::vector<T> *held) {
        sharedlist_detail::releaseSoon(
            held->size(), [](const void *what) { delete static_cast<const std::vector<T> *>(what); }, held);
    });
}

// The empty list of T, shared (no allocation per use).
template <class T>
const SharedList<T> &emptyList()
{
    static const SharedList<T> empty = std::make_shared<const std::vector<T>>();
    return empty;
}
