/*
 * Turns the studio's figures, course rows and payout requests into display texts, colours and tile
 * contents. The functions keep no state: a caller passes the data and, where the wording differs,
 * the language flag, and gets a finished value back. Small formatters such as percent(),
 * priceLabel() and eligibleMoney() fix how a number reads, and the tile and button functions build
 * on them. Status functions map the stored status words to labels and colours, with a fallback for
 * words they do not know.
 */
#include "presentation/views/studio/studio_texts.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/utils/money_text.h"
#include "core/utils/payout_amount.h"

using namespace Qt::StringLiterals;

namespace studiotext {

// Expects a value already on the 0 to 100 scale, since nothing is multiplied here: 45.46 gives
// "45.5%". QString::number ignores the locale, so the digits and the decimal point are the same in
// both languages.
QString percent(double value)
{
    return QString::number(value, 'f', 1) + u"%"_s;
}

// Only the placeholder title is translated, recognised by comparing it with
// StudioCourseRow::untitled. A title the instructor wrote is returned unchanged in either
// language.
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

QString grossSalesLabel(const StudioCourseRow &row)
{
    return moneyText(row.grossSales());
}

// Zero and negative prices both take the "Free" branch.
QString priceLabel(double price, bool ar)
{
    return price > 0 ? moneyText(price) : lang::pick(ar, u"Free"_s, u"مجاني"_s);
}

std::array<KpiCard::Content, 4> overviewTiles(const StudioFigures &figures, bool ar)
{
    // A negative number brings its own minus sign, so only the plus is added by hand: 12.34
    // becomes "+12.3", -3 becomes "-3.0" and 0 becomes "+0.0". The percent sign comes with the
    // tile's caption below.
    const QString growth = (figures.monthlyGrowthPercent() >= 0 ? u"+"_s : QString()) +
        QString::number(figures.monthlyGrowthPercent(), 'f', 1);
    const QString courses = QString::number(figures.courses().size());
    // Decides both the value and the caption of the satisfaction tile. Without a review the
    // average is not shown, and the caption counts courses instead of reviews.
    const bool reviewed = figures.reviewsCount() >= 1;
    const QString reviews = QString::number(figures.reviewsCount());
    // Each tile lists its heading, main value, caption, icon name and accent colour, in that
    // order. The outer braces are the std::array, the inner ones the array it wraps.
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
    // Compared exactly, so just the text "0 B" counts as no storage. With 3 courses, "0 B" gives
    // "3 Total" and "1.2 GB" gives "3 Total · 1.2 GB".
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
    // A status without a wording of its own is shown in capitals in both languages: "archived"
    // gives "ARCHIVED".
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
    // Draft, approved and unknown statuses share this neutral colour.
    return AppColors::argb(0xFF94A3B8);
}

bool feedbackIsDeclined(const QString &status)
{
    return status == u"rejected";
}

// Both conditions must hold: a rejected course whose id does not read as an integer cannot be sent
// back.
bool canResubmit(const StudioCourseRow &row)
{
    return (row.status() == u"rejected" || row.status() == u"draft") && row.integerId().has_value();
}

// The ".00" is fixed text, which fits because the eligible amount is a multiple of 100: a balance
// of 1250 gives "$1200.00".
QString eligibleMoney(double walletBalance)
{
    return u"$"_s + payout::wholeDollars(payout::maxEligiblePayout(walletBalance)) + u".00"_s;
}

QString payoutButtonLabel(double walletBalance, bool ar)
{
    // The eligible amount moves in steps of 100, so below 100 there is nothing to withdraw: a
    // balance of 99.99 leaves the plain label, and 100 is the first that puts an amount on the
    // button.
    if (payout::maxEligiblePayout(walletBalance) < 100.0)
        return lang::pick(ar, u"Request Payout"_s, u"طلب سحب"_s);
    const QString amount = eligibleMoney(walletBalance);
    return lang::pick(ar, u"Request Payout ("_s + amount + u")"_s, u"طلب سحب ("_s + amount + u")"_s);
}

// The last two tiles start from the same wallet balance: with 1250 in the wallet, one shows the
// full balance and the other the $1200.00 that can be requested. The "80%" is part of the wording
// and is not used in a calculation here; the net amount comes ready from the figures. A change of
// the split therefore needs these texts and the earnings subtitle in sectionHeader() edited too.
std::array<KpiCard::Content, 4> earningsTiles(const StudioFigures &figures, bool ar)
{
    const QString students = QString::number(figures.studentsCount());
    return {{
        {lang::pick(ar, u"GROSS COURSE SALES"_s, u"إجمالي مبيعات الدورات"_s), moneyText(figures.grossRevenue()),
            lang::pick(ar, u"Across "_s + students + u" completed enrollments"_s, u"عبر "_s + students + u" تسجيل مكتمل"_s),
            u"shopping_bag"_s, AppColors::argb(0xFF00D2FF)},
        {lang::pick(ar, u"YOUR 80% NET SHARE"_s, u"حصتك الصافية (80%)"_s), moneyText(figures.instructorNetEarnings()),
            lang::pick(ar, u"Lifetime instructor royalty share"_s, u"إجمالي عوائد المدرب التراكمية"_s),
            u"monetization_on"_s, AppColors::argb(0xFF10B981)},
        {lang::pick(ar, u"AVAILABLE BALANCE"_s, u"الرصيد المتاح"_s), moneyText(figures.walletBalance()),
            lang::pick(ar, u"Live settled wallet balance"_s, u"رصيد المحفظة المستحق حالياً"_s),
            u"account_balance_wallet"_s, AppColors::argb(0xFFFFC107)},
        {lang::pick(ar, u"ELIGIBLE FOR PAYOUT"_s, u"المؤهل للسحب"_s), eligibleMoney(figures.walletBalance()),
            lang::pick(ar, u"Minimum $100 in $100 increments"_s, u"الحد الأدنى $100 وبمضاعفات $100"_s),
            u"payments"_s, AppColors::argb(0xFFFF2A4B)},
    }};
}

QString payoutRequestsCount(std::size_t count, bool ar)
{
    const QString n = QString::number(count);
    return lang::pick(ar, n + u" Requests"_s, n + u" طلبات"_s);
}

PayoutStatus payoutStatus(const std::optional<QString> &status, bool ar)
{
    // Only a missing status becomes "pending". A status that is present but empty matches no case
    // and ends in the last return with an empty label.
    const QString key = status.value_or(u"pending"_s).toLower();
    const QColor green = AppColors::argb(0xFF10B981);
    const QColor amber = AppColors::argb(0xFFFFC107);
    if (key == u"paid")
        return {lang::pick(ar, u"PAID"_s, u"مدفوع"_s), green};
    if (key == u"approved")
        return {lang::pick(ar, u"APPROVED"_s, u"معتمد"_s), green};
    if (key == u"pending")
        return {lang::pick(ar, u"PENDING"_s, u"قيد الانتظار"_s), amber};
    if (key == u"processing")
        return {lang::pick(ar, u"PROCESSING"_s, u"قيد المعالجة"_s), amber};
    if (key == u"rejected")
        return {lang::pick(ar, u"REJECTED"_s, u"مرفوض"_s), AppColors::argb(0xFFFF4D6D)};
    // An unknown status keeps its own word in capitals and takes the same amber as pending and
    // processing.
    return {key.toUpper(), amber};
}

QString payoutMethodLabel(const std::optional<QString> &method, bool ar)
{
    // A missing method is treated like an empty or blank one, so all three read as "Wire". The
    // comparisons below respect case: " Wire " matches after trimming, while "wire" is returned as
    // given.
    const QString trimmed = method.value_or(QString()).trimmed();
    if (trimmed.isEmpty() || trimmed == u"Wire")
        return lang::pick(ar, u"Wire"_s, u"تحويل بنكي"_s);
    if (trimmed == u"Bank Wire (IBAN)")
        return lang::pick(ar, u"Bank Wire (IBAN)"_s, u"تحويل بنكي (IBAN)"_s);
    return trimmed;
}

QString payoutAmountLine(const StudioPayoutRequest &request, bool ar)
{
    return moneyText(request.amount()) + u" USD · "_s + payoutMethodLabel(request.payoutMethod(), ar);
}

QString payoutDateLine(const StudioPayoutRequest &request)
{
    // The separator is added only together with a note, so a row without one does not end in a
    // dangling dot.
    if (request.adminNotes().isEmpty())
        return request.createdAt();
    return request.createdAt() + u" · "_s + request.adminNotes();
}

SectionHeader sectionHeader(InstructorStudioSection section, bool ar)
{
    // There is no default label, so a compiler that checks enum switches can point out a section
    // added later. The overview leaves the switch and uses the return at the end, which also gives
    // the function a result for a value outside the enum.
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
