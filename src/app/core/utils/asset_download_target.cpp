/*
 * Builds the local path for a download from a name that came from outside. safeFileName() cleans
 * the characters first, then caps the length, falls back to the resource id when nothing is left,
 * and tests for device names last. path() joins the result to folder(), while shownFileName()
 * serves display only and must not be used to build a path.
 */
#include "core/utils/asset_download_target.h"

#include "core/platform/user_folders.h"

#include <QStringList>

namespace {

// The marks and embeddings that reorder the text around them: U+202E makes "report\u202Efdp.exe"
// read "reportexe.pdf".
bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool isForbidden(QChar c)
{
    static const QString reserved = QStringLiteral("<>:\"/\\|?*");
    // The bidi controls need their own test because Unicode files them under format characters,
    // not under control characters.
    return reserved.contains(c) || c.category() == QChar::Other_Control || isBidiControl(c);
}

bool isTrailingJunk(QChar c)
{
    return c == QLatin1Char('.') || c.isSpace();
}

QString withoutTrailingJunk(QString text)
{
    while (!text.isEmpty() && isTrailingJunk(text.back()))
        text.chop(1);
    return text;
}

// Forbidden characters replaced, trailing dots and blanks removed.
QString cleaned(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (isForbidden(c))
            c = QLatin1Char('_');
    }
    // Trimming comes after the replacement, so a tab at the end has already become "_" and stays,
    // while "notes. ." shrinks to "notes".
    return withoutTrailingJunk(out);
}

bool isDeviceName(const QString &name)
{
    static const QStringList devices = {
        QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    // Only the part before the first dot counts, without blanks and in any case: "con .tar.gz" is
    // tested as "CON".
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    if (devices.contains(stem))
        return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
        stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
}

// The longest start of `text` (whole code points) of at most `bytes` bytes of UTF-8.
QString cutToBytes(const QString &text, int bytes)
{
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is measured and taken as one unit, so the cut cannot split it: a
        // four-byte emoji with three bytes of room left is dropped whole.
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const qsizetype step = pair ? 2 : 1;
        const int size = int(text.mid(end, step).toUtf8().size());
        if (used + size > bytes)
            break;
        used += size;
        end += step;
    }
    return text.left(end);
}

QString capped(const QString &name)
{
    if (name.toUtf8().size() <= AssetDownloadTarget::maxNameBytes)
        return name;
    // Keep a short extension ("…report.pdf"); cut the rest.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts no extension, so ".profile" counts as all stem.
    QString extension = dot > 0 ? name.mid(dot) : QString();
    // The limit of 16 bytes includes the dot; a longer ending is treated as part of the stem and
    // cut with it.
    if (extension.toUtf8().size() > 16)
        extension.clear();
    const QString stem = extension.isEmpty() ? name : name.left(dot);
    // With ".pdf" the stem may take 200 - 4 = 196 bytes.
    const int room = AssetDownloadTarget::maxNameBytes - int(extension.toUtf8().size());
    // The cut can leave a blank or a dot at the new end of the stem, so it is trimmed once more
    // before the extension goes back on.
    return withoutTrailingJunk(cutToBytes(stem, room)) + extension;
}

} // namespace

QString AssetDownloadTarget::folder()
{
    const QString downloads = UserFolders::filePath(UserFolders::profileFolder(), QStringLiteral("Downloads"));
    return UserFolders::filePath(downloads, QStringLiteral("VQ_Platform_Assets"));
}

QString AssetDownloadTarget::safeFileName(const QString &fileName, const QString &resourceId)
{
    QString name = capped(cleaned(fileName));
    // A name made only of dots and blanks arrives here empty. The id goes through the same
    // cleaning and cap, as it becomes part of the file name too.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        name = capped(QStringLiteral("resource_") + cleaned(resourceId));
    }
    if (isDeviceName(name))
        name.prepend(QLatin1Char('_'));
    return name;
}

QString AssetDownloadTarget::shownFileName(const QString &fileName)
{
    QString shown = fileName;
    for (QChar &c : shown) {
        if (isBidiControl(c))
            c = QLatin1Char('_');
    }
    return shown;
}

QString AssetDownloadTarget::path(const QString &fileName, const QString &resourceId)
{
    return UserFolders::filePath(folder(), safeFileName(fileName, resourceId));
}
