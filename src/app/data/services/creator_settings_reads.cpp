/*
 * Awaits a read that yields raw JSON and converts the answer with the model's fromJson(), keeping
 * a list's order.
 */
#include "data/services/creator_settings_reads.h"

#include "data/models/json_read.h"

// The task is taken by value, so the coroutine owns it while suspended.
QCoro::Task<std::vector<CategoryModel>> categoryRecords(QCoro::Task<std::vector<Json>> categories)
{
    const std::vector<Json> list = co_await std::move(categories);
    std::vector<CategoryModel> records;
    records.reserve(list.size());
    for (const Json &category : list)
        records.push_back(CategoryModel::fromJson(category));
    co_return records;
}

QCoro::Task<CertificationConfigModel> certificationRecord(QCoro::Task<Json> config)
{
    const Json answer = co_await std::move(config);
    co_return CertificationConfigModel::fromJson(answer);
}
