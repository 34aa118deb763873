/*
 * Turns failures into text for logic and for pages. The virtual text() of an error is the single
 * source: what() and both apiErrorText overloads use it, and the display form then strips the
 * generic prefix or picks the Arabic message.
 */
#include "data/services/api_errors.h"

#include <QUrl>

ApiError::ApiError(QString message, QString arabicMessage)
    : m_message(std::move(message)), m_arabicMessage(std::move(arabicMessage))
{
}

// The bytes live in a member because the returned pointer must outlive the call; the next what()
// on the same object replaces them.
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

// A null pointer gives an empty text, since rethrowing null is undefined.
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

QString apiErrorDisplayText(const std::exception_ptr &error, bool arabic)
{
    if (arabic && error) {
        try {
            std::rethrow_exception(error);
        } catch (const ApiError &failure) {
            // Without an Arabic message, control falls through to the English text below.
            if (!failure.arabicMessage().isEmpty())
                return failure.arabicMessage();
        } catch (...) {
        }
    }
    static const QLatin1String prefix("Exception: ");
    QString text = apiErrorText(error);
    if (text.startsWith(prefix))
        text.remove(0, prefix.size());
    return text;
}

QString apiHostLabel(const QUrl &url)
{
    QString label = url.host();
    // QUrl gives -1 when the address names no port.
    if (url.port() >= 0)
        label += QLatin1Char(':') + QString::number(url.port());
    return label;
}

ApiTimeoutError ApiTimeoutError::forRequest(const QUrl &url, std::chrono::milliseconds limit)
{
    // The 'g' format drops trailing zeros: 2500 ms reads "2.5", 10000 ms reads "10".
    const QString seconds = QString::number(double(limit.count()) / 1000.0, 'g', 6);
    return ApiTimeoutError(QStringLiteral("The request to ") + apiHostLabel(url) + QStringLiteral(" timed out after ") +
        seconds + QStringLiteral(" s."));
}
