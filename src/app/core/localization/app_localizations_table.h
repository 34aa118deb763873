#pragma once
// The rows of the built-in text table (internal to the localization code).

#include <QString>

#include <span>

namespace localization_detail {

struct TextRow {
    QString key;
    QString en;
    QString ar;
};

// Every row, built once from string literals.
std::span<const TextRow> textRows();

} // namespace localization_detail
