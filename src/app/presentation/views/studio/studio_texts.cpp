#include "presentation/views/studio/studio_texts.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/utils/money_text.h"

using namespace Qt::StringLiterals;

namespace studiotext {

QString percent(double value)
{
    return QString::number(value, 'f', 1) + u"%"_s;
}

QString courseTitle(const StudioCourseRow &row, bool ar)
{
    if (ar && row.title() == StudioCourseRow::untitled)
        return u"دورة بدون عنوان"_s;
    return row.title();
}

QString studentsLabel(const StudioCourseRow &row)
{
    return QString::number(row.students());
}

QString completionLabel(const StudioCourseRow &row)
{
    return percent(row.completionRate());
}

QString conversionLabel(const StudioCourseRow &row)
{
    return percent(row.conversionRate());
}

QString shareLabel(const StudioCourseRow &row)
{
    return moneyText(row.instructorShare());
}

QString priceLabel(double price, bool ar)
{
    return price > 0 ? moneyText(price) : lang::pick(ar, u"Free"_s, u"مجاني"_s);
}

std::array<KpiCard::Content, 4> overviewTiles(const StudioFigures &figures, bool ar)
{
    const QString growth = (figures.monthlyGrowthPercent() >= 0 ? u"+"_s : QString()) +
        QString::number(figures.monthlyGrowthPercent(), 'f', 1);
    const QString courses = QString::number(figures.courses().size());
    const bool reviewed = figures.reviewsCount() >= 1;
    const QString reviews = QString::number(figures.reviewsCount());
    return {{
        {lang::pick(ar, u"STUDENTS IN YOUR COURSES"_s, u"الطلاب في دوراتك"_s), QString::number(figures.studentsCount()),
            growth + lang::pick(ar, u"% 30-day growth"_s, u"% نمو خلال 30 يوماً"_s), u"people"_s,
            AppColors::argb(0xFF00D2FF)},
        {lang::pick(ar, u"AVG COMPLETION RATE"_s, u"متوسط معدل الإكمال"_s), percent(figures.avgCompletionRate()),
            lang::pick(ar, u"Conversion rate: "_s, u"معدل التحويل: "_s) + percent(figures.conversionRate()),
            u"trending_up"_s, AppColors::argb(0xFF10B981)},
        {lang::pick(ar, u"STUDENT SATISFACTION"_s, u"رضا الطلاب"_s),
            reviewed ? QString::number(figures.avgRating(), 'f', 1) + u" / 5.0"_s
                     : lang::pick(ar, u"No reviews yet"_s, u"لا توجد تقييمات بعد"_s),
            reviewed ? lang::pick(ar, reviews + u" verified reviews across "_s + courses + u" courses"_s,
                           reviews + u" تقييم موثق عبر "_s + courses + u" دورات"_s)
                     : lang::pick(ar, u"Across "_s + courses + u" published courses"_s,
                           u"عبر "_s + courses + u" دورات منشورة"_s),
            u"star"_s, AppColors::argb(0xFFFFC107)},
        {lang::pick(ar, u"INSTRUCTOR NET EARNINGS"_s, u"صافي أرباح المدرب"_s), moneyText(figures.instructorNetEarnings()),
            lang::pick(ar, u"Wallet balance: "_s, u"رصيد المحفظة: "_s) + moneyText(figures.walletBalance()),
            u"monetization_on"_s, AppColors::argb(0xFFFF2A4B)},
    }};
}

QString unansweredNotice(qint64 count, bool ar)
{
    const QString n = QString::number(count);
    return lang::pick(ar, u"You have "_s + n + u" unanswered student question(s) waiting in Student Q&A & Messages."_s,
        u"لديك "_s + n + u" سؤالاً من الطلاب بانتظار الرد في قسم أسئلة ورسائل الطلاب."_s);
}

QString activeCourses(std::size_t count, bool ar)
{
    const QString n = QString::number(count);
    return lang::pick(ar, n + u" Active Courses"_s, n + u" دورة نشطة"_s);
}

QString courseCount(std::size_t count, const QString &storage, bool ar)
{
    const QString n = QString::number(count);
    const QString total = lang::pick(ar, n + u" Total"_s, u"الإجمالي "_s + n);
    if (storage.isEmpty() || storage == u"0 B")
        return total;
    return total + u" · "_s + storage;
}

QString courseStatusLabel(const QString &status, bool ar)
{
    const QString key = status.toLower();
    if (key == u"pending_review")
        return lang::pick(ar, u"PENDING AUDIT"_s, u"قيد المراجعة"_s);
    if (key == u"rejected")
        return lang::pick(ar, u"DECLINED"_s, u"مرفوضة"_s);
    if (key == u"published")
        return lang::pick(ar, u"PUBLISHED"_s, u"منشورة"_s);
    if (key == u"approved")
        return lang::pick(ar, u"APPROVED"_s, u"معتمدة"_s);
    if (key == u"draft")
        return lang::pick(ar, u"DRAFT"_s, u"مسودة"_s);
    return status.toUpper();
}

QColor courseStatusColor(const QString &status)
{
    if (status == u"published")
        return AppColors::argb(0xFF10B981);
    if (status == u"rejected")
        return AppColors::argb(0xFFFF4D6D);
    if (status == u"pending_review")
        return AppColors::argb(0xFFFFC107);
    return AppColors::argb(0xFF94A3B8);
}

bool feedbackIsDeclined(const QString &status)
{
    return status == u"rejected";
}

bool canResubmit(const StudioCourseRow &row)
{
    return (row.status() == u"rejected" || row.status() == u"draft") && row.integerId().has_value();
}

SectionHeader sectionHeader(InstructorStudioSection section, bool ar)
{
    switch (section) {
    case InstructorStudioSection::courses:
        return {lang::pick(ar, u"COURSE MANAGEMENT"_s, u"إدارة الدورات"_s),
            lang::pick(ar, u"My Courses & Curriculum"_s, u"دوراتي والمناهج الدراسية"_s),
            lang::pick(ar, u"Create, publish, monitor, and manage all courses authored under your instructor profile."_s,
                u"أنشئ وانشر وتابع وأدر جميع الدورات المنشورة ضمن ملفك كمدرب."_s)};
    case InstructorStudioSection::earnings:
        return {lang::pick(ar, u"INSTRUCTOR FINANCE"_s, u"مالية المدرب"_s),
            lang::pick(ar, u"Instructor Earnings & Payouts"_s, u"أرباح المدرب والمدفوعات"_s),
            lang::pick(ar,
                u"Track gross sales, 80% net instructor royalties, withdrawable balance, and payout request status."_s,
                u"تابع إجمالي المبيعات، وصافي حصة المدرب (80%)، والرصيد القابل للسحب، وحالة طلبات السحب."_s)};
    case InstructorStudioSection::policies:
        return {lang::pick(ar, u"INSTRUCTOR POLICIES"_s, u"سياسات المدربين"_s),
            lang::pick(ar, u"Instructor Policies & Publishing Terms"_s, u"سياسات المدربين وشروط النشر"_s),
            lang::pick(ar,
                u"The mandatory publishing guidelines, course retention rules and revenue split terms that apply to "
                u"every course you upload."_s,
                u"إرشادات النشر الإلزامية وقواعد الاحتفاظ بالدورات وشروط تقاسم الأرباح التي تسري على كل دورة ترفعها."_s)};
    case InstructorStudioSection::overview:
        break;
    }
    return {lang::pick(ar, u"INSTRUCTOR WORKSPACE"_s, u"مساحة عمل المدرب"_s),
        lang::pick(ar, u"Instructor Studio & Teaching Analytics"_s, u"استوديو المدرب وتحليلات التدريس"_s),
        lang::pick(ar, u"Live database metrics for enrollments, lecture completion, conversion rates, and course earnings."_s,
            u"إحصائيات مباشرة للتسجيلات، ومعدلات إكمال الدروس، ونسب التحويل، وأرباح الدورات."_s)};
}

} // namespace studiotext
