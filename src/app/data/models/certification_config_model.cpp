/*
 * Reads the minimum as an integer or as a real, so that a large integer does not lose digits by
 * passing through a double.
 */
#include "data/models/certification_config_model.h"

#include "data/models/json_read.h"

CertificationConfigModel CertificationConfigModel::fromJson(const Json &json)
{
    if (!json.is_object())
        return {};
    const auto found = json.find("min_exam_questions");
    if (found == json.end() || !found->is_number())
        return {};
    // An unsigned value above the signed maximum, such as 9223372036854775808, gives none instead
    // of wrapping to a negative number.
    if (found->is_number_integer())
        return CertificationConfigModel(
            found->is_number_unsigned() && found->get<quint64>() > quint64(std::numeric_limits<qint64>::max())
                ? std::nullopt
                : std::optional<qint64>(found->get<qint64>()));
    return CertificationConfigModel(jsonread::truncateToInt(found->get<double>()));
}
