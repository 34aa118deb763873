/*
 * Turns a JSON drive object into an immutable value and derives what the card displays from it.
 * fromJson fills a Fields whose members already hold their defaults, so a key that cannot be read
 * simply leaves its default in place. statusWord and fillFraction are worked out from the stored
 * fields on each call.
 */
#include "data/models/storage_drive.h"

#include "data/models/json_read.h"

#include <algorithm>

using namespace jsonread;

namespace {

QString driveText(const Json &object, const char *key, const QString &fallback)
{
    return scalarText(object.is_object() ? pick(object, key) : nullptr).value_or(fallback);
}

} // namespace

StorageDrive StorageDrive::fromJson(const Json &json)
{
    Fields f;
    if (!json.is_object())
        return StorageDrive(std::move(f));
    // The member passed as fallback still holds its default here, so the defaults are written only
    // in Fields.
    f.mountLabel = driveText(json, "mount_label", f.mountLabel);
    f.totalBytes = wholeNumberValue(pick(json, "total_bytes")).value_or(0);
    f.usedPercent = numberValue(pick(json, "used_percent")).value_or(0.0);
    f.usedText = driveText(json, "used_formatted", f.usedText);
    f.freeText = driveText(json, "free_formatted", f.freeText);
    f.totalText = driveText(json, "total_formatted", f.totalText);
    f.status = scalarText(pick(json, "status"));
    if (const Json *breakdown = objectValue(json, "media_breakdown")) {
        f.hlsVideosText = driveText(*breakdown, "hls_videos_formatted", f.hlsVideosText);
        f.rawUploadsText = driveText(*breakdown, "raw_uploads_formatted", f.rawUploadsText);
        f.resourcesText = driveText(*breakdown, "resources_formatted", f.resourcesText);
        f.systemOtherText = driveText(*breakdown, "system_other_formatted", f.systemOtherText);
    }
    return StorageDrive(std::move(f));
}

QString StorageDrive::statusWord() const
{
    if (f_.status)
        return f_.status->toLower();
    // A total that was missing or unreadable was stored as 0, so it gives "unknown" too.
    return f_.totalBytes < 1 ? QStringLiteral("unknown") : QStringLiteral("ready");
}

double StorageDrive::fillFraction() const
{
    // 45 gives 0.45; 130 is held at 1.0 and -5 at 0.0.
    return std::clamp(f_.usedPercent / 100.0, 0.0, 1.0);
}
