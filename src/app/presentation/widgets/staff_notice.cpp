/*
 * Shows coloured notices for a page; the public functions choose the fill and duration, and all of
 * them end in one helper that checks the page and builds the notice.
 */
#include "presentation/widgets/staff_notice.h"

#include "core/constants/app_colors.h"
#include "presentation/widgets/notice_host.h"

namespace staffnotice {

namespace {

void showStaffNotice(
    const QPointer<QWidget> &page, const QString &message, const QColor &fill, std::chrono::milliseconds duration)
{
    // The QPointer turns null when its widget is destroyed, so a late call ends here.
    if (!page)
        return;
    // Every notice carries the same key, whatever its colour or duration.
    NoticeHost::show(page.data(), Notice(message, fill).withDuration(duration).withKey(QStringLiteral("staff_notice")));
}

} // namespace

void showMailNotice(const QPointer<QWidget> &page, const QString &message, bool isError)
{
    showStaffNotice(
        page, message, isError ? AppColors::argb(0xFFD41838) : AppColors::argb(0xFF047857), standardDuration);
}

void showSectionNotice(
    const QPointer<QWidget> &page, const QString &message, bool isError, std::chrono::milliseconds duration)
{
    showStaffNotice(page, message, isError ? AppColors::argb(0xFFFF2A4B) : AppColors::argb(0xFF10B981), duration);
}

void showColoredNotice(
    const QPointer<QWidget> &page, const QString &message, const QColor &fill, std::chrono::milliseconds duration)
{
    showStaffNotice(page, message, fill, duration);
}

} // namespace staffnotice
