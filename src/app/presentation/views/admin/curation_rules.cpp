/*
 * Pure functions that turn course data and the current language into the values and sentences the
 * curation widgets show. The program types live in one list that the label, the fallback and the
 * drop-down all read, so a type is added or reordered there alone. The language is asked for on
 * each call and nothing translated is cached, so callers must fetch their texts again after a
 * language change.
 */
#include "presentation/views/admin/curation_rules.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "data/models/course_model.h"

using namespace Qt::StringLiterals;

namespace curation {

const std::vector<ProgramType> &programTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each entry holds both languages, which lets the list outlive a language change.
    static const std::vector<ProgramType> types = {
        {u"masterclass"_s, u"Masterclass"_s, u"ماستركلاس"_s, AppColors::argb(0xFFA855F7)},
        {u"course"_s, u"Course"_s, u"دورة"_s, AppColors::argb(0xFF2DD4BF)},
        {u"bootcamp"_s, u"Bootcamp"_s, u"معسكر تدريبي"_s, AppColors::argb(0xFF38BDF8)},
    };
    return types;
}

// The match is exact and case-sensitive: "bootcamp" stays as it is, while "Bootcamp" becomes
// "course".
QString shownProgramType(const QString &value)
{
    for (const ProgramType &type : programTypes()) {
        if (type.value == value)
            return value;
    }
    return u"course"_s;
}

QString programTypeLabel(const QString &value)
{
    const QString shown = shownProgramType(value);
    for (const ProgramType &type : programTypes()) {
        if (type.value == shown)
            return lang::pick(type.en, type.ar);
    }
    // Reached only if the list no longer contains "course", the fallback of shownProgramType.
    return {};
}

QString localised(const QString &en, const QString &ar)
{
    return lang::isArabic() && !ar.isEmpty() ? ar : en;
}

QString courseTitle(const CourseModel &course)
{
    return localised(course.titleEn(), course.titleAr());
}

QString courseSubtitle(const CourseModel &course)
{
    // Each half chooses its language alone, so in Arabic a course with only its category
    // translated shows an Arabic category beside an English instructor.
    return localised(course.categoryEn(), course.categoryAr()) + u" • "_s +
           localised(course.instructorEn(), course.instructorAr());
}

QString recommendedNotice(const QString &title, bool on)
{
    // The explicit QString gives both branches of the conditional one type, also where Qt is set
    // to make + yield a string builder.
    if (on)
        return lang::isArabic() ? u"تم تمييز «%1» كدورة موصى بها"_s.arg(title) : QString(title + u" marked as Recommended"_s);
    return lang::isArabic() ? u"تمت إزالة «%1» من الدورات الموصى بها"_s.arg(title)
                            : QString(title + u" removed from Recommended"_s);
}

QString trendingNotice(const QString &title, bool on)
{
    if (on)
        return lang::isArabic() ? u"تم تمييز «%1» كدورة رائجة"_s.arg(title) : QString(title + u" marked as Trending"_s);
    return lang::isArabic() ? u"تمت إزالة «%1» من الدورات الرائجة"_s.arg(title) : QString(title + u" removed from Trending"_s);
}

QString programTypeNotice(const QString &title, const QString &value)
{
    // Both values go into a single arg call, so a "%2" inside a title is not taken for a
    // placeholder. The Arabic text names the translated label, the English one the raw value, as
    // in "tier persisted as bootcamp".
    return lang::isArabic() ? u"تم حفظ تصنيف «%1» كـ %2"_s.arg(title, programTypeLabel(value))
                            : QString(title + u" tier persisted as "_s + value);
}

QString deletedNotice(const QString &title)
{
    return lang::isArabic() ? u"تم حذف «%1» وجميع ملفاتها بنجاح."_s.arg(title)
                            : QString(u"Deleted \""_s + title + u"\" and its media files."_s);
}

QString deleteQuestion(const QString &title)
{
    return lang::isArabic()
               ? u"هل أنت متأكد من حذف دورة «%1» وجميع فيديوهاتها وملفات HLS ومواردها نهائياً من المنصة؟ لا يمكن التراجع عن هذا الإجراء."_s.arg(title)
               : QString(u"Are you sure you want to permanently delete \""_s + title +
                     u"\" and all of its videos, HLS files, and resources from the platform? This action cannot be undone."_s);
}

} // namespace curation
