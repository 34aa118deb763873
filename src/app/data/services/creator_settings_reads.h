#pragma once
// The course creator's two live reads as records: the academy's categories
// (ApiService::getCategories) and its certification setting (ApiService::getCertificationConfig).
// Neither fails, as the reads they wrap:
//
//   trackAction(this, m_state.categoriesLoad, categoryRecords(api->getCategories()), ...);

#include "data/models/category_model.h"
#include "data/models/certification_config_model.h"
#include "data/models/json_fwd.h"

#include <QCoroTask>

#include <vector>

QCoro::Task<std::vector<CategoryModel>> categoryRecords(QCoro::Task<std::vector<Json>> categories);
QCoro::Task<CertificationConfigModel> certificationRecord(QCoro::Task<Json> config);
