// End to end: the enrolment dialog and the course exam against the real demo academy process. The
// demo student buys the discounted course from the wallet with a coupon (an expired one refused
// first); then passes a course exam and opens the certificate it issues.

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "core/platform/url_opener.h"
#include "presentation/views/catalog/enrollment_dialog.h"
#include "presentation/views/exams/course_exam_view.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/official_certificate_dialog.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::DemoAcademy;

namespace {

// The option of that key, scrolled to with the page's scroll bar as a reader would: the exam's
// cards are made as they come into view, and the page grows as they are measured, so each step
// lets the app take the scroll in before looking again.
QRadioButton *scrolledToOption(QWidget *page, const QString &name)
{
    auto *scroll = page->findChild<QScrollArea *>("course_exam_scroll");
    QScrollBar *bar = scroll->verticalScrollBar();
    const auto shown = [&]() -> QRadioButton * {
        auto *option = page->findChild<QRadioButton *>(name);
        return option && option->isVisible() ? option : nullptr;
    };
    bar->setValue(0);
    QCoreApplication::processEvents();
    for (;;) {
        if (QRadioButton *option = shown()) {
            scroll->ensureWidgetVisible(option);
            return option;
        }
        const int before = bar->value();
        bar->setValue(before + scroll->viewport()->height() / 2);
        QCoreApplication::processEvents();
        // At the end of the page as laid out so far: the cards just made may make it longer.
        if (bar->value() == before && !QTest::qWaitFor([&] { return shown() || bar->maximum() > before; }, 5000))
            return nullptr;
    }
}

Json courseOf(const Json &seed, qint64 id)
{
    for (const Json &course : seed["courses"]) {
        if (course.value("id", 0) == id)
            return course;
    }
    return Json::object();
}

} // namespace

class TestEnrollmentExamEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void studentBuysTheDiscountedCourseWithTheWalletAndACoupon();
    void studentPassesACourseExamAndSeesTheCertificate();

private:
    std::shared_ptr<const UserModel> signIn();

    DemoAcademy m_academy;
    DemoAcademy::Session m_session;
};

void TestEnrollmentExamEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestEnrollmentExamEndToEnd::init()
{
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
}

void TestEnrollmentExamEndToEnd::cleanup()
{
    testsupport::deleteTopLevelWidgets<OfficialCertificateDialog>();
    testsupport::deleteTopLevelWidgets<EnrollmentDialog>();
    testsupport::resetClientState();
}

void TestEnrollmentExamEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

std::shared_ptr<const UserModel> TestEnrollmentExamEndToEnd::signIn()
{
    m_session = m_academy.signIn("student");
    if (m_session.token.isEmpty())
        return nullptr;
    ApiService::setSessionToken(m_session.token);
    return std::make_shared<const UserModel>(UserModel::fromJson(m_session.user).copyWith(m_session.token));
}

void TestEnrollmentExamEndToEnd::studentBuysTheDiscountedCourseWithTheWalletAndACoupon()
{
    const auto student = signIn();
    QVERIFY(student);
    ApiService api(student);
    const CourseModel course = await(api.getCourseDetails("1"));
    QCOMPARE(EnrollmentDialog::effectivePrice(course), 99.0);
    UrlOpener::ScopedHandler noBrowser([](const QUrl &) { return false; });

    QWidget page;
    page.resize(1000, 800);
    page.show();
    bool changed = false;
    EnrollmentDialog::Request request;
    request.course = course;
    request.student = student;
    request.enrollmentChanged = [&changed] { changed = true; };
    QPointer<EnrollmentDialog> dialog = EnrollmentDialog::open(&page, request);
    QVERIFY(dialog);

    auto *coupon = dialog->findChild<QLineEdit *>("enroll_coupon_input");
    auto *apply = dialog->findChild<QPushButton *>("enroll_coupon_apply_btn");
    coupon->setText("SUMMER15");
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->state().statusMessage.has_value(), 30000);
    QCOMPARE(*dialog->state().statusMessage, QString("This coupon has expired."));
    QCOMPARE(dialog->state().appliedCouponCode, std::nullopt);

    coupon->setText("agents30");
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->state().appliedCouponCode.has_value(), 30000);
    QCOMPARE(*dialog->state().appliedCouponCode, QString("AGENTS30"));
    QCOMPARE(dialog->state().finalPrice, 69.3);
    QCOMPARE(dialog->state().discountAmount, 29.7);

    QTest::mouseClick(dialog->findChild<QPushButton *>("enroll_wallet_btn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(changed, 30000);

    // The academy has the enrolment, the order with its coupon, and the wallet paid for it.
    const Json enrolled = m_academy.get("/api/student/enrolled", m_session.token).json();
    bool found = false;
    for (const Json &entry : enrolled["data"])
        found = found || jsonread::textForm(entry.value("id", Json())) == "1";
    QVERIFY2(found, enrolled.dump().c_str());
    const Json wallet = m_academy.get("/api/student/wallet", m_session.token).json();
    QCOMPARE(wallet.value("balance", wallet.value("wallet_balance", Json(0.0))).get<double>(), 180.7);
}

void TestEnrollmentExamEndToEnd::studentPassesACourseExamAndSeesTheCertificate()
{
    const auto student = signIn();
    QVERIFY(student);
    ApiService api(student);
    PageContext context;
    context.user = student;
    context.course = std::make_shared<const CourseModel>(await(api.getCourseDetails("4")));
    auto page = std::make_unique<CourseExamView>(context);
    page->resize(1100, 900);
    page->show();
    QTRY_VERIFY_WITH_TIMEOUT(page->state().exam.isReady(), 30000);
    QVERIFY(!page->state().exam.value().questions().empty());

    // The right answers, from the seed.
    const Json course = courseOf(DemoAcademy::seed(), 4);
    QVERIFY(!course["exam"]["questions"].empty());
    for (const Json &question : course["exam"]["questions"]) {
        const QString name = QString("course_exam_option_%1_%2")
                                 .arg(jsonread::textForm(question["id"]))
                                 .arg(question["correct_option_index"].get<int>());
        QRadioButton *option = scrolledToOption(page.get(), name);
        QVERIFY2(option, qPrintable(name));
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(4, option->height() / 2));
    }
    page->findChild<QLineEdit *>("course_exam_university_input")->setText("Amman Creative Institute");
    QTest::mouseClick(page->findChild<QPushButton *>("course_exam_submit_btn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(page->state().showResult, 30000);
    QVERIFY2(page->state().result.passed(),
        qPrintable(QString::number(page->state().answers.size()) + " answers; " + page->state().result.message()));
    QCOMPARE(page->state().result.scorePercentage(), 100);
    QVERIFY(page->state().result.certificate().has_value());
    auto *view = page->findChild<QPushButton *>("exam_result_open_diploma_btn");
    QVERIFY(view->isVisible());
    QVERIFY(!page->findChild<QPushButton *>("course_exam_retake_btn")->isVisible());
    QTest::mouseClick(view, Qt::LeftButton);
    OfficialCertificateDialog *dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<OfficialCertificateDialog *>(widget))
            dialog = found;
    }
    QVERIFY(dialog);
    QCOMPARE(dialog->card()->certificate().studentName(), QString("Layla Nasser"));
    QCOMPARE(dialog->card()->certificate().universityOrOrg(), QString("Amman Creative Institute"));

    // The academy lists it among the student's certificates.
    const Json mine = m_academy.get("/api/user/certificates", m_session.token).json();
    bool listed = false;
    for (const Json &certificate : mine["certificates"])
        listed = listed ||
            jsonread::textForm(certificate["certificate_code"]) == page->state().result.certificate()->certificateId();
    QVERIFY(listed);
}

ORVANA_TEST(TestEnrollmentExamEndToEnd)
#include "tst_enrollment_exam_e2e.moc"
