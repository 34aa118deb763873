/*
 * Turns the creator's state into entries for the choices, writes a category choice back into it,
 * and works out cover preview sources and pick notices. The category functions share one rule:
 * with live categories an entry's value is an id, without them it is a fixed English name, and the
 * custom value stands outside both. categoryEntries, shownCategoryValue and chooseCategory must
 * keep to the same rule, or the shown entry would not match the stored one.
 */
#include "presentation/views/studio/course_creator_basics.h"

#include "core/constants/api_constants.h"
#include "core/localization/category_names.h"
#include "core/localization/language.h"
#include "presentation/views/studio/creator_paths.h"
#include "presentation/views/studio/file_picker_helper.h"

using namespace Qt::StringLiterals;

namespace creatorbasics {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QStringList &fixedCategories()
{
    static const QStringList names = {
        u"3D, VFX & Animation"_s,
        u"AI, Data & Automation"_s,
        u"Audio, Music & Production"_s,
        u"Business & Entrepreneurship"_s,
        u"Design, UI/UX & Motion"_s,
        u"Development & Programming"_s,
        u"Engineering, Architecture & Hardware"_s,
        u"Film, Video & Photography"_s,
        u"Finance, Accounting & Investing"_s,
        u"Game Development"_s,
        u"Health, Fitness & Wellness"_s,
        u"IT, Networking & Cybersecurity"_s,
        u"Languages & Communication"_s,
        u"Lifestyle, Crafts & Culinary"_s,
        u"Marketing, Sales & Social Media"_s,
        u"Personal Development & Productivity"_s,
        u"Teaching, Academics & Science"_s,
        u"General & Other"_s,
    };
    return names;
}

std::vector<Entry> categoryEntries(const CourseCreatorState &state, bool ar)
{
    std::vector<Entry> entries;
    entries.push_back({CourseCreatorState::customCategoryValue,
        lang::pick(ar, u"+ Custom Category..."_s, u"+ تصنيف مخصص..."_s)});
    if (!state.liveCategories.empty()) {
        for (const CategoryModel &category : state.liveCategories)
            entries.push_back({category.id().value_or(QString()),
                localizeCategoryName(category.name().value_or(u"General"_s), ar)});
        return entries;
    }
    for (const QString &name : fixedCategories())
        entries.push_back({name, localizeCategoryName(name, ar)});
    return entries;
}

QString shownCategoryValue(const CourseCreatorState &state)
{
    // The custom flag is tested first because chooseCategory leaves the earlier id and name in
    // place when the custom entry is chosen.
    if (state.useCustomCategory)
        return CourseCreatorState::customCategoryValue;
    if (!state.liveCategories.empty())
        return state.selectedCategoryId.value_or(QString());
    return state.selectedCategory;
}

void chooseCategory(CourseCreatorState &state, const QString &value)
{
    if (value == CourseCreatorState::customCategoryValue) {
        state.useCustomCategory = true;
        return;
    }
    state.useCustomCategory = false;
    if (state.liveCategories.empty()) {
        state.selectedCategory = value;
        return;
    }
    state.selectedCategoryId = value;
    // The matching category's name, when it has one, is stored beside the id.
    for (const CategoryModel &category : state.liveCategories) {
        if (category.id().value_or(QString()) == value) {
            if (category.name())
                state.selectedCategory = *category.name();
            return;
        }
    }
}

std::vector<Entry> programTypeEntries(bool isAdmin, bool ar)
{
    std::vector<Entry> entries = {
        {u"course"_s, lang::pick(ar, u"Course (Public Creator Track)"_s, u"دورة تدريبية (مسار المدربين العام)"_s)},
        {u"bootcamp"_s,
            lang::pick(ar, u"Bootcamp (Hands-on Project Track)"_s, u"معسكر تدريبي (مسار المشاريع التطبيقية)"_s)},
    };
    // The masterclass entry is present in both cases; for others than administrators the trailing
    // false marks it as disabled, and the label says so.
    if (isAdmin)
        entries.push_back(
            {u"masterclass"_s, lang::pick(ar, u"Masterclass (Official Production)"_s, u"ماستركلاس (إنتاج رسمي)"_s)});
    else
        entries.push_back({u"masterclass"_s,
            lang::pick(ar, u"Masterclass (Admin Only)"_s, u"ماستركلاس (للإدارة فقط)"_s), false});
    return entries;
}

std::vector<Entry> levelEntries(bool ar)
{
    return {
        {u"beginner"_s, lang::pick(ar, u"Beginner Tier"_s, u"مبتدئ"_s)},
        {u"intermediate"_s, lang::pick(ar, u"Intermediate"_s, u"متوسط"_s)},
        {u"advanced"_s, lang::pick(ar, u"Advanced Masterclass"_s, u"متقدم"_s)},
    };
}

// Examples: "storage/a.png" gives server without asking for a file, "assets/a.png" gives asset,
// "/home/a.png" gives localFile if it exists and server if not. Blanks alone give placeholder.
PreviewSource previewSource(const QString &rawPath, const std::function<bool(const QString &)> &fileExists)
{
    const QString path = rawPath.trimmed();
    if (path.isEmpty())
        return PreviewSource::placeholder;
    static const QStringList remotePrefixes = {u"http://"_s, u"https://"_s, u"storage/"_s, u"assets/"_s, u"courses/"_s};
    bool remote = false;
    for (const QString &prefix : remotePrefixes)
        remote = remote || path.startsWith(prefix);
    // A path with a remote prefix is never looked up on disk, even if a local file of that name
    // exists. An empty fileExists means that no path counts as local.
    if (!remote && fileExists && fileExists(path))
        return PreviewSource::localFile;
    if (path.startsWith(u"assets/"_s))
        return PreviewSource::asset;
    return PreviewSource::server;
}

QString resolveThumbnailPreviewUrl(const QString &path)
{
    return resolveThumbnailPreviewUrl(path, ApiConstants::defaultBaseUrl());
}

// With the base "host//" and the path "/storage/a.png" the result is "host/storage/a.png": the
// base loses all its trailing slashes, the path loses one leading slash, and exactly one is put
// between them.
QString resolveThumbnailPreviewUrl(const QString &rawPath, const QString &baseUrl)
{
    const QString path = rawPath.trimmed();
    if (path.startsWith(u"http://"_s) || path.startsWith(u"https://"_s))
        return path;
    QString base = baseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + u'/' + (path.startsWith(u'/') ? path.mid(1) : path);
}

QString pickedNotice(const QString &prefix, const QString &path, const QString &sizeText)
{
    QString text = prefix + creatorpaths::fileName(path);
    if (!sizeText.isEmpty())
        text += u" ("_s + sizeText + u')';
    return text;
}

// The empty text for a size of 0 makes pickedNotice leave out the brackets.
QString pickedSizeText(qint64 bytes)
{
    return bytes < 1 ? QString() : FilePickerHelper::formatBytes(bytes);
}

} // namespace creatorbasics
