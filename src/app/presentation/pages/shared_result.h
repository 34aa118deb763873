#pragma once
// The records a request yields, handed to a page's state as a SharedList: moved, never copied, so
// that the state and the list model of a long list hold the same records.
//
//   track(this, m_state.registry, sharedResult(m_api->getPublicCertificateRegistry(query)), apply);

#include "data/models/shared_list.h"

#include <QCoroTask>

#include <vector>

template <class T>
QCoro::Task<SharedList<T>> sharedResult(QCoro::Task<std::vector<T>> task)
{
    std::vector<T> records = co_await std::move(task);
    co_return shareList(std::move(records));
}
