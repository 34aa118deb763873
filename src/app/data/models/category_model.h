#pragma once
// CategoryModel: one course category as the academy lists it (GET /api/categories): its id and
// name, each in its text form (a number id 3 reads "3"); none when the key is missing or null.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class CategoryModel {
public:
    CategoryModel() = default;
    CategoryModel(std::optional<QString> id, std::optional<QString> name) : m_id(std::move(id)), m_name(std::move(name))
    {
    }

    // Never fails: any value of "id" and "name" is read in its text form.
    static CategoryModel fromJson(const Json &json);

    const std::optional<QString> &id() const { return m_id; }
    const std::optional<QString> &name() const { return m_name; }

    bool operator==(const CategoryModel &) const = default;

private:
    std::optional<QString> m_id;
    std::optional<QString> m_name;
};
