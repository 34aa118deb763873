#include "core/theme/app_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

namespace {

// The faces in three groups, each registered when it is first needed: the text faces (the first
// frame needs them), and each icon font (on the first icon drawn in its style).
enum class Group { Text, IconFilled, IconOutlined };

struct LoadedFamilies {
    bool attempted[3] = {};
    bool complete[3] = {};
    QString latinHeading;
    QString arabicHeading;
    QString latinBody;
    QString arabicBody;
    QString label;
    QString iconFilled;
    QString iconOutlined;
};

// Which role a bundled file serves, by its file name (the build converts the packages' WOFF2
// files to plain font files, "<name>.ttf", so nothing is decompressed at run time). The family name
// itself always comes from the file (some files declare names such as "Outfit Thin").
QString *roleFor(LoadedFamilies &f, const QString &fileName, Group &group)
{
    group = Group::Text;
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
    if (fileName.startsWith(QLatin1String("material-icons-outlined."))) {
        group = Group::IconOutlined;
        return &f.iconOutlined;
    }
    if (fileName.startsWith(QLatin1String("material-icons."))) {
        group = Group::IconFilled;
        return &f.iconFilled;
    }
    return nullptr;
}

// Registers a bundled font file. A file stored uncompressed in the resources is handed to the font
// database in place (it stays mapped with the library), so it is neither decompressed nor copied.
int registerFont(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return -1;
    const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()))
        : resource.uncompressedData();
    return QFontDatabase::addApplicationFontFromData(data);
}

LoadedFamilies &families(Group group)
{
    static LoadedFamilies loaded;
    const int g = int(group);
    if (loaded.attempted[g] || !QGuiApplication::instance())
        return loaded;
    loaded.attempted[g] = true;

    bool allLoaded = true;
    // Sorted by name, so each family's lightest weight registers first and names the family.
    const QStringList files = QDir(QStringLiteral(":/fonts")).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        Group fileGroup = Group::Text;
        QString *slot = roleFor(loaded, file, fileGroup);
        if (!slot || fileGroup != group)
            continue;
        const int id = registerFont(QStringLiteral(":/fonts/") + file);
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (names.isEmpty()) {
            allLoaded = false;
            continue;
        }
        if (slot->isEmpty())
            *slot = names.first();
    }
    switch (group) {
    case Group::Text:
        loaded.complete[g] = allLoaded && !loaded.latinHeading.isEmpty() && !loaded.arabicHeading.isEmpty() &&
            !loaded.latinBody.isEmpty() && !loaded.arabicBody.isEmpty() && !loaded.label.isEmpty();
        break;
    case Group::IconFilled:
        loaded.complete[g] = allLoaded && !loaded.iconFilled.isEmpty();
        break;
    case Group::IconOutlined:
        loaded.complete[g] = allLoaded && !loaded.iconOutlined.isEmpty();
        break;
    }
    return loaded;
}

LoadedFamilies &families()
{
    return families(Group::Text);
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
    const bool text = ensureTextLoaded();
    const bool filled = families(Group::IconFilled).complete[int(Group::IconFilled)];
    const bool outlined = families(Group::IconOutlined).complete[int(Group::IconOutlined)];
    return text && filled && outlined;
}

bool AppFonts::ensureTextLoaded()
{
    return families(Group::Text).complete[int(Group::Text)];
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
    return outlined ? families(Group::IconOutlined).iconOutlined : families(Group::IconFilled).iconFilled;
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
