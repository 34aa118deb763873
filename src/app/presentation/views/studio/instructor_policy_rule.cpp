/*
 * Holds the texts of the policy table and hands them out through one accessor. The first call
 * builds the rows in a function-local static, and later calls return a reference to the same
 * vector. Each row carries both languages side by side, so a reader switches language by passing a
 * flag to title() or body() and the table is never rebuilt.
 */
#include "presentation/views/studio/instructor_policy_rule.h"

#include "core/constants/app_colors.h"

using namespace Qt::StringLiterals;

// The reference is const and stays valid until the program's statics are destroyed, so a caller
// may keep it, or a pointer to a row, without copying.
const std::vector<InstructorPolicyRule> &InstructorPolicyRule::all()
{
    // Rows are filled by position: icon, color, titleEn, titleAr, bodyEn, bodyAr. The last four
    // are all QString, so a swapped pair still compiles and shows the wrong language. A fact such
    // as the 80% share is written in both bodies and has to be changed in both.
    static const std::vector<InstructorPolicyRule> rules = {
        {u"lock_clock"_s, AppColors::argb(0xFFFF4D6D),
            u"Permanent Course Retention (No Instructor Self-Deletion)"_s,
            u"الاحتفاظ الدائم بالدورات (عدم إمكانية الحذف الذاتي من قبل المدرب)"_s,
            u"Once a course is uploaded to the Orvana platform, instructors cannot delete it later. This protects enrolled students, lifetime access rights, issued certificates, and financial audit trails. Only Platform Administration can remove a course. You remain able to edit and update course details, curriculum, and materials at any time."_s,
            u"بمجرد رفع الدورة على منصة Orvana، لا يمكن للمدرب حذفها لاحقاً. يضمن ذلك حماية الطلاب المسجلين، وحقوق الوصول الدائم، والشهادات الصادرة، وسجلات التدقيق المالي. تملك إدارة المنصة فقط صلاحية إزالة الدورات، بينما يمكنك تعديل وتحديث محتوى دورتك والمنهج الدراسي في أي وقت."_s},
        {u"verified_user"_s, AppColors::argb(0xFF00D2FF),
            u"Content Ownership & Intellectual Property"_s,
            u"ملكية المحتوى والملكية الفكرية"_s,
            u"You confirm that all uploaded videos, promotional trailers, slides, 3D models, project files, and exam questions are your original work or properly licensed for commercial educational distribution on Orvana."_s,
            u"تؤكد أن جميع الفيديوهات المرفوعة، والفيديوهات الترويجية، والشرائح، والنماذج ثلاثية الأبعاد، وملفات المشاريع، وأسئلة الاختبارات هي من إنتاجك الأصلي أو مرخصة قانونياً للتوزيع التعليمي التجاري على منصة Orvana."_s},
        {u"fact_check"_s, AppColors::argb(0xFFFFC107),
            u"Quality Assurance & Auditor Review"_s,
            u"ضمان الجودة ومراجعة المدقق"_s,
            u"Every submitted course enters the Quality Auditor review queue before publishing live. Courses must meet Orvana audio/video clarity standards, structured lesson ordering, and accurate descriptions."_s,
            u"تخضع كل دورة يتم رفعها لقائمة مراجعة مدقق الجودة قبل النشر المباشر، ويجب أن تستوفي معايير Orvana في جودة الصوت والصورة وترتيب الدروس ودقة الوصف."_s},
        {u"payments"_s, AppColors::argb(0xFF10B981),
            u"Revenue Share & Audited Payouts"_s,
            u"تقاسم الأرباح والمدفوعات المدققة"_s,
            u"Instructors earn 80% net revenue on every course enrollment. Earnings are credited to your Instructor Wallet and withdrawable in audited payouts processed by the Orvana Accounting Department."_s,
            u"يحصل المدرب على صافي 80% من عوائد كل تسجيل في الدورة. تُضاف الأرباح إلى محفظة المدرب ويمكن سحبها عبر طلبات سحب مدققة من قبل قسم المحاسبة في Orvana."_s},
        {u"workspace_premium"_s, AppColors::argb(0xFFFFC107),
            u"Certification & Final Exam Integrity"_s,
            u"نزاهة الشهادات والاختبارات النهائية"_s,
            u"Certified courses must include accurate, domain-verified exam questions that satisfy the platform minimum question requirement and passing threshold."_s,
            u"يجب أن تتضمن الدورات المعتمدة بشهادة أسئلة اختبار دقيقة وموثوقة تستوفي الحد الأدنى المطلوب من الأسئلة ونسبة النجاح المحددة على المنصة."_s},
    };
    // Returning a reference is sound because the vector is static; a plain local would be gone
    // here.
    return rules;
}
