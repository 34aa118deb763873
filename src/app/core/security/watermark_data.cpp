/*
 * Builds the watermark's two strings on request from the stored texts, which go in as given; an
 * empty text still leaves its label and separators in place.
 */
#include "core/security/watermark_data.h"

using namespace Qt::StringLiterals;

const QString WatermarkData::placeholderAddress = u"DRM-SESSION"_s;

WatermarkData::WatermarkData(QString displayName, QString studentNumber, QString email, QString ipAddress)
    : m_displayName(std::move(displayName)), m_studentNumber(std::move(studentNumber)), m_email(std::move(email)),
      m_ipAddress(std::move(ipAddress))
{
}

QString WatermarkData::formattedText() const
{
    const QString separator = u" \u00B7 "_s;
    return m_displayName + separator + u"ID: "_s + m_studentNumber + separator + m_email + separator + u"IP: "_s +
        m_ipAddress + separator + u"SEC-AUTH"_s;
}

QString WatermarkData::cornerTag() const
{
    // Number "42" gives "VQ-DRM // 42".
    return u"VQ-DRM // "_s + m_studentNumber;
}
