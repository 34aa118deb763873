#pragma once
// A JSON value as the text a test compares (QCOMPARE cannot compare JSON values directly).

#include "data/models/json_read.h"

#include <QString>

namespace testsupport {

// The text of a JSON string; "<not text>" for any other value.
inline QString jsonText(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QStringLiteral("<not text>");
}

} // namespace testsupport
