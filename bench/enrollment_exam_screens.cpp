// Renders the enrolment dialog (price with a coupon, a refused wallet checkout, a free course, the
// call running, the card payment's verification in sandbox and live mode) and the course exam
// (questions with answers chosen, passed with its certificate, failed) in English and in Arabic to
// PNG files.
// Usage: bench_enrollment_exam_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/platform/url_opener.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/catalog/enrollment_dialog.h"
#include "presentation/views/exams/course_exam_view.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/certificate_samples.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

QWidget *panelOf(QWidget *dialog)
{
    return dialog->findChild<QWidget *>(u"dialogPanel"_s);
}

CourseModel course(double price, std::optional<double> discounted)
{
    CourseModel::Fields f;
    f.id = u"12"_s;
    f.titleEn = u"Building Autonomous AI Agents"_s;
    f.titleAr = u"بناء وكلاء الذكاء الاصطناعي المستقلين"_s;
    f.price = price;
    f.discountedPrice = discounted;
    return CourseModel(std::move(f));
}

Json exam()
{
    Json questions = Json::array();
    questions.push_back({{"id", "q1"}, {"question_text", "What lets an agent act on the world?"},
        {"question_text_ar", "ما الذي يمكّن الوكيل من التأثير في العالم؟"},
        {"options", {"Tools it can call", "A larger prompt", "A faster GPU"}},
        {"options_ar", {"أدوات يستطيع استدعاءها", "موجّه أطول", "معالج رسوميات أسرع"}}, {"points", 10}});
    questions.push_back({{"id", "q2"}, {"question_text", "Which loop keeps an agent on task?"},
        {"question_text_ar", "أي حلقة تبقي الوكيل على مهمته؟"}, {"options", {"Plan, act, observe", "Guess and hope"}},
        {"options_ar", {"خطط، نفّذ، راقب", "خمّن وتمنَّ"}}, {"points", 20}});
    questions.push_back({{"question_text", "What should an agent do with a tool's output?"},
        {"question_text_ar", "ماذا يفعل الوكيل بمخرجات الأداة؟"},
        {"options", {"Check it before acting", "Trust it blindly"}},
        {"options_ar", {"يتحقق منها قبل التصرف", "يثق بها دون تحقق"}}});
    return Json{{"exam",
        {{"id", "e1"}, {"title", "AI Agents Certification Exam"}, {"title_ar", "امتحان شهادة الوكلاء الأذكياء"},
            {"time_limit_minutes", 20}, {"passing_percentage", 70}, {"questions", questions}}}};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"enrollment_exam_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";
    UrlOpener::ScopedHandler noBrowser([](const QUrl &) { return true; });

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    const auto student = academy.signedInAs(u"student"_s);
    server.on("POST", "/api/coupons/validate")
        .reply(200, Json{{"success", true}, {"code", "SPRING25"}, {"discount_amount", 24.75}, {"final_price", 74.25}});
    server.on("GET", "/api/courses/12/exam").reply(200, exam());

    QStringList written;
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(120);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };

    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        QWidget window;
        window.resize(1000, 820);
        window.show();
        const auto openDialog = [&](CourseModel shown) {
            EnrollmentDialog::Request request;
            request.course = std::move(shown);
            request.student = student;
            return EnrollmentDialog::open(&window, std::move(request));
        };

        {
            // A coupon applied, then a wallet that is short.
            server.on("POST", "/api/checkout")
                .reply(402, Json{{"message", "Insufficient wallet balance: $40.00 available, $74.25 needed."}});
            EnrollmentDialog *dialog = openDialog(course(149, 99));
            save(panelOf(dialog), u"enroll_price_%1.png"_s.arg(lang));
            dialog->findChild<QLineEdit *>(u"enroll_coupon_input"_s)->setText(u"SPRING25"_s);
            dialog->findChild<QPushButton *>(u"enroll_coupon_apply_btn"_s)->click();
            waitFor([&] { return dialog->state().appliedCouponCode.has_value(); }, 5000);
            save(panelOf(dialog), u"enroll_coupon_applied_%1.png"_s.arg(lang));
            dialog->findChild<QPushButton *>(u"enroll_wallet_btn"_s)->click();
            waitFor([&] { return !dialog->state().isProcessing(); }, 5000);
            save(panelOf(dialog), u"enroll_wallet_refused_%1.png"_s.arg(lang));
            dialog->close();
        }
        {
            // The call running.
            server.on("POST", "/api/checkout").stall();
            EnrollmentDialog *dialog = openDialog(course(0, std::nullopt));
            save(panelOf(dialog), u"enroll_free_%1.png"_s.arg(lang));
            dialog->findChild<QPushButton *>(u"enroll_wallet_btn"_s)->click();
            save(dialog, u"enroll_processing_%1.png"_s.arg(lang)); // with its barrier
            delete dialog;
        }
        for (const char *mode : {"sandbox", "live"}) {
            server.on("POST", "/api/payments/meps/initiate")
                .reply(201,
                    Json{{"success", true}, {"mode", mode}, {"order_id", "MEPS-4F9A21C07B3E"},
                        {"checkout_url", "https://pay.example.test/checkout/MEPS-4F9A21C07B3E"}});
            EnrollmentDialog *dialog = openDialog(course(149, 99));
            dialog->findChild<QPushButton *>(u"enroll_meps_btn"_s)->click();
            waitFor([&] { return dialog->state().isVerificationPhase(); }, 5000);
            save(panelOf(dialog), u"enroll_verify_%1_%2.png"_s.arg(QString::fromLatin1(mode), lang));
            dialog->close();
        }

        for (const bool passed : {true, false}) {
            Json result = {{"success", true}, {"passed", passed}, {"score_percentage", passed ? 100 : 33},
                {"passing_percentage", 70},
                {"message",
                    passed ? "Congratulations! You passed with 100%; your certificate VQ-CERT-2026-0042 is issued."
                           : "You scored 33%; 70% is needed to pass. Review the lessons and try again."}};
            if (passed)
                result["certificate"] =
                    certificateJson(u"VQ-CERT-2026-0042"_s, u"Layla Nasser"_s, u"Building Autonomous AI Agents"_s);
            server.on("POST", "/api/courses/12/exam-submit").reply(200, result);
            PageContext context = academy.context();
            context.course = std::make_shared<const CourseModel>(course(149, 99));
            CourseExamView page(context);
            page.resize(1100, 1100);
            page.show();
            waitFor([&] { return page.state().exam.isReady(); }, 5000);
            if (passed) {
                page.findChild<QRadioButton *>(u"course_exam_option_q1_0"_s)->click();
                page.findChild<QRadioButton *>(u"course_exam_option_2_0"_s)->click();
                page.findChild<QLineEdit *>(u"course_exam_university_input"_s)->setText(u"Amman Creative Institute"_s);
                save(&page, u"exam_questions_%1.png"_s.arg(lang));
            }
            page.findChild<QPushButton *>(u"course_exam_submit_btn"_s)->click();
            waitFor([&] { return page.state().showResult; }, 5000);
            save(&page, u"exam_%1_%2.png"_s.arg(passed ? u"passed"_s : u"failed"_s, lang));
        }
    }

    for (const QString &path : written)
        console << path << "\n";
    return written.size() == 20 ? 0 : 1;
}
