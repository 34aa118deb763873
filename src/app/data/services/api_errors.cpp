#include "data/services/api_errors.h"

ApiError::ApiError(QString message) : m_message(std::move(message))
{
}

const char *ApiError::what() const noexcept
{
    m_what = text().toStdString();
    return m_what.c_str();
}

QString apiErrorText(const std::exception &error)
{
    if (const auto *api = dynamic_cast<const ApiError *>(&error))
        return api->text();
    return QString::fromUtf8(error.what());
}

QString apiErrorText(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return apiErrorText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString apiErrorDisplayText(const std::exception_ptr &error)
{
    QString text = apiErrorText(error);
    const qsizetype at = text.indexOf(QLatin1String("Exception: "));
    if (at >= 0)
        text.remove(at, 11);
    return text;
}
