#include "core/theme/app_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

struct LoadedFamilies {
    bool complete = false;
    QString latinHeading;
    QString arabicHeading;
    QString latinBody;
    QString arabicBody;
    QString label;
    QString iconFilled;
    QString iconOutlined;
};

// Which role a bundled file serves, by its file name. The family name itself always comes from
// the file (some files declare names such as "Outfit Thin").
QString *roleFor(LoadedFamilies &f, const QString &fileName)
{
    if (fileName.startsWith(QLatin1String("outfit-")))
        return &f.latinHeading;
    if (fileName.startsWith(QLatin1String("cairo-")))
        return &f.arabicHeading;
    if (fileName.startsWith(QLatin1String("inter-")))
        return &f.latinBody;
    if (fileName.startsWith(QLatin1String("ibm-plex-sans-arabic-")))
        return &f.arabicBody;
    if (fileName.startsWith(QLatin1String("jetbrains-mono-")))
        return &f.label;
    if (fileName == QLatin1String("material-icons.woff2"))
        return &f.iconFilled;
    if (fileName == QLatin1String("material-icons-outlined.woff2"))
        return &f.iconOutlined;
    return nullptr;
}

LoadedFamilies &families()
{
    static LoadedFamilies loaded;
    static bool attempted = false;
    if (attempted || !QGuiApplication::instance())
        return loaded;
    attempted = true;

    bool allLoaded = true;
    // Sorted by name, so each family's lightest weight registers first and names the family.
    const QStringList files = QDir(QStringLiteral(":/fonts")).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        QString *slot = roleFor(loaded, file);
        if (!slot)
            continue;
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (names.isEmpty()) {
            allLoaded = false;
            continue;
        }
        if (slot->isEmpty())
            *slot = names.first();
    }
    loaded.complete = allLoaded && !loaded.latinHeading.isEmpty() && !loaded.arabicHeading.isEmpty() &&
        !loaded.latinBody.isEmpty() && !loaded.arabicBody.isEmpty() && !loaded.label.isEmpty() &&
        !loaded.iconFilled.isEmpty() && !loaded.iconOutlined.isEmpty();
    return loaded;
}

QStringList listOf(const QString &first, const QString &second)
{
    QStringList list;
    if (!first.isEmpty())
        list << first;
    if (!second.isEmpty() && second != first)
        list << second;
    return list;
}

} // namespace

bool AppFonts::ensureLoaded()
{
    return families().complete;
}

QString AppFonts::latinHeadingFamily()
{
    return families().latinHeading;
}
QString AppFonts::arabicHeadingFamily()
{
    return families().arabicHeading;
}
QString AppFonts::latinBodyFamily()
{
    return families().latinBody;
}
QString AppFonts::arabicBodyFamily()
{
    return families().arabicBody;
}
QString AppFonts::labelFamily()
{
    return families().label;
}

QString AppFonts::iconFamily(bool outlined)
{
    return outlined ? families().iconOutlined : families().iconFilled;
}

QStringList AppFonts::headingFamilies(bool arabic)
{
    const LoadedFamilies &f = families();
    return arabic ? listOf(f.arabicHeading, f.latinHeading) : listOf(f.latinHeading, f.arabicHeading);
}

QStringList AppFonts::bodyFamilies(bool arabic)
{
    const LoadedFamilies &f = families();
    return arabic ? listOf(f.arabicBody, f.latinBody) : listOf(f.latinBody, f.arabicBody);
}

QStringList AppFonts::labelFamilies(bool /*arabic*/)
{
    // Monospace labels in both languages; Arabic text inside them takes the Arabic body face.
    const LoadedFamilies &f = families();
    return listOf(f.label, f.arabicBody);
}
