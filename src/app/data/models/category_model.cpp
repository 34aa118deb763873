/*
 * Reads "id" and "name" independently, so either may be none alone.
 */
#include "data/models/category_model.h"

#include "data/models/json_read.h"

CategoryModel CategoryModel::fromJson(const Json &json)
{
    return CategoryModel(jsonread::pickNullableText(json, {"id"}), jsonread::pickNullableText(json, {"name"}));
}
