/*
 * Translates a category's English name to Arabic through a hash built on first use. The English
 * name is the key, so it must match the stored course category character for character; a category
 * renamed on one side only is shown in English.
 */
#include "core/localization/category_names.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// "General" and "General & Other" are separate keys with different Arabic names, so neither stands
// in for the other.
const QHash<QString, QString> &arabicCategoryNames()
{
    static const QHash<QString, QString> names = {
        {u"General"_s, u"عام"_s},
        {u"3D, VFX & Animation"_s, u"التصميم ثلاثي الأبعاد والمؤثرات والرسوم المتحركة"_s},
        {u"AI, Data & Automation"_s, u"الذكاء الاصطناعي والبيانات والأتمتة"_s},
        {u"Audio, Music & Production"_s, u"الصوت والموسيقى والإنتاج"_s},
        {u"Business & Entrepreneurship"_s, u"الأعمال وريادة الأعمال"_s},
        {u"Design, UI/UX & Motion"_s, u"التصميم وواجهات المستخدم والموشن"_s},
        {u"Development & Programming"_s, u"التطوير والبرمجة"_s},
        {u"Engineering, Architecture & Hardware"_s, u"الهندسة والعمارة والعتاد"_s},
        {u"Film, Video & Photography"_s, u"الأفلام والفيديو والتصوير"_s},
        {u"Finance, Accounting & Investing"_s, u"المالية والمحاسبة والاستثمار"_s},
        {u"Game Development"_s, u"تطوير الألعاب"_s},
        {u"Health, Fitness & Wellness"_s, u"الصحة واللياقة والعافية"_s},
        {u"IT, Networking & Cybersecurity"_s, u"تقنية المعلومات والشبكات والأمن السيبراني"_s},
        {u"Languages & Communication"_s, u"اللغات والتواصل"_s},
        {u"Lifestyle, Crafts & Culinary"_s, u"نمط الحياة والحرف والطهي"_s},
        {u"Marketing, Sales & Social Media"_s, u"التسويق والمبيعات والتواصل الاجتماعي"_s},
        {u"Personal Development & Productivity"_s, u"التطوير الشخصي والإنتاجية"_s},
        {u"Teaching, Academics & Science"_s, u"التعليم والأكاديميا والعلوم"_s},
        {u"General & Other"_s, u"عام وأخرى"_s},
    };
    return names;
}

} // namespace

QString localizeCategoryName(const QString &name, bool arabic)
{
    if (!arabic)
        return name;
    // The second argument is the default for a missing key, so an unknown name comes back as it
    // was: "game development" in lower case stays English, and an empty name stays empty.
    return arabicCategoryNames().value(name, name);
}
